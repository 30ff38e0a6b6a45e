// Input state: where mouse and key messages go, the key state GetKeyState
// answers, capture, mouse-leave tracking and the cursor.
//
// Key state follows the input messages as they are retrieved, not as they
// arrive, so that a handler sees the state that goes with its message.
#include "internal.h"

using namespace win;

namespace {

bool is_mouse_message(UINT message) { return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK; }

bool is_key_message(UINT message) { return message >= WM_KEYDOWN && message <= WM_SYSCHAR; }

void set_key(int vk, bool down) {
  BYTE& state = core().key_state[vk & 0xFF];
  if (down && !(state & 0x80)) state ^= 0x01;  // toggled on each press, as Caps Lock
  state = down ? (state | 0x80) : (state & ~0x80);
}

void note_mouse_buttons(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      set_key(VK_LBUTTON, true);
      break;
    case WM_LBUTTONUP:
      set_key(VK_LBUTTON, false);
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      set_key(VK_RBUTTON, true);
      break;
    case WM_RBUTTONUP:
      set_key(VK_RBUTTON, false);
      break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      set_key(VK_MBUTTON, true);
      break;
    case WM_MBUTTONUP:
      set_key(VK_MBUTTON, false);
      break;
  }
}

bool is_button_down(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

void post_mouse_leave(HWND hwnd) {
  core().leave_tracked = 0;
  if (find_live_window(hwnd)) PostMessageA(hwnd, WM_MOUSELEAVE, 0, 0);
}

Cursor cursor_shape(HCURSOR cursor) {
  switch (cursor) {
    case 32513:
      return Cursor::IBeam;
    case 32514:
      return Cursor::Wait;
    case 32515:
      return Cursor::Cross;
    case 32646:
      return Cursor::SizeAll;
    case 32648:
      return Cursor::No;
    case 32649:
      return Cursor::Hand;
    case 32651:
      return Cursor::Help;
    default:
      return Cursor::Arrow;
  }
}

}  // namespace

namespace win {

// Keys go to the focus window (or the active one when none has the focus),
// mouse messages to the capture window when one is set. A disabled window
// takes no input.
HWND input_target(const MSG& msg) {
  HWND target = msg.hwnd;
  if (is_key_message(msg.message))
    target = core().focus ? core().focus : core().active;
  else if (is_mouse_message(msg.message) && core().capture)
    target = core().capture;
  Window* w = find_live_window(target);
  if (!w || (w->style & WS_DISABLED)) return 0;
  return target;
}

void note_input_retrieved(const MSG& msg) {
  HWND hwnd = msg.hwnd;
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      set_key(int(msg.wParam), true);
      return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      set_key(int(msg.wParam), false);
      return;
  }
  if (!is_mouse_message(msg.message) && msg.message != WM_MOUSEWHEEL) return;
  note_mouse_buttons(msg.message);
  if (msg.message == WM_MOUSEWHEEL) return;
  if (core().leave_tracked && core().leave_tracked != hwnd) post_mouse_leave(core().leave_tracked);
  core().pointer_window = hwnd;
  // A click activates the window it lands on.
  if (is_button_down(msg.message) && core().active != hwnd) activate_window(hwnd, WA_CLICKACTIVE, Origin::Program);
  if (!core().capture && find_live_window(hwnd))
    call_window_proc(hwnd, WM_SETCURSOR, hwnd, make_lparam(int(HTCLIENT), int(msg.message)));
}

void forget_window_input(HWND hwnd) {
  CoreState& s = core();
  if (s.pointer_window == hwnd) s.pointer_window = 0;
  if (s.leave_tracked == hwnd) s.leave_tracked = 0;
  if (s.capture == hwnd) s.capture = 0;
  if (s.active == hwnd) s.active = 0;
  if (s.focus == hwnd) s.focus = 0;
}

void pointer_left(HWND hwnd) {
  if (core().pointer_window == hwnd) core().pointer_window = 0;
  if (core().leave_tracked == hwnd) post_mouse_leave(hwnd);
}

}  // namespace win

HWND SetCapture(HWND hwnd) {
  HWND old = core().capture;
  if (hwnd && !find_live_window(hwnd)) return old;
  core().capture = hwnd;
  backend().set_capture(hwnd);
  if (old && old != hwnd && find_window(old)) call_window_proc(old, WM_CAPTURECHANGED, 0, hwnd);
  return old;
}

BOOL ReleaseCapture() {
  SetCapture(0);
  return TRUE;
}

HWND GetCapture() { return core().capture; }

// Only TME_LEAVE: WM_MOUSELEAVE once the pointer leaves the window, at once
// when it is not over the window now.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme) {
  if (!tme || tme->cbSize != sizeof(TRACKMOUSEEVENT) || !(tme->dwFlags & TME_LEAVE)) return FALSE;
  if (tme->dwFlags & TME_CANCEL) {
    if (core().leave_tracked == tme->hwndTrack) core().leave_tracked = 0;
    return TRUE;
  }
  if (!find_live_window(tme->hwndTrack)) return FALSE;
  core().leave_tracked = tme->hwndTrack;
  if (core().pointer_window != tme->hwndTrack) post_mouse_leave(tme->hwndTrack);
  return TRUE;
}

SHORT GetKeyState(int virtKey) {
  BYTE state = core().key_state[virtKey & 0xFF];
  return SHORT((state & 0x80 ? 0xFF80 : 0) | (state & 0x01));
}

BOOL GetCursorPos(POINT* pt) {
  if (!pt) return FALSE;
  *pt = core().cursor_pos;
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = core().cursor;
  core().cursor = cursor;
  if (cursor) backend().set_cursor(cursor_shape(cursor));
  return old;
}

// Only the stock cursors (no instance, an IDC_* value); a stock cursor's
// handle is its resource number.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  uintptr_t id = reinterpret_cast<uintptr_t>(name);
  if (instance || id >= 0x10000) return 0;
  switch (id) {
    case 32512:
    case 32513:
    case 32514:
    case 32515:
    case 32646:
    case 32648:
    case 32649:
    case 32651:
      return HCURSOR(id);
    default:
      return 0;
  }
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) { return !instance && name == IDI_APPLICATION ? HICON(32512) : 0; }

UINT GetDoubleClickTime() { return 500; }
