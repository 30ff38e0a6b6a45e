/*
 * Carries a click on a label over to its form control: one function climbs from an element to its
 * label, another finds the labelled control, and the click focuses and activates it.
 */
#include "interact/labels.h"

#include "interact/controls.h"
#include "interact/focus.h"

namespace interact {

// Controls of kind Edit are left out, so a label does not find them.
static bool is_labelable(const dom::Element& element) {
  dom::ControlKind kind = element.control_kind();
  return kind != dom::ControlKind::None && kind != dom::ControlKind::Edit;
}

dom::Element* label_ancestor(dom::Element* element) {
  for (; element; element = element->parent())
    if (element->has_tag("label")) return element;
  return nullptr;
}

// Searches depth first, each child before its descendants, so the first control in document order
// wins.
static dom::Element* first_control_inside(const dom::Element& element) {
  for (dom::Element* child : element.element_children()) {
    if (is_labelable(*child)) return child;
    if (dom::Element* found = first_control_inside(*child)) return found;
  }
  return nullptr;
}

dom::Element* labelled_control(const dom::Element& label) {
  dom::Element* control = nullptr;
  if (const std::string* target = label.attribute("for")) {
    for (dom::Element* element : label.document().elements()) {
      if (element->id() == *target) {
        // The first element with this id decides. If it is not labelable the answer is null, and
        // controls inside the label are not tried.
        control = is_labelable(*element) ? element : nullptr;
        break;
      }
    }
  } else {
    control = first_control_inside(label);
  }
  if (!control || control->has_state(dom::State::Disabled)) return nullptr;
  return control;
}

Delivery click_label(DocumentRef ref, dom::Element& label) {
  api::View* view = resolve(ref);
  if (!view) return Delivery::Gone;
  dom::Element* control = labelled_control(label);
  if (!control) return Delivery::Default;
  // A control that cannot take the focus, such as one that is not rendered, skips this step but is
  // still activated below if pressable.
  if (is_focusable(*view, *control)) {
    if (move_focus(ref, control, FocusCause::Mouse) == Delivery::Gone) return Delivery::Gone;
    view = resolve(ref);
    if (!view) return Delivery::Gone;
  }
  if (is_pressable(role_of(*control))) activate_control(*view, *control, SYNTHESIZED);
  return Delivery::Default;
}

}  // namespace interact
