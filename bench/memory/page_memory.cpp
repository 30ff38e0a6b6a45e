// page_memory [PAGES] [--changing]: memory during play. Loads page.html
// (beside this file) into an engine window PAGES times (25,000 unless
// given), as the script's p() does, and runs the message loop's work
// between two pages: the events the load posted, then the paint. With
// --changing the clock on the page shows another time on each page.
// After the first 100 pages and then every 2,500 it prints the resident
// memory, its growth since page 100, and the allocator's figures: the
// heap in use (live allocations) and the free memory it keeps. Exits 1
// when resident memory ended more than 2 MB above where it was at page 100.
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "headless/headless.h"
#include "htmlayout.h"

static long resident_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

int main(int argc, char** argv) {
  int pages = 25000;
  bool changing = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--changing") == 0)
      changing = true;
    else
      pages = std::atoi(argv[i]);
  }
  std::ifstream in(KESTRO_MEMORY_PAGE);
  std::stringstream text;
  text << in.rdbuf();
  std::string page = text.str();
  if (page.find("21:07") == std::string::npos) {
    std::fprintf(stderr, "page_memory: cannot read %s\n", KESTRO_MEMORY_PAGE);
    return 1;
  }

  // The page's pictures resolve against the current folder, as a game's do.
  std::filesystem::current_path(std::filesystem::path(KESTRO_MEMORY_PAGE).parent_path());
  win::headless::init();
  HWND hwnd = CreateWindowExA(0, HTMLayoutClassNameA(), "memory", WS_POPUP, 0, 0, 1024, 768, 0, 0,
                              GetModuleHandleA(nullptr), nullptr);
  ShowWindow(hwnd, SW_SHOW);
  long start = 0, growth = 0;
  for (int n = 1; n <= pages; ++n) {
    std::string html = page;
    if (changing) {
      char clock[8];
      std::snprintf(clock, sizeof clock, "%02d:%02d", n / 60 % 24, n % 60);
      html.replace(html.find("21:07"), 5, clock);
    }
    HTMLayoutLoadHtml(hwnd, reinterpret_cast<const BYTE*>(html.data()), UINT(html.size()));
    // What the player's message loop does between two pages: the events
    // the load posted, then the paint.
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (n == 100 || n % 2500 == 0) {
      struct mallinfo2 m = mallinfo2();
      long kb = resident_kb();
      if (n == 100) start = kb;
      growth = kb - start;
      std::printf("pages %6d  resident %7ld KB  growth %6ld KB  heap in use %7zu KB  free in heap %6zu KB\n", n, kb,
                  growth, (m.uordblks + m.hblkhd) / 1024, m.fordblks / 1024);
    }
  }
  DestroyWindow(hwnd);
  return growth > 2048 ? 1 : 0;
}
