// Window rectangles, showing, maximizing and the tracking size.
//
// The window rectangle is the truth; the client area is derived from it
// and the frame the backend gives the style. WM_MOVE reports the client
// area's top-left corner in screen coordinates and WM_SIZE its size, each
// only when it changed.
#include <algorithm>
#include <cstring>

#include "internal.h"

using namespace win;

namespace {

// Win32's smallest tracking size for a framed window.
constexpr POINT DEFAULT_MIN_TRACK = {136, 39};

// The maximized rectangle overhangs the screen by the frame, so that the client area alone covers
// it. With a 1920 by 1080 screen and insets of 4 left, right and bottom and 23 on top, the size is
// 1928 by 1107 at (-4, -23), and update_client_rect then derives a client area from (0, 0) to
// (1920, 1080).
MINMAXINFO default_min_max_info(const Window& w) {
  Insets in = backend().frame_insets(w.style, w.ex_style);
  SIZE screen = backend().screen_size();
  MINMAXINFO info{};
  info.ptMaxSize = {screen.cx + in.left + in.right, screen.cy + in.top + in.bottom};
  info.ptMaxPosition = {-in.left, -in.top};
  info.ptMinTrackSize = DEFAULT_MIN_TRACK;
  info.ptMaxTrackSize = info.ptMaxSize;
  return info;
}

bool has_tracking_size(const Window& w) { return (w.style & WS_THICKFRAME) || !(w.style & (WS_POPUP | WS_CHILD)); }

// Minimized is tested first because minimize() leaves `zoomed` set: a window minimized while
// maximized has both flags.
ShowState show_state_of(const Window& w) {
  return w.iconic ? ShowState::Minimized : w.zoomed ? ShowState::Maximized : ShowState::Normal;
}

// The WM_SHOWWINDOW handler may destroy the window, hence the check before activation. A window
// that is already visible is still activated.
void show(HWND hwnd, bool activate) {
  set_visible(hwnd, true, activate);
  if (activate && IsWindow(hwnd)) activate_window(hwnd, WA_ACTIVE, Origin::Program);
}

void maximize(HWND hwnd) {
  Window* w = find_window(hwnd);
  MINMAXINFO info = default_min_max_info(*w);
  call_window_proc(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // The handler may have destroyed the window, so the earlier pointer can't be used after the
  // call.
  w = find_window(hwnd);
  if (!w) return;
  // Saved only on the way in; maximizing twice would otherwise replace the normal rectangle with
  // the maximized one.
  if (!w->zoomed) w->normal_rect = w->rect;
  w->zoomed = true;
  w->iconic = false;
  w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
  // A hidden window only keeps the flags here; set_visible passes the state on when the window is
  // shown.
  if (w->visible) backend().set_show_state(hwnd, ShowState::Maximized, false);
  POINT at = info.ptMaxPosition;
  // `zoomed` must be set by now: it keeps apply_window_rect from overwriting `normal_rect` and
  // makes WM_SIZE say SIZE_MAXIMIZED.
  apply_window_rect(hwnd, {at.x, at.y, at.x + info.ptMaxSize.x, at.y + info.ptMaxSize.y}, true, true);
}

// The window must exist, as ShowWindow has checked. Both flags are cleared together, so a window
// minimized while maximized goes straight to its normal rectangle.
void restore(HWND hwnd) {
  Window* w = find_window(hwnd);
  if (!w->zoomed && !w->iconic) return;
  w->zoomed = false;
  w->iconic = false;
  w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
  if (w->visible) backend().set_show_state(hwnd, ShowState::Normal, false);
  apply_window_rect(hwnd, w->normal_rect, true, true);
}

// Neither `rect` nor `normal_rect` changes; the window procedure hears of it through a WM_SIZE
// with zero size.
void minimize(HWND hwnd) {
  Window* w = find_window(hwnd);
  if (w->iconic) return;
  w->iconic = true;
  w->style |= WS_MINIMIZE;
  if (w->visible) backend().set_show_state(hwnd, ShowState::Minimized, false);
  call_window_proc(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
  if (core().active == hwnd) activate_other_than(hwnd);
}

}  // namespace

namespace win {

void update_client_rect(Window& w) {
  Insets in = backend().frame_insets(w.style, w.ex_style);
  RECT r = w.rect;
  LONG left = r.left + in.left;
  LONG top = r.top + in.top;
  // A window smaller than its frame gets an empty client area, not a negative one: 5 wide with
  // insets of 4 on both sides, the right edge would fall at left + 1 and is raised to left + 4.
  w.client = {left, top, std::max(left, LONG(r.right - in.right)), std::max(top, LONG(r.bottom - in.bottom))};
}

void set_visible(HWND hwnd, bool visible, bool activate) {
  Window* w = find_window(hwnd);
  if (!w || w->visible == visible) return;
  if (visible) report_min_track_size(hwnd);
  call_window_proc(hwnd, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
  // Both calls above can run the window procedure, so the window is looked up again. `visible`
  // still has its old value while WM_SHOWWINDOW is handled.
  w = find_window(hwnd);
  if (!w) return;
  w->visible = visible;
  if (visible) {
    w->style |= WS_VISIBLE;
    backend().set_show_state(hwnd, show_state_of(*w), activate);
    // Comes after `visible` is set, since a repaint is queued with the backend only for a visible
    // window.
    invalidate_client(hwnd);
  } else {
    w->style &= ~WS_VISIBLE;
    backend().set_show_state(hwnd, ShowState::Hidden, false);
    if (core().active == hwnd) activate_other_than(hwnd);
  }
}

std::optional<MINMAXINFO> query_min_max_info(HWND hwnd) {
  Window* w = find_window(hwnd);
  if (!w || !has_tracking_size(*w)) return std::nullopt;
  MINMAXINFO info = default_min_max_info(*w);
  // The handler edits `info` in place. It may also destroy the window, so callers check IsWindow
  // before they go on.
  call_window_proc(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  return info;
}

void report_min_track_size(HWND hwnd) {
  if (auto info = query_min_max_info(hwnd); info && IsWindow(hwnd))
    backend().set_min_track_size(hwnd, {info->ptMinTrackSize.x, info->ptMinTrackSize.y});
}

void apply_window_rect(HWND hwnd, const RECT& rect, bool to_backend, bool redraw) {
  Window* w = find_window(hwnd);
  if (!w) return;
  RECT old_client = w->client;
  RECT old_rect = w->rect;
  w->rect = rect;
  update_client_rect(*w);
  // While maximized or minimized, the rectangle to return to stays as it was.
  if (!w->zoomed && !w->iconic) w->normal_rect = rect;
  RECT client = w->client;
  // Copied now, because the WM_MOVE handler may destroy the window before WM_SIZE needs it.
  bool zoomed = w->zoomed;
  bool changed =
      std::memcmp(&old_rect, &rect, sizeof rect) != 0 || std::memcmp(&old_client, &client, sizeof client) != 0;
  // `rect` may refer to the window's own `normal_rect`, as in restore(), so it is not read once
  // messages start going out below.
  if (to_backend && changed) backend().place_window(hwnd, rect, client);
  bool moved = client.left != old_client.left || client.top != old_client.top;
  bool sized = rect_width(client) != rect_width(old_client) || rect_height(client) != rect_height(old_client);
  if (sized && redraw) invalidate_client(hwnd);
  if (moved) call_window_proc(hwnd, WM_MOVE, 0, make_lparam(client.left, client.top));
  if (sized && IsWindow(hwnd))
    call_window_proc(hwnd, WM_SIZE, zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED,
                     make_lparam(rect_width(client), rect_height(client)));
}

void native_geometry_changed(HWND hwnd, const RECT& outer, bool zoomed) {
  Window* w = find_window(hwnd);
  if (!w) return;
  // Must precede apply_window_rect, which replaces `rect` with the maximized one.
  if (zoomed && !w->zoomed) w->normal_rect = w->rect;
  w->zoomed = zoomed;
  w->style = zoomed ? w->style | WS_MAXIMIZE : w->style & ~WS_MAXIMIZE;
  apply_window_rect(hwnd, outer, false, true);
}

}  // namespace win

// The size is clamped to the tracking size only for windows that have one
// (WS_THICKFRAME, or not a popup), as Win32 does: a popup may be any size.
BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
  Window* w = find_window(hwnd);
  if (!w) return FALSE;
  RECT r = w->rect;
  if (!(flags & SWP_NOMOVE)) r = {x, y, x + rect_width(r), y + rect_height(r)};
  if (!(flags & SWP_NOSIZE)) {
    // Negative sizes become zero even for windows without a tracking size.
    cx = std::max(cx, 0);
    cy = std::max(cy, 0);
    if (auto info = query_min_max_info(hwnd)) {
      // std::clamp needs its lower bound not above its upper one, and a handler may answer a
      // maximum below the minimum. The minimum then wins: with 200 and 150, a width of 500 becomes
      // 200.
      cx = std::clamp(cx, int(info->ptMinTrackSize.x),
                      std::max(int(info->ptMinTrackSize.x), int(info->ptMaxTrackSize.x)));
      cy = std::clamp(cy, int(info->ptMinTrackSize.y),
                      std::max(int(info->ptMinTrackSize.y), int(info->ptMaxTrackSize.y)));
    }
    r.right = r.left + cx;
    r.bottom = r.top + cy;
  }
  if (!IsWindow(hwnd)) return FALSE;
  // Hiding goes before the move and showing after it, so the window appears already in its new
  // place.
  if (flags & SWP_HIDEWINDOW) set_visible(hwnd, false, false);
  apply_window_rect(hwnd, r, true, !(flags & SWP_NOREDRAW));
  if ((flags & SWP_SHOWWINDOW) && IsWindow(hwnd)) show(hwnd, !(flags & SWP_NOACTIVATE));
  return IsWindow(hwnd);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Answers whether the window was visible before.
BOOL ShowWindow(HWND hwnd, int cmdShow) {
  Window* w = find_window(hwnd);
  if (!w) return FALSE;
  // Read before any handler runs, since `w` may not outlive the switch.
  BOOL was_visible = w->visible;
  switch (cmdShow) {
    case SW_HIDE:
      set_visible(hwnd, false, false);
      break;
    case SW_SHOWMAXIMIZED:
      // Maximizing before showing lets a hidden window appear in its maximized state at once.
      maximize(hwnd);
      if (IsWindow(hwnd)) show(hwnd, true);
      break;
    case SW_SHOWMINIMIZED:
      minimize(hwnd);
      if (IsWindow(hwnd)) show(hwnd, false);
      break;
    case SW_MINIMIZE:
      minimize(hwnd);
      break;
    case SW_SHOWNOACTIVATE:
      show(hwnd, false);
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      restore(hwnd);
      if (IsWindow(hwnd)) show(hwnd, true);
      break;
    default:  // SW_SHOW and the rest
      show(hwnd, true);
      break;
  }
  return was_visible;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  Window* w = find_window(hwnd);
  if (!w || !rect) return FALSE;
  *rect = w->rect;
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  Window* w = find_window(hwnd);
  if (!w || !rect) return FALSE;
  *rect = {0, 0, rect_width(w->client), rect_height(w->client)};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* pt) {
  Window* w = find_window(hwnd);
  if (!w || !pt) return FALSE;
  pt->x += w->client.left;
  pt->y += w->client.top;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* pt) {
  Window* w = find_window(hwnd);
  if (!w || !pt) return FALSE;
  pt->x -= w->client.left;
  pt->y -= w->client.top;
  return TRUE;
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = find_window(hwnd);
  return w && w->zoomed;
}

BOOL IsIconic(HWND hwnd) {
  Window* w = find_window(hwnd);
  return w && w->iconic;
}
