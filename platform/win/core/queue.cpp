// The message queue of the one thread.
//
// Retrieval takes, in this order: posted messages, then input (mouse and
// keys from the backend), then the quit request, then WM_PAINT for a window
// with an invalid region, then WM_TIMER for a due timer. Sent messages call
// the procedure at once and are never queued (there is one thread). So what
// a handler posts while it handles one input message (a WM_CHAR from
// TranslateMessage, an engine event) is delivered before the next input
// message, and paint and timers run only when nothing else waits.
//
// Every loop, however deeply nested, takes from this one queue. The quit
// request is a flag, not a message: many PostQuitMessage calls make a single
// WM_QUIT, and it ends whichever loop fetches it, the innermost one running.
#include <algorithm>

#include "internal.h"
#include "text/utf.h"

using namespace win;

namespace {

bool in_range(UINT message, UINT min, UINT max) { return (min == 0 && max == 0) || (message >= min && message <= max); }

bool matches(const MSG& msg, HWND filter, UINT min, UINT max) {
  return (!filter || msg.hwnd == filter) && in_range(msg.message, min, max);
}

MSG stamped(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return {hwnd, message, wParam, lParam, GetTickCount(), core().cursor_pos};
}

bool store_retrieved(MSG* msg, bool remove) {
  if (remove) core().last_retrieved = *msg;
  return true;
}

bool take_posted(MSG* msg, HWND filter, UINT min, UINT max, bool remove) {
  auto& posted = core().posted;
  for (auto it = posted.begin(); it != posted.end(); ++it) {
    if (!matches(it->msg, filter, min, max)) continue;
    *msg = it->msg;
    if (remove) posted.erase(it);
    return true;
  }
  return false;
}

bool take_input(MSG* msg, HWND filter, UINT min, UINT max, bool remove) {
  auto& input = core().input;
  for (auto it = input.begin(); it != input.end();) {
    HWND target = input_target(it->msg);
    if (!target) {  // its window is gone or takes no input
      it = input.erase(it);
      continue;
    }
    MSG m = it->msg;
    if (target != m.hwnd && m.message >= WM_MOUSEMOVE && m.message <= WM_MBUTTONDBLCLK) {
      // Captured: the position becomes the capture window's client coordinates.
      POINT pt = {low_word(m.lParam), high_word(m.lParam)};
      ClientToScreen(m.hwnd, &pt);
      ScreenToClient(target, &pt);
      m.lParam = make_lparam(pt.x, pt.y);
    }
    m.hwnd = target;
    if (!matches(m, filter, min, max)) {
      ++it;
      continue;
    }
    *msg = m;
    if (remove) {
      core().last_key_text = text::utf8_to_utf16(it->typed);
      input.erase(it);
      note_input_retrieved(m);
    }
    return true;
  }
  return false;
}

}  // namespace

namespace win {

void post_message(const MSG& msg) {
  core().posted.push_back({msg, {}});
  ++core().serial;
}

bool retrieve_message(MSG* msg, HWND filter, UINT min, UINT max, bool remove) {
  CoreState& s = core();
  if (take_posted(msg, filter, min, max, remove)) return store_retrieved(msg, remove);
  if (take_input(msg, filter, min, max, remove)) return store_retrieved(msg, remove);
  if (s.quit_pending && in_range(WM_QUIT, min, max)) {
    *msg = stamped(0, WM_QUIT, WPARAM(s.quit_code), 0);
    if (remove) s.quit_pending = false;
    return store_retrieved(msg, remove);
  }
  if (in_range(WM_PAINT, min, max) && backend().paint_source() == PaintSource::MessageQueue &&
      find_window_to_paint(msg, filter)) {
    return store_retrieved(msg, remove);
  }
  if (in_range(WM_TIMER, min, max) && take_due_timer(msg, filter, remove)) return store_retrieved(msg, remove);
  return false;
}

void wait_for_message() {
  std::optional<uint64_t> timeout;
  if (auto due = next_timer_due()) {
    uint64_t now = backend().now_ms();
    timeout = *due > now ? *due - now : 0;
  }
  backend().wait(timeout);
}

LRESULT call_window_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = find_window(hwnd);
  if (!w || !w->proc) return 0;
  return w->proc(hwnd, msg, wParam, lParam);
}

bool run_modal_pump(const std::function<bool()>& is_done, Dispatch dispatch) {
  while (!is_done()) {
    MSG msg;
    if (dispatch == Dispatch::Yes && retrieve_message(&msg, 0, 0, 0, true)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(int(msg.wParam));
        return false;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      continue;
    }
    if (dispatch == Dispatch::Yes)
      wait_for_message();
    else
      backend().wait(std::nullopt);
  }
  return true;
}

void post_input(const MSG& msg, const std::string& typed_text) {
  MSG m = msg;
  bool is_mouse = m.message >= WM_MOUSEMOVE && m.message <= WM_MOUSELEAVE;
  if (is_mouse && m.message != WM_MOUSELEAVE) {
    POINT pt = {low_word(m.lParam), high_word(m.lParam)};
    ClientToScreen(m.hwnd, &pt);
    core().cursor_pos = pt;
    if (m.message == WM_MOUSEWHEEL) m.lParam = make_lparam(pt.x, pt.y);  // Win32 gives the wheel in screen coordinates
  }
  m.time = GetTickCount();
  m.pt = core().cursor_pos;
  core().input.push_back({m, typed_text});
  ++core().serial;
}

void post_char_input(HWND hwnd, const std::string& text) {
  for (char16_t unit : text::utf8_to_utf16(text)) {
    MSG m = stamped(hwnd, WM_CHAR, unit, 1);
    core().input.push_back({m, {}});
  }
  ++core().serial;
}

void native_close_requested(HWND hwnd) { PostMessageA(hwnd, WM_CLOSE, 0, 0); }

}  // namespace win

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !find_window(hwnd)) return FALSE;
  post_message(stamped(hwnd, msg, wParam, lParam));
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  core().quit_pending = true;
  core().quit_code = exitCode;
  ++core().serial;
}

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return call_window_proc(hwnd, msg, wParam, lParam);
}

// 0 for the quit request, -1 for a filter window that does not exist.
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (hwnd && !find_window(hwnd)) return -1;
  while (!retrieve_message(msg, hwnd, filterMin, filterMax, true)) wait_for_message();
  return msg->message != WM_QUIT;
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
  return retrieve_message(msg, hwnd, filterMin, filterMax, removeMsg & PM_REMOVE);
}

// A key down that carries typed text posts one WM_CHAR (WM_SYSCHAR with
// Alt) per UTF-16 unit of that text; the text belongs to the key down
// retrieved last.
BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  bool key_down = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  if (!key_down) return msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP;
  const MSG& last = core().last_retrieved;
  bool is_last = last.hwnd == msg->hwnd && last.message == msg->message && last.wParam == msg->wParam &&
                 last.lParam == msg->lParam && last.time == msg->time;
  if (!is_last) return TRUE;
  UINT char_message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  std::u16string text = std::move(core().last_key_text);
  core().last_key_text.clear();
  for (char16_t unit : text) post_message(stamped(msg->hwnd, char_message, unit, msg->lParam & 0xFFFFFF));
  return TRUE;
}

// A message whose window is gone is dropped. WM_TIMER with a timer procedure
// goes to that procedure (only for a timer that still runs with it).
LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    if (is_live_timer(msg->hwnd, msg->wParam, proc)) proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg->hwnd || !find_window(msg->hwnd)) return 0;
  return call_window_proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

DWORD GetMessageTime() { return core().last_retrieved.time; }

DWORD GetMessagePos() {
  POINT pt = core().last_retrieved.pt;
  return DWORD(make_lparam(pt.x, pt.y));
}
