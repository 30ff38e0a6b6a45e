// What a screen reader adds to a page load: the page loaded into a window
// and painted, as the player shows it, without and with the accessible
// tree fetched afterwards (WM_GETOBJECT and the tree), which is what the
// GTK backend does once after each load while assistive technology reads
// the window. The ATK objects and the bus traffic are not counted.

#include <benchmark/benchmark.h>

#include <string>

#include "accessible.h"
#include "headless/headless.h"
#include "htmlayout.h"

namespace hl = win::headless;

namespace {

// A quest page of about 100 KB: headings, paragraphs with links, a table
// and a list of choices, repeated.
std::string quest_page() {
  std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Quest</title></head><body>";
  for (int n = 1; html.size() < 100 * 1024; ++n) {
    std::string i = std::to_string(n);
    html += "<h2>Chapter " + i +
            "</h2><p>The wind is up and the door of the lighthouse stands open. A path runs down to the "
            "<b>shore</b>, where the <i>waves</i> break. The keeper left a <a href=#note" +
            i + ">note</a> on the table.</p><table><tr><th>Gold</th><td>" + i +
            "</td></tr></table><ul><li><a href=#up" + i + ">Climb the stairs</a></li><li><a href=#down" + i +
            ">Go down to the shore</a></li></ul>";
  }
  return html + "</body></html>";
}

// Loads, then dispatches what the load caused, the paint included.
void load_and_paint(HWND hwnd, const std::string& page) {
  HTMLayoutLoadHtml(hwnd, reinterpret_cast<const BYTE*>(page.data()), UINT(page.size()));
  MSG msg;
  while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

enum class Reader { None, Listening };

void page_load(benchmark::State& state, Reader reader) {
  hl::init();
  HWND hwnd = CreateWindowExA(0, HTMLayoutClassNameA(), "bench", WS_POPUP | WS_SYSMENU, 0, 0, 1024, 768, 0, 0,
                              GetModuleHandleA(nullptr), nullptr);
  ShowWindow(hwnd, SW_SHOW);
  std::string page = quest_page();
  for (auto _ : state) {
    load_and_paint(hwnd, page);
    if (reader == Reader::Listening) {
      auto* content = reinterpret_cast<win::AccessibleContent*>(SendMessageA(hwnd, WM_GETOBJECT, 0, OBJID_CLIENT));
      benchmark::DoNotOptimize(content->tree());
    }
  }
  DestroyWindow(hwnd);
}

// The tree alone, of a page loaded and laid out once.
void BM_AccessibleTree_100KB(benchmark::State& state) {
  hl::init();
  HWND hwnd = CreateWindowExA(0, HTMLayoutClassNameA(), "bench", WS_POPUP | WS_SYSMENU, 0, 0, 1024, 768, 0, 0,
                              GetModuleHandleA(nullptr), nullptr);
  ShowWindow(hwnd, SW_SHOW);
  load_and_paint(hwnd, quest_page());
  auto* content = reinterpret_cast<win::AccessibleContent*>(SendMessageA(hwnd, WM_GETOBJECT, 0, OBJID_CLIENT));
  for (auto _ : state) benchmark::DoNotOptimize(content->tree());
  DestroyWindow(hwnd);
}

void BM_PageLoad_100KB(benchmark::State& state) { page_load(state, Reader::None); }
void BM_PageLoad_100KB_ReaderListening(benchmark::State& state) { page_load(state, Reader::Listening); }

}  // namespace

BENCHMARK(BM_PageLoad_100KB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageLoad_100KB_ReaderListening)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccessibleTree_100KB)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
