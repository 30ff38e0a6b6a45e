// Window creation and destruction, window longs and texts.
#include <algorithm>
#include <cstring>

#include "internal.h"

using namespace win;

namespace {

constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;

// The bits of the style word that are state, kept by the layer itself.
constexpr DWORD STATE_BITS = WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE;

// The record keeps its title in ANSI; the backend is given UTF-8, here as in SetWindowTextA.
NativeWindow native_of(const Window& w) {
  return {w.hwnd, w.owner, w.style, w.ex_style, w.rect, w.client, ansi_to_utf8(w.title)};
}

// Frees the record after the last message: the handle answers as gone.
void forget_window(HWND hwnd) {
  kill_window_timers(hwnd);
  forget_window_input(hwnd);
  auto& history = core().activation_history;
  history.erase(std::remove(history.begin(), history.end(), hwnd), history.end());
  backend().destroy_window(hwnd);
  // This frees the Window, so a pointer or reference to it dangles from here on; callers may go on
  // using only the handle.
  core().windows.erase(hwnd);
}

// Null means the window is gone; a bad index aborts instead. With 8 extra bytes and a size of 8,
// index 0 fits, while index 4 reaches 12 and stops the program. The pointer lasts only as long as
// the window.
unsigned char* extra_bytes(HWND hwnd, int index, size_t size, const char* caller) {
  Window* w = find_window(hwnd);
  if (!w) return nullptr;
  WIN_CHECK(index >= 0 && size_t(index) + size <= w->extra.size(),
            "%s: index %d is outside the %zu extra bytes of window %u", caller, index, w->extra.size(), hwnd);
  return w->extra.data() + index;
}

// GWL_STYLE and GWL_EXSTYLE restyle the live window: the window rectangle
// stays, the client area follows the new frame.
LONG_PTR set_style(HWND hwnd, int index, DWORD value) {
  // Not checked for null: set_long has just found the window.
  Window* w = find_window(hwnd);
  DWORD old = index == GWL_STYLE ? w->style : w->ex_style;
  // State bits in the caller's value are ignored, so passing WS_VISIBLE for a hidden window
  // neither shows it nor makes the style disagree with its visible flag.
  if (index == GWL_STYLE)
    w->style = (value & ~STATE_BITS) | (w->style & STATE_BITS);
  else
    w->ex_style = value;
  backend().set_style(hwnd, w->style, w->ex_style);
  apply_window_rect(hwnd, w->rect, true, true);
  report_min_track_size(hwnd);
  return LONG_PTR(old);
}

LONG_PTR get_long(HWND hwnd, int index, size_t size, const char* caller) {
  Window* w = find_window(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // The styles are answered before extra_bytes, which would abort on their negative indexes. Going
  // through LONG sign-extends them: 0x80000000 comes back as -2147483648.
  if (index == GWL_STYLE) return LONG_PTR(LONG(w->style));
  if (index == GWL_EXSTYLE) return LONG_PTR(LONG(w->ex_style));
  unsigned char* bytes = extra_bytes(hwnd, index, size, caller);
  if (size == sizeof(LONG)) {
    LONG value;
    std::memcpy(&value, bytes, size);
    return value;
  }
  LONG_PTR value;
  std::memcpy(&value, bytes, size);
  return value;
}

// A return of 0 may be the old value as well as a failure; only a missing window sets the last
// error here.
LONG_PTR set_long(HWND hwnd, int index, LONG_PTR value, size_t size, const char* caller) {
  Window* w = find_window(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (index == GWL_STYLE || index == GWL_EXSTYLE) return set_style(hwnd, index, DWORD(value));
  LONG_PTR old = get_long(hwnd, index, size, caller);
  unsigned char* bytes = extra_bytes(hwnd, index, size, caller);
  if (size == sizeof(LONG)) {
    // Only the low 32 bits are stored, so a LONG slot never spills into the bytes after it.
    LONG narrow = LONG(value);
    std::memcpy(bytes, &narrow, size);
  } else {
    std::memcpy(bytes, &value, size);
  }
  return old;
}

}  // namespace

// Win32's creation sequence: WM_GETMINMAXINFO (for the styles that have a
// tracking size), WM_NCCREATE, WM_CREATE, then WM_SIZE and WM_MOVE, and the
// showing that WS_VISIBLE asks for.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  const WindowClass* window_class = find_class(className, instance);
  if (!window_class) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return 0;
  }
  if (parent && !find_live_window(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  auto window = std::make_unique<Window>();
  Window& w = *window;
  w.hwnd = issue_window_handle();
  w.window_class = window_class;
  w.proc = window_class->wc.lpfnWndProc;
  w.instance = instance;
  w.owner = parent;
  // The record starts hidden and unmaximized. WS_VISIBLE and WS_MAXIMIZE are read again from the
  // style parameter at the end, where ShowWindow acts on them.
  w.style = style & ~STATE_BITS;
  w.ex_style = exStyle;
  // A negative size counts as zero: x 10 with width -5 gives left 10 and right 10.
  w.rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
  w.normal_rect = w.rect;
  w.title = windowName ? windowName : "";
  w.extra.assign(size_t(window_class->wc.cbWndExtra), 0);
  update_client_rect(w);
  HWND hwnd = w.hwnd;
  // The record must be in the map before the first message, since call_window_proc finds the
  // procedure by handle. The move hands over ownership without moving the Window, so w stays valid
  // for the next call.
  core().windows.emplace(hwnd, std::move(window));
  backend().create_window(native_of(w));

  if (auto info = query_min_max_info(hwnd)) {
    Window* created = find_window(hwnd);
    if (!created) return 0;
    RECT r = created->rect;
    // std::clamp needs its lower bound to be no greater than its upper, so the minimum wins a
    // conflict: with minimum 200, maximum 100 and width 150, both bounds are 200 and so is cx.
    int cx = std::clamp(rect_width(r), int(info->ptMinTrackSize.x),
                        std::max(int(info->ptMinTrackSize.x), int(info->ptMaxTrackSize.x)));
    int cy = std::clamp(rect_height(r), int(info->ptMinTrackSize.y),
                        std::max(int(info->ptMinTrackSize.y), int(info->ptMaxTrackSize.y)));
    created->rect = {r.left, r.top, r.left + cx, r.top + cy};
    created->normal_rect = created->rect;
    update_client_rect(*created);
    backend().place_window(hwnd, created->rect, created->client);
  }

  // Holds the size and position the caller asked for, not the clamped ones. It lives on this stack
  // frame, so a procedure may use the pointer only during WM_NCCREATE and WM_CREATE.
  CREATESTRUCTA cs{param, instance, menu, parent, height, width, y, x, LONG(style), windowName, className, exStyle};
  if (!IsWindow(hwnd)) return 0;
  if (call_window_proc(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0) {
    // A zero can also mean that the procedure destroyed the window itself, in which case there is
    // nothing left to free.
    if (find_window(hwnd)) {
      // Makes a DestroyWindow call from the WM_NCDESTROY handler return at once, so the record is
      // freed only once. This path sends no WM_DESTROY.
      find_window(hwnd)->destroying = true;
      call_window_proc(hwnd, WM_NCDESTROY, 0, 0);
      forget_window(hwnd);
    }
    return 0;
  }
  if (!IsWindow(hwnd)) return 0;
  if (call_window_proc(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return 0;
  }
  Window* created = find_live_window(hwnd);
  if (!created) return 0;
  // Copied because the WM_SIZE handler may free the record; WM_SIZE and WM_MOVE both describe this
  // same client area.
  RECT client = created->client;
  call_window_proc(hwnd, WM_SIZE, SIZE_RESTORED, make_lparam(rect_width(client), rect_height(client)));
  if (!IsWindow(hwnd)) return 0;
  call_window_proc(hwnd, WM_MOVE, 0, make_lparam(client.left, client.top));
  if (!IsWindow(hwnd)) return 0;
  if (style & WS_VISIBLE) ShowWindow(hwnd, (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
  return IsWindow(hwnd) ? hwnd : 0;
}

// Owned windows go first; then activation, focus and capture leave the
// window, it gets WM_DESTROY and WM_NCDESTROY, and its timers end with it.
BOOL DestroyWindow(HWND hwnd) {
  Window* w = find_window(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->destroying) return TRUE;  // asked again from inside its own destruction
  // From here find_live_window answers null, so handlers can no longer create windows owned by
  // this one or set timers on it.
  w->destroying = true;
  // The list is a snapshot, so a handle in it may be gone by its turn. If A owns B and B owns C,
  // destroying A recurses through B to C, and A's loop then finds no C.
  for (HWND other : window_handles()) {
    Window* o = find_window(other);
    if (o && o->owner == hwnd) DestroyWindow(other);
  }
  // The nested calls ran window procedures, so the pointer is fetched again.
  w = find_window(hwnd);
  if (w->visible) {
    w->visible = false;
    w->style &= ~WS_VISIBLE;
    backend().set_show_state(hwnd, ShowState::Hidden, false);
  }
  if (core().active == hwnd) activate_other_than(hwnd);
  if (core().focus == hwnd) core().focus = 0;
  if (core().capture == hwnd) ReleaseCapture();
  // The record stays in the map through both messages, so handlers can still read the title,
  // styles and extra bytes.
  call_window_proc(hwnd, WM_DESTROY, 0, 0);
  call_window_proc(hwnd, WM_NCDESTROY, 0, 0);
  forget_window(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return find_window(hwnd) != nullptr; }

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = find_window(hwnd);
  return w && w->visible;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = find_window(hwnd);
  return w && !(w->style & WS_DISABLED);
}

// Answers whether the window was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = find_window(hwnd);
  if (!w) return FALSE;
  bool was_disabled = w->style & WS_DISABLED;
  // No change, no WM_ENABLE: enabling an enabled window compares false with false and returns. The
  // negation lets any nonzero enable count as true.
  if (was_disabled == !enable) return was_disabled;
  if (enable)
    w->style &= ~WS_DISABLED;
  else
    w->style |= WS_DISABLED;
  call_window_proc(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return was_disabled;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = find_window(hwnd);
  return w && relation == GW_OWNER ? w->owner : 0;
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
  return get_long(hwnd, index, sizeof(LONG_PTR), "GetWindowLongPtrA");
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  return set_long(hwnd, index, value, sizeof(LONG_PTR), "SetWindowLongPtrA");
}

LONG GetWindowLongA(HWND hwnd, int index) { return LONG(get_long(hwnd, index, sizeof(LONG), "GetWindowLongA")); }

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  return LONG(set_long(hwnd, index, value, sizeof(LONG), "SetWindowLongA"));
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  Window* w = find_window(hwnd);
  if (!w) return FALSE;
  w->title = text ? text : "";
  backend().set_title(hwnd, ansi_to_utf8(w->title));
  return TRUE;
}

// The size includes the terminator: "Hello" with size 4 stores "Hel" and returns 3. With a size of
// 0 or less the buffer is left untouched.
int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
  Window* w = find_window(hwnd);
  if (!w || !buffer || size <= 0) return 0;
  size_t n = std::min(w->title.size(), size_t(size - 1));
  std::memcpy(buffer, w->title.data(), n);
  buffer[n] = 0;
  return int(n);
}
