// Painting as a toolkit backend does it: the toolkit's draw handler calls
// paint_window. The headless backend does the rest of the work; this one
// only paints from draw callbacks and counts the repaints it is asked for.
#include "fixture.h"

namespace wintest {
namespace {

class DrawCallbackBackend final : public win::Backend {
 public:
  explicit DrawCallbackBackend(win::Backend& inner) : m(inner) {}
  int repaints_queued = 0;

  win::Insets frame_insets(DWORD s, DWORD e) override { return m.frame_insets(s, e); }
  void create_window(const win::NativeWindow& w) override { m.create_window(w); }
  void destroy_window(HWND h) override { m.destroy_window(h); }
  void place_window(HWND h, const RECT& o, const RECT& c) override { m.place_window(h, o, c); }
  void set_show_state(HWND h, win::ShowState s, bool a) override { m.set_show_state(h, s, a); }
  void set_style(HWND h, DWORD s, DWORD e) override { m.set_style(h, s, e); }
  void set_title(HWND h, const std::string& t) override { m.set_title(h, t); }
  void set_min_track_size(HWND h, SIZE s) override { m.set_min_track_size(h, s); }
  void activate(HWND h) override { m.activate(h); }
  void set_capture(HWND h) override { m.set_capture(h); }
  void set_cursor(win::Cursor c) override { m.set_cursor(c); }
  win::PaintSource paint_source() override { return win::PaintSource::DrawCallback; }
  void queue_repaint(HWND, const RECT&) override { ++repaints_queued; }
  void repaint_now(HWND) override {}
  cairo_t* begin_paint(HWND) override { return nullptr; }
  void end_paint(HWND, cairo_t*) override {}
  uint64_t now_ms() override { return m.now_ms(); }
  void wait(std::optional<uint64_t> t) override { m.wait(t); }
  void sleep(DWORD ms) override { m.sleep(ms); }
  SIZE screen_size() override { return m.screen_size(); }
  LONG change_display_mode(std::optional<SIZE> s) override { return m.change_display_mode(s); }
  void open_message_box(win::DialogId id, const win::MessageBoxRequest& r, std::function<void(int)> d) override {
    m.open_message_box(id, r, std::move(d));
  }
  void open_file_dialog(win::DialogId id, const win::FileDialogRequest& r,
                        std::function<void(std::optional<std::string>)> d) override {
    m.open_file_dialog(id, r, std::move(d));
  }
  void close_dialog(win::DialogId id) override { m.close_dialog(id); }
  void set_clipboard_text(const std::string& t) override { m.set_clipboard_text(t); }
  std::optional<std::string> clipboard_text() override { return m.clipboard_text(); }
  void set_primary_selection_text(const std::string& text) override { m.set_primary_selection_text(text); }
  COLORREF highlight_color() override { return m.highlight_color(); }
  COLORREF highlight_text_color() override { return m.highlight_text_color(); }
  void accessible_event(HWND hwnd, DWORD event, LONG child) override { m.accessible_event(hwnd, event, child); }

 private:
  win::Backend& m;
};

TEST_F(WinTest, DrawHandlerPaintsWithItsOwnContext) {
  DrawCallbackBackend backend(win::backend());
  win::install_backend(&backend);
  HWND hwnd = create(WS_POPUP | WS_VISIBLE, 0, {0, 0, 40, 30});
  pump();
  for (const Logged& l : g_log) EXPECT_NE(l.message, WM_PAINT);  // none comes from the queue
  EXPECT_GT(backend.repaints_queued, 0);                         // showing asked for a frame

  std::vector<RECT> painted;
  cairo_t* seen = nullptr;
  g_handler = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    seen = BeginPaint(h, &ps);
    painted.push_back(ps.rcPaint);
    EndPaint(h, &ps);
    return 0;
  };
  cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 30);
  cairo_t* cr = cairo_create(frame);
  cairo_rectangle(cr, 0, 0, 20, 10);
  cairo_clip(cr);
  int queued = backend.repaints_queued;
  win::paint_window(hwnd, cr);
  EXPECT_EQ(seen, cr);
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_EQ(painted[0].right, 40);             // the whole window was still invalid from showing
  EXPECT_EQ(backend.repaints_queued, queued);  // the draw handler's own area asks for no new frame
  EXPECT_EQ(cairo_get_reference_count(cr), 1u);
  EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));

  win::paint_window(hwnd, cr);  // an exposure: only the clip is painted
  ASSERT_EQ(painted.size(), 2u);
  EXPECT_EQ(painted[1].right, 20);
  EXPECT_EQ(painted[1].bottom, 10);
  cairo_destroy(cr);
  cairo_surface_destroy(frame);
  // The next test's headless::init installs a fresh backend.
}

}  // namespace
}  // namespace wintest
