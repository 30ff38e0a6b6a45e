// The GTK 3 backend of the Win32-style layer: real toplevel windows on X11,
// GTK's event loop as the layer's wait, GtkFileChooserDialog and
// GtkMessageDialog for the modal dialogs, XRandR for display modes.
//
// It only translates: the core keeps every piece of Win32 state and the
// backend tells it what happened natively (core/backend.h).
#pragma once

#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "clipboard.h"
#include "core/backend.h"
#include "file_dialog.h"
#include "handles.h"
#include "message_box.h"
#include "native_window.h"

namespace gtk_backend {

class GtkBackend final : public win::Backend {
 public:
  GtkBackend();
  ~GtkBackend() override;

  win::Insets frame_insets(DWORD style, DWORD ex_style) override;
  void create_window(const win::NativeWindow& window) override;
  void destroy_window(HWND hwnd) override;
  void place_window(HWND hwnd, const RECT& outer, const RECT& client) override;
  void set_show_state(HWND hwnd, win::ShowState state, bool activate) override;
  void set_style(HWND hwnd, DWORD style, DWORD ex_style) override;
  void set_title(HWND hwnd, const std::string& title) override;
  void set_min_track_size(HWND hwnd, SIZE size) override;
  void activate(HWND hwnd) override;
  void set_capture(HWND hwnd) override;
  void set_cursor(win::Cursor cursor) override;

  win::PaintSource paint_source() override { return win::PaintSource::DrawCallback; }
  void queue_repaint(HWND hwnd, const RECT& client_area) override;
  void repaint_now(HWND hwnd) override;
  cairo_t* begin_paint(HWND hwnd) override;
  void end_paint(HWND hwnd, cairo_t* cr) override;

  uint64_t now_ms() override;
  void wait(std::optional<uint64_t> timeout_ms) override;
  void sleep(DWORD milliseconds) override;

  SIZE screen_size() override;
  LONG change_display_mode(std::optional<SIZE> size) override;

  void open_message_box(win::DialogId id, const win::MessageBoxRequest& request,
                        std::function<void(int)> done) override;
  void open_file_dialog(win::DialogId id, const win::FileDialogRequest& request,
                        std::function<void(std::optional<std::string>)> done) override;
  void close_dialog(win::DialogId id) override;

  void set_clipboard_text(const std::string& text) override;
  std::optional<std::string> clipboard_text() override;
  void set_primary_selection_text(const std::string& text) override;
  COLORREF highlight_color() override;
  COLORREF highlight_text_color() override;

  void accessible_event(HWND hwnd, DWORD event, LONG child) override;

  // The GTK window of a platform window, for tests; null when none.
  GtkWindow* gtk_window_of(HWND hwnd) const;

 private:
  NativeWindowGtk* find(HWND hwnd) const;
  GdkWindow* main_gdk_window() const;
  // A dialog was answered: it leaves the table before its answer runs.
  template <typename Answer>
  void finish_dialog(win::DialogId id, const std::function<void(Answer)>& done, Answer answer);

  GdkDisplay* m_display;
  gint64 m_start_us;                                           // monotonic clock at start
  std::map<HWND, std::unique_ptr<NativeWindowGtk>> m_windows;  // by handle: creation order
  std::map<win::DialogId, std::unique_ptr<MessageBox>> m_message_boxes;
  std::map<win::DialogId, std::unique_ptr<FileDialog>> m_file_dialogs;
  std::optional<SIZE> m_session_mode;  // the screen before the first mode change
  HWND m_capture = 0;
  std::map<win::Cursor, ObjectPtr<GdkCursor>> m_cursors;  // made on first use
  std::optional<win::Cursor> m_cursor;                    // the one every window shows; none after a new window
  std::unique_ptr<Clipboard> m_clipboard;
};

// Opens the display and installs the backend. False when GTK cannot open
// an X display.
bool start();

// The backend that start() installed.
GtkBackend& installed();

}  // namespace gtk_backend
