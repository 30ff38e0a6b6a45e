// The headless API that tests and kestro-run call.
#include <array>
#include <memory>

#include "core/internal.h"
#include "headless_backend.h"

namespace win::headless {

namespace {

// Turns calls from a test or driver into queued input messages, clock moves, scripted dialog
// answers and reads of what the backend recorded. init() must run first, as it builds the backend
// that the rest reaches through must_have_backend(). Simulated input changes g_keys_down at once
// and then goes to post_input(), so a message carries the key state of the moment it was posted,
// not of the moment a loop takes it.
constexpr int VK_PACKET = 0xE7;  // a character typed with no key of its own

std::unique_ptr<HeadlessBackend> g_backend;
// Indexed by virtual-key code, with the mouse buttons in the same table: key_down(VK_SHIFT) before
// a left press makes that press carry MK_LBUTTON | MK_SHIFT.
std::array<bool, 256> g_keys_down{};  // as the keyboard has them now, ahead of the queue

HeadlessBackend& must_have_backend() {
  WIN_CHECK(g_backend, "headless::init has not run");
  return *g_backend;
}

WPARAM mouse_key_flags() {
  WPARAM flags = 0;
  if (g_keys_down[VK_LBUTTON]) flags |= MK_LBUTTON;
  if (g_keys_down[VK_RBUTTON]) flags |= MK_RBUTTON;
  if (g_keys_down[VK_MBUTTON]) flags |= MK_MBUTTON;
  if (g_keys_down[VK_SHIFT]) flags |= MK_SHIFT;
  if (g_keys_down[VK_CONTROL]) flags |= MK_CONTROL;
  return flags;
}

void post_mouse(HWND hwnd, UINT message, WPARAM wParam, int x, int y) {
  MSG msg{hwnd, message, wParam, make_lparam(x, y), 0, {}};
  post_input(msg);
  // The backend's wait() aborts when a stalled hook leaves both the core's serial and the activity
  // count unchanged, so posted input is noted here.
  must_have_backend().note_activity();
}

int button_key(Button button) {
  return button == Button::Left ? VK_LBUTTON : button == Button::Right ? VK_RBUTTON : VK_MBUTTON;
}

UINT button_message(Button button, bool down) {
  switch (button) {
    case Button::Left:
      return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case Button::Right:
      return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    default:
      return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
  }
}

// What a real keyboard types for the keys that give a control character.
std::string control_text(int vk) {
  switch (vk) {
    case VK_RETURN:
      return "\r";
    case VK_TAB:
      return "\t";
    case VK_BACK:
      return "\b";
    case VK_ESCAPE:
      return "\x1b";
    case VK_SPACE:
      return " ";
    default:
      return {};
  }
}

void post_key(int vk, bool down, const std::string& typed) {
  // Testing vk as well makes Alt's own press and release count as Alt messages, whatever the table
  // says.
  bool alt = g_keys_down[VK_MENU] || vk == VK_MENU;
  bool was_down = g_keys_down[vk & 0xFF];
  g_keys_down[vk & 0xFF] = down;
  // Ctrl is read after the table update: with Alt held, pressing Ctrl already gives WM_KEYDOWN,
  // and releasing it gives WM_SYSKEYUP.
  UINT message =
      alt && !g_keys_down[VK_CONTROL] ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  LPARAM lParam = 1;
  if (alt) lParam |= KF_ALTDOWN_LPARAM;
  // Bit 30 is the previous state and bit 31 marks a release. Without Alt, a first press gives 1, a
  // repeated press 0x40000001 and a release 0xC0000001.
  if (was_down || !down) lParam |= LPARAM(1) << 30;
  if (!down) lParam |= LPARAM(1) << 31;
  HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
  // Text given by the caller wins even with Alt or Ctrl held; only the control-character fallback
  // depends on them.
  std::string text = down && typed.empty() && !alt && !g_keys_down[VK_CONTROL] ? control_text(vk) : typed;
  post_input(MSG{target, message, WPARAM(vk), lParam, 0, {}}, down ? text : std::string());
  must_have_backend().note_activity();
}

// Shift plays no part: "a" and "A" both give the key 'A' and differ only in the typed text.
// Punctuation and multi-byte characters become VK_PACKET.
int key_of_character(const std::string& c) {
  if (c.size() != 1) return VK_PACKET;
  char ch = c[0];
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 'A';
  if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return ch;
  if (ch == ' ') return VK_SPACE;
  if (ch == '\n' || ch == '\r') return VK_RETURN;
  if (ch == '\t') return VK_TAB;
  return VK_PACKET;
}

std::string utf8_title(HWND hwnd) {
  char buffer[4096];
  int n = GetWindowTextA(hwnd, buffer, sizeof buffer);
  return ansi_to_utf8(std::string_view(buffer, size_t(n)));
}

}  // namespace

HeadlessBackend& headless_backend() { return must_have_backend(); }

void init(const Options& options) {
  reset_core_state();
  g_keys_down = {};
  g_backend = std::make_unique<HeadlessBackend>(options);
  // The core gets a plain pointer while g_backend keeps ownership, so the new backend must be
  // stored before it is installed.
  install_backend(g_backend.get());
  if (!options.module_path.empty()) set_module_path(options.module_path);
}

uint64_t now() { return must_have_backend().now_ms(); }

void advance(DWORD milliseconds) { must_have_backend().advance(milliseconds); }

// The win:: prefix is needed: without it the name would find this function and recurse forever.
std::optional<uint64_t> next_timer_due() { return win::next_timer_due(); }

// The hook lives in the backend, so a later init() drops it and it must be set again.
void set_idle_hook(std::function<bool()> hook) { must_have_backend().idle_hook = std::move(hook); }

void set_stalled_hook(std::function<void()> hook) { must_have_backend().stalled_hook = std::move(hook); }

SIZE screen_size() { return must_have_backend().screen_size(); }

void set_display_modes(const std::vector<SIZE>& modes) { must_have_backend().modes = modes; }

std::vector<SIZE> display_modes() { return must_have_backend().modes; }

void mouse_move(HWND hwnd, int x, int y) { post_mouse(hwnd, WM_MOUSEMOVE, mouse_key_flags(), x, y); }

void mouse_down(HWND hwnd, Button button, int x, int y) {
  // Set before the flags are computed, so a left press carries its own MK_LBUTTON, while
  // mouse_up() clears it first and the release does not.
  g_keys_down[button_key(button)] = true;
  post_mouse(hwnd, button_message(button, true), mouse_key_flags(), x, y);
}

void mouse_up(HWND hwnd, Button button, int x, int y) {
  g_keys_down[button_key(button)] = false;
  post_mouse(hwnd, button_message(button, false), mouse_key_flags(), x, y);
}

void click(HWND hwnd, int x, int y) {
  mouse_move(hwnd, x, y);
  mouse_down(hwnd, Button::Left, x, y);
  mouse_up(hwnd, Button::Left, x, y);
}

void mouse_wheel(HWND hwnd, int x, int y, int delta) {
  // Narrowing to 16 bits keeps the sign out of the higher bits: -120 becomes 0xFF88, so the high
  // word is 0xFF88 and the low word holds the key flags.
  post_mouse(hwnd, WM_MOUSEWHEEL, (WPARAM(WORD(SHORT(delta))) << 16) | mouse_key_flags(), x, y);
}

void key_down(int virtual_key, const std::string& typed) { post_key(virtual_key, true, typed); }

void key_up(int virtual_key) { post_key(virtual_key, false, {}); }

void app_command(int command) {
  HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
  post_input(MSG{target, WM_APPCOMMAND, WPARAM(target), LPARAM(command) << 16, 0, {}});
  must_have_backend().note_activity();
}

void key_press(int virtual_key, const std::string& typed) {
  key_down(virtual_key, typed);
  key_up(virtual_key);
}

void type_text(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    // Takes in the UTF-8 continuation bytes (10xxxxxx), so the two bytes C3 A9 go out as one key
    // press instead of two.
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    std::string c = text.substr(i, n);
    // Enter types "\r", so a newline is sent as that; "\r\n" in the text therefore presses Enter
    // twice.
    key_press(key_of_character(c), c == "\n" ? "\r" : c);
    i += n;
  }
}

void alt_f4() {
  key_down(VK_MENU);
  key_press(VK_F4);
  key_up(VK_MENU);
}

// With a dialog open, its completion callback runs before this call returns.
void answer_file_dialog(std::optional<std::string> path) { must_have_backend().answer_file_dialog(std::move(path)); }

// A dialog that finds a queued answer is completed on opening and never counts as open.
bool is_file_dialog_open() { return !must_have_backend().open_file_dialogs.empty(); }

// Boxes are answered as they open, so the answer has to be queued beforehand.
void queue_message_box_answer(int answer) { must_have_backend().message_box_answers.push_back(answer); }

// A dialog still waiting has no answer yet and looks the same as a cancelled one. The reference
// dies with the backend at the next init().
const std::vector<FileDialogRecord>& file_dialogs() { return must_have_backend().file_dialog_records; }

const std::vector<MessageBoxRecord>& message_boxes() { return must_have_backend().message_box_records; }

std::vector<AccessibleEventRecord> take_accessible_events() {
  auto& records = must_have_backend().accessible_event_records;
  std::vector<AccessibleEventRecord> taken(records.begin(), records.end());
  records.clear();
  return taken;
}

std::optional<WindowInfo> window_info(HWND hwnd) {
  Window* w = find_window(hwnd);
  if (!w) return std::nullopt;
  WindowInfo info;
  info.hwnd = hwnd;
  info.owner = w->owner;
  info.class_name = w->window_class->name;
  info.title = utf8_title(hwnd);
  info.window = w->rect;
  info.client = w->client;
  info.style = w->style;
  info.ex_style = w->ex_style;
  info.visible = w->visible;
  info.zoomed = w->zoomed;
  info.active = GetActiveWindow() == hwnd;
  info.focused = GetFocus() == hwnd;
  return info;
}

std::vector<WindowInfo> windows() {
  std::vector<WindowInfo> list;
  for (HWND hwnd : window_handles())
    if (auto info = window_info(hwnd)) list.push_back(*info);
  return list;
}

// Borrowed pointer: resizing the client area replaces the surface and destroying the window erases
// it, so fetch it again after either.
cairo_surface_t* surface(HWND hwnd) {
  auto& surfaces = must_have_backend().surfaces;
  auto it = surfaces.find(hwnd);
  return it == surfaces.end() ? nullptr : it->second.get();
}

bool save_png(HWND hwnd, const std::string& path) {
  cairo_surface_t* image = surface(hwnd);
  return image && cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::optional<std::string> clipboard_text() { return must_have_backend().clipboard_text(); }

void set_clipboard_text(const std::string& text) { must_have_backend().set_clipboard_text(text); }

std::optional<std::string> primary_selection_text() { return must_have_backend().m_primary_selection; }

}  // namespace win::headless
