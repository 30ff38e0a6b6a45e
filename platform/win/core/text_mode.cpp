// Files in text mode, as the C runtime of Windows reads them: a "\r\n" comes
// as "\n". Games read their data files and saves this way, and files made on
// Windows keep their "\r\n" when they are copied here.
//
// The stream reads the file through a pending "\r": one that ends a read is
// held back until the next character shows whether a "\n" follows. Writes
// and seeks go to the file unchanged.
#include <cstdio>

#include "winapi.h"

namespace {

struct TextReader {
  std::FILE* file;
  bool pending_cr = false;  // a "\r" read and not yet handed out
};

ssize_t read_text(void* cookie, char* buffer, size_t size) {
  auto* reader = static_cast<TextReader*>(cookie);
  size_t n = 0;
  while (n < size) {
    int c = std::getc(reader->file);
    if (reader->pending_cr && c != '\n') {
      buffer[n++] = '\r';
      if (n == size) {
        if (c != EOF) std::ungetc(c, reader->file);
        reader->pending_cr = false;
        break;
      }
    }
    reader->pending_cr = false;
    if (c == EOF) break;
    if (c == '\r') {
      reader->pending_cr = true;
      continue;
    }
    buffer[n++] = char(c);
  }
  return ssize_t(n);
}

ssize_t write_text(void* cookie, const char* buffer, size_t size) {
  auto* reader = static_cast<TextReader*>(cookie);
  size_t written = std::fwrite(buffer, 1, size, reader->file);
  std::fflush(reader->file);
  return written == 0 && size > 0 ? -1 : ssize_t(written);
}

int seek_text(void* cookie, off64_t* offset, int whence) {
  auto* reader = static_cast<TextReader*>(cookie);
  reader->pending_cr = false;
  if (fseeko(reader->file, *offset, whence) != 0) return -1;
  *offset = ftello(reader->file);
  return 0;
}

int close_text(void* cookie) {
  auto* reader = static_cast<TextReader*>(cookie);
  int result = std::fclose(reader->file);
  delete reader;
  return result;
}

}  // namespace

std::FILE* OpenTextModeStream(std::FILE* file, BOOL writable) {
  if (!file) return nullptr;
  auto* reader = new TextReader{file};
  cookie_io_functions_t functions{read_text, write_text, seek_text, close_text};
  std::FILE* stream = fopencookie(reader, writable ? "r+" : "r", functions);
  if (!stream) {
    delete reader;
    return file;
  }
  return stream;
}
