// The headless backend: a virtual screen and clock, scripted input, an image
// surface per window, and queued answers for dialogs. Tests and kestro-run
// drive the Win32-style layer through this API.
//
// Time moves only when someone moves it: `advance`, Sleep, or a message
// loop that has nothing to do. A loop that finds no message left (GetMessageA,
// a modal dialog's pump, a message box) first runs the idle hook; when the
// hook did nothing and still no message waits, the clock jumps to the next
// due timer; when no timer runs either, the stalled hook runs (kestro-run
// closes the main window there, as Alt+F4 does). A loop that still cannot go
// on after that is a fault of the caller and aborts with a message.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/backend.h"
#include "winapi.h"

namespace win::headless {

struct Options {
  int screen_width = 1920;
  int screen_height = 1080;
  // The executable's path as GetModuleFileNameA answers it (kestro-run
  // passes GAME_DIR/kestro). Empty: the running program's own.
  std::string module_path;
};

// Installs the headless backend and starts from nothing: no classes, no
// windows, an empty queue, no timers, the clock at 0, no hooks, no queued
// answers, the default display modes (the screen size and the usual ones
// down to 640x480). Call again to start over (each test does).
void init(const Options& options = {});

// win::set_program_words for words held as strings (argv[0] first); they
// stay stored, for __argv points into them.
LPSTR set_program_words(const std::vector<std::string>& args);

// ---- clock
uint64_t now();
void advance(DWORD milliseconds);  // moves the clock; timers that fall due tick when a loop runs
std::optional<uint64_t> next_timer_due();

// ---- hooks
// Runs when a message loop has no message left. Answers true when it did
// something (injected input, answered a dialog, moved the clock, or just
// took a step that may have changed things); the loop then looks again.
void set_idle_hook(std::function<bool()> hook);
// Runs when nothing can happen any more: no message, no due timer, and the
// idle hook did nothing.
void set_stalled_hook(std::function<void()> hook);

// ---- screen
SIZE screen_size();
void set_display_modes(const std::vector<SIZE>& modes);
std::vector<SIZE> display_modes();

// ---- input, delivered as real WM_* messages
// Mouse positions are client coordinates of `hwnd`.
enum class Button { Left, Right, Middle };
void mouse_move(HWND hwnd, int x, int y);
void mouse_down(HWND hwnd, Button button, int x, int y);
void mouse_up(HWND hwnd, Button button, int x, int y);
// A left click: move there, press, release.
void click(HWND hwnd, int x, int y);
// Positive `delta` turns away from the user; WHEEL_DELTA is one notch.
void mouse_wheel(HWND hwnd, int x, int y, int delta);
// Keys go to the focus window. `typed` is the text the key types (UTF-8):
// TranslateMessage makes its WM_CHAR. Left empty, the keys that type a
// control character on a real keyboard (Enter "\r", Tab, Backspace,
// Escape, Space) type it, unless Alt or Ctrl is held. With Alt held
// (VK_MENU down) keys arrive as WM_SYSKEYDOWN/WM_SYSKEYUP.
void key_down(int virtual_key, const std::string& typed = {});
void key_up(int virtual_key);
// Down and up.
void key_press(int virtual_key, const std::string& typed = {});
// Each character as a key down that types it (virtual-key code of its
// letter or digit where it has one), then the key up.
void type_text(const std::string& text);
// A command key (APPCOMMAND_COPY: the Copy key) to the focus window, as
// WM_APPCOMMAND.
void app_command(int command);
// Alt down, F4 down and up, Alt up.
void alt_f4();

// ---- dialogs
struct FileDialogRecord {
  bool save = false;
  std::string title;
  std::vector<std::pair<std::string, std::string>> filters;  // description, pattern
  std::optional<std::string> answer;                         // nullopt: cancelled
};
struct MessageBoxRecord {
  std::string text;
  std::string caption;
  UINT type = 0;
  int answer = 0;
};
// Answers the file dialog that is open, or else the next one to open
// (answers queue up in order). nullopt cancels.
void answer_file_dialog(std::optional<std::string> path);
bool is_file_dialog_open();
// Queues the answer for the next message box. A box with no queued answer
// takes its default button (IDOK, or IDYES for MB_YESNO) at once.
void queue_message_box_answer(int answer);
const std::vector<FileDialogRecord>& file_dialogs();  // every dialog opened, in order
const std::vector<MessageBoxRecord>& message_boxes();

// ---- accessibility
// The NotifyWinEvent calls since the last take, oldest first. Only the
// latest kKeptAccessibleEvents are kept, so that a long play-through that
// never looks at them does not grow.
struct AccessibleEventRecord {
  HWND hwnd = 0;
  DWORD event = 0;
  LONG child = 0;
};
constexpr size_t kKeptAccessibleEvents = 4096;
std::vector<AccessibleEventRecord> take_accessible_events();

// ---- window state
struct WindowInfo {
  HWND hwnd = 0;
  HWND owner = 0;
  std::string class_name;
  std::string title;  // UTF-8
  RECT window{};      // screen coordinates
  RECT client{};      // screen coordinates
  DWORD style = 0;
  DWORD ex_style = 0;
  bool visible = false;
  bool zoomed = false;
  bool active = false;
  bool focused = false;
};
std::vector<WindowInfo> windows();  // every live window, oldest first
std::optional<WindowInfo> window_info(HWND hwnd);
// The window's client-area image (what its WM_PAINT drew); null for an
// unknown window. Owned by the backend.
cairo_surface_t* surface(HWND hwnd);
// Writes the client-area image as PNG; false when the window is unknown or
// the file cannot be written.
bool save_png(HWND hwnd, const std::string& path);

// ---- clipboard
std::optional<std::string> clipboard_text();
void set_clipboard_text(const std::string& text);
// What SetPrimarySelectionText put there last; nothing before the first call.
std::optional<std::string> primary_selection_text();

}  // namespace win::headless
