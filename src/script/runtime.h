// The script runtime: the one Lua state of the process, the rules by which
// the host calls into it, and page output.
//
// Host functions follow one convention: they read their arguments by
// position without checking types (lua_tointeger, lua_tostring,
// lua_toboolean), push their results and return how many, and never raise
// a Lua error of their own.
//
// Handlers are script globals with fixed names, looked up at each call. The
// handler call rule: read the global; call it unprotected with lua_call when
// it is neither nil nor false; leave the Lua stack as it was found, also when
// the call nests inside another one. PushScriptHandler does the first half:
//
//   if (PushScriptHandler(ScriptState, "OnTimer")) {
//     lua_pushinteger(ScriptState, id);
//     lua_call(ScriptState, 1, 0);
//   }
//
// and a caller that asks for results pops them once it has read them.
#pragma once

#include "lua.hpp"
#include "winapi.h"

// The one Lua state; created by StartScriptRuntime and never closed.
extern lua_State* ScriptState;

// Creates the state, publishes every host name, shows the main window, makes
// the executable's folder current and runs "script.lua" to its end. Answers
// false when "script.lua" could not be loaded (the main window is then
// closed already).
bool StartScriptRuntime();

// Makes io.open, io.lines, io.input, io.output, os.remove, os.rename,
// dofile, loadfile and require take file names as Windows games write
// them. Run right after the standard libraries are opened: no name is
// added, only values replaced.
void UseWindowsFileNames(lua_State* L);

// Stores the C function as the global `name`.
void RegisterHostFunction(lua_State* L, lua_CFunction function, const char* name);

// Pushes the handler global `name` and answers true when it is neither nil
// nor false; otherwise leaves the stack as it was and answers false.
bool PushScriptHandler(lua_State* L, const char* name);

// Argument `position` as the 32-bit integer the host works with. A missing
// or non-numeric argument reads as 0.
INT ScriptInteger(lua_State* L, int position);

// Hands the page text, up to its first zero byte, to the engine as the main
// window's new document.
void LoadPageHtml(const char* text);

// Installed with lua_atpanic: reports an error raised outside protected mode
// to the script's panicmessage; the process then ends with status 1.
int ScriptPanicHandler(lua_State* L);
