// AppWindowProc: the window procedure of every program window. It keeps
// five messages from the engine and hands every other one, unchanged, to
// HTMLayoutProc, which runs the window's document and does the platform's
// default processing (WM_CLOSE destroys the window).
#include "htmlayout.h"
#include "script/host_functions.h"
#include "script/runtime.h"
#include "shell/app.h"

namespace {

// Posts the quit request when it goes out of scope: also when a Lua error
// raised in OnDestroy unwinds this frame towards the script's own pcall,
// for the window is gone all the same and its loop must end.
struct QuitRequest {
  ~QuitRequest() { PostQuitMessage(0); }
};

void handle_destroy(const AppWindowState* state, HWND window) {
  QuitRequest quit;
  if (window == state->mainWindow && PushScriptHandler(ScriptState, "OnDestroy")) lua_call(ScriptState, 0, 0);
}

}  // namespace

LRESULT AppWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<AppWindowState*>(GetWindowLongPtrA(window, 0));
  if (state == nullptr) return HTMLayoutProc(window, message, wParam, lParam);
  switch (message) {
    case WM_DESTROY:
      handle_destroy(state, window);
      return 0;
    case WM_SETFOCUS:
      SetFocus(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the engine paints the whole client area
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize.x = state->minTrackWidth;
      info->ptMinTrackSize.y = state->minTrackHeight;
      return 0;
    }
    case WM_TIMER:
      RunTimerTick(UINT(wParam));
      return 0;
    default:
      return HTMLayoutProc(window, message, wParam, lParam);
  }
}
