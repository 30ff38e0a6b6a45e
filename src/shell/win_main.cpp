// The player's entry: start-up in its fixed order, the main message loop,
// and shutdown.
#include <cstdio>

#include "dom/events.h"
#include "htmlayout.h"
#include "script/runtime.h"
#include "shell/app.h"

namespace {

// Exit status of a start-up failure and of a script.lua that cannot be
// loaded, so that whoever started the player can tell them from a game
// that ended normally.
constexpr int kStartFailedStatus = 2;

// A start-up failure is shown to the player and written to standard error.
int report_start_failure(LPCSTR text) {
  std::fprintf(stderr, "%s\n", text);
  MessageBoxA(0, text, "Kestro", MB_OK);
  return kStartFailedStatus;
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // No window of this class is ever created; its registration is not checked.
  RegisterAppClass(AppWindowProc, "KestroCompiled", sizeof(void*));

  // The program's own class under the engine's class name: windows that the
  // program creates under that name use AppWindowProc, which passes on to
  // the engine what it does not handle itself.
  if (!RegisterAppClass(AppWindowProc, HTMLayoutClassNameA(), sizeof(void*)))
    return report_start_failure("Error registering class \"KestroCompiled\"");

  SIZE screen = GetScreenSize();
  screenWidth = screen.cx;
  screenHeight = screen.cy;

  // Created hidden: StartScriptRuntime shows it once the record is in place.
  appWindowState.mainWindow = CreateWindowExA(0, HTMLayoutClassNameA(), "Kestro 2", WS_POPUPWINDOW, 0, 0, screenWidth,
                                              screenHeight, 0, 0, instance, nullptr);
  if (appWindowState.mainWindow == 0) return report_start_failure("Error creating main window");

  // The document bridge hears the page's events, one subscription a group.
  for (UINT subscription :
       {HANDLE_BEHAVIOR_EVENT, HANDLE_KEY, HANDLE_FOCUS, HANDLE_MOUSE, HANDLE_INITIALIZATION, HANDLE_DRAW})
    HTMLayoutWindowAttachEventHandler(appWindowState.mainWindow, ElementEventHandler, nullptr, subscription);

  // From here on AppWindowProc handles the window's messages itself.
  SetWindowLongPtrA(appWindowState.mainWindow, 0, reinterpret_cast<LONG_PTR>(&appWindowState));
  appWindowState.minTrackHeight = screenHeight / 3;
  appWindowState.minTrackWidth = screenWidth / 3;
  CenterWindow(appWindowState.mainWindow);

  bool loaded = StartScriptRuntime();
  RunMessageLoop(0);

  // The script state is never closed: it ends with the process.
  return loaded ? 0 : kStartFailedStatus;
}
