#include "interact/interaction_state.h"

namespace interact {

void set_state(api::View& view, std::span<dom::Element* const> elements, dom::State state,
               bool on) {
  for (dom::Element* element : elements) element->set_state(state, on);
  InvalidateRect(view.hwnd, nullptr, FALSE);
}

void set_state(api::View& view, dom::Element& element, dom::State state, bool on) {
  dom::Element* one[] = {&element};
  set_state(view, one, state, on);
}

void control_changed(api::View& view, dom::Element&) { InvalidateRect(view.hwnd, nullptr, FALSE); }

void repaint(api::View& view, const dom::Element&) { InvalidateRect(view.hwnd, nullptr, FALSE); }

}  // namespace interact
