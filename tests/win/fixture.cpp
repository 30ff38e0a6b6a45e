/*
 * Logs the messages that reach the test window class and lets a test answer chosen ones itself.
 * The window procedure appends to the global log before it consults the global handler, so
 * answered messages are logged too. The two log readers then pick entries by window or by message,
 * in order of arrival. SetUp has to come before create, because it registers the class that create
 * names.
 */
#include "fixture.h"

#include <algorithm>

namespace wintest {

std::vector<Logged> g_log;
std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> g_handler;

LRESULT recording_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  g_log.push_back({hwnd, message, wParam, lParam});
  if (g_handler)
    if (auto result = g_handler(hwnd, message, wParam, lParam)) return *result;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void WinTest::SetUp() {
  win::headless::init();
  g_log.clear();
  // Test handlers capture that test's locals by reference, so one left over must not be called
  // again.
  g_handler = nullptr;
  WNDCLASSA wc{};
  wc.lpfnWndProc = recording_proc;
  wc.cbWndExtra = sizeof(void*);
  wc.hInstance = PLAYER;
  wc.hCursor = LoadCursorA(0, IDC_ARROW);
  wc.lpszClassName = "Test";
  ASSERT_NE(RegisterClassA(&wc), 0);
}

HWND WinTest::create(DWORD style, HWND owner, RECT r) {
  // The call wants a size, not edges: the default {100, 100, 500, 400} gives 400 by 300.
  HWND hwnd = CreateWindowExA(0, "Test", "test", style, r.left, r.top, r.right - r.left, r.bottom - r.top, owner, 0,
                              PLAYER, nullptr);
  EXPECT_NE(hwnd, 0u);
  return hwnd;
}

void WinTest::pump() {
  MSG msg;
  while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

std::vector<UINT> WinTest::messages_of(HWND hwnd, std::vector<UINT> ignored) const {
  std::vector<UINT> list;
  for (const Logged& l : g_log)
    if (l.hwnd == hwnd && std::find(ignored.begin(), ignored.end(), l.message) == ignored.end())
      list.push_back(l.message);
  return list;
}

std::vector<std::pair<HWND, UINT>> WinTest::sequence(std::vector<UINT> wanted) const {
  std::vector<std::pair<HWND, UINT>> list;
  for (const Logged& l : g_log)
    if (std::find(wanted.begin(), wanted.end(), l.message) != wanted.end()) list.emplace_back(l.hwnd, l.message);
  return list;
}

}  // namespace wintest
