// The host functions that the runtime publishes to the script, and the tick
// protocol of the script timers. Each is a Lua C function following the
// host function convention of runtime.h.
#pragma once

#include "lua.hpp"
#include "winapi.h"

// Page output (page.cpp).
int host_p(lua_State* L);
int host_cls(lua_State* L);

// Pausing, the main window and the display mode (window_functions.cpp).
int host_sleep(lua_State* L);
int host_window_get(lua_State* L);
int host_window_set(lua_State* L);
int host_window_fullscreen(lua_State* L);
int host_window_close(lua_State* L);
int host_window_reload(lua_State* L);
int host_window_get_screen_dms(lua_State* L);
int host_window_set_screen_dms(lua_State* L);

// File dialogs and folders (file_functions.cpp).
int host_file_open(lua_State* L);
int host_file_save(lua_State* L);
int host_file_set_dir(lua_State* L);
int host_file_get_dir(lua_State* L);
int host_file_create_dir(lua_State* L);

// Script timers (timers.cpp).
int host_timer_create(lua_State* L);
int host_timer_kill(lua_State* L);

// One tick of the timer `id`, as a program window received it: asks
// GetTimerDelay for the next delay (500 ms without it), restarts the timer
// on the main window, then calls OnTimer.
void RunTimerTick(UINT id);
