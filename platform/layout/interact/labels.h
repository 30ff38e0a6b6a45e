// Labels: a click on a label (or on its text) acts on its control as a
// click on the control would, as browsers do: the control takes the focus
// and a checkbox, radio button or button is clicked.
#pragma once

#include "interact/event_dispatch.h"

namespace interact {

// The nearest label that holds `element` (it included); null when none.
dom::Element* label_ancestor(dom::Element* element);

// The control of a label: the element its for attribute names when that
// is a form control, else (without for) the first form control inside it;
// null when there is none or it is disabled.
dom::Element* labelled_control(const dom::Element& label);

// The focus moves to the label's control (its FOCUS_LOST and FOCUS_GOT
// delivered at once), then a pressable control is clicked as a synthesized
// click: BUTTON_STATE_CHANGED and BUTTON_CLICK posted with reason 2.
Delivery click_label(DocumentRef ref, dom::Element& label);

}  // namespace interact
