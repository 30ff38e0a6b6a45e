// Windows: classes, creation, destruction, activation and focus, placement,
// styles, extra bytes.
#include "fixture.h"

namespace headless = win::headless;

namespace wintest {
namespace {

// Window procedures append each message they get to g_log, and the tests call the Win32 functions
// and then compare that log and the window's state with what is expected. A test that judges one
// call clears g_log just before it, so that earlier messages do not count. A g_handler returns
// nullopt for messages it does not answer itself.
class WindowTest : public WinTest {};

// Adds 0x10000 because standard window messages lie below that value: WM_NCCREATE, 0x81, is logged
// as 0x10081. One shared log can then tell which procedure ran.
LRESULT engine_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  g_log.push_back({hwnd, message + 0x10000, wParam, lParam});  // marked as the engine's
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The player registers its own class under the engine's class name: its
// windows use the player's procedure, other modules' windows the engine's.
TEST_F(WindowTest, ClassRegisteredForTheInstanceWinsOverAnotherModulesClass) {
  HINSTANCE engine = GetModuleHandleA("htmlayout.dll");
  WNDCLASSA wc{};
  wc.lpfnWndProc = engine_proc;
  wc.hInstance = engine;
  wc.lpszClassName = "HTMLayout";
  // The engine has to register first: that makes its class the one other.dll falls back to in the
  // last case. With the two registrations swapped, that window would get the player's procedure.
  ASSERT_NE(RegisterClassA(&wc), 0);
  wc.lpfnWndProc = recording_proc;
  wc.hInstance = PLAYER;
  ASSERT_NE(RegisterClassA(&wc), 0);
  EXPECT_EQ(RegisterClassA(&wc), 0);  // the same name and instance again

  struct Case {
    const char* name;
    HINSTANCE instance;
    bool engine_proc;
  };
  const Case cases[] = {
      {"HTMLayout", PLAYER, false},
      {"htmlayout", PLAYER, false},  // class names ignore case
      {"HTMLayout", engine, true},
      {"HTMLayout", GetModuleHandleA("other.dll"), true},  // falls back to the first registered
  };
  for (const Case& c : cases) {
    g_log.clear();
    HWND hwnd = CreateWindowExA(0, c.name, "", WS_POPUP, 0, 0, 10, 10, 0, 0, c.instance, nullptr);
    ASSERT_NE(hwnd, 0u);
    ASSERT_FALSE(g_log.empty());
    // The very first message of creation already shows which procedure the window was given.
    EXPECT_EQ(g_log.front().message >= 0x10000, c.engine_proc) << c.name << " " << c.instance;
  }
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 10, 10, 0, 0, PLAYER, nullptr), 0u);
}

TEST_F(WindowTest, CreationSendsWin32sSequence) {
  struct Case {
    DWORD style;
    std::vector<UINT> expected;
  };
  // The lists are compared whole, so an extra message, a missing one or another order fails.
  // WM_GETMINMAXINFO comes even before WM_NCCREATE, so a procedure must cope with it before any of
  // its creation code has run.
  const Case cases[] = {
      {WS_OVERLAPPEDWINDOW, {WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}},
      {WS_POPUPWINDOW, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}},  // a popup has no tracking size
  };
  for (const Case& c : cases) {
    SetUp();
    HWND hwnd = create(c.style);
    EXPECT_EQ(messages_of(hwnd), c.expected);
  }
}

TEST_F(WindowTest, CreationFailsWhenCreateAnswersMinusOne) {
  g_handler = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // An answer of -1 to WM_CREATE makes the creation fail: the window is destroyed again and the
    // caller gets 0.
    if (m == WM_CREATE) return -1;
    return std::nullopt;
  };
  HWND hwnd = CreateWindowExA(0, "Test", "", WS_POPUP, 0, 0, 10, 10, 0, 0, PLAYER, nullptr);
  EXPECT_EQ(hwnd, 0u);
  ASSERT_FALSE(g_log.empty());
  // The handle is known only from the log, since the call returned 0. WM_NCDESTROY must be the
  // last message, and the handle must be dead after it.
  EXPECT_EQ(g_log.back().message, WM_NCDESTROY);
  EXPECT_FALSE(IsWindow(g_log.back().hwnd));
}

// Owned windows go first; the active popup hands activation to its owner.
TEST_F(WindowTest, DestroyWindowOrderAndActivationMovingToTheOwner) {
  HWND main = create(WS_POPUPWINDOW | WS_VISIBLE);
  HWND popup = create(WS_POPUP | WS_SYSMENU | WS_VISIBLE, main);
  HWND other = create(WS_POPUP | WS_VISIBLE);
  // The window shown last is other, so popup has to be activated explicitly. This also makes other
  // more recently active than main, yet main must take over below because it owns popup.
  SetActiveWindow(popup);
  EXPECT_EQ(GetActiveWindow(), popup);
  // Messages are never pumped here, so the timer does not tick. It is set to see whether it goes
  // away with its window.
  SetTimer(popup, 1, 10, nullptr);

  g_log.clear();
  DestroyWindow(popup);
  EXPECT_EQ(GetActiveWindow(), main);
  EXPECT_EQ(GetForegroundWindow(), main);
  EXPECT_EQ(GetFocus(), main);
  // Activation and focus move while popup still exists; WM_DESTROY follows only then. Both windows
  // get WM_ACTIVATE, the one losing activation first.
  EXPECT_EQ(sequence({WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS, WM_DESTROY, WM_NCDESTROY}),
            (std::vector<std::pair<HWND, UINT>>{{popup, WM_ACTIVATE},
                                                {main, WM_ACTIVATE},
                                                {popup, WM_KILLFOCUS},
                                                {main, WM_SETFOCUS},
                                                {popup, WM_DESTROY},
                                                {popup, WM_NCDESTROY}}));
  // The timer of popup was the only one set in this test, so no due time may be left.
  EXPECT_FALSE(headless::next_timer_due());

  HWND second = create(WS_POPUP | WS_VISIBLE, main);
  g_log.clear();
  DestroyWindow(main);
  EXPECT_EQ(sequence({WM_DESTROY, WM_NCDESTROY}),
            (std::vector<std::pair<HWND, UINT>>{
                {second, WM_DESTROY}, {second, WM_NCDESTROY}, {main, WM_DESTROY}, {main, WM_NCDESTROY}}));
  EXPECT_FALSE(IsWindow(second));
  // With no owner left, the last active visible window takes over.
  EXPECT_EQ(GetActiveWindow(), other);
}

TEST_F(WindowTest, SetFocusOnTheFocusedWindowSendsNothing) {
  HWND hwnd = create(WS_POPUPWINDOW | WS_VISIBLE);
  ASSERT_EQ(GetFocus(), hwnd);
  // The player's procedure claims the focus again on WM_SETFOCUS.
  g_handler = [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // If SetFocus sent WM_SETFOCUS to a window that already has the focus, this handler would call
    // itself without end.
    if (m == WM_SETFOCUS) SetFocus(h);
    return std::nullopt;
  };
  g_log.clear();
  // SetFocus returns the window that had the focus before, here the same one.
  EXPECT_EQ(SetFocus(hwnd), hwnd);
  EXPECT_TRUE(g_log.empty());

  // Creating a visible window takes the focus away from hwnd, so the next SetFocus is a real
  // change.
  HWND other = create(WS_POPUPWINDOW | WS_VISIBLE);
  g_log.clear();
  SetFocus(hwnd);
  // The list given to sequence() only selects messages; their order comes from the log. A single
  // WM_SETFOCUS is expected although the handler claims the focus again while handling it.
  EXPECT_EQ(sequence({WM_SETFOCUS, WM_KILLFOCUS}),
            (std::vector<std::pair<HWND, UINT>>{{other, WM_KILLFOCUS}, {hwnd, WM_SETFOCUS}}));
}

// The minimum tracking size applies to windows with WS_THICKFRAME or without
// WS_POPUP; a popup takes any size.
TEST_F(WindowTest, MinimumTrackingSizeOnlyForFramedWindows) {
  struct Case {
    DWORD style;
    bool clamped;
  };
  const Case cases[] = {
      {WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, true},
      {WS_OVERLAPPED | WS_CAPTION, true},
      {WS_POPUP | WS_THICKFRAME, true},
      {WS_POPUPWINDOW, false},
      {WS_POPUP | WS_SYSMENU, false},
  };
  for (const Case& c : cases) {
    SetUp();
    g_handler = [](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
      if (m == WM_GETMINMAXINFO) reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = {640, 360};
      return std::nullopt;
    };
    // Starts above the 640 by 360 minimum, so only the SetWindowPos call below can run into it.
    HWND hwnd = create(c.style, 0, {0, 0, 800, 600});
    SetWindowPos(hwnd, HWND_TOP, 10, 20, 100, 50, SWP_NOZORDER);
    RECT r;
    GetWindowRect(hwnd, &r);
    // A clamped window ends at 10 + 640 = 650 and 20 + 360 = 380, any other at 10 + 100 = 110 and
    // 20 + 50 = 70. Clamping changes the size and leaves the left edge at 10.
    RECT expected = c.clamped ? RECT{10, 20, 650, 380} : RECT{10, 20, 110, 70};
    EXPECT_EQ(r.right - r.left, expected.right - expected.left) << std::hex << c.style;
    EXPECT_EQ(r.bottom - r.top, expected.bottom - expected.top) << std::hex << c.style;
    EXPECT_EQ(r.left, 10);
  }
}

TEST_F(WindowTest, MoveAndSizeAreReportedOnlyWhenTheyChange) {
  HWND hwnd = create(WS_POPUP, 0, {0, 0, 300, 200});
  struct Case {
    RECT to;
    std::vector<UINT> expected;
  };
  // The cases build on each other, so their order matters: each starts from the rectangle the one
  // before left. The first repeats the creation rectangle, the second shifts it by 5 and keeps 300
  // by 200, the third widens it to 400, and the last changes both position and size.
  const Case cases[] = {
      {{0, 0, 300, 200}, {}},
      {{5, 5, 305, 205}, {WM_MOVE}},
      {{5, 5, 405, 205}, {WM_SIZE}},
      {{0, 0, 100, 100}, {WM_MOVE, WM_SIZE}},
  };
  for (const Case& c : cases) {
    g_log.clear();
    MoveWindow(hwnd, c.to.left, c.to.top, c.to.right - c.to.left, c.to.bottom - c.to.top, TRUE);
    EXPECT_EQ(messages_of(hwnd), c.expected);
  }
  // The last case ends with WM_SIZE, whose lParam holds the client height in the high word and the
  // width in the low word.
  const Logged& size = g_log.back();
  EXPECT_EQ(size.lParam, (100 << 16) | 100);
}

// Setting GWL_STYLE restyles the live window: the window rectangle stays
// and the client area follows the new frame.
TEST_F(WindowTest, SettingTheStyleRestylesTheLiveWindow) {
  HWND hwnd = create(WS_POPUPWINDOW | WS_VISIBLE, 0, {0, 0, 800, 600});
  RECT client;
  GetClientRect(hwnd, &client);
  // 800 less one pixel on each side.
  EXPECT_EQ(client.right, 798);  // a thin border
  // The new value lacks the WS_VISIBLE bit, yet the window keeps it: restyling does not hide a
  // window. The call returns the style from before.
  LONG_PTR old = SetWindowLongPtrA(hwnd, GWL_STYLE, 0x00CE0000);
  EXPECT_EQ(DWORD(old), WS_POPUPWINDOW | WS_VISIBLE);
  EXPECT_EQ(DWORD(GetWindowLongPtrA(hwnd, GWL_STYLE)), 0x00CE0000 | WS_VISIBLE);  // still visible
  EXPECT_TRUE(IsWindowVisible(hwnd));
  RECT r;
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r.right, 800);
  GetClientRect(hwnd, &client);
  EXPECT_LT(client.right, 798);
  EXPECT_LT(client.bottom, 598);
  auto info = headless::window_info(hwnd);
  // The client area starts half the total frame width in from the window's left edge, so the frame
  // is equally wide on both sides.
  EXPECT_EQ(info->client.left - info->window.left, (r.right - r.left - client.right) / 2);
}

TEST_F(WindowTest, ShowingActivatesAndMaximizingFillsTheScreen) {
  HWND hwnd = create(WS_OVERLAPPEDWINDOW, 0, {10, 10, 410, 310});
  EXPECT_EQ(GetActiveWindow(), 0u);
  // ShowWindow answers whether the window was visible before, not whether the call worked.
  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
  EXPECT_EQ(GetActiveWindow(), hwnd);
  EXPECT_EQ(GetFocus(), hwnd);

  g_log.clear();
  ShowWindow(hwnd, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(hwnd));
  RECT client;
  GetClientRect(hwnd, &client);
  // The client area alone covers the 1920 by 1080 screen, with nothing taken off for the frame.
  EXPECT_EQ(client.right, 1920);
  EXPECT_EQ(client.bottom, 1080);
  auto size = std::find_if(g_log.begin(), g_log.end(), [](const Logged& l) { return l.message == WM_SIZE; });
  ASSERT_NE(size, g_log.end());
  EXPECT_EQ(size->wParam, SIZE_MAXIMIZED);

  ShowWindow(hwnd, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(hwnd));
  RECT r;
  GetWindowRect(hwnd, &r);
  // Restoring must bring back the rectangle from before maximizing.
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.right, 410);

  HWND second = create(WS_POPUP, 0);
  SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  EXPECT_EQ(GetActiveWindow(), hwnd);
  // The window is already visible here; without SWP_NOACTIVATE the same call still activates it.
  SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
  EXPECT_EQ(GetActiveWindow(), second);
  ShowWindow(second, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), hwnd);
}

TEST_F(WindowTest, ExtraBytesHoldAPointer) {
  HWND hwnd = create(WS_POPUP);
  int record = 0;
  // The return value is the previous content, so this also checks that extra bytes start at zero.
  EXPECT_EQ(SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(&record)), 0);
  EXPECT_EQ(GetWindowLongPtrA(hwnd, 0), reinterpret_cast<LONG_PTR>(&record));
}

TEST_F(WindowTest, ExtraBytesIndexOutsideTheClassAborts) {
  HWND hwnd = create(WS_POPUP);
  // A pointer-sized value takes all 8 bytes, so only index 0 fits: index 4 would reach up to byte
  // 12. EXPECT_DEATH runs the call in a child process, so the abort does not end the test run.
  EXPECT_DEATH(GetWindowLongPtrA(hwnd, 4), "outside the 8 extra bytes");
  EXPECT_DEATH(SetWindowLongPtrA(hwnd, -21, 0), "outside");
}

TEST_F(WindowTest, AltF4ClosesAWindowWithASystemMenu) {
  struct Case {
    DWORD style;
    bool closes;
  };
  // WS_POPUPWINDOW and WS_OVERLAPPEDWINDOW include WS_SYSMENU; plain WS_POPUP does not, and its
  // window must survive the key.
  const Case cases[] = {{WS_POPUPWINDOW, true}, {WS_OVERLAPPEDWINDOW, true}, {WS_POPUP, false}};
  for (const Case& c : cases) {
    SetUp();
    HWND hwnd = create(c.style | WS_VISIBLE);
    pump();
    headless::alt_f4();
    pump();
    EXPECT_EQ(!IsWindow(hwnd), c.closes) << std::hex << c.style;
  }
}

TEST_F(WindowTest, TitleAndClassName) {
  HWND hwnd = create(WS_POPUP);
  SetWindowTextA(hwnd, "Kestro 2");
  char buffer[6];
  // Six bytes hold five characters and the terminating zero, which the returned length leaves out.
  // Only the copy is cut; the window keeps its full title.
  EXPECT_EQ(GetWindowTextA(hwnd, buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "Kestr");
  EXPECT_EQ(headless::window_info(hwnd)->title, "Kestro 2");
  EXPECT_EQ(GetClassNameA(hwnd, buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "Test");
}

// What a window manager does to a window reaches the program as Win32 would
// tell it: a new rectangle as WM_MOVE and WM_SIZE, activation as WM_ACTIVATE
// and the focus, the close button as a posted WM_CLOSE.
TEST_F(WindowTest, WindowManagerChangesArriveAsMessages) {
  HWND first = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, {0, 0, 400, 300});
  HWND second = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, {0, 0, 400, 300});
  pump();
  g_log.clear();
  // The rectangle reaches 8 pixels past a 1920 by 1080 screen on each side.
  win::native_geometry_changed(first, {-8, -8, 1928, 1088}, true);
  EXPECT_TRUE(IsZoomed(first));
  EXPECT_EQ(messages_of(first, {WM_PAINT}), (std::vector<UINT>{WM_MOVE, WM_SIZE}));
  EXPECT_EQ(g_log.back().wParam, SIZE_MAXIMIZED);

  // The window created last, second, is active until now, so this is a real change; the repeated
  // call below is not.
  win::native_activated(first);
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(GetFocus(), first);
  g_log.clear();
  win::native_activated(first);  // already active: nothing
  EXPECT_TRUE(g_log.empty());

  win::native_close_requested(second);
  // The window goes only once the queued WM_CLOSE is handled.
  pump();
  EXPECT_FALSE(IsWindow(second));
}

}  // namespace
}  // namespace wintest
