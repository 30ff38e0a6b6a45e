// Code pages: the ANSI code page from the locale, and the conversions.
#include <cstdlib>
#include <string>

#include "fixture.h"

namespace wintest {
namespace {

// Checks how the ANSI code page follows the locale variables, and how text converts to and from
// code pages, including characters that cannot be converted and buffers that are too small. SetUp
// saves and clears LC_ALL, LC_CTYPE and LANG, and TearDown puts them back, so a test starts with
// none of them set and the changes do not reach the next one. Tests that need a locale set it in
// the environment after init, and the conversions through CP_ACP are expected to follow it from
// then on.
class CodePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::headless::init();
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* value = std::getenv(name);
      // Copied into a string because setenv and unsetenv may invalidate the pointer from getenv;
      // nullopt keeps an unset variable apart from an empty one.
      m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (auto& [name, value] : m_saved)
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
  }
  static std::string to_multi(UINT cp, std::u16string_view wide, DWORD flags = 0, BOOL* used = nullptr) {
    // The null buffer makes this call only measure. The length is passed explicitly, so no
    // terminating NUL is counted or written.
    int n = WideCharToMultiByte(cp, flags, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(cp, flags, wide.data(), int(wide.size()), out.data(), n, nullptr, used);
    return out;
  }
  static std::u16string to_wide(UINT cp, std::string_view multi, DWORD flags = 0) {
    int n = MultiByteToWideChar(cp, flags, multi.data(), int(multi.size()), nullptr, 0);
    std::u16string out(size_t(n), u'\0');
    MultiByteToWideChar(cp, flags, multi.data(), int(multi.size()), out.data(), n);
    return out;
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

TEST_F(CodePageTest, AnsiCodePageFollowsTheLocale) {
  struct Case {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    UINT expected;
  };
  // LC_ALL wins over LC_CTYPE, and LC_CTYPE over LANG: with LC_ALL at en_US.UTF-8 and LC_CTYPE at
  // ru_RU.CP1251 the answer is CP_UTF8.
  const Case cases[] = {
      {nullptr, nullptr, "ru_RU.CP1251", 1251},  // whether or not that locale is installed
      {nullptr, nullptr, "ru_RU.UTF-8", CP_UTF8},     {nullptr, nullptr, "ru_RU.utf8", CP_UTF8},
      {nullptr, nullptr, nullptr, CP_UTF8},           {nullptr, nullptr, "C", CP_UTF8},
      {nullptr, nullptr, "ru_RU.KOI8-R", 20866},      {nullptr, nullptr, "de_DE.ISO-8859-15@euro", 28605},
      {nullptr, "ru_RU.CP1251", "en_US.UTF-8", 1251}, {"en_US.UTF-8", "ru_RU.CP1251", nullptr, CP_UTF8},
      {"", "ru_RU.windows-1251", nullptr, 1251},  // an empty variable counts as unset
  };
  for (const Case& c : cases) {
    // A null value unsets the variable, so nothing is left over from the previous case.
    auto set = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
    set("LC_ALL", c.lc_all);
    set("LC_CTYPE", c.lc_ctype);
    set("LANG", c.lang);
    EXPECT_EQ(GetACP(), c.expected) << (c.lang ? c.lang : "") << " " << (c.lc_ctype ? c.lc_ctype : "");
  }
}

TEST_F(CodePageTest, Cp1251RoundTripAndTheDefaultCharacter) {
  setenv("LANG", "ru_RU.CP1251", 1);
  const std::u16string hello = u"Привет, world";
  // Starts as TRUE so that the check below proves the call cleared it.
  BOOL used = TRUE;
  std::string bytes = to_multi(CP_ACP, hello, WC_NO_BEST_FIT_CHARS, &used);
  EXPECT_EQ(bytes, "\xCF\xF0\xE8\xE2\xE5\xF2, world");
  EXPECT_FALSE(used);
  EXPECT_EQ(to_wide(CP_ACP, bytes, MB_PRECOMPOSED), hello);

  // é and 中 are not in cp1251; a lone surrogate is no character at all.
  std::u16string missing = u"é中x";
  missing += char16_t(0xD800);
  EXPECT_EQ(to_multi(CP_ACP, missing, WC_NO_BEST_FIT_CHARS, &used), "??x?");
  EXPECT_TRUE(used);
  std::string custom(4, '\0');
  // Each of the four UTF-16 units gives one byte, so the buffer is filled exactly and no NUL is
  // written; "*" takes the place of the usual "?".
  WideCharToMultiByte(1251, 0, missing.data(), 4, custom.data(), 4, "*", nullptr);
  EXPECT_EQ(custom, "**x*");
}

TEST_F(CodePageTest, Utf8IgnoresFlagsThatMeanNothingForIt) {
  const std::u16string text = u"Ёлка 🎄";
  const std::string utf8 = "\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0 \xF0\x9F\x8E\x84";
  EXPECT_EQ(to_multi(CP_UTF8, text, WC_NO_BEST_FIT_CHARS), utf8);
  EXPECT_EQ(to_wide(CP_UTF8, utf8, MB_PRECOMPOSED), text);
  // Under a UTF-8 locale CP_ACP must give the same bytes as CP_UTF8, flag included.
  setenv("LANG", "en_US.UTF-8", 1);
  EXPECT_EQ(to_multi(CP_ACP, text, WC_NO_BEST_FIT_CHARS), utf8);

  std::u16string lone = u"a";
  lone += char16_t(0xDC00);
  EXPECT_EQ(to_multi(CP_UTF8, lone), "a?");
  // Invalid bytes: U+FFFD, or a failure when the caller asks for one.
  const std::string invalid = "a\xC3(\xE0\x80\x80";
  // C3 lacks its continuation byte and becomes one U+FFFD, while the "(" after it is kept. E0
  // cannot be followed by 80, so those three bytes are refused one by one and give three.
  EXPECT_EQ(to_wide(CP_UTF8, invalid), std::u16string(u"a\uFFFD(\uFFFD\uFFFD\uFFFD"));
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, invalid.data(), int(invalid.size()), nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), 1113u);
}

TEST_F(CodePageTest, CountsAndBufferSizes) {
  const char16_t wide[] = u"abc";
  char out[8] = {};
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr), 4);  // with the NUL
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, -1, out, sizeof out, nullptr, nullptr), 4);
  EXPECT_STREQ(out, "abc");
  // The text needs four bytes with its NUL, so a buffer of two fails with 0 rather than returning
  // a shortened count.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, -1, out, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), 122u);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, 0, out, 2, nullptr, nullptr), 0);
  WCHAR back[8];
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, back, 8), 4);
  EXPECT_EQ(std::u16string(back), u"abc");
  // An explicit count of 2 converts just "ab" and adds no NUL, unlike the -1 above, which gives 4.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 2, back, 8), 2);
}

}  // namespace
}  // namespace wintest
