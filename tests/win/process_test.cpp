// Process services: the program's entry, the executable's path, modules,
// the current folder.
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "fixture.h"

namespace fs = std::filesystem;
namespace headless = win::headless;

namespace {
std::string g_command_line;
HINSTANCE g_instance;
}  // namespace

// Keeps its arguments where the test can read them and returns the word count, so that the count
// can be checked through the result.
int WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  g_instance = instance;
  g_command_line = commandLine;
  return __argc;
}

namespace wintest {
namespace {

class ProcessTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    char cwd[PATH_MAX];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    m_old_cwd = cwd;
    // The process id keeps test runs at the same time out of each other's folder; the removal
    // below clears what an earlier process with the same id left.
    m_dir = fs::temp_directory_path() / ("win_process_test_" + std::to_string(getpid()));
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    // Tests move into m_dir or below it, so the old folder is restored before m_dir is deleted.
    ASSERT_EQ(chdir(m_old_cwd.c_str()), 0);
    fs::remove_all(m_dir);
  }
  std::string module_file_name() {
    char buffer[MAX_PATH];
    DWORD n = GetModuleFileNameA(0, buffer, sizeof buffer);
    return std::string(buffer, n);
  }
  std::string m_old_cwd;
  fs::path m_dir;
};

TEST_F(ProcessTest, WinMainGetsTheWordsAsGiven) {
  // The first word is the program's path: it counts in __argc but is left out of the command line.
  // Words with a space and empty words are quoted there, so they can be told apart again.
  LPSTR command_line = headless::set_program_words({"/games/q/kestro", "a b", "c", ""});
  EXPECT_EQ(WinMain(GetModuleHandleA(nullptr), 0, command_line, SW_SHOWNORMAL), 4);
  EXPECT_EQ(g_instance, GetModuleHandleA(nullptr));
  EXPECT_STREQ(__argv[1], "a b");
  EXPECT_EQ(g_command_line, "\"a b\" c \"\"");
}

// A link to the player in a game's folder stands for that folder: the last
// link is not followed, while the folder is made absolute.
TEST_F(ProcessTest, ModulePathIsAbsoluteAndKeepsTheLastLink) {
  fs::create_directories(m_dir / "player");
  fs::create_directories(m_dir / "game");
  std::ofstream(m_dir / "player" / "kestro") << "#!/bin/sh\n";
  fs::permissions(m_dir / "player" / "kestro", fs::perms::owner_all);
  fs::create_symlink(m_dir / "player" / "kestro", m_dir / "game" / "kestro");
  // The temporary folder may itself lie behind a link. Folder links are resolved in the result, so
  // the expected text has to be canonical too.
  std::string game = fs::canonical(m_dir / "game").string();
  ASSERT_EQ(chdir(m_dir.c_str()), 0);

  struct Case {
    std::string started_as;
    std::string expected;
  };
  std::string old_path = getenv("PATH") ? getenv("PATH") : "";
  // With this one folder in PATH, the bare name can be found nowhere else.
  setenv("PATH", (m_dir / "game").c_str(), 1);
  const Case cases[] = {
      {(m_dir / "game" / "kestro").string(), game + "/kestro"},
      {"game/kestro", game + "/kestro"},
      {"./game/../game/kestro", game + "/kestro"},
      {"kestro", game + "/kestro"},  // found through PATH
  };
  for (const Case& c : cases) {
    win::set_module_path(c.started_as);
    EXPECT_EQ(module_file_name(), c.expected) << c.started_as;
  }
  setenv("PATH", old_path.c_str(), 1);

  char small[8];
  // A buffer that is too small is filled and its size returned: 7 characters and the null, so
  // strlen gives 7.
  EXPECT_EQ(GetModuleFileNameA(0, small, sizeof small), sizeof small);
  EXPECT_EQ(std::strlen(small), sizeof small - 1);
}

TEST_F(ProcessTest, ModuleHandlesByName) {
  HMODULE engine = GetModuleHandleA("htmlayout.dll");
  EXPECT_NE(engine, 0u);
  EXPECT_NE(engine, GetModuleHandleA(nullptr));
  // Case does not matter in a module name, and ".dll" may be left out.
  EXPECT_EQ(GetModuleHandleA("HTMLAYOUT"), engine);
}

// Folder names pass in the ANSI code page and reach the file system as UTF-8.
TEST_F(ProcessTest, FoldersInTheAnsiCodePage) {
  setenv("LC_ALL", "ru_RU.CP1251", 1);
  const char cp1251_name[] = "\xCF\xF0\xE8\xE2\xE5\xF2";  // "Привет"
  ASSERT_TRUE(SetCurrentDirectoryA(m_dir.c_str()));
  EXPECT_TRUE(CreateDirectoryA(cp1251_name, nullptr));
  EXPECT_TRUE(fs::is_directory(m_dir / "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"));
  EXPECT_FALSE(CreateDirectoryA(cp1251_name, nullptr));  // exists already
  EXPECT_FALSE(CreateDirectoryA("missing/child", nullptr));
  ASSERT_TRUE(SetCurrentDirectoryA(cp1251_name));
  char buffer[MAX_PATH];
  DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
  // The path comes back in the ANSI code page, so the last part is the six bytes passed in, not
  // the twelve on disk.
  std::string expected = fs::canonical(m_dir).string() + "/" + cp1251_name;
  EXPECT_EQ(std::string(buffer, n), expected);
  // A buffer that is too small gives the size needed, null included, whereas success gives the
  // length without it.
  EXPECT_EQ(GetCurrentDirectoryA(3, buffer), expected.size() + 1);
  EXPECT_FALSE(SetCurrentDirectoryA("no such folder"));
  unsetenv("LC_ALL");
}

}  // namespace
}  // namespace wintest
