// Scrolling of the main window's page. The element argument is optional:
// any true value (the number 0 included) is taken as an element handle, and
// nil, false or nothing means the root element of the page.

#include "dom/scrolling.h"

#include "htmlayout.h"
#include "script/runtime.h"
#include "shell/app.h"

static HELEMENT root_element() {
  HELEMENT root = 0;
  HTMLayoutGetRootElement(appWindowState.mainWindow, &root);
  return root;
}

static HELEMENT target_element(lua_State* L, int index) {
  if (lua_toboolean(L, index)) return HELEMENT(ScriptInteger(L, index));
  return root_element();
}

int host_window_get_scrollpos(lua_State* L) {
  HELEMENT target = target_element(L, 1);
  HTMLayout_UseElement(target);
  POINT position = {0, 0};  // stays 0, 0 when the engine fills nothing
  RECT view;
  SIZE content;
  HTMLayoutGetScrollInfo(target, &position, &view, &content);
  lua_pushnumber(L, position.x);
  lua_pushnumber(L, position.y);
  HTMLayout_UnuseElement(target);
  return 2;
}

int host_window_set_scrollpos(lua_State* L) {
  HELEMENT target = target_element(L, 3);
  HTMLayout_UseElement(target);
  POINT position = {ScriptInteger(L, 1), ScriptInteger(L, 2)};
  HTMLayoutSetScrollPos(target, position, FALSE);
  HTMLayout_UnuseElement(target);
  // Paint what the scroll uncovered before the script goes on.
  UpdateWindow(appWindowState.mainWindow);
  return 0;
}

int host_window_scroll_to_view(lua_State* L) {
  UINT flags = lua_toboolean(L, 1) ? SCROLL_TO_TOP : 0;
  HTMLayoutScrollToView(root_element(), flags);
  return 0;
}
