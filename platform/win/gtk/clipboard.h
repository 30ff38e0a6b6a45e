// Clipboard text for OpenClipboard/SetClipboardData/GetClipboardData.
//
// Setting goes through GtkClipboard, which answers other programs' requests
// from the main loop. Reading must not wait in GTK's main loop (the caller
// is the engine in the middle of a paste, and GTK's loop would paint and
// deliver input into it), so text that another program holds is fetched
// over a second X connection of our own, which carries nothing but that
// request. Text the program set itself is answered from memory: the program
// cannot answer its own request while it waits for it.
#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <string>

struct _XDisplay;  // Xlib's Display, kept out of this header

namespace gtk_backend {

class Clipboard {
 public:
  explicit Clipboard(GdkDisplay* display);
  ~Clipboard();
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;

  void set_text(const std::string& text);  // UTF-8
  // The primary selection, which other programs read when asked.
  void set_primary_text(const std::string& text);
  // UTF-8; nothing when the clipboard holds no text or the holder does not
  // answer within a second.
  std::optional<std::string> text();

 private:
  std::optional<std::string> fetch_foreign();

  GdkDisplay* m_display;
  std::string m_own_text;             // what set_text put there
  _XDisplay* m_reader = nullptr;      // owned: the connection for reading, opened on first use
  unsigned long m_reader_window = 0;  // an X window of m_reader that receives the answer
};

}  // namespace gtk_backend
