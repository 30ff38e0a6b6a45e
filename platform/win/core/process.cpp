// Process services: the executable's path and modules, the program's words,
// the clock, the last error, the backend pointer, and the way out.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "internal.h"

int __argc = 0;
char** __argv = nullptr;

namespace win {

namespace {

constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;

Backend* g_backend = nullptr;
std::string g_module_path;  // UTF-8, absolute

namespace fs = std::filesystem;

// The folder is made canonical, the last component is kept as it is: a link
// to the player placed in a game's folder stands for that folder.
std::string absolute_keeping_last_link(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error).lexically_normal();
  fs::path folder = fs::canonical(absolute.parent_path(), error);
  if (error) return absolute.string();
  return (folder / absolute.filename()).string();
}

std::string resolve_through_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    size_t colon = rest.find(':');
    std::string folder(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
    if (access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate))
      return absolute_keeping_last_link(candidate);
  }
  return absolute_keeping_last_link(name);
}

std::string lower_module_name(std::string name) {
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (name.find('.') == std::string::npos) name += ".dll";
  return name;
}

}  // namespace

void install_backend(Backend* backend) { g_backend = backend; }

Backend& backend() {
  WIN_CHECK(g_backend, "no backend installed");
  return *g_backend;
}

// WinMain's command line is the words after the program's name, quoted where
// they hold blanks. The player itself reads __argv.
LPSTR set_program_words(int argc, char** argv) {
  __argc = argc;
  __argv = argv;
  static std::string command_line;
  command_line.clear();
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    bool quote = word.empty() || word.find_first_of(" \t") != std::string::npos;
    if (i > 1) command_line += ' ';
    command_line += quote ? '"' + word + '"' : word;
  }
  return command_line.data();
}

void set_module_path(const std::string& path) {
  g_module_path = path.find('/') == std::string::npos ? resolve_through_path(path) : absolute_keeping_last_link(path);
}

// Without a path the program was started by, the running executable's.
static const std::string& module_path() {
  if (g_module_path.empty()) {
    std::error_code error;
    g_module_path = fs::read_symlink("/proc/self/exe", error).string();
  }
  return g_module_path;
}

std::string module_folder() {
  const std::string& path = module_path();
  return path.substr(0, path.rfind('/') + 1);
}

}  // namespace win

using namespace win;

DWORD GetModuleFileNameA(HMODULE, LPSTR buffer, DWORD size) {
  std::string path = utf8_to_ansi(module_path());
  if (size == 0 || !buffer) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (path.size() >= size) {
    std::memcpy(buffer, path.data(), size - 1);
    buffer[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return DWORD(path.size());
}

// Every module is part of this one executable, but each name keeps an
// instance of its own, so that a class registered by the layout engine under
// its instance is told apart from the player's class of the same name.
HMODULE GetModuleHandleA(LPCSTR moduleName) {
  if (!moduleName) return EXECUTABLE_INSTANCE;
  static std::map<std::string, HMODULE> modules;
  std::string name = lower_module_name(moduleName);
  std::string executable = lower_module_name(fs::path(g_module_path).filename().string());
  if (name == executable || name == lower_module_name(fs::path(g_module_path).stem().string() + ".exe"))
    return EXECUTABLE_INSTANCE;
  auto it = modules.find(name);
  if (it == modules.end()) it = modules.emplace(name, HMODULE(EXECUTABLE_INSTANCE + 1 + modules.size())).first;
  return it->second;
}

void Sleep(DWORD milliseconds) { backend().sleep(milliseconds); }

DWORD GetTickCount() { return DWORD(backend().now_ms()); }

DWORD GetLastError() { return core().last_error; }

void SetLastError(DWORD error) { core().last_error = error; }

// As on Win32, the program's static destructors do not run: the process may
// end from inside an engine callback, with the engine's state still in use.
void ExitProcess(UINT exitCode) {
  std::fflush(nullptr);
  std::_Exit(int(exitCode));
}
