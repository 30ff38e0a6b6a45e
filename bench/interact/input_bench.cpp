// The cost of input in the engine: one mouse move over a page, one click
// on a link, one step of a drag that selects text and one Ctrl+C of the
// whole page, each from the message injected into the headless backend to
// the return of the last handler call it causes (the posted
// HYPERLINK_CLICK included), restyling included, painting not. The window
// has the player's six attachments with a handler that does nothing.

#include <benchmark/benchmark.h>

#include <string>

#include "headless/headless.h"
#include "htmlayout.h"

namespace hl = win::headless;

namespace {

BOOL do_nothing(LPVOID, HELEMENT, UINT, LPVOID) { return FALSE; }

LRESULT player_like_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETFOCUS:
      SetFocus(hwnd);
      return 0;
    case WM_TIMER:
    case WM_DESTROY:
    case WM_GETMINMAXINFO:
      return 0;
    case WM_ERASEBKGND:
      return 1;
  }
  return HTMLayoutProc(hwnd, msg, wParam, lParam);
}

// Dispatches what input caused, up to the last handler's return: the
// repaint that follows is not measured, so paint requests are dropped.
void pump() {
  MSG msg;
  while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_PAINT) {
      ValidateRect(msg.hwnd, nullptr);
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// About 100 KB: a thousand paragraphs, each with a link.
std::string page_of_100_kb() {
  std::string page = "<html><body>";
  for (int i = 0; i < 1000; ++i)
    page += "<p class=row>Line " + std::to_string(i) +
            " of the page, long enough for a hundred bytes <a href=#>link</a>.</p>\n";
  return page + "</body></html>";
}

// 10,000 elements: five thousand paragraphs holding one link each.
std::string page_of_10000_elements() {
  std::string page = "<html><body>";
  for (int i = 0; i < 4998; ++i) page += "<p><a href=#>" + std::to_string(i) + "</a></p>";
  return page + "</body></html>";
}

HWND open_window(const std::string& page) {
  hl::init();
  WNDCLASSA wc{};
  wc.lpfnWndProc = player_like_proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = HTMLayoutClassNameA();
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(0, HTMLayoutClassNameA(), "bench", WS_POPUP | WS_SYSMENU, 0, 0, 1024, 768, 0, 0,
                              GetModuleHandleA(nullptr), nullptr);
  for (UINT subscription :
       {HANDLE_BEHAVIOR_EVENT, HANDLE_KEY, HANDLE_FOCUS, HANDLE_MOUSE, HANDLE_INITIALIZATION, HANDLE_DRAW})
    HTMLayoutWindowAttachEventHandler(hwnd, do_nothing, nullptr, subscription);
  ShowWindow(hwnd, SW_SHOW);
  HTMLayoutLoadHtml(hwnd, reinterpret_cast<const BYTE*>(page.data()), UINT(page.size()));
  pump();
  return hwnd;
}

// The centre of the first link, in client coordinates.
POINT first_link(HWND hwnd) {
  HELEMENT root = 0, link = 0;
  HTMLayoutGetRootElement(hwnd, &root);
  HTMLayoutSelectElements(
      root, "a",
      [](HELEMENT he, LPVOID param) -> BOOL {
        auto* found = static_cast<HELEMENT*>(param);
        if (!*found) *found = he;
        return FALSE;
      },
      &link);
  RECT box{};
  HTMLayoutGetElementLocation(link, &box, VIEW_RELATIVE | BORDER_BOX);
  return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

void mouse_move(benchmark::State& state, const std::string& page) {
  HWND hwnd = open_window(page);
  POINT link = first_link(hwnd);
  hl::mouse_move(hwnd, link.x, link.y);
  pump();
  int dx = 0;
  for (auto _ : state) {
    dx ^= 1;  // stays over the same link: a move, no enter or leave
    hl::mouse_move(hwnd, link.x + dx, link.y);
    pump();
  }
  DestroyWindow(hwnd);
}

void link_click(benchmark::State& state, const std::string& page) {
  HWND hwnd = open_window(page);
  POINT link = first_link(hwnd);
  hl::mouse_move(hwnd, link.x, link.y);
  pump();
  for (auto _ : state) {
    hl::advance(1000);  // every click a single one, never a double click
    hl::mouse_down(hwnd, hl::Button::Left, link.x, link.y);
    hl::mouse_up(hwnd, hl::Button::Left, link.x, link.y);
    pump();
  }
  DestroyWindow(hwnd);
}

// A drag over the page's text with the left button held: each move places
// the selection's end anew.
void selection_drag(benchmark::State& state, const std::string& page) {
  HWND hwnd = open_window(page);
  hl::mouse_move(hwnd, 9, 30);
  hl::mouse_down(hwnd, hl::Button::Left, 9, 30);
  pump();
  int dy = 0;
  for (auto _ : state) {
    dy ^= 40;  // one paragraph down and back
    hl::mouse_move(hwnd, 300, 30 + dy);
    pump();
  }
  hl::mouse_up(hwnd, hl::Button::Left, 300, 30);
  pump();
  DestroyWindow(hwnd);
}

// Ctrl+C with the whole page selected: the page text made and copied.
void copy_page(benchmark::State& state, const std::string& page) {
  HWND hwnd = open_window(page);
  hl::key_down(VK_CONTROL);
  hl::key_press('A');
  pump();
  for (auto _ : state) {
    hl::key_press('C');
    pump();
  }
  hl::key_up(VK_CONTROL);
  pump();
  DestroyWindow(hwnd);
}

void BM_MouseMove_100KB(benchmark::State& state) { mouse_move(state, page_of_100_kb()); }
void BM_MouseMove_10000Elements(benchmark::State& state) { mouse_move(state, page_of_10000_elements()); }
void BM_LinkClick_100KB(benchmark::State& state) { link_click(state, page_of_100_kb()); }
void BM_LinkClick_10000Elements(benchmark::State& state) { link_click(state, page_of_10000_elements()); }
void BM_SelectionDrag_100KB(benchmark::State& state) { selection_drag(state, page_of_100_kb()); }
void BM_CopyPage_100KB(benchmark::State& state) { copy_page(state, page_of_100_kb()); }

}  // namespace

BENCHMARK(BM_MouseMove_100KB);
BENCHMARK(BM_MouseMove_10000Elements);
BENCHMARK(BM_LinkClick_100KB);
BENCHMARK(BM_LinkClick_10000Elements);
BENCHMARK(BM_SelectionDrag_100KB);
BENCHMARK(BM_CopyPage_100KB);
BENCHMARK_MAIN();
