// Platform windows on real GTK windows under a window manager: styles,
// ownership, the close request, input as Win32 messages, painting, and a
// modal box whose pump keeps timers ticking. Input comes from xdotool, as a
// player's mouse and keyboard would give it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "gtk_backend.h"
#include "winapi.h"

namespace gtk_backend {
namespace {

struct Recorded {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<Recorded> g_messages;
double g_paint_scale = 0;  // the device scale of the last WM_PAINT's context

LRESULT record_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  g_messages.push_back({hwnd, message, wParam, lParam});
  switch (message) {
    case WM_GETMINMAXINFO:
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {640, 360};
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC cr = BeginPaint(hwnd, &ps);
      double sx = 0, sy = 0;
      cairo_surface_get_device_scale(cairo_get_target(cr), &sx, &sy);
      g_paint_scale = sx;
      // White, with a red line one pixel wide at x = 10.
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_paint(cr);
      cairo_set_source_rgb(cr, 1, 0, 0);
      cairo_rectangle(cr, 10, 0, 1, 100);
      cairo_fill(cr);
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

const char* test_class() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = record_message;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "GtkBackendTest";
    registered = RegisterClassA(&wc) != 0;
  }
  return "GtkBackendTest";
}

HWND create(DWORD style, int x, int y, int w, int h, HWND owner = 0, const char* title = "test") {
  return CreateWindowExA(0, test_class(), title, style, x, y, w, h, owner, 0, GetModuleHandleA(nullptr), nullptr);
}

// Runs the layer's message pump, as a program's loop would, until `done`.
bool pump_until(const std::function<bool()>& done, int timeout_ms = 5000) {
  gint64 deadline = g_get_monotonic_time() + gint64(timeout_ms) * 1000;
  while (!done()) {
    if (g_get_monotonic_time() > deadline) return false;
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (done()) break;
    win::backend().wait(20);
  }
  return true;
}

void pump_for(int ms) {
  gint64 end = g_get_monotonic_time() + gint64(ms) * 1000;
  pump_until([&] { return g_get_monotonic_time() > end; }, ms + 1000);
}

void xdotool(const std::string& args) { ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args; }

GdkWindow* gdk_of(HWND hwnd) { return gtk_widget_get_window(GTK_WIDGET(installed().gtk_window_of(hwnd))); }

bool is_mapped(HWND hwnd) {
  GtkWindow* w = installed().gtk_window_of(hwnd);
  return w && gtk_widget_get_mapped(GTK_WIDGET(w));
}

bool has_focus(HWND hwnd) {
  GtkWindow* w = installed().gtk_window_of(hwnd);
  return w && gtk_window_has_toplevel_focus(w);
}

// The frame's rectangle on the screen, as the window manager shows it.
GdkRectangle frame_of(HWND hwnd) {
  GdkRectangle r;
  gdk_window_get_frame_extents(gdk_of(hwnd), &r);
  return r;
}

XSizeHints size_hints(HWND hwnd) {
  XSizeHints hints{};
  long supplied = 0;
  XGetWMNormalHints(gdk_x11_display_get_xdisplay(gdk_display_get_default()), gdk_x11_window_get_xid(gdk_of(hwnd)),
                    &hints, &supplied);
  return hints;
}

bool same(const GdkRectangle& a, const RECT& b) {
  return a.x == b.left && a.y == b.top && a.width == b.right - b.left && a.height == b.bottom - b.top;
}

std::vector<Recorded> messages_of(HWND hwnd, std::initializer_list<UINT> kinds) {
  std::vector<Recorded> found;
  for (const Recorded& r : g_messages)
    for (UINT kind : kinds)
      if (r.hwnd == hwnd && r.message == kind) found.push_back(r);
  return found;
}

class WindowTest : public testing::Test {
 protected:
  void SetUp() override { g_messages.clear(); }
  void TearDown() override {
    for (HWND hwnd : m_windows)
      if (IsWindow(hwnd)) DestroyWindow(hwnd);
    pump_for(50);
  }
  HWND make(DWORD style, int x, int y, int w, int h, HWND owner = 0, const char* title = "test") {
    HWND hwnd = create(style, x, y, w, h, owner, title);
    m_windows.push_back(hwnd);
    return hwnd;
  }
  // Shown and activated, and the window manager has given it the focus.
  void show(HWND hwnd) {
    ShowWindow(hwnd, SW_SHOW);
    ASSERT_TRUE(pump_until([&] { return is_mapped(hwnd) && has_focus(hwnd); })) << "not shown";
  }
  std::vector<HWND> m_windows;
};

TEST_F(WindowTest, PopupThenFramedStyleOnTheLiveWindow) {
  HWND hwnd = make(WS_POPUPWINDOW, 0, 0, 1920, 1080);
  show(hwnd);
  GtkWindow* gtk = installed().gtk_window_of(hwnd);
  EXPECT_FALSE(gtk_window_get_decorated(gtk));
  EXPECT_FALSE(gtk_window_get_resizable(gtk));
  EXPECT_TRUE(pump_until([&] { return same(frame_of(hwnd), {0, 0, 1920, 1080}); }));
  // A popup keeps exactly its size: no minimum from WM_GETMINMAXINFO.
  XSizeHints hints = size_hints(hwnd);
  EXPECT_EQ(hints.min_width, 1920);
  EXPECT_EQ(hints.max_width, 1920);
  EXPECT_EQ(GetForegroundWindow(), hwnd);

  // The framed style of a game: caption, sizing frame, minimize box.
  SetWindowLongA(hwnd, GWL_STYLE, LONG(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX));
  SetWindowPos(hwnd, HWND_TOP, 100, 80, 800, 600, SWP_SHOWWINDOW);
  EXPECT_TRUE(gtk_window_get_decorated(gtk));
  EXPECT_TRUE(gtk_window_get_resizable(gtk));
  GdkWMDecoration decorations{};
  ASSERT_TRUE(gdk_window_get_decorations(gdk_of(hwnd), &decorations));
  EXPECT_TRUE(decorations & GDK_DECOR_MINIMIZE);
  EXPECT_FALSE(decorations & GDK_DECOR_MAXIMIZE);
  // Once the window manager has framed it, the frame is the window
  // rectangle that GetWindowRect gives, and the client area fills the rest.
  RECT wanted{100, 80, 900, 680};
  RECT client;
  auto settled = [&] {
    GetClientRect(hwnd, &client);
    return same(frame_of(hwnd), wanted) && client.right == gdk_window_get_width(gdk_of(hwnd)) &&
           client.bottom == gdk_window_get_height(gdk_of(hwnd));
  };
  EXPECT_TRUE(pump_until(settled)) << frame_of(hwnd).x << "," << frame_of(hwnd).y << " " << frame_of(hwnd).width << "x"
                                   << frame_of(hwnd).height;
  RECT rect;
  GetWindowRect(hwnd, &rect);
  EXPECT_TRUE(same(frame_of(hwnd), rect));
  EXPECT_LT(client.bottom, 600);  // the caption takes its part
  // Now the minimum tracking size applies, to the client area inside it.
  win::Insets frame = NativeWindowGtk::decorated_frame();
  EXPECT_EQ(size_hints(hwnd).min_width, 640 - frame.left - frame.right);
  EXPECT_EQ(size_hints(hwnd).min_height, 360 - frame.top - frame.bottom);
  EXPECT_FALSE(IsZoomed(hwnd));

  // The player maximizes it with the window manager, then restores it.
  // Maximized, the client area is what the window manager gave it; as on
  // Win32, the frame's borders may then lie off the screen.
  gtk_window_maximize(gtk);
  EXPECT_TRUE(pump_until([&] {
    GetClientRect(hwnd, &client);
    return IsZoomed(hwnd) && client.right == 1920 && client.right == gdk_window_get_width(gdk_of(hwnd)) &&
           client.bottom == gdk_window_get_height(gdk_of(hwnd));
  }));
  gtk_window_unmaximize(gtk);
  EXPECT_TRUE(pump_until([&] {
    GetWindowRect(hwnd, &rect);
    return !IsZoomed(hwnd) && same(frame_of(hwnd), wanted) && same(frame_of(hwnd), rect);
  })) << IsZoomed(hwnd)
      << " frame " << frame_of(hwnd).x << "," << frame_of(hwnd).y << " " << frame_of(hwnd).width << "x"
      << frame_of(hwnd).height << " rect " << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;

  // And the game does the same through the layer.
  ShowWindow(hwnd, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(pump_until([&] {
    GetClientRect(hwnd, &client);
    return (gdk_window_get_state(gdk_of(hwnd)) & GDK_WINDOW_STATE_MAXIMIZED) && client.right == 1920 &&
           client.bottom == gdk_window_get_height(gdk_of(hwnd));
  })) << "state "
      << gdk_window_get_state(gdk_of(hwnd)) << " client " << client.right << "x" << client.bottom << " gdk "
      << gdk_window_get_width(gdk_of(hwnd)) << "x" << gdk_window_get_height(gdk_of(hwnd));
  EXPECT_TRUE(IsZoomed(hwnd));
  ShowWindow(hwnd, SW_RESTORE);
  EXPECT_TRUE(pump_until([&] {
    GetWindowRect(hwnd, &rect);
    return !IsZoomed(hwnd) && same(frame_of(hwnd), wanted) && same(frame_of(hwnd), rect);
  }));
}

TEST_F(WindowTest, OwnedWindowIsTransientAndGoesWithItsOwner) {
  HWND main = make(WS_POPUPWINDOW, 0, 0, 800, 600);
  show(main);
  HWND popup = make(WS_POPUP | WS_SYSMENU, 200, 150, 300, 200, main);
  show(popup);
  EXPECT_EQ(gtk_window_get_transient_for(installed().gtk_window_of(popup)), installed().gtk_window_of(main));
  EXPECT_EQ(GetForegroundWindow(), popup);
  EXPECT_TRUE(same(frame_of(popup), {200, 150, 500, 350}));

  // Closing the popup hands the activation, and the keyboard, back to its
  // owner.
  DestroyWindow(popup);
  EXPECT_EQ(GetForegroundWindow(), main);
  EXPECT_TRUE(pump_until([&] { return has_focus(main); }));

  popup = make(WS_POPUP | WS_SYSMENU, 200, 150, 300, 200, main);
  show(popup);
  DestroyWindow(main);
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_EQ(installed().gtk_window_of(popup), nullptr);
  EXPECT_EQ(installed().gtk_window_of(main), nullptr);
}

TEST_F(WindowTest, WindowManagersCloseBecomesWmClose) {
  HWND hwnd = make(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, 100, 100, 640, 480);
  show(hwnd);
  xdotool("key alt+F4");  // openbox's binding: it asks the window to close
  EXPECT_TRUE(pump_until([&] { return !IsWindow(hwnd); }));
  EXPECT_EQ(messages_of(hwnd, {WM_CLOSE}).size(), 1u);
}

guint16 keycode_of(guint keyval) {
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), keyval, &keys, &count);
  guint16 keycode = count > 0 ? guint16(keys[0].keycode) : 0;
  g_free(keys);
  return keycode;
}

// A key as GDK reports it, for keys the server's US keyboard lacks: a
// Russian layout's letter on the key that types ';' here, a dead key.
void put_key(HWND hwnd, guint keyval, guint16 keycode) {
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(gdk_of(hwnd)));
    event->key.keyval = keyval;
    event->key.hardware_keycode = keycode;
    event->key.time = GDK_CURRENT_TIME;
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    gdk_event_put(event);
    gdk_event_free(event);
  }
}

// Run on a display with no window manager (see CMakeLists.txt): Alt+F4
// reaches the window as a key, and the layer's default processing closes it.
TEST_F(WindowTest, AltF4ClosesWithoutAWindowManager) {
  Display* dpy = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  if (XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", True) != None) GTEST_SKIP() << "a window manager runs";
  HWND hwnd = make(WS_POPUPWINDOW, 0, 0, 400, 300);
  ShowWindow(hwnd, SW_SHOW);
  ASSERT_TRUE(pump_until([&] { return is_mapped(hwnd); }));
  xdotool("mousemove 200 150");
  pump_for(100);
  xdotool("key alt+F4");
  EXPECT_TRUE(pump_until([&] { return !IsWindow(hwnd); }));
  auto keys = messages_of(hwnd, {WM_SYSKEYDOWN});
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.back().wParam, WPARAM(VK_F4));
  EXPECT_TRUE(keys.back().lParam & KF_ALTDOWN_LPARAM);
  EXPECT_EQ(messages_of(hwnd, {WM_CLOSE}).size(), 1u);
}

TEST_F(WindowTest, KeysCarryVirtualKeysAndTypedText) {
  HWND hwnd = make(WS_POPUPWINDOW, 0, 0, 640, 480);
  show(hwnd);
  auto seen = [&] {
    std::vector<std::pair<UINT, WPARAM>> got;
    for (const Recorded& r : messages_of(hwnd, {WM_KEYDOWN, WM_CHAR})) got.push_back({r.message, r.wParam});
    return got;
  };
  using Keys = std::vector<std::pair<UINT, WPARAM>>;

  // From the keyboard: a letter, Shift+1, Enter.
  xdotool("key --delay 30 a shift+1 Return");
  Keys typed = {
      {WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'},          {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, '1'},
      {WM_CHAR, '!'},    {WM_KEYDOWN, VK_RETURN}, {WM_CHAR, '\r'},
  };
  pump_until([&] { return seen().size() >= typed.size(); });
  EXPECT_EQ(seen(), typed);
  for (const Recorded& r : messages_of(hwnd, {WM_KEYUP}))
    EXPECT_EQ(uint32_t(r.lParam) & 0xC0000000u, 0xC0000000u) << "key up " << r.wParam;

  // Through the input method: Cyrillic, and a dead key composing with e.
  g_messages.clear();
  put_key(hwnd, GDK_KEY_Cyrillic_zhe, keycode_of(GDK_KEY_semicolon));
  put_key(hwnd, GDK_KEY_dead_acute, 0);
  put_key(hwnd, GDK_KEY_e, keycode_of(GDK_KEY_e));
  Keys composed = {
      {WM_KEYDOWN, 0xBA},
      {WM_CHAR, 0x0436},  // ж, on the key of ';'
      {WM_KEYDOWN, 'E'},
      {WM_CHAR, 0x00E9},  // é
  };
  pump_until([&] { return seen().size() >= composed.size(); });
  pump_for(50);
  EXPECT_EQ(seen(), composed);
}

TEST_F(WindowTest, MouseButtonsWheelAndLeave) {
  HWND hwnd = make(WS_POPUPWINDOW, 100, 100, 400, 300);
  show(hwnd);
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
  xdotool("mousemove 150 160");
  ASSERT_TRUE(pump_until([&] { return !messages_of(hwnd, {WM_MOUSEMOVE}).empty(); }));
  TrackMouseEvent(&track);
  // A double click: the window's class asks for no double clicks, so it
  // sees two plain presses.
  xdotool("click --repeat 2 --delay 80 1");
  xdotool("click 4");
  ASSERT_TRUE(pump_until([&] { return !messages_of(hwnd, {WM_MOUSEWHEEL}).empty(); }));
  auto downs = messages_of(hwnd, {WM_LBUTTONDOWN});
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].lParam, LPARAM(50 | (60 << 16)));  // client coordinates
  EXPECT_EQ(downs[0].wParam & MK_LBUTTON, MK_LBUTTON);
  EXPECT_EQ(messages_of(hwnd, {WM_LBUTTONUP}).size(), 2u);
  EXPECT_TRUE(messages_of(hwnd, {WM_LBUTTONDBLCLK}).empty());
  auto wheel = messages_of(hwnd, {WM_MOUSEWHEEL});
  EXPECT_EQ(SHORT(wheel[0].wParam >> 16), WHEEL_DELTA);
  EXPECT_EQ(wheel[0].lParam, LPARAM(150 | (160 << 16)));  // screen coordinates, as Win32 gives
  // Captured, the window follows the pointer beyond its edges.
  SetCapture(hwnd);
  xdotool("mousemove 700 700");
  auto at = [&](int x, int y) {
    for (const Recorded& r : messages_of(hwnd, {WM_MOUSEMOVE}))
      if (r.lParam == LPARAM(x | (y << 16))) return true;
    return false;
  };
  EXPECT_TRUE(pump_until([&] { return at(600, 600); }));
  ReleaseCapture();
  EXPECT_TRUE(pump_until([&] { return !messages_of(hwnd, {WM_MOUSELEAVE}).empty(); }));
  xdotool("mousemove 750 750");
  pump_for(100);
  EXPECT_FALSE(at(650, 650));
}

// Run once as it is and once with GDK_SCALE=2 (see CMakeLists.txt).
TEST_F(WindowTest, PaintsThroughTheDrawSignalSharplyAtAnyScale) {
  HWND hwnd = make(WS_POPUPWINDOW, 40, 30, 200, 100);
  show(hwnd);
  ASSERT_TRUE(pump_until([&] { return !messages_of(hwnd, {WM_PAINT}).empty(); }));
  pump_for(200);
  int scale = gdk_window_get_scale_factor(gdk_of(hwnd));
  if (const char* wanted = std::getenv("GDK_SCALE")) {
    EXPECT_EQ(scale, std::atoi(wanted));
  }
  EXPECT_EQ(g_paint_scale, scale);
  // The red line of one logical pixel covers exactly `scale` device pixels
  // at full strength: nothing was painted small and scaled up.
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_of(hwnd), 8, 50, 5, 1);
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(gdk_pixbuf_get_width(shot), 5 * scale);
  const guchar* px = gdk_pixbuf_get_pixels(shot);
  int channels = gdk_pixbuf_get_n_channels(shot);
  for (int x = 0; x < 5 * scale; ++x) {
    bool in_line = x >= 2 * scale && x < 3 * scale;
    const guchar* p = px + x * channels;
    EXPECT_EQ(p[0], 255) << x;
    EXPECT_EQ(p[1], in_line ? 0 : 255) << x;
  }
  g_object_unref(shot);

  // UpdateWindow paints what is invalid before it returns.
  size_t paints = messages_of(hwnd, {WM_PAINT}).size();
  RECT part{0, 0, 50, 50};
  InvalidateRect(hwnd, &part, FALSE);
  UpdateWindow(hwnd);
  EXPECT_EQ(messages_of(hwnd, {WM_PAINT}).size(), paints + 1);
  RECT left;
  EXPECT_FALSE(GetUpdateRect(hwnd, &left, FALSE));
}

int g_ticks = 0;
void answer_box_after_three_ticks(HWND, UINT, UINT_PTR, DWORD) {
  if (++g_ticks != 3) return;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w; w = w->next)
    if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
      gtk_dialog_response(GTK_DIALOG(w->data), IDCANCEL);
  g_list_free(windows);
}

TEST_F(WindowTest, MessageBoxIsModalWhileTimersTick) {
  HWND hwnd = make(WS_POPUPWINDOW, 0, 0, 640, 480);
  show(hwnd);
  g_ticks = 0;
  UINT_PTR timer = SetTimer(0, 0, 20, answer_box_after_three_ticks);
  EXPECT_EQ(MessageBoxA(hwnd, "Save the game?", "Kestro", MB_OKCANCEL), IDCANCEL);
  KillTimer(0, timer);
  EXPECT_GE(g_ticks, 3);
}

// Answers the open file dialog with `g_pick` once it has read its folder:
// its Open button does nothing before that, so it is pressed again on each
// tick until the dialog goes.
std::string g_pick;
std::string g_seen_filter;
void pick_file(HWND, UINT, UINT_PTR, DWORD) {
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w; w = w->next) {
    if (!GTK_IS_FILE_CHOOSER_DIALOG(w->data) || !gtk_widget_get_visible(GTK_WIDGET(w->data))) continue;
    auto* chooser = GTK_FILE_CHOOSER(w->data);
    GtkFileFilter* filter = gtk_file_chooser_get_filter(chooser);
    g_seen_filter = filter ? gtk_file_filter_get_name(filter) : "";
    gtk_file_chooser_set_filename(chooser, g_pick.c_str());
    gtk_button_clicked(GTK_BUTTON(gtk_dialog_get_widget_for_response(GTK_DIALOG(w->data), GTK_RESPONSE_ACCEPT)));
  }
  g_list_free(windows);
}

TEST_F(WindowTest, FileDialogAnswersThroughTheLayer) {
  HWND hwnd = make(WS_POPUPWINDOW, 0, 0, 640, 480);
  show(hwnd);
  char folder[] = "/tmp/kestro-pick-XXXXXX";
  ASSERT_TRUE(mkdtemp(folder));
  g_pick = std::string(folder) + "/day1.sav";
  ASSERT_EQ(std::system(("touch " + g_pick).c_str()), 0);
  char here[MAX_PATH + 1];
  GetCurrentDirectoryA(sizeof here, here);

  struct Case {
    DWORD buffer_size;
    BOOL result;
  };
  // A path that does not fit the caller's buffer fails as a cancel would.
  for (Case c : {Case{MAX_PATH + 1, TRUE}, Case{10, FALSE}}) {
    SetCurrentDirectoryA(here);
    char file[MAX_PATH + 1] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hwnd;
    ofn.lpstrFilter = "All files\0*.*\0Saves\0*.sav\0";
    ofn.nFilterIndex = 2;
    ofn.lpstrFile = file;
    ofn.nMaxFile = c.buffer_size;
    ofn.lpstrTitle = "Pick";
    g_seen_filter.clear();
    UINT_PTR timer = SetTimer(0, 0, 100, pick_file);
    EXPECT_EQ(GetOpenFileNameA(&ofn), c.result) << c.buffer_size;
    KillTimer(0, timer);
    EXPECT_EQ(g_seen_filter, "Saves");
    char now[MAX_PATH + 1];
    GetCurrentDirectoryA(sizeof now, now);
    if (c.result) {
      EXPECT_EQ(std::string(file), g_pick);
      EXPECT_EQ(std::string(now), std::string(folder));  // left at the chosen file's folder
    }
  }
  SetCurrentDirectoryA(here);
  std::system((std::string("rm -rf ") + folder).c_str());
}

}  // namespace
}  // namespace gtk_backend
