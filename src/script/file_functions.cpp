// The file table: the Open and Save As dialogs, and the process's current
// folder. Texts pass between the script and the system byte for byte, in
// the ANSI code page.
//
// A dialog leaves the current folder at the chosen file's folder, so after
// every dialog the folder named by the script's global game_dir is made
// current again.
#include <optional>
#include <string>

#include "script/host_functions.h"
#include "script/runtime.h"
#include "shell/app.h"

namespace {

enum class FileDialog { Open, SaveAs };

// Room for a full Linux path and its NUL.
constexpr DWORD kFileNameBufferSize = 4096;

// The dialog's filter list from the script's filter text: every '|' becomes
// a NUL and two NULs end the list. A filter that gives no text is taken as
// an empty one: the dialog then offers no file types.
std::string dialog_filter_list(const char* filter) {
  std::string list = filter ? filter : "";
  for (char& c : list) {
    if (c == '|') c = '\0';
  }
  list.append(2, '\0');
  return list;
}

// The chosen full path, or nothing when the player cancelled or the dialog
// failed.
std::optional<std::string> ShowFileDialog(const char* title, const char* filter, FileDialog kind) {
  std::string filterList = dialog_filter_list(filter);
  std::string fileName(kFileNameBufferSize, '\0');
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof(OPENFILENAMEA);
  ofn.hwndOwner = appWindowState.mainWindow;
  ofn.lpstrFilter = filterList.c_str();
  ofn.lpstrFile = fileName.data();
  ofn.nMaxFile = kFileNameBufferSize;
  if (title != nullptr && title[0] != '\0') ofn.lpstrTitle = title;
  BOOL chosen = kind == FileDialog::Open ? GetOpenFileNameA(&ofn) : GetSaveFileNameA(&ofn);
  if (!chosen) return std::nullopt;
  fileName.resize(fileName.find('\0'));
  return fileName;
}

void restore_game_dir(lua_State* L) {
  lua_getfield(L, LUA_GLOBALSINDEX, "game_dir");
  const char* folder = lua_tostring(L, -1);
  if (folder != nullptr) SetCurrentDirectoryA(folder);
  lua_pop(L, 1);
}

int ask_file_name(lua_State* L, FileDialog kind) {
  std::optional<std::string> name = ShowFileDialog(lua_tostring(L, 1), lua_tostring(L, 2), kind);
  restore_game_dir(L);
  lua_pushstring(L, name ? name->c_str() : "");
  return 1;
}

}  // namespace

int host_file_open(lua_State* L) { return ask_file_name(L, FileDialog::Open); }

int host_file_save(lua_State* L) { return ask_file_name(L, FileDialog::SaveAs); }

int host_file_set_dir(lua_State* L) {
  const char* folder = lua_tostring(L, 1);
  if (folder != nullptr) SetCurrentDirectoryA(folder);
  return 0;
}

// However long the current folder's path is, it comes back whole.
int host_file_get_dir(lua_State* L) {
  std::string folder(MAX_PATH + 1, '\0');
  DWORD n = GetCurrentDirectoryA(DWORD(folder.size()), folder.data());
  if (n >= folder.size()) {
    folder.resize(n);
    n = GetCurrentDirectoryA(DWORD(folder.size()), folder.data());
  }
  folder.resize(n < folder.size() ? n : 0);
  lua_pushstring(L, folder.c_str());
  return 1;
}

// Only the last level of the path is created.
int host_file_create_dir(lua_State* L) {
  const char* folder = lua_tostring(L, 1);
  if (folder != nullptr) CreateDirectoryA(folder, nullptr);
  return 0;
}
