// gtest before Xlib, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <gdk/gdkx.h>

#include "winapi.h"

#include <cstring>
#include <string>

namespace gtk_backend {
namespace {

// The virtual screen offers 1920x1080 only. The test gives its output two
// more modes; modes made by a client last as long as its connection, so
// they go when the test ends.
void add_mode(Display* dpy, unsigned width, unsigned height) {
  Window root = DefaultRootWindow(dpy);
  std::string name = std::to_string(width) + "x" + std::to_string(height) + "_test";
  XRRModeInfo mode{};
  mode.width = width;
  mode.height = height;
  mode.dotClock = 60ul * (width + 160) * (height + 30);
  mode.hTotal = width + 160;
  mode.vTotal = height + 30;
  mode.name = name.data();
  mode.nameLength = unsigned(name.size());
  RRMode id = XRRCreateMode(dpy, root, &mode);
  XRRScreenResources* res = XRRGetScreenResources(dpy, root);
  XRRAddOutputMode(dpy, res->outputs[0], id);
  XRRFreeScreenResources(res);
  XSync(dpy, False);
}

LONG change_to(int width, int height) {
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
  mode.dmPelsWidth = DWORD(width);
  mode.dmPelsHeight = DWORD(height);
  return ChangeDisplaySettingsA(&mode, 0);
}

TEST(DisplayMode, ChangesOnlyToOfferedSizes) {
  Display* dpy = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
  add_mode(dpy, 800, 600);
  add_mode(dpy, 1280, 720);

  struct Step {
    int width, height;  // 0 by 0: back to the session's mode (no record)
    LONG result;
    int screen_width, screen_height;  // the screen after the step
  };
  const Step steps[] = {
      {800, 600, DISP_CHANGE_SUCCESSFUL, 800, 600},
      {1024, 768, DISP_CHANGE_BADMODE, 800, 600},  // not offered: nothing changes
      {1280, 720, DISP_CHANGE_SUCCESSFUL, 1280, 720},
      {1280, 720, DISP_CHANGE_SUCCESSFUL, 1280, 720},  // already so
      {0, 0, DISP_CHANGE_SUCCESSFUL, 1920, 1080},
  };
  for (const Step& s : steps) {
    LONG result = s.width ? change_to(s.width, s.height) : ChangeDisplaySettingsA(nullptr, 0);
    EXPECT_EQ(result, s.result) << s.width << "x" << s.height;
    // The screen size follows at once, before any notice from the server.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), s.screen_width) << s.width << "x" << s.height;
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), s.screen_height) << s.width << "x" << s.height;
    // The X screen follows the output, so nothing lies outside it.
    Window root;
    int x, y;
    unsigned w, h, border, depth;
    XGetGeometry(dpy, DefaultRootWindow(dpy), &root, &x, &y, &w, &h, &border, &depth);
    EXPECT_EQ(int(w), s.screen_width);
    EXPECT_EQ(int(h), s.screen_height);
  }
}

}  // namespace
}  // namespace gtk_backend
