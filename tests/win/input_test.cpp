// Input: click activation, capture, mouse leave, key state, the wheel.
#include "fixture.h"

namespace headless = win::headless;

namespace wintest {
namespace {

class InputTest : public WinTest {};

TEST_F(InputTest, ClickActivatesTheWindowItLandsOn) {
  HWND first = create(WS_POPUPWINDOW | WS_VISIBLE, 0, {0, 0, 100, 100});
  HWND second = create(WS_POPUPWINDOW | WS_VISIBLE, 0, {200, 0, 300, 100});
  pump();
  // The window shown last is the active one, so the click on the other has something to change.
  ASSERT_EQ(GetActiveWindow(), second);
  headless::click(first, 10, 10);
  pump();
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(GetFocus(), first);
}

TEST_F(InputTest, CaptureTakesTheMouseInItsOwnCoordinates) {
  HWND first = create(WS_POPUP | WS_VISIBLE, 0, {0, 0, 100, 100});
  HWND second = create(WS_POPUP | WS_VISIBLE, 0, {200, 50, 300, 150});
  pump();
  SetCapture(first);
  g_log.clear();
  headless::mouse_move(second, 5, 6);
  pump();
  ASSERT_EQ(messages_of(first), (std::vector<UINT>{WM_MOUSEMOVE}));
  // The capturing window gets the point relative to itself. It sits at (0, 0) and the other at
  // (200, 50), so (5, 6) there becomes x 205 in the low word and y 56 in the high word.
  EXPECT_EQ(g_log[0].lParam, ((50 + 6) << 16) | (200 + 5));
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), 0u);
  // No pump is needed: WM_CAPTURECHANGED is sent straight to the procedure. The move is still
  // listed because the log was not cleared in between.
  EXPECT_EQ(messages_of(first), (std::vector<UINT>{WM_MOUSEMOVE, WM_CAPTURECHANGED}));
}

TEST_F(InputTest, MouseLeaveOnceThePointerGoesElsewhere) {
  HWND first = create(WS_POPUP | WS_VISIBLE, 0, {0, 0, 100, 100});
  HWND second = create(WS_POPUP | WS_VISIBLE, 0, {200, 0, 300, 100});
  headless::mouse_move(first, 1, 1);
  pump();
  g_log.clear();
  TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, first, 0};
  ASSERT_TRUE(TrackMouseEvent(&tme));
  pump();
  EXPECT_TRUE(messages_of(first, {WM_MOUSEMOVE, WM_SETCURSOR, WM_PAINT}).empty());
  headless::mouse_move(second, 1, 1);
  pump();
  EXPECT_EQ(messages_of(first, {WM_MOUSEMOVE, WM_SETCURSOR, WM_PAINT}), (std::vector<UINT>{WM_MOUSELEAVE}));

  // Tracking a window the pointer is not over answers at once.
  g_log.clear();
  // A tracking request ends with the WM_MOUSELEAVE it produces, so it has to be made again; the
  // pointer is still over the other window.
  ASSERT_TRUE(TrackMouseEvent(&tme));
  pump();
  EXPECT_EQ(messages_of(first), (std::vector<UINT>{WM_MOUSELEAVE}));
}

// The state goes with the message being handled, not with the keyboard now.
TEST_F(InputTest, KeyStateFollowsRetrievedMessages) {
  create(WS_POPUPWINDOW | WS_VISIBLE);
  pump();
  std::vector<bool> shift_down;
  g_handler = [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    // A key that is down sets the high bit, which makes the SHORT negative. The first 'A' is
    // retrieved before the shift press and the second after it, hence {false, true}.
    if (m == WM_KEYDOWN && w == 'A') shift_down.push_back(GetKeyState(VK_SHIFT) < 0);
    return std::nullopt;
  };
  headless::key_press('A', "a");
  headless::key_down(VK_SHIFT);
  headless::key_press('A', "A");
  headless::key_up(VK_SHIFT);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);  // nothing retrieved yet
  pump();
  EXPECT_EQ(shift_down, (std::vector<bool>{false, true}));
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(InputTest, WheelGivesScreenCoordinatesAndTheDelta) {
  HWND hwnd = create(WS_POPUP | WS_VISIBLE, 0, {100, 200, 300, 400});
  pump();
  g_log.clear();
  headless::mouse_wheel(hwnd, 10, 20, -WHEEL_DELTA);
  pump();
  ASSERT_EQ(messages_of(hwnd), (std::vector<UINT>{WM_MOUSEWHEEL}));
  // The delta is the signed high word of wParam; without the cast to SHORT a backward turn would
  // read as a large positive number.
  EXPECT_EQ(SHORT(g_log[0].wParam >> 16), -WHEEL_DELTA);
  // Unlike mouse moves, the wheel reports screen coordinates: (100, 200) plus (10, 20) is x 110, y
  // 220.
  EXPECT_EQ(g_log[0].lParam, (220 << 16) | 110);
}

TEST_F(InputTest, DisabledWindowTakesNoInput) {
  HWND hwnd = create(WS_POPUPWINDOW | WS_VISIBLE);
  pump();
  EnableWindow(hwnd, FALSE);
  // Cleared after EnableWindow, since disabling a window sends it messages of its own.
  g_log.clear();
  headless::click(hwnd, 5, 5);
  headless::key_press('A', "a");
  pump();
  EXPECT_TRUE(messages_of(hwnd, {WM_PAINT}).empty());
}

TEST_F(InputTest, ClassCursorOnMouseMessages) {
  HWND hwnd = create(WS_POPUP | WS_VISIBLE);
  pump();
  // Starts from a different cursor, so that an arrow found later can only have been set by the
  // mouse message.
  SetCursor(LoadCursorA(0, IDC_HAND));
  headless::mouse_move(hwnd, 5, 5);
  pump();
  // SetCursor returns the previous cursor, which makes this call a way to read it.
  EXPECT_EQ(SetCursor(0), LoadCursorA(0, IDC_ARROW));  // DefWindowProcA's WM_SETCURSOR put the class cursor back
  EXPECT_EQ(LoadCursorA(GetModuleHandleA(nullptr), IDC_ARROW), 0u);
}

TEST_F(InputTest, ClipboardText) {
  create(WS_POPUP);
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  std::u16string text = u"Привет";
  SetClipboardData(CF_UNICODETEXT, text.data());
  CloseClipboard();
  // The clipboard holds UTF-16 while the headless side speaks UTF-8, so the six letters come back
  // as twelve bytes.
  EXPECT_EQ(headless::clipboard_text(), "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
  headless::set_clipboard_text("abc");
  ASSERT_TRUE(OpenClipboard(0));
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(GetClipboardData(CF_UNICODETEXT))), u"abc");
  CloseClipboard();
}

}  // namespace
}  // namespace wintest
