// One mouse move over a 100 KB page, delivered to a script whose
// OnBehaviorEvent does nothing: the engine's two phases, each building two
// element tables. Also the bridge alone: one ElementEventHandler call; and
// window.enum_elements over 10,000 elements, each handed to OnElementEnum.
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
#include "script/runtime.h"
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

// A second window of the engine's class holding 10,000 list items.
static HELEMENT list_root() {
  static HELEMENT root = 0;
  if (root != 0) return root;
  HWND window = CreateWindowExA(0, HTMLayoutClassNameA(), "list", WS_POPUP, 0, 0, 800, 600, appWindowState.mainWindow,
                                0, GetModuleHandleA(nullptr), nullptr);
  std::string html = "<html><body><ul>";
  for (int i = 0; i < 10000; i++) html += "<li class=\"item\">Item " + std::to_string(i) + "</li>";
  html += "</ul></body></html>";
  HTMLayoutLoadHtml(window, reinterpret_cast<const BYTE*>(html.data()), UINT(html.size()));
  HTMLayoutGetRootElement(window, &root);
  return root;
}

static void BM_EnumElements(benchmark::State& state) {
  lua_State* L = ScriptState;
  HELEMENT root = list_root();
  for (auto _ : state) {
    lua_getfield(L, LUA_GLOBALSINDEX, "window");
    lua_getfield(L, -1, "enum_elements");
    lua_pushinteger(L, INT(root));
    lua_pushstring(L, "li");
    lua_call(L, 2, 0);
    lua_pop(L, 1);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_EnumElements)->Unit(benchmark::kMillisecond);

// A game whose page is 100 KB of paragraphs and whose handler does nothing.
static std::string make_game() {
  std::string dir = "/tmp/kestro-bench-mouse-move";
  std::string command = "mkdir -p " + dir;
  if (std::system(command.c_str()) != 0) std::abort();
  std::ofstream(dir + "/script.lua") << "function OnBehaviorEvent(code, element, target) end\n"
                                        "function OnElementEnum(element) end\n"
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
  return WinMain(GetModuleHandleA(nullptr), 0, headless::set_program_words({dir + "/kestro"}), SW_SHOWNORMAL);
}
