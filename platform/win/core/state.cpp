// The core's one state record and window lookup.
#include "state.h"

namespace win {

namespace {
// Starts at 1 because 0 means no window throughout, and sits outside CoreState so that a reset
// does not rewind it.
HWND g_next_hwnd = 1;
}

CoreState& core() {
  static CoreState state;
  return state;
}

void reset_core_state() { core() = CoreState{}; }

HWND issue_window_handle() { return g_next_hwnd++; }

Window* find_window(HWND hwnd) {
  auto& windows = core().windows;
  auto it = windows.find(hwnd);
  return it == windows.end() ? nullptr : it->second.get();
}

Window* find_live_window(HWND hwnd) {
  Window* w = find_window(hwnd);
  return w && !w->destroying ? w : nullptr;
}

// A copy, so that DestroyWindow can walk it while nested destruction erases entries from the map.
std::vector<HWND> window_handles() {
  std::vector<HWND> handles;
  for (auto& [hwnd, w] : core().windows) handles.push_back(hwnd);
  return handles;
}

}  // namespace win
