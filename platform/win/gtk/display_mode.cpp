#include "display_mode.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <memory>

namespace gtk_backend {
namespace {

struct ResourcesFree {
  void operator()(XRRScreenResources* r) const { XRRFreeScreenResources(r); }
};
struct OutputFree {
  void operator()(XRROutputInfo* o) const { XRRFreeOutputInfo(o); }
};
struct CrtcFree {
  void operator()(XRRCrtcInfo* c) const { XRRFreeCrtcInfo(c); }
};
using Resources = std::unique_ptr<XRRScreenResources, ResourcesFree>;
using OutputInfo = std::unique_ptr<XRROutputInfo, OutputFree>;
using CrtcInfo = std::unique_ptr<XRRCrtcInfo, CrtcFree>;

int scale_factor(GdkDisplay* display) {
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  return monitor ? std::max(1, gdk_monitor_get_scale_factor(monitor)) : 1;
}

// The primary output when it shows something, or else the first output
// that does.
RROutput primary_output(Display* dpy, Window root, XRRScreenResources* res) {
  auto shows = [&](RROutput id) {
    OutputInfo info(XRRGetOutputInfo(dpy, res, id));
    return info && info->crtc;
  };
  RROutput primary = XRRGetOutputPrimary(dpy, root);
  if (primary && shows(primary)) return primary;
  for (int i = 0; i < res->noutput; ++i)
    if (shows(res->outputs[i])) return res->outputs[i];
  return 0;
}

// The root window's size as the server has it now; Xlib's own figure
// changes only when the server's notice of a change has been read.
GdkRectangle root_size(Display* dpy, Window root) {
  Window ignored_root;
  int x, y;
  unsigned width = 0, height = 0, border, depth;
  XGetGeometry(dpy, root, &ignored_root, &x, &y, &width, &height, &border, &depth);
  return {0, 0, int(width), int(height)};
}

bool is_sideways(Rotation rotation) { return rotation & (RR_Rotate_90 | RR_Rotate_270); }

const XRRModeInfo* find_mode(XRRScreenResources* res, RRMode id) {
  for (int i = 0; i < res->nmode; ++i)
    if (res->modes[i].id == id) return &res->modes[i];
  return nullptr;
}

// The output's mode of that size on screen; the current mode when it has
// that size already, else the first in the output's list, which XRandR
// orders from the preferred mode on.
RRMode mode_of_size(XRRScreenResources* res, const XRROutputInfo* output, const XRRCrtcInfo* crtc, unsigned width,
                    unsigned height) {
  bool sideways = is_sideways(crtc->rotation);
  auto fits = [&](const XRRModeInfo* m) {
    return m && (sideways ? m->height == width && m->width == height : m->width == width && m->height == height);
  };
  if (fits(find_mode(res, crtc->mode))) return crtc->mode;
  for (int i = 0; i < output->nmode; ++i)
    if (fits(find_mode(res, output->modes[i]))) return output->modes[i];
  return 0;
}

// The bounding box of every active CRTC, the changed one taking its new size.
GdkRectangle screen_box(Display* dpy, XRRScreenResources* res, RRCrtc changed, unsigned width, unsigned height) {
  int right = 0, bottom = 0;
  for (int i = 0; i < res->ncrtc; ++i) {
    CrtcInfo c(XRRGetCrtcInfo(dpy, res, res->crtcs[i]));
    if (!c || !c->mode) continue;
    bool is_changed = res->crtcs[i] == changed;
    right = std::max(right, c->x + int(is_changed ? width : c->width));
    bottom = std::max(bottom, c->y + int(is_changed ? height : c->height));
  }
  return {0, 0, right, bottom};
}

void set_screen_size(Display* dpy, Window root, int width, int height) {
  int screen = DefaultScreen(dpy);
  // Keep the screen's physical size in step so that its resolution stays.
  int mm_width = DisplayWidthMM(dpy, screen) * width / std::max(1, DisplayWidth(dpy, screen));
  int mm_height = DisplayHeightMM(dpy, screen) * height / std::max(1, DisplayHeight(dpy, screen));
  XRRSetScreenSize(dpy, root, width, height, std::max(1, mm_width), std::max(1, mm_height));
}

}  // namespace

GdkRectangle primary_monitor_rect(GdkDisplay* display) {
  Display* dpy = gdk_x11_display_get_xdisplay(display);
  Window root = DefaultRootWindow(dpy);
  int scale = scale_factor(display);
  Resources res(XRRGetScreenResourcesCurrent(dpy, root));
  if (res) {
    if (RROutput id = primary_output(dpy, root, res.get())) {
      OutputInfo output(XRRGetOutputInfo(dpy, res.get(), id));
      CrtcInfo crtc(XRRGetCrtcInfo(dpy, res.get(), output->crtc));
      if (crtc) return {crtc->x / scale, crtc->y / scale, int(crtc->width) / scale, int(crtc->height) / scale};
    }
  }
  GdkRectangle root_rect = root_size(dpy, root);
  return {0, 0, root_rect.width / scale, root_rect.height / scale};
}

LONG set_output_mode(GdkDisplay* display, GdkWindow* window, int width, int height) {
  if (width <= 0 || height <= 0) return DISP_CHANGE_BADMODE;
  Display* dpy = gdk_x11_display_get_xdisplay(display);
  Window root = DefaultRootWindow(dpy);
  int scale = scale_factor(display);
  unsigned device_width = unsigned(width * scale), device_height = unsigned(height * scale);

  Resources res(XRRGetScreenResources(dpy, root));
  if (!res) return DISP_CHANGE_FAILED;
  RROutput output_id = 0;
  if (window)
    if (GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, window))
      output_id = gdk_x11_monitor_get_output(monitor);
  if (!output_id) output_id = primary_output(dpy, root, res.get());
  OutputInfo output(output_id ? XRRGetOutputInfo(dpy, res.get(), output_id) : nullptr);
  if (!output || !output->crtc) return DISP_CHANGE_FAILED;
  CrtcInfo crtc(XRRGetCrtcInfo(dpy, res.get(), output->crtc));
  if (!crtc) return DISP_CHANGE_FAILED;

  RRMode mode = mode_of_size(res.get(), output.get(), crtc.get(), device_width, device_height);
  if (!mode) return DISP_CHANGE_BADMODE;
  if (mode == crtc->mode) return DISP_CHANGE_SUCCESSFUL;

  // The screen must hold every CRTC at each step: grow it before the CRTC
  // grows, shrink it after the CRTC has shrunk.
  GdkRectangle box = screen_box(dpy, res.get(), output->crtc, device_width, device_height);
  GdkRectangle old = root_size(dpy, root);
  gdk_x11_display_error_trap_push(display);
  XGrabServer(dpy);
  bool grows = box.width > old.width || box.height > old.height;
  if (grows) set_screen_size(dpy, root, std::max(box.width, old.width), std::max(box.height, old.height));
  Status status = XRRSetCrtcConfig(dpy, res.get(), output->crtc, CurrentTime, crtc->x, crtc->y, mode, crtc->rotation,
                                   crtc->outputs, crtc->noutput);
  if (status == RRSetConfigSuccess)
    set_screen_size(dpy, root, box.width, box.height);
  else if (grows)
    set_screen_size(dpy, root, old.width, old.height);
  XUngrabServer(dpy);
  XSync(dpy, False);
  int error = gdk_x11_display_error_trap_pop(display);
  return status == RRSetConfigSuccess && !error ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
}

}  // namespace gtk_backend
