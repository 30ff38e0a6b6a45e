/*
 * Unpacks mouse and key messages into points, button bits and modifier bits, and passes them to
 * the mouse, keyboard and posted-event functions. These take a DocumentRef rather than the view,
 * because event handlers can replace the document or destroy the window while a message is still
 * being handled. A returned value ends the message here, and an empty optional leaves it to
 * default processing. The load function prepares a new document and queues its first events.
 */
#include "interact/input_messages.h"

#include "interact/behavior.h"
#include "interact/event_dispatch.h"
#include "interact/focus.h"
#include "interact/keyboard.h"
#include "interact/mouse.h"
#include "interact/posted_events.h"
#include "interact/view_input.h"

namespace interact {

// The int16_t casts keep the sign. During a capture the pointer can be left of the window: a low
// word of 0xFFFB must become -5, not 65531.
static POINT point_of(LPARAM lParam) {
  return {LONG(int16_t(lParam & 0xFFFF)), LONG(int16_t((lParam >> 16) & 0xFFFF))};
}

static UINT buttons_of(WPARAM wParam) {
  UINT buttons = 0;
  if (wParam & MK_LBUTTON) buttons |= MAIN_MOUSE_BUTTON;
  if (wParam & MK_RBUTTON) buttons |= PROP_MOUSE_BUTTON;
  if (wParam & MK_MBUTTON) buttons |= MIDDLE_MOUSE_BUTTON;
  return buttons;
}

static UINT mouse_alt_state(WPARAM wParam) {
  UINT state = 0;
  if (wParam & MK_CONTROL) state |= CONTROL_KEY_PRESSED;
  if (wParam & MK_SHIFT) state |= SHIFT_KEY_PRESSED;
  // Mouse messages carry Ctrl and Shift in wParam but have no bit for Alt, so it comes from the
  // key state, where a negative value means held down.
  if (GetKeyState(VK_MENU) < 0) state |= ALT_KEY_PRESSED;
  return state;
}

static UINT button_of_message(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      return MAIN_MOUSE_BUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return PROP_MOUSE_BUTTON;
    default:
      return MIDDLE_MOUSE_BUTTON;
  }
}

// A system key (Alt held, F10) that no handler took goes on to the
// default processing, which closes the window on Alt+F4.
static std::optional<LRESULT> after_system_key(Delivery delivery) {
  // Every other outcome, Gone included, counts as consumed and answers 0.
  if (delivery == Delivery::Default) return std::nullopt;
  return 0;
}

std::optional<LRESULT> handle_input_message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  api::View* view = api::find_view(hwnd);
  if (!view || !view->document) return std::nullopt;
  const DocumentRef ref = document_ref(*view);
  switch (msg) {
    case WM_ENGINE_POSTED_EVENT:
      deliver_posted_event(hwnd, wParam, lParam);
      return 0;
    case WM_MOUSEMOVE:
      mouse_move(ref, point_of(lParam), buttons_of(wParam), mouse_alt_state(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // GetMessageTime tells when the press was posted, so a delay in handling it does not distort
      // the time passed on.
      mouse_button_down(ref, point_of(lParam), button_of_message(msg), mouse_alt_state(wParam), GetMessageTime());
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      mouse_button_up(ref, point_of(lParam), button_of_message(msg), mouse_alt_state(wParam));
      // Released after the handlers and the click, with the last button;
      // this also ends a press whose document was replaced meanwhile.
      if (!(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && IsWindow(hwnd) && GetCapture() == hwnd)
        ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      // lParam is the window that gains the capture; nothing is lost when that is this window.
      // ReleaseCapture sends this message too, so mouse_capture_lost also runs after an ordinary
      // release.
      if (HWND(lParam) != hwnd) mouse_capture_lost(ref);
      return 0;
    case WM_MOUSEWHEEL: {
      POINT client = point_of(lParam);  // screen coordinates, as Windows sends them
      ScreenToClient(hwnd, &client);
      // The high word is signed: 0xFF88 is -120, one notch towards the user.
      int delta = int16_t((wParam >> 16) & 0xFFFF);
      mouse_wheel(ref, client, delta, mouse_alt_state(wParam));
      return 0;
    }
    case WM_MOUSELEAVE:
      mouse_left_window(ref);
      return 0;
    case WM_SETCURSOR:
      // TRUE stops further processing, so the window class's cursor does not replace this one.
      SetCursor(cursor_for_hover(*view));
      return TRUE;
    case WM_KEYDOWN:
      key_down(ref, UINT(wParam), current_alt_state());
      return 0;
    case WM_KEYUP:
      key_up(ref, UINT(wParam), current_alt_state());
      return 0;
    case WM_SYSKEYDOWN:
      return after_system_key(key_down(ref, UINT(wParam), current_alt_state()));
    case WM_SYSKEYUP:
      return after_system_key(key_up(ref, UINT(wParam), current_alt_state()));
    case WM_CHAR:
      key_char(ref, char16_t(wParam), current_alt_state());
      return 0;
    case WM_APPCOMMAND:
      // Only the copy command is taken; the others go on to the default processing.
      if (GET_APPCOMMAND_LPARAM(lParam) != APPCOMMAND_COPY) return std::nullopt;
      copy_command(*view);
      return TRUE;
  }
  return std::nullopt;
}

void document_loaded(api::View& view) {
  make_edit_controls(view);
  // Drops a capture held from before the load, so a drag begun in the old document does not carry
  // on into the new one.
  if (GetCapture() == view.hwnd) ReleaseCapture();
  dom::Element& root = view.document->root();
  post_behavior_event(view, DOCUMENT_COMPLETE, root, SYNTHESIZED);
  if (dom::Element* focus = initial_focus(view)) {
    // The focus is in place before its event arrives, so a key handled in between already goes to
    // this element.
    set_focus_silently(view, focus);
    post_initial_focus(view, *focus);
  }
}

}  // namespace interact
