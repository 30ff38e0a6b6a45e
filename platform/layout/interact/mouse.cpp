/*
 * Turns mouse messages into events for elements and runs the built-in action that belongs to each.
 * The handlers resolve a DocumentRef to a view and hand deliver_event a record together with the
 * action as a callable. The document can go away during delivery, so code that continues
 * afterwards resolves the reference again, and a Gone answer ends the work. A press notes in
 * ViewInput what was pressed and which drag began; moves follow that note, and the release or a
 * lost capture clears it.
 */
#include "interact/mouse.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "document/select_options.h"
#include "interact/controls.h"
#include "interact/focus.h"
#include "interact/interaction_state.h"
#include "interact/keyboard.h"
#include "interact/labels.h"
#include "interact/layout_access.h"
#include "interact/list_box.h"
#include "interact/page_selection.h"
#include "interact/scrolling.h"
#include "interact/select_list.h"
#include "interact/text_commands.h"
#include "interact/view_input.h"

namespace interact {

static MOUSE_PARAMS mouse_record(api::View& view, UINT cmd, dom::Element* target, POINT client, UINT buttons,
                                 UINT alt_state) {
  MOUSE_PARAMS record{};
  record.cmd = cmd;
  record.target = target ? target->handle() : 0;
  if (target) {
    RECT box = element_client_rect(view, *target);
    // Relative to the target's border box: a point at x 55 over a box whose left is 40 gives 15.
    // Without a target the position stays in client coordinates.
    record.pos = {client.x - box.left, client.y - box.top};
  } else {
    record.pos = client;
  }
  record.pos_document = client_to_document(view, client);
  record.button_state = buttons;
  record.alt_state = alt_state;
  return record;
}

template <typename DefaultAction>
static Delivery deliver_mouse(DocumentRef ref, api::View& view, UINT cmd, dom::Element* target, POINT client,
                              UINT buttons, UINT alt_state, DefaultAction&& default_action) {
  MOUSE_PARAMS record = mouse_record(view, cmd, target, client, buttons, alt_state);
  return deliver_event(ref, HANDLE_MOUSE, record.target, record, default_action);
}

static Delivery deliver_mouse(DocumentRef ref, api::View& view, UINT cmd, dom::Element* target, POINT client,
                              UINT buttons, UINT alt_state) {
  return deliver_mouse(ref, view, cmd, target, client, buttons, alt_state, no_default_action);
}

// Counts the element itself, so null is 0 and a root is 1.
static size_t depth_of(const dom::Element* element) {
  size_t depth = 0;
  for (; element; element = element->parent()) ++depth;
  return depth;
}

// A state that holds for an element and all its ancestors (:hover, :active)
// moves from one chain to another: only the elements below their common
// ancestor change.
static void move_state_chain(api::View& view, dom::Element* from, dom::Element* to, dom::State state) {
  // The deeper chain is climbed first until both are level, then both climb together until they
  // meet. A null end has depth 0, so the whole other chain changes; two chains with nothing in
  // common both reach null in the same step.
  size_t from_depth = depth_of(from), to_depth = depth_of(to);
  std::vector<dom::Element*> left, entered;
  for (; from_depth > to_depth; --from_depth) {
    left.push_back(from);
    from = from->parent();
  }
  for (; to_depth > from_depth; --to_depth) {
    entered.push_back(to);
    to = to->parent();
  }
  while (from != to) {
    left.push_back(from);
    from = from->parent();
    entered.push_back(to);
    to = to->parent();
  }
  if (!left.empty()) set_state(view, left, state, false);
  if (!entered.empty()) set_state(view, entered, state, true);
}

static void track_leave(api::View& view) {
  ViewInput& input = view_input(view);
  // Windows reports the pointer leaving once per request. The flag avoids asking again on each
  // move, and mouse_left_window clears it so that the next move makes a new request.
  if (input.tracking_leave) return;
  TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, view.hwnd, 0};
  // A failed request leaves the flag false, so the next move tries again.
  input.tracking_leave = TrackMouseEvent(&tme) != 0;
}

// MOUSE_LEAVE for the old element, then MOUSE_ENTER for the new one.
static Delivery change_hover(DocumentRef ref, api::View& view, dom::Element* now, POINT client, UINT buttons,
                             UINT alt_state) {
  ViewInput& input = view_input(view);
  dom::Element* old = input.hover;
  if (old == now) return Delivery::Default;
  move_state_chain(view, old, now, dom::State::Hover);
  // Recorded before the events go out, so that a handler they run finds the new hover already in
  // place.
  input.hover = now;
  if (old && deliver_mouse(ref, view, MOUSE_LEAVE, old, client, buttons, alt_state) == Delivery::Gone)
    return Delivery::Gone;
  if (!now) return Delivery::Default;
  // The MOUSE_LEAVE handlers may have ended the document, so `view` and `input` are not used past
  // this point.
  api::View* live = resolve(ref);
  if (!live) return Delivery::Gone;
  return deliver_mouse(ref, *live, MOUSE_ENTER, now, client, buttons, alt_state);
}

Delivery mouse_move(DocumentRef ref, POINT client, UINT buttons, UINT alt_state) {
  api::View* view = resolve(ref);
  if (!view) return Delivery::Gone;
  track_leave(*view);
  ViewInput& input = view_input(*view);
  // At most one drag follows a move, the scrollbar's first. The two text drags also need the main
  // button in this message, so a release that was never seen does not keep them selecting.
  if (input.scrollbar_drag)
    drag_scrollbar(*view, client);
  else if (input.selecting_text && input.focus && (buttons & MAIN_MOUSE_BUTTON))
    place_caret_at(*view, *input.focus, client, Extend::Yes);
  else if (input.page_selection.dragging && (buttons & MAIN_MOUSE_BUTTON))
    drag_page_selection(*view, client);
  // Tested after the drag, because scrolling changes what lies under the point.
  dom::Element* now = hit_test(*view, client).element;
  if (change_hover(ref, *view, now, client, buttons, alt_state) == Delivery::Gone) return Delivery::Gone;
  view = resolve(ref);
  if (!view) return Delivery::Gone;
  return deliver_mouse(ref, *view, MOUSE_MOVE, now, client, buttons, alt_state);
}

// The key whose state mouse_button_down checks before it takes the capture; anything but the main
// and PROP buttons counts as the middle one.
static int virtual_key_of(UINT button) {
  switch (button) {
    case MAIN_MOUSE_BUTTON:
      return VK_LBUTTON;
    case PROP_MOUSE_BUTTON:
      return VK_RBUTTON;
    default:
      return VK_MBUTTON;
  }
}

static bool is_double_click(const ViewInput& input, dom::Element* target, UINT button, DWORD time, POINT client) {
  if (!input.last_press) return false;
  const PressRecord& first = *input.last_press;
  // The unsigned difference stays right when the tick count wraps: a first press at 0xFFFFFFF0 and
  // a second at 0x10 are 32 ms apart.
  return first.element == target && first.button == button && time - first.time <= GetDoubleClickTime() &&
         std::abs(client.x - first.client.x) <= kDoubleClickDistance &&
         std::abs(client.y - first.client.y) <= kDoubleClickDistance;
}

// A press on the page's own text selects it; the focused text control's
// selection gives way, so that the selection made last is the one copied.
static void press_on_page(api::View& view, const HitResult& hit, POINT client, UINT cmd, DWORD time) {
  ViewInput& input = view_input(view);
  if (input.focus && input.focus->is_text_control() && !input.selection.is_empty()) {
    // Collapses the selection onto the caret, which stays where it was.
    input.selection.anchor = input.selection.caret;
    repaint(view, *input.focus);
  }
  press_page_text(view, hit.element, client, cmd == MOUSE_DCLICK ? PressKind::Double : PressKind::Single, time,
                  GetKeyState(VK_SHIFT) < 0);
}

// What a left press does between the phases: focus, :active, the
// control's press, the caret, a select's list, a scrollbar's drag, and
// selecting the page's text.
static Delivery left_press_action(DocumentRef ref, const HitResult& hit, POINT client, UINT cmd, UINT alt_state,
                                  DWORD time) {
  api::View* view = resolve(ref);
  if (!view) return Delivery::Gone;
  // A scrollbar press returns before the focus and :active steps, so it changes neither.
  if (hit.scrollbar != ScrollbarPart::None) {
    begin_scrollbar_drag(*view, hit, client);
    return Delivery::Default;
  }
  // Focus moves before the control is handled, because the text case below depends on where it
  // ended up. Moving it can end the document, hence the second resolve.
  if (dom::Element* focusable = focusable_ancestor(*view, hit.element)) {
    if (move_focus(ref, focusable, FocusCause::Mouse) == Delivery::Gone) return Delivery::Gone;
    view = resolve(ref);
    if (!view) return Delivery::Gone;
  }
  move_state_chain(*view, nullptr, hit.element, dom::State::Active);
  dom::Element* control = control_ancestor(hit.element);
  if (!control) {
    press_on_page(*view, hit, client, cmd, time);
    // Remembered for mouse_button_up, which clicks the label if the button is released over it. A
    // press on a control never gets here, so a control inside a label is not clicked twice.
    view_input(*view).pressed_label = label_ancestor(hit.element);
    return Delivery::Default;
  }
  ViewInput& input = view_input(*view);
  switch (role_of(*control)) {
    case ControlRole::Button:
    case ControlRole::Checkbox:
    case ControlRole::Radio:
      // Noted before press_control, whose answer ends this function; the release needs it to
      // decide on the click.
      input.pressed_control = control;
      return press_control(ref, *control, BY_MOUSE_CLICK);
    case ControlRole::Link:
      // A link does nothing on the press itself: it is activated on release.
      input.pressed_control = control;
      break;
    case ControlRole::Text:
      clear_page_selection(*view);
      // If the focus did not go to this control, no caret is placed and no drag selection starts.
      if (input.focus != control) break;
      place_caret_at(*view, *control, client, (GetKeyState(VK_SHIFT) < 0) ? Extend::Yes : Extend::No);
      // The word is found from the caret, so the caret has to be placed first.
      if (cmd == MOUSE_DCLICK) select_word_at_caret(*view, *control);
      input.selecting_text = true;
      break;
    case ControlRole::Select:
      if (dom::is_list_box(*control))
        list_box_press(*view, *control, client, alt_state);
      else
        toggle_select_list(*view, *control);
      break;
    case ControlRole::None:
      break;
  }
  return Delivery::Default;
}

Delivery mouse_button_down(DocumentRef ref, POINT client, UINT button, UINT alt_state, DWORD time) {
  api::View* view = resolve(ref);
  if (!view) return Delivery::Gone;
  ViewInput& input = view_input(*view);
  // A press while a select's list is open picks from the list or closes it.
  if (input.open_select && select_list_press(*view, client)) return Delivery::Default;
  // Not reached when the open list took the press. That button is then never marked as held, and
  // mouse_button_up ignores its release.
  input.buttons_held |= button;
  const HitResult hit = hit_test(*view, client);
  UINT cmd = MOUSE_DOWN;
  if (is_double_click(input, hit.element, button, time, client)) {
    cmd = MOUSE_DCLICK;
    input.last_press.reset();  // a third press starts over
  } else {
    input.last_press = PressRecord{hit.element, button, time, client};
  }
  // The main button's element takes precedence. A right press during a left drag leaves it alone,
  // so the left release still takes :active off the right chain.
  if (button == MAIN_MOUSE_BUTTON || !input.pressed) input.pressed = hit.element;
  // Copied now because the view may be gone once the event has been delivered.
  const HWND hwnd = view->hwnd;
  Delivery delivery =
      deliver_mouse(ref, *view, cmd, hit.element, client, input.buttons_held, alt_state, [&](api::View&) {
        if (button != MAIN_MOUSE_BUTTON) return Delivery::Default;
        return left_press_action(ref, hit, client, cmd, alt_state, time);
      });
  // The capture is taken once the handlers are done: one that runs a
  // nested message loop (a message popup) must not find the mouse held
  // by this window. By then the button may be up already.
  if (delivery != Delivery::Gone && GetKeyState(virtual_key_of(button)) < 0 && GetCapture() != hwnd) SetCapture(hwnd);
  return delivery;
}

void mouse_capture_lost(DocumentRef ref) {
  api::View* view = resolve(ref);
  if (!view) return;
  ViewInput& input = view_input(*view);
  // With no button held there is no press to end, so a loss of capture after an ordinary release
  // changes nothing.
  if (input.buttons_held == 0) return;
  // Done before the pointers below are cleared, as they tell which elements carry :active.
  move_state_chain(*view, input.pressed, nullptr, dom::State::Active);
  if (input.pressed_control) set_state(*view, *input.pressed_control, dom::State::Active, false);
  input.buttons_held = 0;
  input.pressed = nullptr;
  input.pressed_control = nullptr;
  input.pressed_label = nullptr;
  input.selecting_text = false;
  // Cleared directly instead of through end_page_selection_drag, so a broken-off drag does not
  // offer its text as the primary selection.
  input.page_selection.dragging = false;
  input.scrollbar_drag.reset();
}

// What a left release does between the phases: :active goes, drags end,
// and a control released over itself is clicked.
static Delivery left_release_action(api::View& view, dom::Element* pressed, POINT client) {
  ViewInput& input = view_input(view);
  move_state_chain(view, pressed, nullptr, dom::State::Active);
  input.selecting_text = false;
  end_page_selection_drag(view);
  input.scrollbar_drag.reset();
  // Taken out of the state before activate_control runs, so that whatever it sets off finds no
  // press pending.
  dom::Element* control = std::exchange(input.pressed_control, nullptr);
  if (!control) return Delivery::Default;
  set_state(view, *control, dom::State::Active, false);
  // Compares controls, not elements: pressing a button's text and releasing on its icon is still a
  // click, while releasing outside it is not.
  if (control_ancestor(hit_test(view, client).element) == control) activate_control(view, *control, BY_MOUSE_CLICK);
  return Delivery::Default;
}

Delivery mouse_button_up(DocumentRef ref, POINT client, UINT button, UINT alt_state) {
  api::View* view = resolve(ref);
  if (!view) return Delivery::Gone;
  ViewInput& input = view_input(*view);
  if (!(input.buttons_held & button)) return Delivery::Default;  // its press went elsewhere
  input.buttons_held &= ~button;
  // MOUSE_UP goes to the element that was pressed, even if the pointer has since moved off it. The
  // local copy is needed because the field is cleared before delivery once the last button is up.
  dom::Element* pressed = input.pressed;
  if (input.buttons_held == 0) input.pressed = nullptr;
  // Only the main button takes the label; releasing another one leaves it for the main release.
  dom::Element* label = button == MAIN_MOUSE_BUTTON ? std::exchange(input.pressed_label, nullptr) : nullptr;
  // The released button is put back into the reported state, so releasing the only held button
  // reports that button, not 0.
  Delivery delivery = deliver_mouse(ref, *view, MOUSE_UP, pressed, client, input.buttons_held | button, alt_state,
                                    [&](api::View& live) {
                                      if (button != MAIN_MOUSE_BUTTON) return Delivery::Default;
                                      return left_release_action(live, pressed, client);
                                    });
  // A label pressed and released over itself clicks its control once its
  // own MOUSE_UP has been delivered, as a browser's click follows mouseup.
  if (delivery != Delivery::Default || !label) return delivery;
  // Reached only after a Default delivery, so any other answer to MOUSE_UP also stops the label's
  // click.
  view = resolve(ref);
  if (!view) return Delivery::Gone;
  if (label_ancestor(hit_test(*view, client).element) != label) return delivery;
  return click_label(ref, *label);
}

Delivery mouse_wheel(DocumentRef ref, POINT client, int delta, UINT alt_state) {
  api::View* view = resolve(ref);
  if (!view) return Delivery::Gone;
  dom::Element* target = hit_test(*view, client).element;
  // One event per message: +1 away from the user, -1 towards.
  UINT direction = delta > 0 ? 1u : UINT(-1);
  // The direction travels in the record's button_state, while the built-in scrolling uses the full
  // delta.
  return deliver_mouse(ref, *view, MOUSE_WHEEL, target, client, direction, alt_state, [&](api::View& live) {
    // A list box scrolls its rows while it has rows to go; then the page.
    dom::Element* control = control_ancestor(target);
    if (control && role_of(*control) == ControlRole::Select && dom::is_list_box(*control) &&
        list_box_wheel(live, *control, delta))
      return Delivery::Default;
    scroll_by_wheel(live, target, delta);
    return Delivery::Default;
  });
}

Delivery mouse_left_window(DocumentRef ref) {
  api::View* view = resolve(ref);
  if (!view) return Delivery::Gone;
  ViewInput& input = view_input(*view);
  // The leave request is used up; the next move has to make a new one.
  input.tracking_leave = false;
  POINT nowhere{-1, -1};
  // With no new element, only MOUSE_LEAVE is sent, and :hover comes off the whole chain.
  return change_hover(ref, *view, nullptr, nowhere, input.buttons_held, current_alt_state());
}

HCURSOR cursor_for_hover(api::View& view) {
  dom::Element* hover = view_input(view).hover;
  LPCSTR shape = IDC_ARROW;
  const style::ComputedStyle* style = hover ? style_of(view, *hover) : nullptr;
  // Without a hovered element or a style, the choice is made as for auto.
  style::Cursor cursor = style ? style->cursor : style::Cursor::Auto;
  switch (cursor) {
    case style::Cursor::Auto: {
      // auto: a hand over links, an I-beam over editable text and over
      // text that may be selected.
      dom::Element* control = control_ancestor(hover);
      // ViewInput's hover names an element but not a point, and the selectable text test needs the
      // point.
      POINT pointer{};
      GetCursorPos(&pointer);
      ScreenToClient(view.hwnd, &pointer);
      if (control && role_of(*control) == ControlRole::Link)
        shape = IDC_HAND;
      else if (control && role_of(*control) == ControlRole::Text)
        shape = IDC_IBEAM;
      else if (!control && is_over_selectable_text(view, pointer))
        shape = IDC_IBEAM;
      break;
    }
    case style::Cursor::Pointer:
      shape = IDC_HAND;
      break;
    case style::Cursor::Text:
      shape = IDC_IBEAM;
      break;
    case style::Cursor::Wait:
    case style::Cursor::Progress:
      shape = IDC_WAIT;
      break;
    case style::Cursor::Help:
      shape = IDC_HELP;
      break;
    case style::Cursor::Crosshair:
      shape = IDC_CROSS;
      break;
    case style::Cursor::Move:
      shape = IDC_SIZEALL;
      break;
    case style::Cursor::NotAllowed:
      shape = IDC_NO;
      break;
    case style::Cursor::None:
      // A null cursor makes Windows show no pointer.
      return 0;
    default:
      break;
  }
  // A null instance selects the system's shared cursors, which must not be destroyed by the
  // caller.
  return LoadCursorA(0, shape);
}

}  // namespace interact
