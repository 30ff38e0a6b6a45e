// The current folder and folder creation. Names arrive in the ANSI code page
// as a Windows program writes them, and the file system takes UTF-8.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "internal.h"

using namespace win;

namespace {

constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_NAME = 123;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_DIRECTORY = 267;

DWORD error_of_errno(int error) {
  switch (error) {
    case ENOENT:
      return ERROR_PATH_NOT_FOUND;
    case ENOTDIR:
      return ERROR_DIRECTORY;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case EACCES:
    case EPERM:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    default:
      return ERROR_FILE_NOT_FOUND;
  }
}

}  // namespace

BOOL SetCurrentDirectoryA(LPCSTR path) {
  if (!path || !*path) {
    SetLastError(ERROR_INVALID_NAME);
    return FALSE;
  }
  if (chdir(host_file_name(ansi_to_utf8(path)).c_str()) != 0) {
    SetLastError(error_of_errno(errno));
    return FALSE;
  }
  return TRUE;
}

// Answers the length without the NUL, or, when the buffer is too small, the
// size it needs with the NUL.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
  char folder[PATH_MAX];
  if (!getcwd(folder, sizeof folder)) {
    SetLastError(error_of_errno(errno));
    return 0;
  }
  std::string ansi = utf8_to_ansi(folder);
  if (!buffer || ansi.size() >= size) return DWORD(ansi.size() + 1);
  std::memcpy(buffer, ansi.c_str(), ansi.size() + 1);
  return DWORD(ansi.size());
}

BOOL CreateDirectoryA(LPCSTR path, void*) {
  if (!path || !*path) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  if (mkdir(host_file_name(ansi_to_utf8(path)).c_str(), 0777) != 0) {
    SetLastError(error_of_errno(errno));
    return FALSE;
  }
  return TRUE;
}
