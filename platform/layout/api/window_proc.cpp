// The engine's window class and window procedure.
#include "api/view.h"
#include "htmlayout.h"
#include "winapi.h"

// The module name under which the engine registers its own class, as a
// separate library would be its own module.
static constexpr const char* kEngineModule = "kestro-layout";
static constexpr const char* kEngineClassName = "KestroLayout";

LPCSTR HTMLayoutClassNameA() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = HTMLayoutProc;
    wc.hInstance = GetModuleHandleA(kEngineModule);
    wc.lpszClassName = kEngineClassName;
    registered = RegisterClassA(&wc) != 0;
  }
  return kEngineClassName;
}

LRESULT HTMLayoutProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCDESTROY:
      api::destroy_view(hwnd);
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}
