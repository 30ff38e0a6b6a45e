// The message queue: retrieval order, nesting, translation, dispatch.
#include "fixture.h"

namespace headless = win::headless;

namespace wintest {
namespace {

class QueueTest : public WinTest {};

// One of each kind waits, queued in the reverse of the order they come out.
TEST_F(QueueTest, RetrievesPostedInputQuitPaintTimerInThatOrder) {
  HWND hwnd = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Takes out what showing the window caused, so that only the five messages made below are left.
  pump();
  SetTimer(hwnd, 1, 10, nullptr);
  headless::advance(10);
  InvalidateRect(hwnd, nullptr, FALSE);
  PostQuitMessage(3);
  headless::key_down('A');
  PostMessageA(hwnd, WM_USER, 0, 0);

  std::vector<UINT> order;
  MSG msg;
  while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
    order.push_back(msg.message);
    if (msg.message == WM_QUIT) {
      EXPECT_EQ(msg.wParam, 3u);
    }
    // WM_PAINT is given as long as an invalid area remains, and PM_REMOVE does not change that. As
    // nothing is dispatched here, the loop would not end without this call.
    if (msg.message == WM_PAINT) ValidateRect(hwnd, nullptr);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_KEYDOWN, WM_QUIT, WM_PAINT, WM_TIMER}));
}

// What a handler posts while it handles one input message comes before the
// next input message, even though that one was queued first.
TEST_F(QueueTest, PostedWhileHandlingInputComesBeforeTheNextInput) {
  HWND hwnd = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  pump();
  g_handler = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_LBUTTONDOWN) PostMessageA(h, WM_USER + 1, 0, 0);
    return std::nullopt;
  };
  headless::mouse_down(hwnd, headless::Button::Left, 5, 5);
  headless::mouse_up(hwnd, headless::Button::Left, 5, 5);
  g_log.clear();
  pump();
  EXPECT_EQ(messages_of(hwnd, {WM_SETCURSOR}), (std::vector<UINT>{WM_LBUTTONDOWN, WM_USER + 1, WM_LBUTTONUP}));
}

TEST_F(QueueTest, TranslateMessageMakesOneCharPerTypedUnitBeforeTheKeyUp) {
  struct Case {
    const char* typed;
    // UTF-16 units in order. For U+1F600, less 0x10000 is 0xF600: its upper ten bits, 0x3D, give
    // 0xD83D and its lower ten, 0x200, give 0xDE00.
    std::vector<WPARAM> chars;
  };
  const Case cases[] = {
      {"h", {'h'}},
      {"", {}},
      {"\xD0\xB6", {0x0436}},                  // Cyrillic zhe
      {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},  // outside the BMP: a surrogate pair
  };
  for (const Case& c : cases) {
    // Run again for each case, so the log, the handler and the window class start over; the window
    // has to be created after it.
    SetUp();
    HWND hwnd = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    pump();
    g_log.clear();
    headless::key_press('H', c.typed);
    pump();
    std::vector<UINT> expected = {WM_KEYDOWN};
    std::vector<WPARAM> chars;
    for (const Logged& l : g_log)
      if (l.message == WM_CHAR) chars.push_back(l.wParam);
    // The key-up is already waiting when the key-down is translated, yet the characters have to
    // come out ahead of it.
    for (size_t i = 0; i < c.chars.size(); ++i) expected.push_back(WM_CHAR);
    expected.push_back(WM_KEYUP);
    EXPECT_EQ(messages_of(hwnd), expected) << c.typed;
    EXPECT_EQ(chars, c.chars) << c.typed;
  }
}

TEST_F(QueueTest, TextWithoutAKeyArrivesAsCharsAlone) {
  HWND hwnd = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  pump();
  g_log.clear();
  win::post_char_input(hwnd, "ab");
  pump();
  EXPECT_EQ(messages_of(hwnd), (std::vector<UINT>{WM_CHAR, WM_CHAR}));
}

// A popup's loop nested in a handler ends with the quit request its window
// posts; the outer loop goes on until a quit request of its own.
TEST_F(QueueTest, QuitEndsOnlyTheInnermostLoop) {
  HWND hwnd = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  std::vector<std::string> trace;
  g_handler = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_USER) {
      // Posted before the inner loop starts, so that the loop has a message to dispatch; handling
      // it makes the quit request that ends the loop.
      PostMessageA(h, WM_USER + 1, 0, 0);
      MSG msg;
      while (GetMessageA(&msg, 0, 0, 0)) DispatchMessageA(&msg);
      trace.push_back("inner loop ended");
      // The inner loop is over by now, so this one is left for the outer loop.
      PostMessageA(h, WM_USER + 2, 0, 0);
    } else if (m == WM_USER + 1) {
      PostQuitMessage(0);
      PostQuitMessage(0);  // two requests make one WM_QUIT
    } else if (m == WM_USER + 2) {
      trace.push_back("outer loop still runs");
      PostQuitMessage(5);
    }
    return std::nullopt;
  };
  PostMessageA(hwnd, WM_USER, 0, 0);
  MSG msg;
  while (GetMessageA(&msg, 0, 0, 0)) DispatchMessageA(&msg);
  // This is the outer loop's own MSG, so it holds the exit code 5 and not the inner loop's 0.
  EXPECT_EQ(msg.wParam, 5u);
  EXPECT_EQ(trace, (std::vector<std::string>{"inner loop ended", "outer loop still runs"}));
}

TEST_F(QueueTest, MessageForADestroyedWindowIsDropped) {
  HWND hwnd = create(WS_OVERLAPPEDWINDOW);
  PostMessageA(hwnd, WM_USER, 0, 0);
  DestroyWindow(hwnd);
  // DestroyWindow sends messages such as WM_DESTROY directly to the procedure; they are cleared so
  // that the log shows the dispatch alone.
  g_log.clear();
  MSG msg;
  // The posted message outlives its window in the queue. It is the dispatch that drops it,
  // returning 0 without calling the procedure.
  ASSERT_TRUE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER);
  EXPECT_EQ(DispatchMessageA(&msg), 0);
  EXPECT_TRUE(g_log.empty());
  EXPECT_FALSE(PostMessageA(hwnd, WM_USER, 0, 0));
}

TEST_F(QueueTest, SendMessageRunsTheProcedureBeforeItReturns) {
  HWND hwnd = create(WS_OVERLAPPEDWINDOW);
  g_handler = [](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_USER) return LRESULT(w * 2);
    return std::nullopt;
  };
  g_log.clear();
  // The handler's answer, 21 * 2, comes back as the result, and nothing passes through the queue,
  // as the peek below shows.
  EXPECT_EQ(SendMessageA(hwnd, WM_USER, 21, 0), 42);
  EXPECT_EQ(messages_of(hwnd), (std::vector<UINT>{WM_USER}));
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, MessageTimeIsTheTickCountWhenQueued) {
  HWND hwnd = create(WS_OVERLAPPEDWINDOW);
  headless::advance(1234);
  PostMessageA(hwnd, WM_USER, 0, 0);
  headless::advance(100);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));
  // The message is retrieved at 1334 but keeps the time of its posting, and GetMessageTime repeats
  // the time of the message retrieved last.
  EXPECT_EQ(msg.time, 1234u);
  EXPECT_EQ(GetMessageTime(), 1234u);
}

TEST_F(QueueTest, FilterWindowThatDoesNotExistFails) {
  MSG msg;
  // GetMessageA has three outcomes: -1 is an error, which a loop that tests only for nonzero would
  // take for a message.
  EXPECT_EQ(GetMessageA(&msg, 999999, 0, 0), -1);
}

}  // namespace
}  // namespace wintest
