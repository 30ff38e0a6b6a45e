// Invalid regions and painting.
//
// Each window keeps the part of its client area that needs painting. With a
// MessageQueue backend GetMessageA turns a visible window's invalid region
// into WM_PAINT; with a DrawCallback backend the toolkit's draw handler
// calls paint_window instead. Either way BeginPaint hands out a Cairo
// context clipped to the region and validates it.
#include "internal.h"

using namespace win;

namespace {

cairo_rectangle_int_t to_cairo(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

bool has_invalid(const Window& w) { return w.invalid && !cairo_region_is_empty(w.invalid.get()); }

// Whether the backend hears of the new invalid area: not when the area
// comes from the backend's own draw handler, which would only draw again.
enum class Tell { Backend, Nobody };

void invalidate(HWND hwnd, const RECT* rect, bool erase, Tell tell = Tell::Backend) {
  Window* w = find_window(hwnd);
  if (!w) return;
  RECT client = {0, 0, rect_width(w->client), rect_height(w->client)};
  cairo_rectangle_int_t area = to_cairo(client);
  Region part(cairo_region_create_rectangle(&area));
  if (rect) {
    cairo_rectangle_int_t wanted = to_cairo(*rect);
    cairo_region_intersect_rectangle(part.get(), &wanted);
  }
  if (cairo_region_is_empty(part.get())) return;
  if (!w->invalid) w->invalid.reset(cairo_region_create());
  cairo_region_union(w->invalid.get(), part.get());
  w->erase_pending |= erase;
  cairo_rectangle_int_t extents;
  cairo_region_get_extents(part.get(), &extents);
  if (w->visible && tell == Tell::Backend)
    backend().queue_repaint(hwnd, {extents.x, extents.y, extents.x + extents.width, extents.y + extents.height});
}

// Keeps the draw handler's context for BeginPaint while WM_PAINT runs.
struct DrawContextScope {
  HWND old_hwnd = core().draw_hwnd;
  cairo_t* old_context = core().draw_context;
  DrawContextScope(HWND hwnd, cairo_t* cr) {
    core().draw_hwnd = hwnd;
    core().draw_context = cr;
  }
  ~DrawContextScope() {
    core().draw_hwnd = old_hwnd;
    core().draw_context = old_context;
  }
};

}  // namespace

namespace win {

bool find_window_to_paint(MSG* msg, HWND filter) {
  for (auto& [hwnd, w] : core().windows) {
    if (!w->visible || w->destroying || !has_invalid(*w) || (filter && hwnd != filter)) continue;
    *msg = {hwnd, WM_PAINT, 0, 0, GetTickCount(), core().cursor_pos};
    return true;
  }
  return false;
}

void invalidate_client(HWND hwnd) { invalidate(hwnd, nullptr, true); }

void paint_window(HWND hwnd, cairo_t* cr) {
  Window* w = find_window(hwnd);
  if (!w || w->destroying) return;
  cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
  if (clip->status == CAIRO_STATUS_SUCCESS) {
    for (int i = 0; i < clip->num_rectangles; ++i) {
      const cairo_rectangle_t& r = clip->rectangles[i];
      RECT area = {LONG(r.x), LONG(r.y), LONG(r.x + r.width + 0.999), LONG(r.y + r.height + 0.999)};
      invalidate(hwnd, &area, false, Tell::Nobody);
    }
  } else {
    invalidate(hwnd, nullptr, false, Tell::Nobody);
  }
  cairo_rectangle_list_destroy(clip);
  DrawContextScope scope(hwnd, cr);
  call_window_proc(hwnd, WM_PAINT, 0, 0);
}

}  // namespace win

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {
    for (HWND each : window_handles()) invalidate(each, nullptr, erase);
    return TRUE;
  }
  if (!find_window(hwnd)) return FALSE;
  invalidate(hwnd, rect, erase);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = find_window(hwnd);
  if (!w) return FALSE;
  if (!w->invalid) return TRUE;
  if (!rect) {
    w->invalid.reset();
    w->erase_pending = false;
    return TRUE;
  }
  cairo_rectangle_int_t area = to_cairo(*rect);
  Region part(cairo_region_create_rectangle(&area));
  cairo_region_subtract(w->invalid.get(), part.get());
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
  Window* w = find_window(hwnd);
  if (!w) return FALSE;
  cairo_rectangle_int_t extents = {0, 0, 0, 0};
  if (has_invalid(*w)) cairo_region_get_extents(w->invalid.get(), &extents);
  if (rect) *rect = {extents.x, extents.y, extents.x + extents.width, extents.y + extents.height};
  return has_invalid(*w);
}

// The context is clipped to the invalid region, which becomes valid. When
// the region wants erasing, WM_ERASEBKGND goes first; fErase stays set when
// the window did not erase.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  Window* w = find_window(hwnd);
  if (!w || !ps) return nullptr;
  cairo_t* cr;
  if (core().draw_context && core().draw_hwnd == hwnd) {
    cr = cairo_reference(core().draw_context);
    cairo_save(cr);
  } else if (backend().paint_source() == PaintSource::MessageQueue) {
    cr = backend().begin_paint(hwnd);
  } else {
    return nullptr;  // a DrawCallback backend paints only from its draw handler
  }
  Region region(w->invalid ? w->invalid.release() : cairo_region_create());
  bool erase = w->erase_pending;
  w->erase_pending = false;
  int count = cairo_region_num_rectangles(region.get());
  for (int i = 0; i < count; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(region.get(), i, &r);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  }
  cairo_clip(cr);
  cairo_rectangle_int_t extents;
  cairo_region_get_extents(region.get(), &extents);
  ps->hdc = cr;
  ps->rcPaint = {extents.x, extents.y, extents.x + extents.width, extents.y + extents.height};
  ps->fErase = erase;
  if (erase && call_window_proc(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(cr), 0)) ps->fErase = FALSE;
  return cr;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps || !ps->hdc) return FALSE;
  if (ps->hdc == core().draw_context) {  // the draw handler's context: give back our reference
    cairo_restore(ps->hdc);
    cairo_destroy(ps->hdc);
  } else {
    backend().end_paint(hwnd, ps->hdc);
  }
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  Window* w = find_window(hwnd);
  if (!w) return FALSE;
  if (!w->visible || !has_invalid(*w)) return TRUE;
  if (backend().paint_source() == PaintSource::DrawCallback)
    backend().repaint_now(hwnd);
  else
    call_window_proc(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}
