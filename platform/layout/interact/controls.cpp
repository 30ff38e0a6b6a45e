/*
 * Maps an element to a control role and carries out what a press, a click or a typed key does to
 * it. The role is worked out from the element at each call and not stored here. A press goes
 * through deliver_event, so handlers run before press_control returns and its caller must heed the
 * Delivery. Activating a control or choosing an option changes the state first and then posts the
 * events that tell of it.
 */
#include "interact/controls.h"

#include <glib.h>

#include <algorithm>

#include "document/select_options.h"
#include "interact/behavior.h"
#include "interact/interaction_state.h"
#include "interact/posted_events.h"
#include "interact/view_input.h"

namespace interact {

ControlRole role_of(const dom::Element& element) {
  switch (element.control_kind()) {
    case dom::ControlKind::Button:
      return ControlRole::Button;
    case dom::ControlKind::Checkbox:
      return ControlRole::Checkbox;
    case dom::ControlKind::Radio:
      return ControlRole::Radio;
    case dom::ControlKind::Select:
      return ControlRole::Select;
    case dom::ControlKind::TextInput:
    case dom::ControlKind::Password:
    case dom::ControlKind::TextArea:
    case dom::ControlKind::Edit:
      return ControlRole::Text;
    case dom::ControlKind::None:
      break;
  }
  // Reached only for kind None, so a native control keeps its own role whatever its style names. A
  // link with behavior: button is a Button and posts BUTTON_CLICK, not HYPERLINK_CLICK.
  if (std::optional<ControlRole> role = behavior_role(element)) return *role;
  if (element.has_tag("a") && element.has_attribute("href")) return ControlRole::Link;
  return ControlRole::None;
}

bool is_pressable(ControlRole role) {
  return role == ControlRole::Button || role == ControlRole::Checkbox || role == ControlRole::Radio;
}

dom::Element* control_ancestor(dom::Element* element) {
  for (; element; element = element->parent()) {
    if (role_of(*element) == ControlRole::None) continue;
    // The walk ends at the nearest control even when that is disabled: a press on a disabled
    // button inside a link gives null, not the link.
    return element->has_state(dom::State::Disabled) ? nullptr : element;
  }
  return nullptr;
}

Delivery press_control(DocumentRef ref, dom::Element& control, UINT reason) {
  api::View* view = resolve(ref);
  if (!view) return Delivery::Gone;
  // Has to come before the delivery: a handler may replace the document, and then neither view nor
  // control may be touched.
  set_state(*view, control, dom::State::Active, true);
  BEHAVIOR_EVENT_PARAMS record{BUTTON_PRESS, control.handle(), control.handle(), reason};
  return deliver_event(ref, HANDLE_BEHAVIOR_EVENT, control.handle(), record);
}

static void clear_radio_group(api::View& view, dom::Element& radio) {
  const std::string* name = radio.attribute("name");
  // A radio with a missing or empty name belongs to no group, so checking it clears no other.
  if (!name || name->empty()) return;
  // The group spans the whole document, not one form, and takes in elements that are radios only
  // by their style.
  for (dom::Element* other : view.document->elements()) {
    if (other == &radio || role_of(*other) != ControlRole::Radio) continue;
    const std::string* other_name = other->attribute("name");
    if (other_name && *other_name == *name && other->has_state(dom::State::Checked))
      set_state(view, *other, dom::State::Checked, false);
  }
}

void activate_control(api::View& view, dom::Element& control, UINT reason) {
  switch (role_of(control)) {
    case ControlRole::Checkbox:
      set_state(view, control, dom::State::Checked, !control.has_state(dom::State::Checked));
      post_behavior_event(view, BUTTON_STATE_CHANGED, control, reason);
      post_behavior_event(view, BUTTON_CLICK, control, reason);
      break;
    case ControlRole::Radio:
      // Clicking a radio that is already checked changes nothing, so only BUTTON_CLICK is posted.
      if (!control.has_state(dom::State::Checked)) {
        clear_radio_group(view, control);
        set_state(view, control, dom::State::Checked, true);
        post_behavior_event(view, BUTTON_STATE_CHANGED, control, reason);
      }
      post_behavior_event(view, BUTTON_CLICK, control, reason);
      break;
    case ControlRole::Button:
      post_behavior_event(view, BUTTON_CLICK, control, reason);
      break;
    case ControlRole::Link:
      post_behavior_event(view, HYPERLINK_CLICK, control, reason);
      break;
    case ControlRole::Select:
    case ControlRole::Text:
    case ControlRole::None:
      break;
  }
}

static bool starts_with_key(const std::string& label, UINT key) {
  size_t first = label.find_first_not_of(" \t\n\r\f");
  // Only the label's character is upper-cased, so key must be a capital letter or a digit, as
  // option_typed ensures. A blank label matches no key.
  return first != std::string::npos && g_ascii_toupper(label[first]) == char(key);
}

dom::Element* option_typed(const dom::Element& select, const dom::Element* from, UINT key) {
  if (!((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))) return nullptr;
  std::vector<dom::Element*> options = dom::options_of(select);
  auto start = std::find(options.begin(), options.end(), from);
  // A null from, or one that is not among the options, starts the search at index 0.
  size_t first = start == options.end() ? 0 : size_t(start - options.begin()) + 1;
  for (size_t i = 0; i < options.size(); ++i) {
    // With 3 options and from at index 1, first is 2 and the visits go 2, 0, 1. So from itself is
    // tried last and is returned when it alone matches. An empty list never gets here, which keeps
    // the modulo from dividing by zero.
    dom::Element* option = options[(first + i) % options.size()];
    if (!option->has_state(dom::State::Disabled) && starts_with_key(dom::option_label(*option), key)) return option;
  }
  return nullptr;
}

void choose_option(api::View& view, dom::Element& select, dom::Element* option, UINT reason) {
  // Lets a caller pass option_typed's result straight in: null or the current choice posts
  // nothing.
  if (!option || option == select.selected_option()) return;
  if (option->has_state(dom::State::Disabled)) return;
  select.set_selected_option(option);
  control_changed(view, select);
  post_behavior_event(view, SELECT_SELECTION_CHANGED, select, reason);
}

}  // namespace interact
