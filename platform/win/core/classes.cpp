// Window classes, keyed by name (ASCII case ignored, as Win32 does) and the
// module instance that registered them.
#include <strings.h>

#include <cstring>

#include "internal.h"

using namespace win;

namespace {

constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;

bool is_atom(LPCSTR name) { return reinterpret_cast<uintptr_t>(name) < 0x10000; }

bool names_class(const WindowClass& c, LPCSTR name) {
  if (is_atom(name)) return c.atom == ATOM(reinterpret_cast<uintptr_t>(name));
  return strcasecmp(c.name.c_str(), name) == 0;
}

}  // namespace

namespace win {

// The class the instance registered under that name wins; else any module's
// class of that name, the first one registered.
const WindowClass* find_class(LPCSTR name, HINSTANCE instance) {
  if (!name) return nullptr;
  const WindowClass* fallback = nullptr;
  for (auto& c : core().classes) {
    if (!names_class(*c, name)) continue;
    if (c->instance == instance) return c.get();
    if (!fallback) fallback = c.get();
  }
  return fallback;
}

}  // namespace win

ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || is_atom(wc->lpszClassName) || !*wc->lpszClassName ||
      wc->cbWndExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  for (auto& c : core().classes) {
    if (c->instance == wc->hInstance && names_class(*c, wc->lpszClassName)) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  auto c = std::make_unique<WindowClass>();
  c->name = wc->lpszClassName;
  c->instance = wc->hInstance;
  c->atom = core().next_atom++;
  c->wc = *wc;
  c->wc.lpszClassName = nullptr;
  c->wc.lpszMenuName = nullptr;
  ATOM atom = c->atom;
  core().classes.push_back(std::move(c));
  return atom;
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
  Window* w = find_window(hwnd);
  if (!w || !buffer || size <= 0) return 0;
  size_t n = std::min(w->window_class->name.size(), size_t(size - 1));
  std::memcpy(buffer, w->window_class->name.data(), n);
  buffer[n] = 0;
  return int(n);
}
