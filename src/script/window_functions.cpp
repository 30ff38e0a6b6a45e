// sleep, and the window table's functions for the main window and the
// display mode. Screen sizes are measured anew on every call, not taken from
// the sizes the shell stored at start.
#include "script/host_functions.h"
#include "script/runtime.h"
#include "shell/app.h"

namespace {

// The style the main window is created with, and the framed one: a caption,
// a sizing border and a minimize box, but no maximize box. Either replaces
// the whole style word.
constexpr DWORD kFullScreenStyle = WS_POPUPWINDOW;
constexpr DWORD kFramedStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;

// Asks for a display mode of that size, for the running system only; colour
// depth and refresh rate are left as they are. The result is not examined.
void change_display_mode(INT width, INT height) {
  DEVMODEA mode{};
  mode.dmSize = sizeof(DEVMODEA);
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
  mode.dmPelsWidth = DWORD(width);
  mode.dmPelsHeight = DWORD(height);
  ChangeDisplaySettingsA(&mode, 0);
}

}  // namespace

// Blocks the thread: no message is handled while it waits. A negative count
// does not wait.
int host_sleep(lua_State* L) {
  INT ms = ScriptInteger(L, 1);
  if (ms >= 0) Sleep(DWORD(ms));
  return 0;
}

// left, top, right, bottom, zoomed. Once the window is gone its rectangle
// cannot be read, and the answer is 0, 0, 0, 0, false.
int host_window_get(lua_State* L) {
  HWND window = appWindowState.mainWindow;
  RECT rect{};
  GetWindowRect(window, &rect);
  lua_pushinteger(L, rect.left);
  lua_pushinteger(L, rect.top);
  lua_pushinteger(L, rect.right);
  lua_pushinteger(L, rect.bottom);
  lua_pushboolean(L, IsZoomed(window));
  return 5;
}

int host_window_set(lua_State* L) {
  INT x = ScriptInteger(L, 1);
  INT y = ScriptInteger(L, 2);
  SetWindowPos(appWindowState.mainWindow, HWND_TOP, x, y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  return 0;
}

// The display mode asked for at the end is the size the screen had when the
// call began.
int host_window_fullscreen(lua_State* L) {
  HWND window = appWindowState.mainWindow;
  SIZE screen = GetScreenSize();
  if (lua_toboolean(L, 1)) {
    SetWindowLongA(window, GWL_STYLE, LONG(kFullScreenStyle));
    SetWindowPos(window, HWND_TOP, 0, 0, screen.cx, screen.cy, SWP_SHOWWINDOW);
  } else {
    SetWindowLongA(window, GWL_STYLE, LONG(kFramedStyle));
    SetWindowPos(window, HWND_TOP, ScriptInteger(L, 2), ScriptInteger(L, 3), ScriptInteger(L, 4), ScriptInteger(L, 5),
                 SWP_SHOWWINDOW);
  }
  change_display_mode(screen.cx, screen.cy);
  return 0;
}

// Sent, not posted: the window is destroyed, and the script's OnDestroy has
// run, when this returns.
int host_window_close(lua_State*) {
  SendMessageA(appWindowState.mainWindow, WM_CLOSE, 0, 0);
  return 0;
}

int host_window_reload(lua_State*) { return 0; }

int host_window_get_screen_dms(lua_State* L) {
  SIZE screen = GetScreenSize();
  lua_pushnumber(L, screen.cx);
  lua_pushnumber(L, screen.cy);
  return 2;
}

// The window takes the new size at the top-left corner whether or not the
// mode change succeeded.
int host_window_set_screen_dms(lua_State* L) {
  INT width = ScriptInteger(L, 1);
  INT height = ScriptInteger(L, 2);
  change_display_mode(width, height);
  MoveWindow(appWindowState.mainWindow, 0, 0, width, height, TRUE);
  return 0;
}
