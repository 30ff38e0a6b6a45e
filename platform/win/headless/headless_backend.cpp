// The headless backend: windows are image surfaces, the clock is virtual,
// dialogs answer from queues.
#include "headless_backend.h"

#include <cstdio>
#include <cstdlib>

#include "core/state.h"

namespace win::headless {

namespace {

// Frames as Win32 draws them at 96 dpi: a thin border, a dialog frame, a
// sizing frame, a caption.
constexpr int THIN_BORDER = 1;
constexpr int DIALOG_FRAME = 3;
constexpr int SIZING_FRAME = 8;
constexpr int CAPTION = 23;

Surface white_surface(const RECT& client) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(0, int(client.right - client.left)),
                                             std::max(0, int(client.bottom - client.top))));
  cairo_t* cr = cairo_create(surface.get());
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  return surface;
}

int default_button(UINT type) { return (type & 0xF) == MB_YESNO ? IDYES : IDOK; }

}  // namespace

HeadlessBackend::HeadlessBackend(const Options& options)
    : m_screen{options.screen_width, options.screen_height}, m_initial_screen(m_screen) {
  modes = {{1920, 1080}, {1680, 1050}, {1600, 900}, {1366, 768}, {1280, 1024},
           {1280, 720},  {1024, 768},  {800, 600},  {640, 480}};
  bool listed = false;
  for (SIZE m : modes) listed |= m.cx == m_screen.cx && m.cy == m_screen.cy;
  if (!listed) modes.insert(modes.begin(), m_screen);
}

Insets HeadlessBackend::frame_insets(DWORD style, DWORD) {
  int frame = 0;
  if (style & WS_THICKFRAME)
    frame = SIZING_FRAME;
  else if (style & WS_DLGFRAME)
    frame = DIALOG_FRAME;
  else if (style & WS_BORDER)
    frame = THIN_BORDER;
  int caption = (style & WS_CAPTION) == WS_CAPTION ? CAPTION : 0;
  return {frame, frame + caption, frame, frame};
}

void HeadlessBackend::create_window(const NativeWindow& window) {
  surfaces[window.hwnd] = white_surface(window.client);
}

void HeadlessBackend::destroy_window(HWND hwnd) { surfaces.erase(hwnd); }

void HeadlessBackend::place_window(HWND hwnd, const RECT&, const RECT& client) {
  auto it = surfaces.find(hwnd);
  if (it == surfaces.end()) return;
  int width = client.right - client.left;
  int height = client.bottom - client.top;
  if (cairo_image_surface_get_width(it->second.get()) != width ||
      cairo_image_surface_get_height(it->second.get()) != height)
    it->second = white_surface(client);
}

cairo_t* HeadlessBackend::begin_paint(HWND hwnd) {
  auto it = surfaces.find(hwnd);
  if (it == surfaces.end()) {
    // Nothing to draw on: a context on a scratch surface keeps the caller's
    // drawing harmless.
    Surface scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    return cairo_create(scratch.get());
  }
  return cairo_create(it->second.get());
}

void HeadlessBackend::end_paint(HWND hwnd, cairo_t* cr) {
  cairo_destroy(cr);
  if (auto it = surfaces.find(hwnd); it != surfaces.end()) cairo_surface_flush(it->second.get());
}

// The idle hook first; then the clock jumps to the due timer; then, when
// nothing at all is due, the stalled hook. A wait that leaves everything as
// it was would repeat forever, so it stops the program with a message.
void HeadlessBackend::wait(std::optional<uint64_t> timeout_ms) {
  if (idle_hook && idle_hook()) return;
  if (timeout_ms) {
    advance(*timeout_ms);
    return;
  }
  uint64_t serial = core().serial;
  uint64_t activity = m_activity;
  if (stalled_hook) stalled_hook();
  if (core().serial == serial && m_activity == activity) {
    std::fprintf(stderr,
                 "headless: a message loop waits, but nothing can happen: no message, no timer, "
                 "no dialog answer, no idle step\n");
    std::abort();
  }
}

LONG HeadlessBackend::change_display_mode(std::optional<SIZE> size) {
  SIZE wanted = size.value_or(m_initial_screen);
  for (SIZE m : modes) {
    if (m.cx == wanted.cx && m.cy == wanted.cy) {
      m_screen = wanted;
      return DISP_CHANGE_SUCCESSFUL;
    }
  }
  return DISP_CHANGE_BADMODE;
}

void HeadlessBackend::open_message_box(DialogId, const MessageBoxRequest& request, std::function<void(int)> done) {
  int answer = default_button(request.type);
  if (!message_box_answers.empty()) {
    answer = message_box_answers.front();
    message_box_answers.pop_front();
  }
  message_box_records.push_back({request.text, request.caption, request.type, answer});
  ++m_activity;
  done(answer);
}

void HeadlessBackend::open_file_dialog(DialogId id, const FileDialogRequest& request,
                                       std::function<void(std::optional<std::string>)> done) {
  FileDialogRecord record;
  record.save = request.kind == FileDialogKind::Save;
  record.title = request.title;
  for (const FileFilter& f : request.filters) record.filters.emplace_back(f.description, f.pattern);
  file_dialog_records.push_back(record);
  if (!file_answers.empty()) {
    std::optional<std::string> answer = file_answers.front();
    file_answers.pop_front();
    file_dialog_records.back().answer = answer;
    ++m_activity;
    done(answer);
    return;
  }
  open_file_dialogs.push_back({id, file_dialog_records.size() - 1, std::move(done)});
}

void HeadlessBackend::close_dialog(DialogId id) {
  std::erase_if(open_file_dialogs, [id](const OpenFileDialog& d) { return d.id == id; });
}

// The dialog opened last is the one on top.
void HeadlessBackend::answer_file_dialog(std::optional<std::string> path) {
  ++m_activity;
  if (open_file_dialogs.empty()) {
    file_answers.push_back(std::move(path));
    return;
  }
  OpenFileDialog dialog = std::move(open_file_dialogs.back());
  open_file_dialogs.pop_back();
  file_dialog_records[dialog.record].answer = path;
  dialog.done(std::move(path));
}

}  // namespace win::headless
