// The control an element acts as because its style names one with the
// engine's `behavior` property (a div with behavior: button is pressed and
// clicked as a button is, and sends the same events).
#pragma once

#include <optional>

#include "interact/controls.h"

namespace interact {

// Empty when the element's style names no behavior, or the element has no
// style (its document is not shown in a window).
std::optional<ControlRole> behavior_role(const dom::Element& element);

// Makes every element of the view's new document whose style says
// behavior: edit a text control, its text starting as its text content.
// Call when the document is loaded, before anything lays it out: the box
// tree shows such an element as a text field, and the control value and
// inner text answer its typed text from then on.
void make_edit_controls(api::View& view);

}  // namespace interact
