// The shell routines that several parts of the player use: the window
// class, the screen size, centring a window and the message loop.
#include "app.h"

AppWindowState appWindowState;
INT screenWidth;
INT screenHeight;

bool RegisterAppClass(WNDPROC windowProc, LPCSTR className, int windowExtraBytes) {
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = windowProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = windowExtraBytes;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hIcon = LoadIconA(0, IDI_APPLICATION);
  wc.hCursor = LoadCursorA(0, IDC_ARROW);
  wc.hbrBackground = 5;  // a system colour, given as its index plus one
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = className;
  return RegisterClassA(&wc) != 0;
}

SIZE GetScreenSize() { return SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

void CenterWindow(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  SIZE screen = GetScreenSize();
  int x = (screen.cx - (rect.right - rect.left)) / 2;
  int y = (screen.cy - (rect.bottom - rect.top)) / 2;
  SetWindowPos(window, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void RunMessageLoop(HWND filterWindow) {
  MSG msg;
  for (;;) {
    BOOL got = GetMessageA(&msg, filterWindow, 0, 0);
    if (got == 0 || got == -1) break;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // When the main window is destroyed while a popup's loop runs inside the
  // main loop, both destructions ask to quit but only one quit request
  // arrives, and it ends this nested loop. Ask again, so that the loop
  // outside ends too and the process does not wait with no window left.
  if (appWindowState.mainWindow != 0 && !IsWindow(appWindowState.mainWindow)) PostQuitMessage(0);
}
