// The headless backend: idle and stalled hooks, the clock, painting into
// window images.
#include <filesystem>

#include "fixture.h"

namespace headless = win::headless;

namespace wintest {
namespace {

class HeadlessTest : public WinTest {};

// The idle hook runs first; when it does nothing the clock jumps to the
// next timer; with no timer left the stalled hook runs.
TEST_F(HeadlessTest, IdleHookThenClockThenStalledHook) {
  HWND hwnd = create(WS_POPUPWINDOW | WS_VISIBLE);
  std::vector<std::string> trace;
  int steps = 2;
  headless::set_idle_hook([&] {
    if (steps == 0) return false;
    trace.push_back("step at " + std::to_string(headless::now()));
    if (--steps == 0) SetTimer(hwnd, 1, 300, nullptr);
    return true;
  });
  headless::set_stalled_hook([&] {
    trace.push_back("stalled at " + std::to_string(headless::now()));
    headless::alt_f4();
  });
  g_handler = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_TIMER) {
      trace.push_back("tick at " + std::to_string(headless::now()));
      KillTimer(h, 1);
    }
    if (m == WM_DESTROY) PostQuitMessage(0);
    return std::nullopt;
  };
  MSG msg;
  while (GetMessageA(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(trace, (std::vector<std::string>{"step at 0", "step at 0", "tick at 300", "stalled at 300"}));
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(HeadlessTest, WaitingWhenNothingCanHappenAborts) {
  create(WS_POPUPWINDOW | WS_VISIBLE);
  pump();
  MSG msg;
  EXPECT_DEATH(GetMessageA(&msg, 0, 0, 0), "nothing can happen");
}

TEST_F(HeadlessTest, SleepMovesTheClockAndDispatchesNothing) {
  HWND hwnd = create(WS_POPUPWINDOW | WS_VISIBLE);
  pump();
  SetTimer(hwnd, 1, 100, nullptr);
  g_log.clear();
  Sleep(250);
  EXPECT_EQ(GetTickCount(), 250u);
  EXPECT_TRUE(g_log.empty());
}

// WM_PAINT gives the invalid area; what the window draws lands in its image.
TEST_F(HeadlessTest, PaintingDrawsIntoTheWindowImage) {
  HWND hwnd = create(WS_POPUP | WS_VISIBLE, 0, {0, 0, 40, 30});
  pump();
  std::vector<RECT> painted;
  g_handler = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    cairo_t* cr = BeginPaint(h, &ps);
    painted.push_back(ps.rcPaint);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);  // clipped to the invalid area
    EndPaint(h, &ps);
    return 0;
  };
  RECT area = {10, 10, 20, 20};
  InvalidateRect(hwnd, &area, FALSE);
  UpdateWindow(hwnd);
  pump();
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_EQ(painted[0].left, 10);
  EXPECT_EQ(painted[0].right, 20);

  cairo_surface_t* image = headless::surface(hwnd);
  ASSERT_TRUE(image);
  auto pixel = [&](int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(image);
    return *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(image) + x * 4);
  };
  EXPECT_EQ(pixel(15, 15), 0xFFFF0000u);
  EXPECT_EQ(pixel(5, 5), 0xFFFFFFFFu);

  std::string png = testing::TempDir() + "/window.png";
  EXPECT_TRUE(headless::save_png(hwnd, png));
  EXPECT_GT(std::filesystem::file_size(png), 0u);
  EXPECT_FALSE(headless::save_png(99999, png));
}

// Notices are taken once, and a run that never takes them keeps only the
// latest ones.
TEST_F(HeadlessTest, AccessibleNoticesAreTakenOnceAndBounded) {
  HWND hwnd = create(WS_POPUPWINDOW | WS_VISIBLE);
  for (LONG i = 0; i < LONG(headless::kKeptAccessibleEvents) + 10; i++)
    NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, i);
  auto taken = headless::take_accessible_events();
  ASSERT_EQ(taken.size(), headless::kKeptAccessibleEvents);
  EXPECT_EQ(taken.front().child, 10);
  EXPECT_EQ(taken.back().child, LONG(headless::kKeptAccessibleEvents) + 9);
  EXPECT_TRUE(headless::take_accessible_events().empty());
}

}  // namespace
}  // namespace wintest
