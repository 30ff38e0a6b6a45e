// Files a page names, its pictures and style sheets, read so that no name
// can stall or flood the player: only a regular file is opened (a FIFO, a
// device or a folder counts as missing), the open never waits, and no
// more is read than a budget.
#pragma once

#include <optional>
#include <string>

namespace dom {

// An open file descriptor on the regular file `path` (UTF-8, found as
// host_file_name finds it), or -1. The caller closes it.
int open_page_file(const std::string& path);

// The bytes of the regular file `path`; nullopt when it is missing, is no
// regular file, cannot be read, or holds more than `budget` bytes.
std::optional<std::string> read_page_file(const std::string& path, size_t budget);

}  // namespace dom
