#include "interact/interaction_state.h"

#include <vector>

#include "interact/layout_access.h"
#include "layout/view_layout.h"
#include "style/style_engine.h"
#include "view/view.h"

namespace interact {

using api::laid_out;

// The focus ring is drawn just outside the border box.
static constexpr int kRingOutset = 3;

static void invalidate_element(api::View& view, const dom::Element& element, int outset) {
  RECT box = element_client_rect(view, element);
  if (box.right <= box.left || box.bottom <= box.top) return;
  RECT area{box.left - outset, box.top - outset, box.right + outset, box.bottom + outset};
  InvalidateRect(view.hwnd, &area, FALSE);
}

// Restyles what the changed elements reach, then repaints the elements
// whose style changed, or everything when boxes moved.
static void restyle(api::View& view, std::span<const dom::Element* const> elements, dom::State state) {
  layout::ViewLayout* layout = laid_out(view);
  if (!layout) return;
  style::RestyleResult result = layout->styles().restyle_after_state_change(elements, state);
  switch (result.change) {
    case style::StyleChange::None:
      break;
    case style::StyleChange::Paint:
      for (const dom::Element* element : result.changed) invalidate_element(view, *element, 0);
      break;
    case style::StyleChange::Layout:
      layout->invalidate_boxes();
      InvalidateRect(view.hwnd, nullptr, FALSE);
      break;
  }
}

void set_state(api::View& view, std::span<dom::Element* const> elements, dom::State state, bool on) {
  std::vector<const dom::Element*> changed;
  changed.reserve(elements.size());
  for (dom::Element* element : elements) {
    if (element->has_state(state) == on) continue;
    element->set_state(state, on);
    changed.push_back(element);
    // The focus ring and a checkbox's mark are drawn from the state itself;
    // for the rest, what their new style changes is repainted below.
    if (state == dom::State::Focus || state == dom::State::Checked)
      invalidate_element(view, *element, state == dom::State::Focus ? kRingOutset : 0);
  }
  if (!changed.empty()) restyle(view, changed, state);
}

void set_state(api::View& view, dom::Element& element, dom::State state, bool on) {
  dom::Element* one[] = {&element};
  set_state(view, one, state, on);
}

// Painting reads a text control's text from the element, but the box tree
// copies a select's label when it is built, so a new choice needs new boxes.
void control_changed(api::View& view, dom::Element& element) {
  if (element.control_kind() == dom::ControlKind::Select)
    if (layout::ViewLayout* layout = laid_out(view)) layout->invalidate_boxes();
  invalidate_element(view, element, 0);
}

void repaint(api::View& view, const dom::Element& element) { invalidate_element(view, element, 0); }

}  // namespace interact
