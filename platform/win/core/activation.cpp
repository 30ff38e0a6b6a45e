// Activation and keyboard focus, kept by the layer itself: the window
// manager's idea of the focus only reaches it as native_activated. There
// are no child windows, so the focus window is the active window or none,
// unless a program moved it with SetFocus.
#include <algorithm>

#include "internal.h"

using namespace win;

namespace {

void remember_activation(HWND hwnd) {
  auto& history = core().activation_history;
  history.erase(std::remove(history.begin(), history.end(), hwnd), history.end());
  history.push_back(hwnd);
}

// Moves the focus with WM_KILLFOCUS to the old window and WM_SETFOCUS to the
// new one; nothing at all when the focus does not move.
HWND move_focus(HWND hwnd) {
  HWND old = core().focus;
  if (hwnd == old) return old;
  core().focus = hwnd;
  if (find_window(old)) call_window_proc(old, WM_KILLFOCUS, hwnd, 0);  // a dying window still hears it
  if (hwnd && core().focus == hwnd && find_live_window(hwnd)) call_window_proc(hwnd, WM_SETFOCUS, old, 0);
  return old;
}

}  // namespace

namespace win {

void activate_window(HWND hwnd, WPARAM how, Origin origin) {
  HWND old = core().active;
  if (hwnd != old) {
    core().active = hwnd;
    if (hwnd) remember_activation(hwnd);
    if (find_window(old)) call_window_proc(old, WM_ACTIVATE, WA_INACTIVE, hwnd);
    if (core().active != hwnd) return;  // the old window's handler activated another
    if (hwnd && find_live_window(hwnd)) call_window_proc(hwnd, WM_ACTIVATE, how, old);
  }
  if (hwnd && origin == Origin::Program && find_live_window(hwnd)) backend().activate(hwnd);
  if (core().active == hwnd) move_focus(find_live_window(hwnd) ? hwnd : 0);
}

void activate_other_than(HWND leaving) {
  auto usable = [leaving](HWND hwnd) {
    Window* w = find_live_window(hwnd);
    return hwnd != leaving && w && w->visible && !w->iconic;
  };
  HWND next = 0;
  if (Window* w = find_window(leaving); w && usable(w->owner)) next = w->owner;
  auto& history = core().activation_history;
  for (auto it = history.rbegin(); !next && it != history.rend(); ++it)
    if (usable(*it)) next = *it;
  activate_window(next, WA_ACTIVE, Origin::Program);
}

void native_activated(HWND hwnd) {
  if (find_live_window(hwnd) && core().active != hwnd) activate_window(hwnd, WA_ACTIVE, Origin::Native);
}

}  // namespace win

HWND SetFocus(HWND hwnd) {
  if (hwnd == core().focus) return hwnd;
  if (hwnd && !find_live_window(hwnd)) return 0;
  if (hwnd && core().active != hwnd) {
    HWND old = core().focus;
    activate_window(hwnd, WA_ACTIVE, Origin::Program);
    return old;
  }
  return move_focus(hwnd);
}

HWND GetFocus() { return core().focus; }

HWND GetActiveWindow() { return core().active; }

HWND SetActiveWindow(HWND hwnd) {
  HWND old = core().active;
  if (hwnd && !find_live_window(hwnd)) return 0;
  activate_window(hwnd, WA_ACTIVE, Origin::Program);
  return old;
}

HWND GetForegroundWindow() { return core().active; }

BOOL SetForegroundWindow(HWND hwnd) {
  if (!find_live_window(hwnd)) return FALSE;
  activate_window(hwnd, WA_ACTIVE, Origin::Program);
  return TRUE;
}
