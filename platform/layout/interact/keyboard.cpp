/*
 * Sends each key message as an event to the focused element or the root, and hands deliver_event
 * the built-in action as a callback. The target is looked up anew for each message, so a key up
 * can reach a different element than its key down did. ViewInput::space_pressed links the two: key
 * down records the pressed control and the next Space key up settles it. Delivering events can end
 * the document, so Gone is passed outward and the view is resolved again where work continues.
 */
#include "interact/keyboard.h"

#include "interact/controls.h"
#include "interact/focus.h"
#include "interact/interaction_state.h"
#include "interact/page_selection.h"
#include "interact/scrolling.h"
#include "interact/select_list.h"
#include "interact/text_commands.h"
#include "interact/view_input.h"

namespace interact {

// GetKeyState follows the messages already taken from the queue, so the bits match the key message
// being handled. A negative value means the key is down.
UINT current_alt_state() {
  UINT state = 0;
  if (GetKeyState(VK_CONTROL) < 0) state |= CONTROL_KEY_PRESSED;
  if (GetKeyState(VK_SHIFT) < 0) state |= SHIFT_KEY_PRESSED;
  if (GetKeyState(VK_MENU) < 0) state |= ALT_KEY_PRESSED;
  return state;
}

static dom::Element& key_target(api::View& view) {
  dom::Element* focus = view_input(view).focus;
  return focus ? *focus : view.document->root();
}

// The target is fixed before delivery, so the action gets this same element even if a handler
// moves the focus meanwhile. An action that depends on the focus has to compare the two, as
// key_char does.
static Delivery deliver_key(DocumentRef ref, UINT cmd, UINT code, UINT alt_state, auto&& default_action) {
  api::View* view = resolve(ref);
  if (!view) return Delivery::Gone;
  dom::Element& target = key_target(*view);
  KEY_PARAMS record{cmd, target.handle(), code, alt_state};
  return deliver_event(ref, HANDLE_KEY, target.handle(), record,
                       [&](api::View& v) { return default_action(v, target); });
}

// With SHIFT allowed, no modifier or Shift alone passes; Ctrl+Shift leaves the CONTROL bit over
// and fails.
static bool has_only(UINT alt_state, UINT allowed) { return (alt_state & ~allowed) == 0; }

// A key down that no control took: scrolling keys scroll.
static Delivery key_down_elsewhere(api::View& view, dom::Element& target, UINT key) {
  scroll_by_key(view, &target, key);
  return Delivery::Default;
}

// Keys for the page's own text, outside text controls: Ctrl+A selects it
// all, Ctrl+C and Ctrl+Insert copy the selection.
static bool page_text_key_down(api::View& view, UINT key, UINT alt_state) {
  // An exact match: Ctrl+Shift+A is not taken here.
  if (alt_state != CONTROL_KEY_PRESSED) return false;
  if (key == 'A') {
    select_whole_page(view);
    return true;
  }
  // When the copy answers false, the key goes on to the focused control or to scrolling.
  if (key == 'C' || key == VK_INSERT) return copy_page_selection(view);
  return false;
}

static Delivery key_down_action(DocumentRef ref, api::View& view, dom::Element& target, UINT key, UINT alt_state) {
  // Tab is tested first, so text controls do not see a plain Tab or Shift+Tab. With Ctrl or Alt
  // held it goes on like other keys.
  if (key == VK_TAB && has_only(alt_state, SHIFT_KEY_PRESSED)) {
    TabDirection direction = alt_state & SHIFT_KEY_PRESSED ? TabDirection::Backward : TabDirection::Forward;
    // Starts from the focus, not from `target`: without a focus the target is the root, while null
    // makes the walk begin at the first or last element.
    dom::Element* next = next_in_tab_order(view, view_input(view).focus, direction);
    return next ? move_focus(ref, next, FocusCause::Key) : Delivery::Default;
  }
  const bool in_text_control = view_input(view).focus && role_of(target) == ControlRole::Text;
  if (!in_text_control && page_text_key_down(view, key, alt_state)) return Delivery::Default;
  if (!view_input(view).focus) return key_down_elsewhere(view, target, key);
  const ControlRole role = role_of(target);
  if (is_pressable(role) && key == VK_SPACE) {
    // A held key repeats its key down; the control is pressed once.
    if (view_input(view).space_pressed == &target) return Delivery::Default;
    // Recorded before press_control, which may deliver events, so that repeats and the key up find
    // it.
    view_input(view).space_pressed = &target;
    return press_control(ref, target, BY_KEY_CLICK);
  }
  // Enter acts on key down, with no pressed state to undo. A link takes Enter but not Space, which
  // falls through to scrolling.
  if ((is_pressable(role) || role == ControlRole::Link) && key == VK_RETURN) {
    activate_control(view, target, BY_KEY_CLICK);
    return Delivery::Default;
  }
  if (role == ControlRole::Text) {
    KeyTaken taken;
    Delivery delivery = text_key_down(ref, target, key, alt_state, &taken);
    // Gone is tested first, so `taken` is not read after the document has ended.
    if (delivery == Delivery::Gone || taken == KeyTaken::Yes) return delivery;
    // Editing may have delivered events, so the view is looked up again before it scrolls.
    api::View* live = resolve(ref);
    return live ? key_down_elsewhere(*live, target, key) : Delivery::Gone;
  }
  if (role == ControlRole::Select && select_key_down(view, target, key, alt_state)) return Delivery::Default;
  return key_down_elsewhere(view, target, key);
}

void copy_command(api::View& view) {
  ViewInput& input = view_input(view);
  if (input.focus && role_of(*input.focus) == ControlRole::Text)
    copy_text_control_selection(view, *input.focus);
  else
    copy_page_selection(view);
}

Delivery key_down(DocumentRef ref, UINT key, UINT alt_state) {
  return deliver_key(ref, KEY_DOWN, key, alt_state, [&](api::View& view, dom::Element& target) {
    return key_down_action(ref, view, target, key, alt_state);
  });
}

Delivery key_char(DocumentRef ref, char16_t unit, UINT alt_state) {
  return deliver_key(ref, KEY_CHAR, unit, alt_state, [&](api::View& view, dom::Element& target) {
    // Without a focus the target is the root, and a handler may have moved the focus; in both
    // cases nothing is typed.
    if (view_input(view).focus != &target || role_of(target) != ControlRole::Text) return Delivery::Default;
    return text_char(ref, target, unit);
  });
}

Delivery key_up(DocumentRef ref, UINT key, UINT alt_state) {
  return deliver_key(ref, KEY_UP, key, alt_state, [&](api::View& view, dom::Element& target) {
    ViewInput& input = view_input(view);
    if (key != VK_SPACE || !input.space_pressed) return Delivery::Default;
    dom::Element* pressed = input.space_pressed;
    // Cleared before the activation, so one press gives at most one click. If control A is still
    // recorded when the key up goes to B, A loses its Active state but is not clicked.
    input.space_pressed = nullptr;
    set_state(view, *pressed, dom::State::Active, false);
    // The click happens only if the focus stayed on the pressed control.
    if (pressed == &target) activate_control(view, *pressed, BY_KEY_CLICK);
    return Delivery::Default;
  });
}

}  // namespace interact
