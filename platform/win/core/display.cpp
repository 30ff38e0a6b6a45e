// The screen: its size, its display modes and the theme's colours.
#include "internal.h"

using namespace win;

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
      return backend().screen_size().cx;
    case SM_CYSCREEN:
      return backend().screen_size().cy;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    default:
      return 0;
  }
}

// Only the size is asked for; colour depth and refresh rate are left as they
// are. No mode: back to the mode the session started in.
LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD) {
  if (!mode) return backend().change_display_mode(std::nullopt);
  SIZE size = backend().screen_size();
  if (mode->dmFields & DM_PELSWIDTH) size.cx = LONG(mode->dmPelsWidth);
  if (mode->dmFields & DM_PELSHEIGHT) size.cy = LONG(mode->dmPelsHeight);
  return backend().change_display_mode(size);
}

COLORREF GetSysColor(int index) {
  switch (index) {
    case COLOR_HIGHLIGHT:
      return backend().highlight_color();
    case COLOR_HIGHLIGHTTEXT:
      return backend().highlight_text_color();
    default:
      return 0;
  }
}
