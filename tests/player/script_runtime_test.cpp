// The handler call rule: whatever the script's handlers are (missing, false,
// giving several results or none), a timer tick leaves the host's Lua stack
// as it found it. A leak would grow the stack at every tick of a long game.
#include <gtest/gtest.h>

#include "headless/headless.h"
#include "script/host_functions.h"
#include "script/runtime.h"
#include "shell/app.h"

namespace {

struct Handlers {
  const char* name;
  const char* script;
};

const Handlers handler_cases[] = {
    {"none", ""},
    {"false", "GetTimerDelay = false OnTimer = false"},
    {"several results", "function GetTimerDelay() return 20, 'a', 'b' end function OnTimer() return 1, 2 end"},
    {"no result", "function GetTimerDelay() end function OnTimer() end"},
    {"not a number", "function GetTimerDelay() return {} end OnTimer = print"},
};

class HandlerCallRule : public ::testing::Test {
 protected:
  void SetUp() override {
    win::headless::init();
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "ScriptRuntimeTest";
    RegisterClassA(&wc);
    appWindowState.mainWindow = CreateWindowExA(0, "ScriptRuntimeTest", "", WS_POPUP, 0, 0, 100, 100, 0, 0, 0, nullptr);
    ScriptState = luaL_newstate();
    luaL_openlibs(ScriptState);
  }
  void TearDown() override { lua_close(ScriptState); }
};

TEST_F(HandlerCallRule, TimerTickLeavesTheStackAsFound) {
  for (const Handlers& h : handler_cases) {
    lua_State* L = ScriptState;
    lua_pushnil(L);
    lua_setglobal(L, "GetTimerDelay");
    lua_pushnil(L);
    lua_setglobal(L, "OnTimer");
    ASSERT_EQ(luaL_dostring(L, h.script), 0) << h.name;
    // Values of the code that waits while the tick runs.
    lua_settop(L, 0);
    lua_pushstring(L, "waiting");
    lua_pushinteger(L, 42);
    RunTimerTick(7);
    RunTimerTick(7);
    EXPECT_EQ(lua_gettop(L), 2) << h.name;
    EXPECT_STREQ(lua_tostring(L, 1), "waiting") << h.name;
    EXPECT_EQ(lua_tointeger(L, 2), 42) << h.name;
  }
}

}  // namespace
