// Scrolling functions, fields of the script table `window`: the scroll
// position of the main window's page or of one of its elements.
#pragma once

#include <lua.hpp>

int host_window_get_scrollpos(lua_State* L);   // (element) -> x, y
int host_window_set_scrollpos(lua_State* L);   // (x, y, element)
int host_window_scroll_to_view(lua_State* L);  // (flag)
