/*
 * Turns a page's UTF-8 path into the host's file name, calling again with a larger buffer when the
 * first is too short.
 */
#include "document/host_file_name.h"

#include "winapi.h"

namespace dom {

std::string host_file_name(const std::string& path) {
  std::string host(path.size() + MAX_PATH, '\0');
  DWORD n = GetHostFileNameA(CP_UTF8, path.c_str(), host.data(), DWORD(host.size()));
  if (n >= host.size()) {
    host.resize(n);
    n = GetHostFileNameA(CP_UTF8, path.c_str(), host.data(), DWORD(host.size()));
  }
  // A result that still does not fit yields an empty name.
  host.resize(n < host.size() ? n : 0);
  return host;
}

}  // namespace dom
