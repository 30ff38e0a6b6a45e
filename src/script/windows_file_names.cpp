// Lua's own file functions take file names as a Windows game writes them:
// "\" between folders, "\saves" from the game's folder, letters of any case
// (GetHostFileNameA has the rule).
//
// io.open, io.lines, os.remove, os.rename, dofile and loadfile keep their
// names and do what they did, on the file system's name for the game's
// name. require finds
// its Lua files through a searcher that maps each name it tries, in the
// place of Lua's own searcher of Lua files.
#include <cstdio>
#include <string>

#include "script/runtime.h"

namespace {

std::string host_name(const char* name) {
  std::string host(MAX_PATH + 1, '\0');
  DWORD n = GetHostFileNameA(CP_ACP, name, host.data(), DWORD(host.size()));
  if (n >= host.size()) {
    host.resize(n);
    n = GetHostFileNameA(CP_ACP, name, host.data(), DWORD(host.size()));
  }
  host.resize(n < host.size() ? n : 0);
  return host;
}

// The wrapper of a library function: its first names (upvalue 2 says how
// many) become the file system's names, then the library function runs in
// this very call frame, so that Lua's error texts still name the function
// the game called and the line that called it. The wrapped functions use no
// upvalues of their own, and the wrapper takes on their environment.
int call_with_host_names(lua_State* L) {
  lua_CFunction original = lua_tocfunction(L, lua_upvalueindex(1));
  int names = int(lua_tointeger(L, lua_upvalueindex(2)));
  for (int i = 1; i <= names && i <= lua_gettop(L); i++) {
    if (lua_type(L, i) == LUA_TSTRING) {
      lua_pushstring(L, host_name(lua_tostring(L, i)).c_str());
      lua_replace(L, i);
    }
  }
  return original(L);
}

// Replaces the function field `name` of the table at the top of the stack.
void wrap(lua_State* L, const char* name, int names) {
  lua_getfield(L, -1, name);
  if (lua_tocfunction(L, -1) == nullptr) {
    lua_pop(L, 1);
    return;
  }
  lua_pushinteger(L, names);
  lua_pushcclosure(L, call_with_host_names, 2);
  lua_getfield(L, -2, name);
  lua_getfenv(L, -1);
  lua_setfenv(L, -3);
  lua_pop(L, 1);
  lua_setfield(L, -2, name);
}

bool is_readable(const std::string& name) {
  FILE* file = std::fopen(name.c_str(), "r");
  if (file == nullptr)
    return false;
  std::fclose(file);
  return true;
}

// Lua's searcher of Lua files: each "?" of package.path becomes the module's
// name, its dots folder separators; the first file that can be read is
// loaded. Upvalue 1 is the package table.
int search_lua_module(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  lua_getfield(L, lua_upvalueindex(1), "path");
  const char* path = lua_tostring(L, -1);
  if (path == nullptr)
    luaL_error(L, "'package.path' must be a string");
  std::string module = name;
  for (char& c : module) {
    if (c == '.')
      c = '/';
  }
  std::string templates = path;
  std::string tried;
  size_t start = 0;
  while (start <= templates.size()) {
    size_t end = templates.find(';', start);
    if (end == std::string::npos)
      end = templates.size();
    std::string file = templates.substr(start, end - start);
    start = end + 1;
    if (file.empty())
      continue;
    for (size_t at = file.find('?'); at != std::string::npos; at = file.find('?', at + module.size()))
      file.replace(at, 1, module);
    std::string host = host_name(file.c_str());
    if (is_readable(host)) {
      if (luaL_loadfile(L, host.c_str()) != 0)
        luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, host.c_str(), lua_tostring(L, -1));
      return 1;
    }
    tried += "\n\tno file '" + file + "'";
  }
  lua_pushstring(L, tried.c_str());
  return 1;
}

void replace_lua_file_searcher(lua_State* L) {
  lua_getfield(L, LUA_GLOBALSINDEX, "package");
  lua_getfield(L, -1, "loaders");
  lua_pushvalue(L, -2);
  lua_pushcclosure(L, search_lua_module, 1);
  lua_rawseti(L, -2, 2);
  lua_pop(L, 2);
}

}  // namespace

void UseWindowsFileNames(lua_State* L) {
  lua_getfield(L, LUA_GLOBALSINDEX, "io");
  wrap(L, "open", 1);
  wrap(L, "lines", 1);
  lua_pop(L, 1);
  lua_getfield(L, LUA_GLOBALSINDEX, "os");
  wrap(L, "remove", 1);
  wrap(L, "rename", 2);
  lua_pop(L, 1);
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  wrap(L, "dofile", 1);
  wrap(L, "loadfile", 1);
  lua_pop(L, 1);
  replace_lua_file_searcher(L);
}
