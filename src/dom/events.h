// Engine events and element queries: the page of the main window seen from
// the script, and the script's queries of it.
#pragma once

#include <lua.hpp>

#include "dom/element.h"

// The engine's event callback for the main window's document. Hands every
// event to the script's OnBehaviorEvent as a code and two element tables,
// and never marks an event handled.
BOOL ElementEventHandler(LPVOID tag, HELEMENT he, UINT evtg, LPVOID prms);

// The enumeration callback of window.enum_elements: calls OnElementEnum
// with the table of each element found, and asks the engine to go on.
BOOL ElementEnumCallback(HELEMENT he, LPVOID param);

// Host functions, fields of the script table `window`.
int host_window_enum_elements(lua_State* L);   // (element, selector)
int host_window_element_parent(lua_State* L);  // (element, selector) -> table
int host_window_get_element(lua_State* L);     // (element) -> table
