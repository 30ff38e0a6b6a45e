#include "interact/paint_state.h"

#include "interact/layout_access.h"
#include "interact/select_list.h"
#include "interact/view_input.h"

namespace interact {

std::optional<TextControlPaintState> text_control_paint_state(const api::View& view, const dom::Element& control) {
  const ViewInput* input = find_view_input(view);
  if (!input || input->focus != &control || !control.is_text_control()) return std::nullopt;
  return TextControlPaintState{input->selection, input->caret.is_visible()};
}

// A two-pixel ring just outside the border box, in the colour browsers use
// for keyboard focus; not for a button or link that a click focused.
static void paint_focus_ring(api::View& view, cairo_t* cr) {
  const ViewInput* input = find_view_input(view);
  dom::Element* focus = input ? input->focus : nullptr;
  if (!focus || !input->focus_shows_ring) return;
  RECT box = element_client_rect(view, *focus);
  if (box.right <= box.left || box.bottom <= box.top) return;
  cairo_save(cr);
  cairo_set_source_rgba(cr, 0.06, 0.40, 0.85, 0.9);
  cairo_set_line_width(cr, 2);
  cairo_rectangle(cr, box.left - 1, box.top - 1, box.right - box.left + 2, box.bottom - box.top + 2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void paint_input_overlays(api::View& view, cairo_t* cr) {
  paint_focus_ring(view, cr);
  paint_select_list(view, cr);
}

}  // namespace interact
