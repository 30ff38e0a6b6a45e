// One mouse move over a 100 KB page, delivered to a script whose
// OnBehaviorEvent does nothing: the engine's two phases, each building two
// element tables. Also the bridge alone: one ElementEventHandler call.
//
// The player runs on the headless backend; the benchmarks run from the
// first idle moment of its main loop, with the page loaded and laid out.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "dom/events.h"
#include "headless/headless.h"
#include "htmlayout.h"
#include "shell/app.h"

namespace headless = win::headless;

static HELEMENT first_paragraph;

static BOOL remember_paragraph(HELEMENT he, LPVOID) {
  if (first_paragraph == 0) first_paragraph = he;
  return FALSE;
}

static LPARAM point(int x, int y) { return LPARAM((y << 16) | (x & 0xFFFF)); }

static void BM_MouseMoveMessage(benchmark::State& state) {
  HWND window = appWindowState.mainWindow;
  int x = 40;
  for (auto _ : state) {
    SendMessageA(window, WM_MOUSEMOVE, 0, point(x, 20));
    x = x == 40 ? 41 : 40;  // stays over the first paragraph
  }
}
BENCHMARK(BM_MouseMoveMessage);

static void BM_ElementEventHandler(benchmark::State& state) {
  MOUSE_PARAMS move{};
  move.cmd = MOUSE_MOVE;
  move.target = first_paragraph;
  for (auto _ : state) ElementEventHandler(nullptr, first_paragraph, HANDLE_MOUSE, &move);
}
BENCHMARK(BM_ElementEventHandler);

// A game whose page is 100 KB of paragraphs and whose handler does nothing.
static std::string make_game() {
  std::string dir = "/tmp/kestro-bench-mouse-move";
  std::string command = "mkdir -p " + dir;
  if (std::system(command.c_str()) != 0) std::abort();
  std::ofstream(dir + "/script.lua")
      << "function OnBehaviorEvent(code, element, target) end\n"
         "local rows = {}\n"
         "for i = 1, 1000 do rows[i] = '<p class=\"row\">Line ' .. i .. ' of the page, "
         "long enough to make a hundred bytes of markup with its tags.</p>' end\n"
         "p('<html><body>' .. table.concat(rows, '\\n') .. '</body></html>')\n";
  return dir;
}

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::string dir = make_game();
  headless::Options options;
  options.module_path = dir + "/kestro";
  headless::init(options);
  bool ran = false;
  headless::set_idle_hook([&]() {
    if (ran) return false;
    ran = true;
    HELEMENT root = 0;
    HTMLayoutGetRootElement(appWindowState.mainWindow, &root);
    HTMLayoutSelectElements(root, "p", remember_paragraph, nullptr);
    benchmark::RunSpecifiedBenchmarks();
    PostMessageA(appWindowState.mainWindow, WM_CLOSE, 0, 0);
    return true;
  });
  headless::set_stalled_hook([]() { headless::alt_f4(); });
  return headless::run_win_main({dir + "/kestro"});
}
