// The engine's events for the main window, handed to the script, and the
// element queries the script may make.
//
// Every event and every query opens its own ElementReferenceScope: the
// references that its element records take are given back when it ends.
// Engine failures seen while the tables are built are reported here, at the
// callback or host function, so nothing but Lua's own errors ever unwinds
// into the engine or the Lua library.

#include "dom/events.h"

#include "dom/element_table.h"
#include "dom/fatal.h"
#include "script/runtime.h"
#include "script/trace.h"

// Codes of OnBehaviorEvent: the command offset by its group, so that the
// script tells events apart by their code alone.
constexpr UINT MOUSE_EVENT_BASE = 1024;
constexpr UINT KEY_EVENT_BASE = 384;
constexpr UINT FOCUS_EVENT_BASE = 512;
constexpr UINT OTHER_EVENT_CODE = 2048;

static bool is_described_group(UINT group) {
  return group == HANDLE_MOUSE || group == HANDLE_KEY || group == HANDLE_FOCUS || group == HANDLE_BEHAVIOR_EVENT;
}

static void deliver_event(ElementHandle he, UINT group, const void* prms) {
  if (!is_described_group(group) && he == 0) return;
  ElementReferenceScope references;

  // Every parameter record starts with the command and the target.
  const UINT* fields = static_cast<const UINT*>(prms);
  UINT code = OTHER_EVENT_CODE;
  ElementHandle target = he;
  switch (group) {
    case HANDLE_MOUSE:
      code = fields[0] + MOUSE_EVENT_BASE;
      target = fields[1] ? fields[1] : he;
      break;
    case HANDLE_KEY:
      code = fields[0] + KEY_EVENT_BASE;
      target = fields[1];
      break;
    case HANDLE_FOCUS:
      code = fields[0] + FOCUS_EVENT_BASE;
      target = fields[1] ? fields[1] : he;
      break;
    case HANDLE_BEHAVIOR_EVENT:
      code = fields[0] & 0xFFFF;
      target = fields[1];
      break;
  }
  TDomElement element, second;
  element.Attach(he);
  second.Attach(target);

  lua_State* L = ScriptState;
  if (!PushScriptHandler(L, "OnBehaviorEvent")) return;
  lua_pushinteger(L, INT(code));
  PushElementTable(element);
  if (group == HANDLE_KEY) {
    const KEY_PARAMS* key = static_cast<const KEY_PARAMS*>(prms);
    lua_pushinteger(L, INT(key->key_code));
    lua_setfield(L, -2, "key_code");
    lua_pushinteger(L, INT(key->alt_state));
    lua_setfield(L, -2, "alt_state");
  }
  PushElementTable(second);
  TraceBehaviorEvent(code, he, target);
  lua_call(L, 3, 0);
}

BOOL ElementEventHandler(LPVOID, HELEMENT he, UINT evtg, LPVOID prms) {
  try {
    deliver_event(he, evtg, prms);
  } catch (const DomError& error) {
    ReportUnhandledException(error);
  } catch (const std::exception& error) {
    ReportUnhandledException(error);
  }
  return FALSE;
}

static void enumerate_element(ElementHandle he) {
  lua_State* L = ScriptState;
  if (!PushScriptHandler(L, "OnElementEnum")) return;
  ElementReferenceScope references;
  TDomElement element;
  element.Attach(he);
  PushElementTable(element);
  TraceElementEnum(he);
  lua_call(L, 1, 0);
}

BOOL ElementEnumCallback(HELEMENT he, LPVOID) {
  try {
    enumerate_element(he);
  } catch (const DomError& error) {
    ReportUnhandledException(error);
  } catch (const std::exception& error) {
    ReportUnhandledException(error);
  }
  return FALSE;
}

// The selector's bytes up to their first zero byte; a missing selector is
// handed on as the empty one, which matches nothing.
static const char* selector_at(lua_State* L, int index) {
  const char* selector = lua_tolstring(L, index, nullptr);
  return selector ? selector : "";
}

// Pushes the table of the element, answering for its engine failures.
static int push_table_of(ElementHandle he) {
  try {
    ElementReferenceScope references;
    TDomElement element;
    element.Attach(he);
    PushElementTable(element);
  } catch (const DomError& error) {
    ReportUnhandledException(error);
  } catch (const std::exception& error) {
    ReportUnhandledException(error);
  }
  return 1;
}

int host_window_enum_elements(lua_State* L) {
  const char* selector = selector_at(L, 2);
  ElementHandle he = ElementHandle(ScriptInteger(L, 1));
  HTMLayoutSelectElements(he, selector, ElementEnumCallback, nullptr);
  return 0;
}

int host_window_element_parent(lua_State* L) {
  const char* selector = selector_at(L, 2);
  ElementHandle he = ElementHandle(ScriptInteger(L, 1));
  HELEMENT found = 0;  // stays 0 when the engine finds nothing
  HTMLayoutSelectParent(he, selector, 0, &found);
  return push_table_of(found);
}

int host_window_get_element(lua_State* L) { return push_table_of(ElementHandle(ScriptInteger(L, 1))); }
