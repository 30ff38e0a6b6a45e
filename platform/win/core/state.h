// The core's state: window classes, windows, the queue, timers, focus.
//
// All of it lives in one CoreState so that a test (headless::init) can start
// over from nothing. Window handles keep counting across such a restart:
// a handle is never issued twice in a process.
//
// Windows are looked up by handle on every use and never held by pointer
// across a call into a window procedure: the procedure may destroy any
// window, its own included.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "winapi.h"

// A broken invariant or a programming error of the caller: stop with a message.
#define WIN_CHECK(condition, ...)            \
  do {                                       \
    if (!(condition)) {                      \
      std::fprintf(stderr, "win32 layer: "); \
      std::fprintf(stderr, __VA_ARGS__);     \
      std::fprintf(stderr, "\n");            \
      std::abort();                          \
    }                                        \
  } while (0)

namespace win {

struct RegionDeleter {
  void operator()(cairo_region_t* region) const { cairo_region_destroy(region); }
};
using Region = std::unique_ptr<cairo_region_t, RegionDeleter>;

struct WindowClass {
  std::string name;  // as registered
  HINSTANCE instance = 0;
  ATOM atom = 0;
  WNDCLASSA wc{};  // lpszClassName and lpszMenuName are not kept
};

struct Window {
  HWND hwnd = 0;
  const WindowClass* window_class = nullptr;
  WNDPROC proc = nullptr;
  HINSTANCE instance = 0;
  HWND owner = 0;
  DWORD style = 0;  // WS_VISIBLE, WS_MAXIMIZE, WS_MINIMIZE mirror the flags below
  DWORD ex_style = 0;
  RECT rect{};         // window rectangle, screen coordinates
  RECT client{};       // client area, screen coordinates
  RECT normal_rect{};  // where a maximized window goes back to
  bool visible = false;
  bool zoomed = false;
  bool iconic = false;
  bool destroying = false;  // DestroyWindow is under way
  std::string title;        // ANSI
  std::vector<unsigned char> extra;
  Region invalid;  // client coordinates; null or empty: nothing to paint
  bool erase_pending = false;
};

// A queued message; `typed` is the text a key down types (UTF-8).
struct QueuedMessage {
  MSG msg{};
  std::string typed;
};

struct Timer {
  HWND hwnd = 0;
  UINT_PTR id = 0;
  UINT elapse = 0;
  TIMERPROC proc = nullptr;
  uint64_t due = 0;
};

struct CoreState {
  std::vector<std::unique_ptr<WindowClass>> classes;
  ATOM next_atom = 0xC000;
  std::map<HWND, std::unique_ptr<Window>> windows;  // ordered by handle: oldest first

  // The queue. Retrieval order: posted, input, quit, paint, timers.
  std::deque<QueuedMessage> posted;
  std::deque<QueuedMessage> input;
  bool quit_pending = false;
  int quit_code = 0;
  uint64_t serial = 0;  // counts every post, so a waiting loop can tell that something came
  MSG last_retrieved{};
  std::u16string last_key_text;  // what the key down retrieved last types

  std::vector<Timer> timers;
  UINT_PTR next_thread_timer_id = 0x7FFE0001;

  HWND active = 0;
  HWND focus = 0;
  std::vector<HWND> activation_history;  // most recently activated last
  HWND capture = 0;
  HWND pointer_window = 0;  // where the last mouse message went
  HWND leave_tracked = 0;   // TrackMouseEvent(TME_LEAVE)
  POINT cursor_pos{};       // screen coordinates
  HCURSOR cursor = 0;
  std::array<BYTE, 256> key_state{};  // 0x80 down, 0x01 toggled

  // BeginPaint's context while a DrawCallback backend paints a window.
  HWND draw_hwnd = 0;
  cairo_t* draw_context = nullptr;

  bool clipboard_open = false;
  std::u16string clipboard_wide;  // what GetClipboardData answered, until CloseClipboard
  std::string clipboard_ansi;

  uint32_t next_dialog_id = 1;
  DWORD dialog_error = 0;
  DWORD last_error = 0;
};

CoreState& core();
// Back to nothing (keeps the handle counter).
void reset_core_state();
HWND issue_window_handle();

Window* find_window(HWND hwnd);
// The window, or null when it is gone or being destroyed.
Window* find_live_window(HWND hwnd);
std::vector<HWND> window_handles();

}  // namespace win
