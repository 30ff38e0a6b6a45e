// Changing the interaction flags of elements (hover, active, focus,
// checked) and control state, and having style, layout and painting
// follow: the changed elements are restyled, and what their new style
// moves or repaints is invalidated.
#pragma once

#include <span>

#include "view/view.h"

namespace interact {

// Sets or clears `state` on each element and restyles what that reaches.
void set_state(api::View& view, std::span<dom::Element* const> elements, dom::State state, bool on);
void set_state(api::View& view, dom::Element& element, dom::State state, bool on);

// A control's text or chosen option changed: its face is laid out again.
void control_changed(api::View& view, dom::Element& element);
// Only the element's face needs painting again (a caret or selection moved).
void repaint(api::View& view, const dom::Element& element);

}  // namespace interact
