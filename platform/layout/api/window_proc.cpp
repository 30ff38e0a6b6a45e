// The engine's window class and window procedure.
#include "api/accessible_content.h"
#include "api/layout_ops.h"
#include "htmlayout.h"
#include "interact/input_messages.h"
#include "view/view.h"
#include "winapi.h"

// The module name under which the engine registers its own class, as a
// separate library would be its own module.
static constexpr const char* kEngineModule = "kestro-layout";
static constexpr const char* kEngineClassName = "KestroLayout";

// Registers the class on every call: once it exists the registration fails
// harmlessly, and a platform layer started afresh (as tests do) gets it back.
LPCSTR HTMLayoutClassNameA() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = HTMLayoutProc;
  wc.hInstance = GetModuleHandleA(kEngineModule);
  wc.lpszClassName = kEngineClassName;
  RegisterClassA(&wc);
  return kEngineClassName;
}

LRESULT HTMLayoutProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Mouse, keys, the cursor and the engine's posted events; what input
  // does not consume goes on to the processing below.
  if (std::optional<LRESULT> result = interact::handle_input_message(hwnd, msg, wParam, lParam)) return *result;
  switch (msg) {
    case WM_PAINT:
      api::paint_window(hwnd);
      return 0;
    case WM_SIZE:
      api::resize_window(hwnd);
      break;
    case WM_GETOBJECT:
      return api::accessible_object(hwnd, lParam);
    case WM_NCDESTROY:
      api::drop_accessible_object(hwnd);
      api::destroy_view(hwnd);
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}
