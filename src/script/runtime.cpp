// StartScriptRuntime: the Lua state, the names published to it, and the run
// of "script.lua"; the handler call rule and the panic report.
//
// The names are published in a fixed order: the global functions, "print" as
// the same value as "p", then the tables timer, file and window, then
// arguments. Every name exists before "script.lua" runs; the script may
// overwrite any of them, which changes nothing on the host side.
#include <cstdio>
#include <string>

#include "dom/events.h"
#include "dom/scrolling.h"
#include "popup/popup.h"
#include "script/host_functions.h"
#include "script/runtime.h"
#include "shell/app.h"

lua_State* ScriptState;

namespace {

const luaL_Reg global_functions[] = {
    {"p", host_p}, {"cls", host_cls}, {"sleep", host_sleep}, {"showmsg", host_showmsg}, {nullptr, nullptr},
};

const luaL_Reg timer_functions[] = {
    {"create", host_timer_create},
    {"kill", host_timer_kill},
    {nullptr, nullptr},
};

const luaL_Reg file_functions[] = {
    {"open", host_file_open},
    {"save", host_file_save},
    {"set_dir", host_file_set_dir},
    {"get_dir", host_file_get_dir},
    {"create_dir", host_file_create_dir},
    {nullptr, nullptr},
};

const luaL_Reg window_functions[] = {
    {"get", host_window_get},
    {"set", host_window_set},
    {"fullscreen", host_window_fullscreen},
    {"close", host_window_close},
    {"reload", host_window_reload},
    {"get_scrollpos", host_window_get_scrollpos},
    {"set_scrollpos", host_window_set_scrollpos},
    {"get_screen_dms", host_window_get_screen_dms},
    {"set_screen_dms", host_window_set_screen_dms},
    {"scroll_to_view", host_window_scroll_to_view},
    {"msg_def_text", host_window_msg_def_text},
    {"enum_elements", host_window_enum_elements},
    {"element_parent", host_window_element_parent},
    {"get_element", host_window_get_element},
    {nullptr, nullptr},
};

// Builds a table of the functions, in their order, and leaves it on the stack.
void push_function_table(lua_State* L, const luaL_Reg* functions) {
  lua_createtable(L, 0, 0);
  for (const luaL_Reg* f = functions; f->name != nullptr; f++) {
    lua_pushcclosure(L, f->func, 0);
    lua_setfield(L, -2, f->name);
  }
}

void publish_table(lua_State* L, const char* name, const luaL_Reg* functions) {
  push_function_table(L, functions);
  lua_setfield(L, LUA_GLOBALSINDEX, name);
}

// The window table ends with the main window's handle, a copy fixed now.
void publish_window_table(lua_State* L) {
  push_function_table(L, window_functions);
  lua_pushinteger(L, appWindowState.mainWindow);
  lua_setfield(L, -2, "handle");
  lua_setfield(L, LUA_GLOBALSINDEX, "window");
}

// The executable's full path as the platform gives it, however long.
std::string executable_path() {
  std::string path(MAX_PATH + 1, '\0');
  for (;;) {
    DWORD n = GetModuleFileNameA(0, path.data(), DWORD(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// arguments[1] is the executable's path, then the program's words after its
// name, as the program received them: the platform has already split them.
void publish_arguments(lua_State* L, const std::string& exe) {
  lua_createtable(L, 0, 0);
  lua_pushstring(L, exe.c_str());
  lua_rawseti(L, -2, 1);
  for (int i = 1; i < __argc; i++) {
    lua_pushstring(L, __argv[i]);
    lua_rawseti(L, -2, i + 1);
  }
  lua_setfield(L, LUA_GLOBALSINDEX, "arguments");
}

// The folder of the executable, its final "/" kept. Only "/" separates
// folders here: "\" and ":" are ordinary characters of a Linux file name.
std::string executable_folder(const std::string& exe) { return exe.substr(0, exe.rfind('/') + 1); }

// Standard error tells whoever started the player what went wrong and what
// to do about it; the game itself hears only Lua's text.
void explain_load_failure(int status, const char* error, const std::string& folder) {
  if (status == LUA_ERRFILE) {
    std::fprintf(stderr,
                 "%s (in %s)\n"
                 "A game is a folder with a script.lua in it, and the player plays the one that\n"
                 "lies beside it: place a link to kestro in the game's folder and start the link,\n"
                 "as in\n"
                 "    ln -s /usr/local/bin/kestro ~/games/lighthouse/kestro\n"
                 "    ~/games/lighthouse/kestro\n"
                 "kestro-run GAME_FOLDER plays a game without a window. See kestro(6).\n",
                 error ? error : "cannot open script.lua", folder.c_str());
  } else {
    std::fprintf(stderr,
                 "script.lua could not be loaded: %s (in %s)\n"
                 "The game's script has an error at the line named; correct it and start "
                 "the game again.\n",
                 error ? error : "", folder.c_str());
  }
}

// "script.lua" could not be loaded; Lua's error text is at the top of the
// stack. The script's message handler hears of it in red, and the window
// closes as window.close closes it.
void report_load_failure(lua_State* L, int status, const std::string& folder) {
  const char* error = lua_tostring(L, -1);
  std::string text = "<font color=red>";
  text += error ? error : "";
  text += "</font>";
  explain_load_failure(status, error, folder);
  if (PushScriptHandler(L, "message")) {
    lua_pushstring(L, text.c_str());
    lua_call(L, 1, 0);
  }
  lua_pop(L, 1);
  SendMessageA(appWindowState.mainWindow, WM_CLOSE, 0, 0);
}

}  // namespace

void RegisterHostFunction(lua_State* L, lua_CFunction function, const char* name) {
  lua_pushcclosure(L, function, 0);
  lua_setfield(L, LUA_GLOBALSINDEX, name);
}

bool PushScriptHandler(lua_State* L, const char* name) {
  lua_getfield(L, LUA_GLOBALSINDEX, name);
  if (lua_toboolean(L, -1)) return true;
  lua_pop(L, 1);
  return false;
}

INT ScriptInteger(lua_State* L, int position) { return INT(lua_tointeger(L, position)); }

int ScriptPanicHandler(lua_State* L) {
  // An error inside panicmessage comes back here: end at once, so that the
  // report cannot go round without end.
  static bool reporting = false;
  const char* text = lua_tostring(L, 1);
  std::fprintf(stderr, "%s\n", text ? text : "error object is not a string");
  if (!reporting) std::fputs("The game stopped on an error in its script, at the line named above.\n", stderr);
  std::fflush(stderr);
  if (reporting) ExitProcess(1);
  reporting = true;
  if (PushScriptHandler(L, "panicmessage")) {
    lua_pushstring(L, text);
    lua_call(L, 1, 0);
  }
  lua_pushstring(L, text);
  return 1;  // Lua ends the process with status 1 when this returns
}

bool StartScriptRuntime() {
  lua_State* L = luaL_newstate();
  ScriptState = L;
  lua_atpanic(L, ScriptPanicHandler);
  luaL_openlibs(L);
  UseWindowsFileNames(L);

  for (const luaL_Reg* f = global_functions; f->name != nullptr; f++) RegisterHostFunction(L, f->func, f->name);
  if (luaL_loadstring(L, "print = p") == 0) lua_pcall(L, 0, 0, 0);
  lua_settop(L, 0);

  // Visible before the script starts, still without a document.
  ShowWindow(appWindowState.mainWindow, SW_SHOW);

  publish_table(L, "timer", timer_functions);
  publish_table(L, "file", file_functions);
  publish_window_table(L);
  std::string exe = executable_path();
  publish_arguments(L, exe);

  // A failure shows when script.lua cannot be found there.
  std::string folder = executable_folder(exe);
  SetCurrentDirectoryA(folder.c_str());

  int status = luaL_loadfile(L, "script.lua");
  if (lua_type(L, 1) != LUA_TFUNCTION) {
    report_load_failure(L, status, folder);
    return false;
  }
  // Unprotected: an error in the chunk goes to ScriptPanicHandler.
  lua_call(L, 0, 0);
  return true;
}
