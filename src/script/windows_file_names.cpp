// Lua's own file functions take file names as a Windows game writes them:
// "\" between folders, "\saves" from the game's folder, letters of any case
// (GetHostFileNameA has the rule).
//
// io.open, io.lines, io.input, io.output, os.remove, os.rename, dofile and
// loadfile keep their names and do what they did, on the file system's name
// for the game's name. require finds its Lua files through a searcher that
// maps each name it tries, in the place of Lua's own searcher of Lua files.
// A file opened to be read in text mode reads "\r\n" as "\n", as Windows'
// C runtime reads it, so data files and saves made there read the same.
#include <cstdio>
#include <cstring>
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

// What a wrapped function gives back that may be a file it opened for
// reading: io.open and io.input the file, io.lines an iterator over it.
enum class OpenedFile { None, File, Iterator };

// Whether the call opens a file to read in text mode: a name, and a mode
// (io.open's second argument, "r" when there is none) without "b" that reads.
bool opens_text(lua_State* L, OpenedFile opened) {
  if (opened == OpenedFile::None || lua_type(L, 1) != LUA_TSTRING) return false;
  if (opened == OpenedFile::Iterator) return true;
  const char* mode = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "r";
  return std::strchr(mode, 'b') == nullptr && (std::strchr(mode, 'r') || std::strchr(mode, '+'));
}

// The file of Lua's io library at `index`, or null for any other value.
FILE** file_at(lua_State* L, int index) {
  void* data = lua_touserdata(L, index);
  if (data == nullptr || !lua_getmetatable(L, index)) return nullptr;
  luaL_getmetatable(L, LUA_FILEHANDLE);
  bool is_file = lua_rawequal(L, -1, -2);
  lua_pop(L, 2);
  return is_file ? static_cast<FILE**>(data) : nullptr;
}

// A file opened in text mode reads "\r\n" as "\n", as on Windows.
void read_in_text_mode(lua_State* L, int result, OpenedFile opened, bool writable) {
  if (opened == OpenedFile::Iterator) {
    if (lua_getupvalue(L, result, 1) == nullptr) return;
  } else {
    lua_pushvalue(L, result);
  }
  if (FILE** file = file_at(L, -1); file != nullptr && *file != nullptr) *file = OpenTextModeStream(*file, writable);
  lua_pop(L, 1);
}

// The wrapper of a library function: its first names (upvalue 2 says how
// many) become the file system's names, then the library function runs in
// this very call frame, so that Lua's error texts still name the function
// the game called and the line that called it. The wrapped functions use no
// upvalues of their own, and the wrapper takes on their environment.
// Upvalue 3 says what the function opens (OpenedFile).
int call_with_host_names(lua_State* L) {
  lua_CFunction original = lua_tocfunction(L, lua_upvalueindex(1));
  int names = int(lua_tointeger(L, lua_upvalueindex(2)));
  auto opened = OpenedFile(lua_tointeger(L, lua_upvalueindex(3)));
  bool text = opens_text(L, opened);
  bool writable = text && lua_type(L, 2) == LUA_TSTRING && std::strchr(lua_tostring(L, 2), '+');
  for (int i = 1; i <= names && i <= lua_gettop(L); i++) {
    if (lua_type(L, i) == LUA_TSTRING) {
      lua_pushstring(L, host_name(lua_tostring(L, i)).c_str());
      lua_replace(L, i);
    }
  }
  int results = original(L);
  if (text && results > 0) read_in_text_mode(L, lua_gettop(L) - results + 1, opened, writable);
  return results;
}

// Replaces the function field `name` of the table at the top of the stack.
void wrap(lua_State* L, const char* name, int names, OpenedFile opened = OpenedFile::None) {
  lua_getfield(L, -1, name);
  if (lua_tocfunction(L, -1) == nullptr) {
    lua_pop(L, 1);
    return;
  }
  lua_pushinteger(L, names);
  lua_pushinteger(L, int(opened));
  lua_pushcclosure(L, call_with_host_names, 3);
  lua_getfield(L, -2, name);
  lua_getfenv(L, -1);
  lua_setfenv(L, -3);
  lua_pop(L, 1);
  lua_setfield(L, -2, name);
}

bool is_readable(const std::string& name) {
  FILE* file = std::fopen(name.c_str(), "r");
  if (file == nullptr) return false;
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
  if (path == nullptr) luaL_error(L, "'package.path' must be a string");
  std::string module = name;
  for (char& c : module) {
    if (c == '.') c = '/';
  }
  std::string templates = path;
  std::string tried;
  size_t start = 0;
  while (start <= templates.size()) {
    size_t end = templates.find(';', start);
    if (end == std::string::npos) end = templates.size();
    std::string file = templates.substr(start, end - start);
    start = end + 1;
    if (file.empty()) continue;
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
  wrap(L, "open", 1, OpenedFile::File);
  wrap(L, "lines", 1, OpenedFile::Iterator);
  wrap(L, "input", 1, OpenedFile::File);
  wrap(L, "output", 1);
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
