// Timers on the virtual clock.
#include "fixture.h"

namespace headless = win::headless;

namespace wintest {
namespace {

class TimerTest : public WinTest {
 protected:
  // The ids of the WM_TIMER messages that the queue gives now.
  std::vector<WPARAM> ticks() {
    // The filter leaves other messages in the queue, and nothing is dispatched, so neither window
    // nor timer procedures run here.
    std::vector<WPARAM> ids;
    MSG msg;
    while (PeekMessageA(&msg, 0, WM_TIMER, WM_TIMER, PM_REMOVE)) ids.push_back(msg.wParam);
    return ids;
  }
};

TEST_F(TimerTest, TicksFollowTheClock) {
  struct Case {
    const char* name;
    UINT elapse;
    std::vector<std::pair<DWORD, size_t>> steps;  // advance by, then this many ticks
  };
  const Case cases[] = {
      {"ticks when due, not before", 100, {{99, 0}, {1, 1}, {99, 0}, {1, 1}}},
      {"ticks that fall due unretrieved merge into one", 100, {{350, 1}, {0, 0}, {50, 1}}},
      {"below 10 ms becomes 10 ms", 0, {{9, 0}, {1, 1}}},
      {"above 0x7FFFFFFF becomes 0x7FFFFFFF", 0xFFFFFFFF, {{0x7FFFFFFE, 0}, {1, 1}}},
  };
  for (const Case& c : cases) {
    SetUp();
    HWND hwnd = create(WS_OVERLAPPEDWINDOW);
    SetTimer(hwnd, 7, c.elapse, nullptr);
    // The steps share one timer, so the advances add up. In the merging case the timer falls due
    // at 100, 200 and 300 before 350, which gives one tick; the next comes at 400, on the old
    // rhythm, not 100 after retrieval.
    for (auto [advance, expected] : c.steps) {
      headless::advance(advance);
      EXPECT_EQ(ticks().size(), expected) << c.name << " at " << headless::now();
    }
  }
}

TEST_F(TimerTest, SettingAnIdAgainRestartsItsCountdown) {
  HWND hwnd = create(WS_OVERLAPPEDWINDOW);
  SetTimer(hwnd, 7, 100, nullptr);
  headless::advance(60);
  SetTimer(hwnd, 7, 100, nullptr);
  headless::advance(40);
  // The clock is at 100, where the first countdown would have ended. The second began at 60, so it
  // ends at 160.
  EXPECT_TRUE(ticks().empty());
  headless::advance(60);
  EXPECT_EQ(ticks(), (std::vector<WPARAM>{7}));
}

TEST_F(TimerTest, IdZeroIsAnOrdinaryId) {
  HWND hwnd = create(WS_OVERLAPPEDWINDOW);
  // For a window's timer the result only tells success, so it is nonzero even for id 0.
  EXPECT_NE(SetTimer(hwnd, 0, 50, nullptr), 0u);
  headless::advance(50);
  EXPECT_EQ(ticks(), (std::vector<WPARAM>{0}));
  EXPECT_TRUE(KillTimer(hwnd, 0));
  headless::advance(50);
  EXPECT_TRUE(ticks().empty());
  EXPECT_FALSE(KillTimer(hwnd, 0));
}

TEST_F(TimerTest, TwoTimersTickIndependentlyEarliestFirst) {
  HWND hwnd = create(WS_OVERLAPPEDWINDOW);
  SetTimer(hwnd, 1, 300, nullptr);
  SetTimer(hwnd, 2, 200, nullptr);
  headless::advance(300);
  // At 300 both are due, timer 2 since 200 and timer 1 just now, so the one set later comes first.
  EXPECT_EQ(ticks(), (std::vector<WPARAM>{2, 1}));
}

// A timer procedure is a plain function pointer and cannot capture a test's locals, so the ticks
// go to a global that the test clears first.
std::vector<std::pair<HWND, UINT_PTR>> g_proc_ticks;
void record_tick(HWND hwnd, UINT, UINT_PTR id, DWORD) { g_proc_ticks.emplace_back(hwnd, id); }

TEST_F(TimerTest, TimerProcedureGetsTheTickInsteadOfTheWindowProcedure) {
  HWND hwnd = create(WS_OVERLAPPEDWINDOW);
  g_proc_ticks.clear();
  SetTimer(hwnd, 5, 20, record_tick);
  // Without a window the id is chosen by the system and returned.
  UINT_PTR thread_id = SetTimer(0, 0, 30, record_tick);
  EXPECT_NE(thread_id, 0u);
  // Far enough for one tick each: the window's timer is due at 20 and next at 40, the other at 30.
  headless::advance(30);
  g_log.clear();
  pump();
  EXPECT_TRUE(messages_of(hwnd).empty());
  EXPECT_EQ(g_proc_ticks, (std::vector<std::pair<HWND, UINT_PTR>>{{hwnd, 5}, {0, thread_id}}));
  // The thread timer is restarted by its id, not given a second one.
  EXPECT_EQ(SetTimer(0, thread_id, 30, record_tick), thread_id);
}

TEST_F(TimerTest, TimersEndWithTheirWindow) {
  HWND hwnd = create(WS_OVERLAPPEDWINDOW);
  SetTimer(hwnd, 1, 10, nullptr);
  DestroyWindow(hwnd);
  headless::advance(100);
  EXPECT_TRUE(ticks().empty());
  // No due time is left, so the timer itself is gone, not just its message.
  EXPECT_FALSE(headless::next_timer_due());
}

// GetMessageA with nothing queued lets the clock run to the next due timer.
TEST_F(TimerTest, WaitingLoopAdvancesTheClockToTheNextTimer) {
  HWND hwnd = create(WS_OVERLAPPEDWINDOW);
  SetTimer(hwnd, 1, 250, nullptr);
  MSG msg;
  // The window is not visible, so no WM_PAINT comes before the timer.
  ASSERT_TRUE(GetMessageA(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(headless::now(), 250u);
  EXPECT_EQ(msg.time, 250u);
}

}  // namespace
}  // namespace wintest
