// The headless backend's state and its side of the core's Backend interface.
#pragma once

#include <deque>
#include <map>
#include <memory>

#include "core/backend.h"
#include "headless.h"

namespace win::headless {

// Gives the program a desktop without a display: Cairo surfaces stand for windows, a counter
// stands for the clock, and plain members hold the clipboard, cursor and dialog data. The core
// drives it through the Backend overrides, while the API side reads and fills the public members.
// Both sides share the activity counter, which records that something changed for a waiting loop.
struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct OpenFileDialog {
  DialogId id = 0;
  // Growing a vector may move its elements, so an index stays good where a pointer would dangle;
  // erasing an earlier record would shift it.
  size_t record = 0;  // index into file_dialogs
  std::function<void(std::optional<std::string>)> done;
};

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(const Options& options);

  Insets frame_insets(DWORD style, DWORD ex_style) override;
  void create_window(const NativeWindow& window) override;
  void destroy_window(HWND hwnd) override;
  void place_window(HWND hwnd, const RECT& outer, const RECT& client) override;
  // There is no real window to change, so this and the other empty overrides drop the request.
  void set_show_state(HWND, ShowState, bool) override {}
  void set_style(HWND, DWORD, DWORD) override {}
  void set_title(HWND, const std::string&) override {}
  void set_min_track_size(HWND, SIZE) override {}
  void activate(HWND) override {}
  void set_capture(HWND) override {}
  void set_cursor(Cursor cursor) override { m_cursor = cursor; }

  PaintSource paint_source() override { return PaintSource::MessageQueue; }
  void queue_repaint(HWND, const RECT&) override {}
  void repaint_now(HWND) override {}
  cairo_t* begin_paint(HWND hwnd) override;
  void end_paint(HWND hwnd, cairo_t* cr) override;

  uint64_t now_ms() override { return m_now; }
  void wait(std::optional<uint64_t> timeout_ms) override;
  void sleep(DWORD milliseconds) override { advance(milliseconds); }

  SIZE screen_size() override { return m_screen; }
  LONG change_display_mode(std::optional<SIZE> size) override;

  void open_message_box(DialogId id, const MessageBoxRequest& request, std::function<void(int)> done) override;
  void open_file_dialog(DialogId id, const FileDialogRequest& request,
                        std::function<void(std::optional<std::string>)> done) override;
  void close_dialog(DialogId id) override;

  void set_clipboard_text(const std::string& text) override { m_clipboard = text; }
  std::optional<std::string> clipboard_text() override { return m_clipboard; }
  void set_primary_selection_text(const std::string& text) override { m_primary_selection = text; }
  // The colours of GTK's default theme.
  COLORREF highlight_color() override { return 0xE48435; }
  // A COLORREF is 0x00BBGGRR, so 0xE48435 above is red 0x35, green 0x84, blue 0xE4; white is the
  // same in either order.
  COLORREF highlight_text_color() override { return 0xFFFFFF; }

  void accessible_event(HWND hwnd, DWORD event, LONG child) override {
    accessible_event_records.push_back({hwnd, event, child});
    // Each call adds one record, so dropping one from the front is enough to keep the newest.
    if (accessible_event_records.size() > kKeptAccessibleEvents) accessible_event_records.pop_front();
  }

  // ---- for the API
  void advance(uint64_t milliseconds) {
    // sleep() comes here too: sleep(500) returns at once with the clock 500 ms further on.
    m_now += milliseconds;
    ++m_activity;
  }
  void note_activity() { ++m_activity; }
  void answer_file_dialog(std::optional<std::string> path);

  std::function<bool()> idle_hook;
  std::function<void()> stalled_hook;
  std::vector<SIZE> modes;
  // An empty optional is itself a queued entry, distinct from an empty queue.
  std::deque<std::optional<std::string>> file_answers;
  std::deque<int> message_box_answers;
  std::vector<FileDialogRecord> file_dialog_records;
  std::vector<MessageBoxRecord> message_box_records;
  std::deque<AccessibleEventRecord> accessible_event_records;
  std::vector<OpenFileDialog> open_file_dialogs;
  // Owns the surfaces: erasing or replacing an entry releases its reference through
  // SurfaceDeleter.
  std::map<HWND, Surface> surfaces;
  // Holds no value until a text is set, which differs from an empty text.
  std::optional<std::string> m_clipboard;
  std::optional<std::string> m_primary_selection;
  Cursor m_cursor = Cursor::Arrow;

 private:
  // Private, so code outside moves the clock through advance(), which also counts as activity.
  uint64_t m_now = 0;
  uint64_t m_activity = 0;  // bumped by everything that may let a waiting loop go on
  SIZE m_screen;
  SIZE m_initial_screen;
};

HeadlessBackend& headless_backend();

}  // namespace win::headless
