#include "interact/paint_state.h"

#include "interact/layout_access.h"
#include "interact/select_list.h"
#include "interact/view_input.h"
#include "paint/overlays.h"

namespace interact {

std::optional<TextControlPaintState> text_control_paint_state(const api::View& view, const dom::Element& control) {
  const ViewInput* input = find_view_input(view);
  if (!input || input->focus != &control || !control.is_text_control()) return std::nullopt;
  return TextControlPaintState{input->selection, input->caret.is_visible()};
}

void paint_input_overlays(api::View& view, cairo_t* cr) {
  // Not for a button or link that a click focused.
  const ViewInput* input = find_view_input(view);
  dom::Element* focus = input ? input->focus : nullptr;
  if (focus && input->focus_shows_ring) {
    RECT box = element_client_rect(view, *focus);
    if (box.right > box.left && box.bottom > box.top)
      paint::paint_focus_ring(
          cr, {float(box.left), float(box.top), float(box.right - box.left), float(box.bottom - box.top)});
  }
  if (std::optional<paint::SelectList> list = select_list_to_paint(view)) paint::paint_select_list(cr, *list);
}

}  // namespace interact
