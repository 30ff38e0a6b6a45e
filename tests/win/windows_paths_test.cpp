// File names as a Windows game writes them, mapped onto a game folder whose
// files have other cases than the names the game uses.
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "core/internal.h"
#include "fixture.h"

namespace fs = std::filesystem;

namespace wintest {
namespace {

class WindowsPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[PATH_MAX];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    m_old_cwd = cwd;
    m_root = fs::temp_directory_path() / ("win_paths_test_" + std::to_string(getpid()));
    fs::remove_all(m_root);
    m_game = m_root.string() + "/game/";
    for (const char* file : {"img/door.jpg", "Saves/Slot1.sav", "data/Levels/One.txt", "case/a.txt", "case/A.txt",
                             "\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB8\xD0\xBD\xD0\xBA\xD0\xB8/"
                             "\xD0\xB4\xD0\xB2\xD0\xB5\xD1\x80\xD1\x8C.jpg"}) {
      fs::create_directories(fs::path(m_game + file).parent_path());
      std::ofstream(m_game + file) << "x";
    }
    win::set_module_path(m_game + "kestro");
    ASSERT_EQ(chdir(m_game.c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(m_old_cwd.c_str()), 0);
    fs::remove_all(m_root);
    unsetenv("LC_ALL");
  }
  static std::string host_name(UINT code_page, const std::string& name) {
    char buffer[PATH_MAX];
    DWORD n = GetHostFileNameA(code_page, name.c_str(), buffer, sizeof buffer);
    return n < sizeof buffer ? std::string(buffer, n) : "(too long)";
  }
  std::string m_old_cwd;
  fs::path m_root;
  std::string m_game;  // ends in "/"
};

TEST_F(WindowsPathsTest, NamesMapFolderByFolder) {
  struct Case {
    std::string name;
    std::string expected;  // "@" stands for the game's folder
  };
  const Case cases[] = {
      {"img/door.jpg", "img/door.jpg"},
      {"IMG\\Door.JPG", "img/door.jpg"},
      {"\\IMG\\Door.JPG", "@img/door.jpg"},
      {"C:\\IMG\\DOOR.jpg", "@img/door.jpg"},
      {"c:IMG\\DOOR.jpg", "img/door.jpg"},
      {"@IMG/Door.JPG", "@img/door.jpg"},  // a path of this file system
      {"saves\\slot1.SAV", "Saves/Slot1.sav"},
      // A file to be created: the folders are matched, its own name kept.
      {"SAVES\\New.sav", "Saves/New.sav"},
      {"no\\Such\\File.txt", "no/Such/File.txt"},
      {"data\\LEVELS\\..\\levels\\one.TXT", "data/Levels/../Levels/One.txt"},
      {"data\\\\levels\\", "data/Levels/"},
      // What exists as written wins; of several matches, the first in byte order.
      {"case\\a.txt", "case/a.txt"},
      {"CASE\\a.TXT", "case/A.txt"},
      // Cyrillic letters match ignoring case too.
      {"\xD0\x9A\xD0\x90\xD0\xA0\xD0\xA2\xD0\x98\xD0\x9D\xD0\x9A\xD0\x98\\"
       "\xD0\x94\xD0\x92\xD0\x95\xD0\xA0\xD0\xAC.JPG",
       "\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB8\xD0\xBD\xD0\xBA\xD0\xB8/"
       "\xD0\xB4\xD0\xB2\xD0\xB5\xD1\x80\xD1\x8C.jpg"},
      {"/no-such-root-folder/Img/DOOR.jpg", "@no-such-root-folder/Img/DOOR.jpg"},
      // A name from the drive's root stops at the game's folder, as ".."
      // stops at a drive's root; one from the current folder climbs.
      {"\\..\\..\\img\\door.jpg", "@img/door.jpg"},
      {"C:\\..\\img\\door.jpg", "@img/door.jpg"},
      {"C:/../../New.sav", "@New.sav"},
      {"/..\\img\\door.jpg", "@img/door.jpg"},
      {"/../../etc/passwd", "@etc/passwd"},
      {"\\saves\\..\\..\\..\\SAVES\\.\\slot1.sav", "@Saves/Slot1.sav"},
      {"\\..\\", "@"},
      {"..\\game\\IMG\\door.jpg", "../game/img/door.jpg"},
      {"c:..\\game\\img\\door.jpg", "../game/img/door.jpg"},
      {"", ""},
  };
  auto expand = [&](const std::string& text) { return text[0] == '@' ? m_game + text.substr(1) : text; };
  for (const Case& c : cases) {
    std::string name = c.name.empty() ? c.name : expand(c.name);
    std::string expected = c.expected.empty() ? c.expected : expand(c.expected);
    EXPECT_EQ(host_name(CP_UTF8, name), expected) << c.name;
  }
}

// The script's names are in the ANSI code page.
TEST_F(WindowsPathsTest, AnsiNamesAreConverted) {
  setenv("LC_ALL", "ru_RU.CP1251", 1);
  EXPECT_EQ(host_name(CP_ACP, "\xCA\xC0\xD0\xD2\xC8\xCD\xCA\xC8\\\xC4\xC2\xC5\xD0\xDC.JPG"),
            "\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB8\xD0\xBD\xD0\xBA\xD0\xB8/"
            "\xD0\xB4\xD0\xB2\xD0\xB5\xD1\x80\xD1\x8C.jpg");
  char small[4];
  EXPECT_EQ(GetHostFileNameA(CP_ACP, "img\\door.jpg", small, sizeof small), 13u);
}

// The folder functions take the same names.
TEST_F(WindowsPathsTest, FolderFunctionsTakeWindowsNames) {
  ASSERT_TRUE(CreateDirectoryA("saves\\Backup", nullptr));
  EXPECT_TRUE(fs::is_directory(m_game + "Saves/Backup"));
  EXPECT_FALSE(CreateDirectoryA("SAVES", nullptr));  // exists under another case
  ASSERT_TRUE(SetCurrentDirectoryA("\\SAVES\\backup"));
  EXPECT_EQ(fs::current_path(), fs::path(m_game + "Saves/Backup"));
  ASSERT_TRUE(SetCurrentDirectoryA("..\\..\\Data\\levels"));
  EXPECT_EQ(fs::current_path(), fs::path(m_game + "data/Levels"));
  // A folder made from the drive's root stays in the game's folder.
  ASSERT_TRUE(CreateDirectoryA("\\..\\..\\..\\Outside", nullptr));
  EXPECT_TRUE(fs::is_directory(m_game + "Outside"));
  EXPECT_FALSE(fs::exists(m_root / "Outside"));
}

}  // namespace
}  // namespace wintest
