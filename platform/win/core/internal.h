// What the core's files call of each other. Grouped by the file that
// defines it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "backend.h"
#include "state.h"

namespace win {

inline LPARAM make_lparam(int low, int high) { return LPARAM(DWORD(WORD(low)) | (DWORD(WORD(high)) << 16)); }
// The signed 16-bit halves of a packed position.
inline int low_word(LPARAM l) { return SHORT(l & 0xFFFF); }
inline int high_word(LPARAM l) { return SHORT((l >> 16) & 0xFFFF); }
inline int rect_width(const RECT& r) { return r.right - r.left; }
inline int rect_height(const RECT& r) { return r.bottom - r.top; }

// The executable's module instance (GetModuleHandleA(nullptr)).
constexpr HINSTANCE EXECUTABLE_INSTANCE = 1;

// ---- classes.cpp
// The class CreateWindowExA uses for this name and instance, or null.
const WindowClass* find_class(LPCSTR name, HINSTANCE instance);

// ---- placement.cpp
// Client area from the window rectangle and the style's frame.
void update_client_rect(Window& w);
// Shows or hides with WM_SHOWWINDOW; showing invalidates the client area.
// `activate` only tells the backend that activation follows.
void set_visible(HWND hwnd, bool visible, bool activate);
// Sends WM_GETMINMAXINFO when the style asks for one (WS_THICKFRAME, or not a
// popup) and answers the minimum and maximum tracking sizes.
std::optional<MINMAXINFO> query_min_max_info(HWND hwnd);
// Tells the backend the minimum tracking size of a window that has one.
void report_min_track_size(HWND hwnd);
// Records a new window rectangle and sends WM_MOVE and WM_SIZE for what
// changed; `to_backend` false when the backend reported the change itself.
void apply_window_rect(HWND hwnd, const RECT& rect, bool to_backend, bool redraw);

// ---- activation.cpp
enum class Origin { Program, Native };
// Makes the window active (WM_ACTIVATE to the old and the new one) and gives
// it the focus.
void activate_window(HWND hwnd, WPARAM how, Origin origin);
// The active window is going away (hidden or destroyed): its owner becomes
// active, or else the last active visible window, or none.
void activate_other_than(HWND leaving);

// ---- queue.cpp
void post_message(const MSG& msg);
// The retrieval order itself; false when there is nothing.
bool retrieve_message(MSG* msg, HWND filter, UINT min, UINT max, bool remove);
// Blocks in the backend until something may have come or the next timer is due.
void wait_for_message();
LRESULT call_window_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
enum class Dispatch { No, Yes };
// A modal dialog's pump: retrieves, translates and dispatches (or, with
// Dispatch::No, only waits) until `is_done`. Fetching a quit request ends
// it early: the request is posted again for the loop outside, and the
// answer is false.
bool run_modal_pump(const std::function<bool()>& is_done, Dispatch dispatch);

// ---- timers.cpp
std::optional<uint64_t> next_timer_due();
bool take_due_timer(MSG* msg, HWND filter, bool remove);
bool is_live_timer(HWND hwnd, UINT_PTR id, TIMERPROC proc);
void kill_window_timers(HWND hwnd);

// ---- paint.cpp
bool find_window_to_paint(MSG* msg, HWND filter);
void invalidate_client(HWND hwnd);

// ---- input.cpp
// Resolves where a queued input message goes (focus, capture); 0: nowhere.
HWND input_target(const MSG& msg);
// Bookkeeping when an input message is taken off the queue: key state,
// click activation, WM_SETCURSOR, mouse-leave tracking.
void note_input_retrieved(const MSG& msg);
void forget_window_input(HWND hwnd);

// ---- codepage.cpp
std::string ansi_to_utf8(std::string_view ansi);
std::string utf8_to_ansi(std::string_view utf8);

// ---- process.cpp
// The executable's folder, UTF-8, ending in "/".
std::string module_folder();

// ---- windows_paths.cpp
// The name of this file system (UTF-8) for a file name as a Windows program
// gives it (UTF-8 too): see GetHostFileNameA.
std::string host_file_name(std::string_view name);

}  // namespace win
