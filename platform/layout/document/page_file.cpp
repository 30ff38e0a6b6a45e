#include "document/page_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "document/host_file_name.h"

namespace dom {

int open_page_file(const std::string& path) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
  // writer. The type is checked on the open file, not on the name.
  int fd = open(host_file_name(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

std::optional<std::string> read_page_file(const std::string& path, size_t budget) {
  int fd = open_page_file(path);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (bytes.size() + size_t(n) > budget) {
      ok = false;
      break;
    }
    bytes.append(buffer, size_t(n));
  }
  close(fd);
  if (!ok) return std::nullopt;
  return bytes;
}

}  // namespace dom
