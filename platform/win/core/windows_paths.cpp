// File names as a Windows program gives them, turned into names of this
// file system.
//
// Games are written on Windows, where "\" separates folders, "\saves" starts
// at the root of the game's drive, and letter case does not tell names
// apart. Here the game's folder (the executable's folder) stands for that
// root, and a part of a name that does not exist as written is looked up
// ignoring case in the folder reached so far, one part after the other. The
// lookup only ever chooses among the entries of that folder, so the result
// names the same folders as the name does, whatever the entries are called.
//
// A name that exists as written is used as written: a Linux path that the
// file dialogs or file.get_dir gave the game comes back unchanged.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "internal.h"

namespace win {

namespace {

bool exists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

// One code point of UTF-8 at `i`, which moves past it. A byte that starts
// no valid sequence stands for itself, kept apart from real code points.
char32_t next_code_point(std::string_view text, size_t& i) {
  unsigned char lead = text[i];
  int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (length == 0 || i + length > text.size()) {
    ++i;
    return 0x110000 + lead;
  }
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    unsigned char next = text[i + k];
    if ((next & 0xC0) != 0x80) {
      ++i;
      return 0x110000 + lead;
    }
    c = (c << 6) | (next & 0x3F);
  }
  i += length;
  return c;
}

// The lower-case form Windows treats as the same letter, for the scripts the
// ANSI code pages hold: Latin, Greek and Cyrillic.
char32_t fold_case(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  if (c <= 0xDE) return c == 0xD7 ? c : c + 32;
  if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c & 1 ? c + 1 : c;
  if (c == 0x178) return 0xFF;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 37;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 63;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c == 0x3C2) return 0x3C3;  // final sigma is the same letter
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF)) return c | 1;
  return c;
}

std::u32string folded(std::string_view name) {
  std::u32string out;
  for (size_t i = 0; i < name.size();) out += fold_case(next_code_point(name, i));
  return out;
}

// The entry of `folder` ("" for the current one) whose name matches `part`
// ignoring case; of several, the first in byte order, so that the choice
// does not depend on the order the folder lists them in.
std::optional<std::string> find_ignoring_case(const std::string& folder, std::string_view part) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return std::nullopt;
  std::u32string wanted = folded(part);
  std::optional<std::string> found;
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (folded(name) == wanted && (!found || name < *found)) found = std::string(name);
  }
  closedir(dir);
  return found;
}

bool has_drive(std::string_view name) {
  return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

// Where a name starts: "" for the current folder, "/" for the root of this
// file system, or the game's folder (ending in "/") for a name that starts
// at the root of a Windows drive. `rest` is what follows, "/"-separated.
std::string base_of(std::string_view name, std::string& rest) {
  bool from_drive_root = false;
  // "C:\saves" starts at the drive's root, which is the game's folder here;
  // "C:saves" is relative to the current folder, as the drive's own current
  // folder is the only one there is.
  if (has_drive(name)) {
    name.remove_prefix(2);
    from_drive_root = !name.empty() && (name[0] == '\\' || name[0] == '/');
  }
  bool rooted = !name.empty() && (name[0] == '\\' || name[0] == '/');
  rest.clear();
  for (char c : name) rest += c == '\\' ? '/' : c;
  if (!rooted) return "";
  size_t start = rest.find_first_not_of('/');
  rest.erase(0, start == std::string::npos ? rest.size() : start);
  // A "/" name whose first part exists at the root is a path of this file
  // system, as the dialogs give them; "\saves" always means the game's.
  // ("/..\x" is the game's: ".." exists everywhere.)
  if (!from_drive_root && name[0] == '/') {
    std::string first = rest.substr(0, rest.find('/'));
    if (!first.empty() && first != "." && first != ".." && exists("/" + first)) return "/";
  }
  return module_folder();
}

// A name that starts at the game's folder never leaves it: ".." stops
// there, as it stops at a drive's root on Windows. "." parts go too.
std::string within_game_folder(const std::string& rest) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = std::min(rest.find('/', start), rest.size());
    std::string part = rest.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(std::move(part));
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : "/") + part;
  if (!out.empty() && rest.ends_with('/')) out += '/';
  return out;
}

}  // namespace

std::string host_file_name(std::string_view name) {
  if (name.empty()) return "";
  std::string rest;
  std::string path = base_of(name, rest);
  if (!path.empty() && path != "/") rest = within_game_folder(rest);
  if (exists(path + rest)) return path + rest;
  size_t start = 0;
  while (start < rest.size()) {
    size_t end = std::min(rest.find('/', start), rest.size());
    std::string part = rest.substr(start, end - start);
    if (!part.empty() && part != "." && part != ".." && !exists(path + part)) {
      std::optional<std::string> match = find_ignoring_case(path, part);
      // Nothing matches: the rest stays as written, so that a file or
      // folder being created gets the name the game gave it.
      if (!match) return path + rest.substr(start);
      part = *match;
    }
    path += part;  // an empty part is one separator of "a\\b" too many
    if (end < rest.size() && !part.empty()) path += '/';
    start = end + 1;
  }
  return path;
}

}  // namespace win

using namespace win;

// The layer's own addition, answering as GetCurrentDirectoryA does: the
// length without the NUL, or, when the buffer is too small, the size it
// needs with the NUL.
DWORD GetHostFileNameA(UINT codePage, LPCSTR name, LPSTR buffer, DWORD size) {
  if (!name) return 0;
  std::string utf8 = codePage == CP_UTF8 ? std::string(name) : ansi_to_utf8(name);
  std::string host = host_file_name(utf8);
  if (!buffer || host.size() >= size) return DWORD(host.size() + 1);
  std::memcpy(buffer, host.c_str(), host.size() + 1);
  return DWORD(host.size());
}
