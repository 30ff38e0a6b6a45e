// The built-in behaviour of buttons, checkboxes, radio buttons, links and
// selects: pressing, activating (the click), and the events they post.
#pragma once

#include "interact/event_dispatch.h"

namespace interact {

enum class ControlRole { None, Button, Checkbox, Radio, Link, Select, Text };

ControlRole role_of(const dom::Element& element);
bool is_pressable(ControlRole role);  // a button, checkbox or radio

// The element a press on `element` acts on: itself or its nearest ancestor
// that is a control or a link, unless it is disabled.
dom::Element* control_ancestor(dom::Element* element);

// BUTTON_PRESS, both phases, after :active is set on the control.
Delivery press_control(DocumentRef ref, dom::Element& control, UINT reason);
// The click of a control or link: a checkbox toggles, a radio is checked
// (and the others of its group cleared), each posting BUTTON_STATE_CHANGED
// when its state changed; then BUTTON_CLICK or HYPERLINK_CLICK is posted.
void activate_control(api::View& view, dom::Element& control, UINT reason);

// Typing a letter or digit on a select goes to the next option (after
// `from`, wrapping round) whose label starts with it, ignoring case and
// disabled options; null when none does or the key types neither.
dom::Element* option_typed(const dom::Element& select, const dom::Element* from, UINT key);

// Picks an option of a select, posting SELECT_SELECTION_CHANGED when the
// choice changed.
void choose_option(api::View& view, dom::Element& select, dom::Element* option, UINT reason);

}  // namespace interact
