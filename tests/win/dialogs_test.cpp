// Modal dialogs and display modes.
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>

#include "fixture.h"

namespace fs = std::filesystem;
namespace headless = win::headless;

namespace wintest {
namespace {

// Runs file dialogs, message boxes and display mode changes on the headless platform, where
// answers come from a queue or an idle hook and the dialogs shown are recorded for checking. A
// successful file dialog changes the current folder of the whole process, so SetUp remembers that
// folder and makes a scratch one, and TearDown goes back before deleting it. open_dialog fills the
// request and leaves the chosen name in m_file, which tests read after the call.
class DialogTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    char cwd[PATH_MAX];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    m_old_cwd = cwd;
    // The path is made canonical because getcwd returns one without symbolic links, and the tests
    // compare the two as strings. The process id keeps parallel runs apart.
    m_dir = fs::canonical(fs::temp_directory_path()) / ("win_dialog_test_" + std::to_string(getpid()));
    fs::create_directories(m_dir / "saves");
  }
  void TearDown() override {
    ASSERT_EQ(chdir(m_old_cwd.c_str()), 0);
    fs::remove_all(m_dir);
  }
  // The player's dialog record: 261 bytes of name, filter pairs, a title.
  BOOL open_dialog(HWND owner, const char* title, DWORD max_file = 261) {
    // Name and pattern alternate, each ended by a NUL. The last written NUL and the literal's own
    // make the empty string that ends the list.
    static const char filter[] = "Saves\0*.sav\0All files\0*.*\0";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = m_file;
    ofn.nMaxFile = max_file;
    ofn.lpstrTitle = title;
    // The buffer is input as well as output: a name already in it would be taken as the initial
    // file name.
    m_file[0] = 0;
    return GetOpenFileNameA(&ofn);
  }
  std::string cwd() const {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
  }
  std::string m_old_cwd;
  fs::path m_dir;
  char m_file[300];
};

// While the dialog waits for its answer, timers tick and the owner takes no
// input; the chosen name leaves the current folder at its folder.
TEST_F(DialogTest, FileDialogPumpsMessagesUntilAnswered) {
  HWND main = create(WS_POPUPWINDOW | WS_VISIBLE);
  SetTimer(main, 7, 100, nullptr);
  int ticks = 0;
  bool owner_was_disabled = false;
  g_handler = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_TIMER) {
      ++ticks;
      owner_was_disabled = !IsWindowEnabled(h);
    }
    return std::nullopt;
  };
  std::string chosen = (m_dir / "saves" / "one.sav").string();
  // Returning false lets the clock advance, so the timer fires at 100 and 200 ms. After the second
  // tick the hook answers, which closes the dialog before a third, hence exactly two ticks below.
  headless::set_idle_hook([&] {
    if (ticks < 2) return false;  // let the clock run to the next tick
    if (headless::is_file_dialog_open()) headless::answer_file_dialog(chosen);
    return true;
  });
  ASSERT_TRUE(open_dialog(main, "Load"));
  EXPECT_EQ(ticks, 2);
  EXPECT_TRUE(owner_was_disabled);
  EXPECT_TRUE(IsWindowEnabled(main));
  EXPECT_STREQ(m_file, chosen.c_str());
  EXPECT_EQ(cwd(), (m_dir / "saves").string());
  ASSERT_EQ(headless::file_dialogs().size(), 1u);
  const auto& record = headless::file_dialogs()[0];
  EXPECT_FALSE(record.save);
  EXPECT_EQ(record.title, "Load");
  EXPECT_EQ(record.filters,
            (std::vector<std::pair<std::string, std::string>>{{"Saves", "*.sav"}, {"All files", "*.*"}}));
}

TEST_F(DialogTest, FileDialogFailuresLeaveTheFolder) {
  struct Case {
    const char* name;
    std::optional<std::string> answer;
    DWORD max_file;
    DWORD error;
  };
  // Under /tmp the folder adds at least 23 characters to the 240, so the path cannot fit in 261
  // bytes with its NUL.
  std::string long_name = (m_dir / std::string(240, 'x')).string();
  // The last case allows just the path's length plus one for the NUL, the smallest buffer that
  // must still succeed.
  const Case cases[] = {
      {"cancelled", std::nullopt, 261, 0},
      {"too long for the buffer", long_name, 261, FNERR_BUFFERTOOSMALL},
      {"fits exactly", (m_dir / "saves" / "a.sav").string(), DWORD((m_dir / "saves" / "a.sav").string().size() + 1), 0},
  };
  for (const Case& c : cases) {
    // A successful dialog moves the current folder to saves, so each case has to start again from
    // m_dir.
    ASSERT_EQ(chdir(m_dir.c_str()), 0);
    headless::answer_file_dialog(c.answer);  // queued for the next dialog
    BOOL ok = open_dialog(0, nullptr, c.max_file);
    // Cancelling and failing both return FALSE; only the extended error tells them apart, being 0
    // for a cancelled dialog.
    EXPECT_EQ(ok, c.error == 0 && c.answer.has_value()) << c.name;
    EXPECT_EQ(CommDlgExtendedError(), c.error) << c.name;
    EXPECT_EQ(cwd(), ok ? (m_dir / "saves").string() : m_dir.string()) << c.name;
  }
}

// A quit request fetched while the dialog is open closes it unanswered and
// stays for the loop outside.
TEST_F(DialogTest, QuitRequestEndsTheDialogAndIsKept) {
  HWND main = create(WS_POPUPWINDOW | WS_VISIBLE);
  SetTimer(main, 1, 50, nullptr);
  g_handler = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_TIMER) PostQuitMessage(9);
    return std::nullopt;
  };
  EXPECT_FALSE(open_dialog(main, nullptr));
  EXPECT_FALSE(headless::is_file_dialog_open());
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 9u);
}

TEST_F(DialogTest, MessageBoxesAnswerAndRecord) {
  HWND main = create(WS_POPUPWINDOW | WS_VISIBLE);
  // One queued answer serves one box, so the two boxes after it fall back to their default
  // buttons.
  headless::queue_message_box_answer(IDNO);
  EXPECT_EQ(MessageBoxA(main, "Quit?", "Kestro", MB_YESNO), IDNO);
  EXPECT_EQ(MessageBoxA(0, "Error creating main window", nullptr, MB_OK), IDOK);  // default button
  EXPECT_EQ(MessageBoxA(0, "Sure?", "Kestro", MB_YESNO), IDYES);
  ASSERT_EQ(headless::message_boxes().size(), 3u);
  EXPECT_EQ(headless::message_boxes()[0].text, "Quit?");
  EXPECT_EQ(headless::message_boxes()[1].caption, "Error");  // Win32's caption when none is given
}

TEST_F(DialogTest, NoDispatchBoxLeavesTheQueueAlone) {
  HWND main = create(WS_POPUPWINDOW | WS_VISIBLE);
  // Empties the queue of messages from creating the window, so that WM_USER is the first one found
  // at the end.
  pump();
  PostMessageA(main, WM_USER, 0, 0);
  // Cleared after posting, so anything logged from here on was dispatched while the box was up.
  g_log.clear();
  EXPECT_EQ(MessageBoxNoDispatchA(main, "fatal", "Error", MB_OK), IDOK);
  EXPECT_TRUE(g_log.empty());
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER);
}

TEST_F(DialogTest, DisplayModesFromTheList) {
  headless::set_display_modes({{1920, 1080}, {800, 600}});
  struct Case {
    DWORD width, height;
    LONG result;
    SIZE screen_after;
  };
  // The cases build on each other: the refused 1024 by 768 must leave the screen at the 800 by 600
  // set before it.
  const Case cases[] = {
      {800, 600, DISP_CHANGE_SUCCESSFUL, {800, 600}},
      {1024, 768, DISP_CHANGE_BADMODE, {800, 600}},
      {1920, 1080, DISP_CHANGE_SUCCESSFUL, {1920, 1080}},
  };
  for (const Case& c : cases) {
    DEVMODEA mode{};
    mode.dmSize = 148;
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmPelsWidth = c.width;
    mode.dmPelsHeight = c.height;
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, 0), c.result) << c.width;
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.screen_after.cx);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), c.screen_after.cy);
  }
}

}  // namespace
}  // namespace wintest
