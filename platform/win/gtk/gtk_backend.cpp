#include "gtk_backend.h"

#include <gdk/gdkx.h>

#include <clocale>
#include <thread>

#include "clipboard.h"
#include "display_mode.h"

namespace gtk_backend {
namespace {

const char* cursor_name(win::Cursor cursor) {
  switch (cursor) {
    case win::Cursor::Arrow:
      return "default";
    case win::Cursor::IBeam:
      return "text";
    case win::Cursor::Wait:
      return "wait";
    case win::Cursor::Cross:
      return "crosshair";
    case win::Cursor::SizeAll:
      return "move";
    case win::Cursor::No:
      return "not-allowed";
    case win::Cursor::Hand:
      return "pointer";
    case win::Cursor::Help:
      return "help";
  }
  return "default";
}

gboolean on_wait_timeout(gpointer fired) {
  *static_cast<bool*>(fired) = true;
  return G_SOURCE_REMOVE;
}

}  // namespace

GtkBackend::GtkBackend()
    : m_display(gdk_display_get_default()),
      m_start_us(g_get_monotonic_time()),
      m_clipboard(std::make_unique<Clipboard>(m_display)) {}

GtkBackend::~GtkBackend() = default;

NativeWindowGtk* GtkBackend::find(HWND hwnd) const {
  auto it = m_windows.find(hwnd);
  return it == m_windows.end() ? nullptr : it->second.get();
}

GtkWindow* GtkBackend::gtk_window_of(HWND hwnd) const {
  NativeWindowGtk* window = find(hwnd);
  return window ? window->gtk_window() : nullptr;
}

// The game's main window is the first window without an owner that is
// still there: handles only grow.
GdkWindow* GtkBackend::main_gdk_window() const {
  for (const auto& [hwnd, window] : m_windows)
    if (!window->owner()) return window->gdk_window();
  return nullptr;
}

// ---------------------------------------------------------------- windows

win::Insets GtkBackend::frame_insets(DWORD style, DWORD) {
  return NativeWindowGtk::is_decorated_style(style) ? NativeWindowGtk::decorated_frame() : win::Insets{};
}

void GtkBackend::create_window(const win::NativeWindow& window) {
  m_windows[window.hwnd] = std::make_unique<NativeWindowGtk>(window, find(window.owner));
  m_cursor.reset();
}

void GtkBackend::destroy_window(HWND hwnd) {
  if (m_capture == hwnd) set_capture(0);
  m_windows.erase(hwnd);
}

void GtkBackend::place_window(HWND hwnd, const RECT& outer, const RECT&) {
  if (NativeWindowGtk* window = find(hwnd)) window->place(outer);
}

void GtkBackend::set_show_state(HWND hwnd, win::ShowState state, bool activate) {
  if (NativeWindowGtk* window = find(hwnd)) window->set_show_state(state, activate);
}

void GtkBackend::set_style(HWND hwnd, DWORD style, DWORD) {
  if (NativeWindowGtk* window = find(hwnd)) window->set_style(style);
}

void GtkBackend::set_title(HWND hwnd, const std::string& title) {
  if (NativeWindowGtk* window = find(hwnd)) window->set_title(title);
}

void GtkBackend::set_min_track_size(HWND hwnd, SIZE size) {
  if (NativeWindowGtk* window = find(hwnd)) window->set_min_track_size(size);
}

void GtkBackend::activate(HWND hwnd) {
  if (NativeWindowGtk* window = find(hwnd)) window->activate();
}

void GtkBackend::set_capture(HWND hwnd) {
  GdkSeat* seat = gdk_display_get_default_seat(m_display);
  if (m_capture) gdk_seat_ungrab(seat);
  m_capture = 0;
  NativeWindowGtk* window = find(hwnd);
  if (!window || !window->client_gdk_window()) return;
  // Events over the program's own windows still go to them (owner events);
  // the core hands them to the capture window.
  if (gdk_seat_grab(seat, window->client_gdk_window(), GDK_SEAT_CAPABILITY_ALL_POINTING, TRUE, nullptr, nullptr,
                    nullptr, nullptr) == GDK_GRAB_SUCCESS)
    m_capture = hwnd;
}

void GtkBackend::set_cursor(win::Cursor cursor) {
  // The engine sets the cursor on every pointer move: only a change, or a
  // window that is new, needs telling the windows.
  if (m_cursor == cursor) return;
  m_cursor = cursor;
  auto& held = m_cursors[cursor];
  if (!held) held.reset(gdk_cursor_new_from_name(m_display, cursor_name(cursor)));
  // Win32's cursor is the pointer's, wherever it is: every client area
  // shows it.
  for (const auto& [hwnd, window] : m_windows)
    if (GdkWindow* client = window->client_gdk_window()) gdk_window_set_cursor(client, held.get());
}

// ---------------------------------------------------------------- painting

void GtkBackend::queue_repaint(HWND hwnd, const RECT& client_area) {
  if (NativeWindowGtk* window = find(hwnd)) window->queue_repaint(client_area);
}

void GtkBackend::repaint_now(HWND hwnd) {
  if (NativeWindowGtk* window = find(hwnd)) window->repaint_now();
}

// Painting comes from GTK's draw signal (paint_source), never from the queue.
cairo_t* GtkBackend::begin_paint(HWND) { return nullptr; }
void GtkBackend::end_paint(HWND, cairo_t*) {}

// ---------------------------------------------------------------- time

uint64_t GtkBackend::now_ms() { return uint64_t(g_get_monotonic_time() - m_start_us) / 1000; }

// One turn of GTK's main loop: it blocks until an event, a GTK source or
// the timeout. Whatever it dispatched has reached the core already.
void GtkBackend::wait(std::optional<uint64_t> timeout_ms) {
  if (timeout_ms && *timeout_ms == 0) {
    g_main_context_iteration(nullptr, FALSE);
    return;
  }
  bool fired = false;
  guint source = 0;
  if (timeout_ms) source = g_timeout_add(guint(std::min<uint64_t>(*timeout_ms, G_MAXUINT)), on_wait_timeout, &fired);
  g_main_context_iteration(nullptr, TRUE);
  if (source && !fired) g_source_remove(source);
}

void GtkBackend::sleep(DWORD milliseconds) {
  if (milliseconds == 0)
    std::this_thread::yield();
  else
    g_usleep(gulong(milliseconds) * 1000);
}

// ---------------------------------------------------------------- screen

SIZE GtkBackend::screen_size() {
  GdkRectangle screen = primary_monitor_rect(m_display);
  return {screen.width, screen.height};
}

LONG GtkBackend::change_display_mode(std::optional<SIZE> size) {
  SIZE current = screen_size();
  if (!size) {
    // The mode the session started in; nothing to do when none was changed.
    if (!m_session_mode) return DISP_CHANGE_SUCCESSFUL;
    size = m_session_mode;
  }
  LONG result = set_output_mode(m_display, main_gdk_window(), size->cx, size->cy);
  if (result == DISP_CHANGE_SUCCESSFUL && !m_session_mode && (current.cx != size->cx || current.cy != size->cy))
    m_session_mode = current;
  return result;
}

// ---------------------------------------------------------------- dialogs

template <typename Answer>
void GtkBackend::finish_dialog(win::DialogId id, const std::function<void(Answer)>& done, Answer answer) {
  // The dialog object is still on the stack of its response signal: it is
  // moved out of the table, answered, and dropped on return, after the
  // answer (which may open the next dialog) has run.
  std::unique_ptr<MessageBox> box;
  std::unique_ptr<FileDialog> files;
  if (auto it = m_message_boxes.find(id); it != m_message_boxes.end()) {
    box = std::move(it->second);
    m_message_boxes.erase(it);
  }
  if (auto it = m_file_dialogs.find(id); it != m_file_dialogs.end()) {
    files = std::move(it->second);
    m_file_dialogs.erase(it);
  }
  done(std::move(answer));
}

void GtkBackend::open_message_box(win::DialogId id, const win::MessageBoxRequest& request,
                                  std::function<void(int)> done) {
  auto box = std::make_unique<MessageBox>(
      gtk_window_of(request.owner), request,
      [this, id, done = std::move(done)](int answer) { finish_dialog<int>(id, done, answer); });
  MessageBox* shown = box.get();
  m_message_boxes[id] = std::move(box);
  shown->show();
}

void GtkBackend::open_file_dialog(win::DialogId id, const win::FileDialogRequest& request,
                                  std::function<void(std::optional<std::string>)> done) {
  using Path = std::optional<std::string>;
  auto dialog = std::make_unique<FileDialog>(
      gtk_window_of(request.owner), request,
      [this, id, done = std::move(done)](Path path) { finish_dialog<Path>(id, done, std::move(path)); });
  FileDialog* shown = dialog.get();
  m_file_dialogs[id] = std::move(dialog);
  shown->show();
}

void GtkBackend::close_dialog(win::DialogId id) {
  m_message_boxes.erase(id);
  m_file_dialogs.erase(id);
}

// ---------------------------------------------------------------- clipboard

void GtkBackend::set_clipboard_text(const std::string& text) { m_clipboard->set_text(text); }

std::optional<std::string> GtkBackend::clipboard_text() { return m_clipboard->text(); }

void GtkBackend::set_primary_selection_text(const std::string& text) { m_clipboard->set_primary_text(text); }

// ---------------------------------------------------------------- theme

// A colour the theme names (GTK 3 themes define theme_selected_bg_color and
// theme_selected_fg_color), or the default theme's when it names none.
static COLORREF theme_color(GdkDisplay* display, const char* name, COLORREF fallback) {
  ObjectPtr<GtkStyleContext> context(gtk_style_context_new());
  gtk_style_context_set_screen(context.get(), gdk_display_get_default_screen(display));
  GdkRGBA rgba;
  if (!gtk_style_context_lookup_color(context.get(), name, &rgba)) return fallback;
  auto channel = [](double value) { return COLORREF(value * 255 + 0.5) & 0xFF; };
  return channel(rgba.red) | channel(rgba.green) << 8 | channel(rgba.blue) << 16;
}

COLORREF GtkBackend::highlight_color() { return theme_color(m_display, "theme_selected_bg_color", 0xE48435); }

COLORREF GtkBackend::highlight_text_color() { return theme_color(m_display, "theme_selected_fg_color", 0xFFFFFF); }

// ---------------------------------------------------------------- start

namespace {
std::unique_ptr<GtkBackend> g_backend;
}

bool start() {
  // Window placement, frame extents and display modes are X11's.
  gdk_set_allowed_backends("x11");
  // Everything is drawn with Cairo. Without this GDK probes OpenGL at start,
  // which loads the GL driver (with Mesa's software one, LLVM): measured on
  // the demo game, 55 MB more resident memory and twice the time to the
  // first painted page. A GDK_GL the user set stays as it is.
  g_setenv("GDK_GL", "disable", FALSE);
  if (!gtk_init_check(nullptr, nullptr) || !GDK_IS_X11_DISPLAY(gdk_display_get_default())) return false;
  // GTK has taken the locale from the environment. Numbers must not follow
  // it: Lua writes and reads them through the C library, and under a
  // locale with a decimal comma tostring(0.5) would give "0,5" and "0.5" + 0
  // would fail, unlike in kestro-run and in the C runtime games expect.
  std::setlocale(LC_NUMERIC, "C");
  g_backend = std::make_unique<GtkBackend>();
  win::install_backend(g_backend.get());
  return true;
}

GtkBackend& installed() { return *g_backend; }

// ---------------------------------------------------------------- accessibility

// The page decides what to fetch again; the event says only that something changed.
void GtkBackend::accessible_event(HWND hwnd, DWORD, LONG) {
  if (NativeWindowGtk* window = find(hwnd)) window->accessible_changed();
}

}  // namespace gtk_backend
