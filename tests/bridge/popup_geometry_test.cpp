// Message popups on the headless screen: a popup of a fixed size keeps it,
// an autosized one takes the document's minimum width plus 32 and its height
// at that width plus 8; both are centred on the screen and owned by the
// main window.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "htmlayout.h"
#include "shell/app.h"

namespace headless = win::headless;

// A game folder under the test's temporary folder holding this script.
static std::string make_game(const std::string& name, const std::string& script) {
  std::string dir = ::testing::TempDir() + name;
  std::string command = "mkdir -p '" + dir + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ofstream(dir + "/script.lua") << script;
  return dir;
}

struct SeenPopup {
  RECT window;
  HWND owner;
  INT min_width;   // HTMLayoutGetMinWidth of the popup
  INT min_height;  // HTMLayoutGetMinHeight of the popup at its width
};

TEST(PopupGeometry, FixedAndAutosizedPopupsAreCentred) {
  std::string dir = make_game("popup-geometry", R"(
    showmsg('<html><body><p>Fixed</p></body></html>', 'fixed', 300, 200, false)
    showmsg('<html><body><p style="width: 250px">Autosized</p></body></html>', 'auto', 10, 10, true)
    window.close()
  )");
  headless::Options options;
  options.module_path = dir + "/kestro";
  headless::init(options);

  std::vector<SeenPopup> seen;
  headless::set_idle_hook([&]() {
    HWND popup = GetForegroundWindow();
    if (popup == 0 || popup == appWindowState.mainWindow) return false;
    auto info = headless::window_info(popup);
    if (!info || !info->visible) return false;
    INT w = info->window.right - info->window.left;
    INT min_width = HTMLayoutGetMinWidth(popup);
    seen.push_back({info->window, info->owner, min_width, HTMLayoutGetMinHeight(popup, w)});
    // Closed as the popup's own handler closes it; showmsg then returns.
    PostMessageA(popup, WM_CLOSE, 0, 0);
    return true;
  });
  headless::set_stalled_hook([]() { headless::alt_f4(); });
  EXPECT_EQ(WinMain(GetModuleHandleA(nullptr), 0, headless::set_program_words({dir + "/kestro"}), SW_SHOWNORMAL), 0);

  ASSERT_EQ(seen.size(), 2u);
  RECT fixed = seen[0].window;
  EXPECT_EQ(fixed.left, (1920 - 300) / 2);
  EXPECT_EQ(fixed.top, (1080 - 200) / 2);
  EXPECT_EQ(fixed.right - fixed.left, 300);
  EXPECT_EQ(fixed.bottom - fixed.top, 200);
  EXPECT_EQ(seen[0].owner, appWindowState.mainWindow);

  RECT autosized = seen[1].window;
  INT w = seen[1].min_width + 32;
  INT h = seen[1].min_height + 8;
  EXPECT_GE(seen[1].min_width, 250);
  EXPECT_EQ(autosized.right - autosized.left, w);
  EXPECT_EQ(autosized.bottom - autosized.top, h);
  EXPECT_EQ(autosized.left, (1920 - w) / 2);
  EXPECT_EQ(autosized.top, (1080 - h) / 2);
}
