// Script timers: platform window timers of the main window, identified by
// ids that the script chooses. The host keeps no list of them. The delay
// given to timer.create applies to the first tick only; at every tick the
// script's GetTimerDelay gives the delay until the next one.
#include "script/host_functions.h"
#include "script/runtime.h"
#include "script/trace.h"
#include "shell/app.h"

namespace {

constexpr UINT kDefaultTimerDelay = 500;  // ms, without a GetTimerDelay

}  // namespace

// An id that is running already is restarted with the new delay.
int host_timer_create(lua_State* L) {
  INT delay = ScriptInteger(L, 1);
  INT id = ScriptInteger(L, 2);
  SetTimer(appWindowState.mainWindow, UINT(id), UINT(delay), nullptr);
  lua_pushinteger(L, id);
  return 1;
}

int host_timer_kill(lua_State* L) {
  KillTimer(appWindowState.mainWindow, UINT(ScriptInteger(L, 1)));
  return 0;
}

void RunTimerTick(UINT id) {
  lua_State* L = ScriptState;
  UINT delay = kDefaultTimerDelay;
  if (PushScriptHandler(L, "GetTimerDelay")) {
    lua_pushinteger(L, INT(id));
    lua_call(L, 1, 1);
    delay = UINT(ScriptInteger(L, -1));
    lua_pop(L, 1);
  }
  // Restarted before OnTimer runs: a timer.kill inside OnTimer stops the
  // timer for good, and the time OnTimer takes does not delay the next tick.
  // The countdown is the main window's, whichever window got the tick.
  SetTimer(appWindowState.mainWindow, id, delay, nullptr);
  if (PushScriptHandler(L, "OnTimer")) {
    lua_pushinteger(L, INT(id));
    TraceTimer(id);
    lua_call(L, 1, 0);
  }
}
