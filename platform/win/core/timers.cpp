// Timers. A timer is not a queued message: it is due or not, and a due timer
// gives one WM_TIMER when nothing else waits, so ticks that fall due while
// no loop runs merge into one. Retrieving the tick moves the timer's next
// due time on by whole periods past now, keeping its phase.
#include <algorithm>

#include "internal.h"

using namespace win;

namespace {

constexpr UINT MINIMUM_ELAPSE = 10;
constexpr UINT MAXIMUM_ELAPSE = 0x7FFFFFFF;

Timer* find_timer(HWND hwnd, UINT_PTR id) {
  for (Timer& t : core().timers)
    if (t.hwnd == hwnd && t.id == id) return &t;
  return nullptr;
}

}  // namespace

namespace win {

std::optional<uint64_t> next_timer_due() {
  std::optional<uint64_t> due;
  for (const Timer& t : core().timers)
    if (!due || t.due < *due) due = t.due;
  return due;
}

bool take_due_timer(MSG* msg, HWND filter, bool remove) {
  uint64_t now = backend().now_ms();
  Timer* next = nullptr;
  for (Timer& t : core().timers)
    if (t.due <= now && (!filter || t.hwnd == filter) && (!next || t.due < next->due)) next = &t;
  if (!next) return false;
  *msg = {next->hwnd, WM_TIMER, next->id, reinterpret_cast<LPARAM>(next->proc), DWORD(now), core().cursor_pos};
  if (remove) {
    uint64_t periods = (now - next->due) / next->elapse + 1;
    next->due += periods * next->elapse;
  }
  return true;
}

bool is_live_timer(HWND hwnd, UINT_PTR id, TIMERPROC proc) {
  Timer* t = find_timer(hwnd, id);
  return t && t->proc == proc;
}

void kill_window_timers(HWND hwnd) {
  auto& timers = core().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
               timers.end());
}

}  // namespace win

// A window timer is known by window and id (0 is an ordinary id); setting it
// again restarts its countdown. A thread timer (no window) gets an id chosen
// here, unless `id` names one that runs already.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (hwnd && !find_live_window(hwnd)) return 0;
  elapse = std::clamp(elapse, MINIMUM_ELAPSE, MAXIMUM_ELAPSE);
  uint64_t due = backend().now_ms() + elapse;
  Timer* t = find_timer(hwnd, id);
  if (!hwnd && !t) id = core().next_thread_timer_id++;
  if (t) {
    t->elapse = elapse;
    t->proc = proc;
    t->due = due;
  } else {
    core().timers.push_back({hwnd, id, elapse, proc, due});
  }
  ++core().serial;
  return hwnd && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto& timers = core().timers;
  auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers.end()) return FALSE;
  timers.erase(it);
  return TRUE;
}
