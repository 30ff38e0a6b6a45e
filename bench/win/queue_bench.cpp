// The cost of one posted message through the queue to a window procedure,
// and of a key press with its WM_CHAR.
#include <benchmark/benchmark.h>

#include "headless/headless.h"
#include "winapi.h"

namespace {

// Passes everything on to the default procedure, so the figures are mostly queue and dispatch.
LRESULT count_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Messages left by the window's creation are drained before returning, so that the timed loops
// start with an empty queue.
HWND make_window() {
  win::headless::init();
  WNDCLASSA wc{};
  wc.lpfnWndProc = count_proc;
  wc.hInstance = 1;
  wc.lpszClassName = "Bench";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(0, "Bench", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 1, nullptr);
  MSG msg;
  while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  return hwnd;
}

void post_and_dispatch(benchmark::State& state) {
  HWND hwnd = make_window();
  MSG msg;
  for (auto _ : state) {
    PostMessageA(hwnd, WM_USER, 0, 0);
    GetMessageA(&msg, 0, 0, 0);
    DispatchMessageA(&msg);
  }
}
BENCHMARK(post_and_dispatch);

void key_press_with_char(benchmark::State& state) {
  make_window();
  MSG msg;
  for (auto _ : state) {
    win::headless::key_press('A', "a");
    // Exactly three messages are taken per press, the WM_CHAR among them. Fewer would let the
    // queue grow, and one more would wait in GetMessageA.
    for (int i = 0; i < 3; ++i) {
      GetMessageA(&msg, 0, 0, 0);
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}
BENCHMARK(key_press_with_char);

}  // namespace
