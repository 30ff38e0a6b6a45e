// The application shell: the process's entry and exit, the window class
// of every program window, the main window and its record, and the message
// loop.
//
// There is one AppWindowState for the whole process. Its address sits in
// the extra bytes (index 0) of every program window: the main window and
// each message popup. A window whose extra bytes still hold 0 is not ready,
// and AppWindowProc hands all its messages straight to the engine.
#pragma once

#include "winapi.h"

struct AppWindowState {
  HWND mainWindow;     // the game's window; set once when it is created
  INT minTrackWidth;   // screen width / 3, the least width a framed window may take
  INT minTrackHeight;  // screen height / 3
};

extern AppWindowState appWindowState;

// The primary screen's size, measured once at start.
extern INT screenWidth;
extern INT screenHeight;

// Registers a class of AppWindowProc-style windows under `className` for
// the executable's module. Answers whether the platform gave a class atom.
bool RegisterAppClass(WNDPROC windowProc, LPCSTR className, int windowExtraBytes);

// The primary screen's size in pixels, measured anew on every call.
SIZE GetScreenSize();

// Moves the window so that its outer rectangle is centred on the primary
// screen; size and z-order stay.
void CenterWindow(HWND window);

// Gets, translates and dispatches every message of the thread until a
// quit request (or a failure of GetMessageA). Loops nest: a popup runs one
// inside a host function, and the quit request ends the innermost.
void RunMessageLoop(HWND filterWindow);

// The window procedure of every program window.
LRESULT AppWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
