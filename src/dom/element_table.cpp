// Element tables: built anew from the engine's current state each time.

#include "dom/element_table.h"

#include <lua.hpp>

#include "script/runtime.h"

// Turns one element record into a Lua table left on top of the script's stack. The engine is
// queried through a copy of the record, and each answer is pushed and then stored by lua_setfield,
// which pops it and leaves the table on top again.
static void set_string(lua_State* L, const char* field, const std::string& text) {
  lua_pushstring(L, text.c_str());
  lua_setfield(L, -2, field);
}

static void set_integer(lua_State* L, const char* field, INT number) {
  lua_pushinteger(L, number);
  lua_setfield(L, -2, field);
}

void PushElementTable(const TDomElement& element) {
  lua_State* L = ScriptState;
  TDomElement e = element;  // the queries update LastResult of the copy only
  lua_createtable(L, 0, 0);
  // The empty table is already pushed, so deliver_event and the other callers still find their one
  // value.
  if (e.GetAttributeCount() <= 0) return;

  int count = e.GetAttributeCount();
  for (int i = 0; i < count; i++) {
    std::string name = e.GetNthAttributeName(i);
    lua_pushstring(L, e.GetAttributeByName(name).c_str());
    lua_setfield(L, -2, e.GetNthAttributeName(i).c_str());
  }
  // Set after the attributes, so an attribute named "value" or "handle" is replaced by the field
  // here.
  set_string(L, "value", e.GetInnerText());
  set_string(L, "inner_html", WideToAnsi(e.GetHtml(false)));
  set_string(L, "outer_html", WideToAnsi(e.GetHtml(true)));
  set_string(L, "json_value", e.GetValue());
  set_integer(L, "handle", INT(e.Handle));

  UINT uid = 0;
  HTMLayoutGetElementUID(e.Handle, &uid);
  set_integer(L, "uid", INT(uid));

  RECT location = {0, 0, 0, 0};
  HTMLayoutGetElementLocation(e.Handle, &location, ELEMENT_TABLE_AREAS);
  set_integer(L, "rect_left", location.left);
  set_integer(L, "rect_top", location.top);
  set_integer(L, "rect_right", location.right);
  set_integer(L, "rect_bottom", location.bottom);
  set_integer(L, "rect_areas", ELEMENT_TABLE_AREAS);
}
