// Default message processing.
#include "internal.h"

using namespace win;

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETCURSOR: {
      Window* w = find_window(hwnd);
      if (w && w->window_class->wc.hCursor) SetCursor(w->window_class->wc.hCursor);
      return FALSE;
    }
    case WM_SYSKEYDOWN: {
      // Alt+F4 closes a window with a system menu, with no window manager needed.
      Window* w = find_window(hwnd);
      if (wParam == WPARAM(VK_F4) && (lParam & KF_ALTDOWN_LPARAM) && w && (w->style & WS_SYSMENU))
        SendMessageA(hwnd, WM_CLOSE, 0, 0);
      return 0;
    }
    default:
      return 0;
  }
}
