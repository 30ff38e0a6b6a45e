/*
 * Feeds raw page bytes to the dom decoding functions and compares the UTF-8 that comes out. A
 * table covers byte order marks, declared charsets and plain UTF-8; the tests after it set LC_ALL
 * to steer the fallback for undeclared bytes, then call the charset scan and the UTF-8 and UTF-16
 * helpers directly.
 */
#include "document/decode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

// The length goes along with the pointer, so zero bytes inside the input reach decode_html instead
// of ending it.
std::string decode(std::string_view bytes) {
  return dom::decode_html(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
}

// "Привет" in windows-1251 and in UTF-8.
const std::string kPrivet1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";
const std::string kPrivetUtf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::string expected;
};

class Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, GivesUtf8) { EXPECT_EQ(decode(GetParam().bytes), GetParam().expected); }

// Inputs with zero bytes give std::string an explicit length, since a plain literal would end at
// the first zero. The UTF-16 ones are 10 bytes: a 2-byte mark and four 2-byte units, the last
// U+041F, whose UTF-8 is the first two bytes of kPrivetUtf8. In MetaBeatsUtf8, D0 9F is one letter
// in UTF-8 but two in windows-1251, U+0420 and U+045F, so four bytes come out. The split literal
// in DeclaredUtf8Repaired keeps b from being read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Encodings, Decode,
    testing::Values(
        DecodeCase{"PlainUtf8", "<p>" + kPrivetUtf8, "<p>" + kPrivetUtf8},
        DecodeCase{"Utf8Bom", "\xEF\xBB\xBF<p>" + kPrivetUtf8, "<p>" + kPrivetUtf8},
        DecodeCase{"Utf16LeBom", std::string("\xFF\xFE<\0p\0>\0\x1F\x04", 10), "<p>" + kPrivetUtf8.substr(0, 2)},
        DecodeCase{"Utf16BeBom", std::string("\xFE\xFF\0<\0p\0>\x04\x1F", 10), "<p>" + kPrivetUtf8.substr(0, 2)},
        DecodeCase{"MetaCharset", "<meta charset=windows-1251><p>" + kPrivet1251,
                   "<meta charset=windows-1251><p>" + kPrivetUtf8},
        DecodeCase{"MetaCharsetQuotedUpperCase", "<META CHARSET=\"CP1251\"><p>" + kPrivet1251,
                   "<META CHARSET=\"CP1251\"><p>" + kPrivetUtf8},
        DecodeCase{"HttpEquiv",
                   "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">" + kPrivet1251,
                   "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">" + kPrivetUtf8},
        DecodeCase{"Koi8", "<meta charset=koi8-r>\xF0\xD2\xC9\xD7\xC5\xD4", "<meta charset=koi8-r>" + kPrivetUtf8},
        // A declaration wins over bytes that happen to be valid UTF-8.
        DecodeCase{"MetaBeatsUtf8", "<meta charset=windows-1251>\xD0\x9F",
                   "<meta charset=windows-1251>\xD0\xA0\xD1\x9F"},
        DecodeCase{"MetaInCommentIgnored", "<!-- <meta charset=windows-1251> -->" + kPrivetUtf8,
                   "<!-- <meta charset=windows-1251> -->" + kPrivetUtf8},
        DecodeCase{"UnknownCharsetFallsThrough", "<meta charset=no-such-thing>" + kPrivetUtf8,
                   "<meta charset=no-such-thing>" + kPrivetUtf8},
        // UTF-32 is no encoding of the web: its label is ignored.
        DecodeCase{"Utf32LabelIgnored", "<meta charset=utf-32>" + kPrivetUtf8, "<meta charset=utf-32>" + kPrivetUtf8},
        DecodeCase{"Latin1MeansWindows1252", "<meta charset=iso-8859-1>\x80", "<meta charset=iso-8859-1>\xE2\x82\xAC"},
        DecodeCase{"ShiftJis", "<meta charset=shift_jis>\x82\xA0", "<meta charset=shift_jis>\xE3\x81\x82"},
        DecodeCase{"DeclaredUtf8Repaired",
                   "<meta charset=utf-8>a\xFF"
                   "b",
                   "<meta charset=utf-8>a\xEF\xBF\xBD"
                   "b"},
        DecodeCase{"StopsAtZeroByte", std::string("<p>a\0<p>b", 9), "<p>a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Decode, NullBytesGiveEmptyText) { EXPECT_EQ(dom::decode_html(nullptr, 0), ""); }

// The ANSI code page follows the locale's character set.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* lc_all) {
    // Copied before setenv, which may overwrite what getenv points to. An unset variable leaves
    // m_old empty, so the destructor removes LC_ALL rather than setting it to an empty string.
    if (const char* old = std::getenv("LC_ALL")) m_old = old;
    setenv("LC_ALL", lc_all, 1);
  }
  ~ScopedLocale() {
    if (m_old)
      setenv("LC_ALL", m_old->c_str(), 1);
    else
      unsetenv("LC_ALL");
  }

 private:
  std::optional<std::string> m_old;
};

// Bytes that are not UTF-8 and declare nothing go through the ANSI code page.
TEST(Decode, UndeclaredNonUtf8UsesTheAnsiCodePage) {
  {
    // Each locale has its own block, so LC_ALL is restored before the next is set. The blocks can
    // pass together only if the code page is looked up anew and not kept from the first use.
    ScopedLocale russian("ru_RU.CP1251");
    ASSERT_EQ(GetACP(), 1251u);
    EXPECT_EQ(decode("<p>" + kPrivet1251 + "</p>"), "<p>" + kPrivetUtf8 + "</p>");
  }
  {
    ScopedLocale western("en_US.CP1252");
    EXPECT_EQ(decode("<p>caf\xE9</p>"), "<p>caf\xC3\xA9</p>");
  }
  {
    // A UTF-8 locale cannot read such bytes: they become U+FFFD.
    ScopedLocale utf8("C.UTF-8");
    std::string out = decode("<p>" + kPrivet1251 + "</p>");
    EXPECT_TRUE(dom::is_valid_utf8(out));
    EXPECT_TRUE(out.starts_with("<p>\xEF\xBF\xBD"));
    EXPECT_TRUE(out.ends_with("</p>"));
  }
}

struct MetaCase {
  const char* bytes;
  const char* charset;
};

TEST(FindMetaCharset, ReadsTheFirstDeclaration) {
  // An empty charset means none was found. The http-equiv case has its attributes in reverse order
  // and quotes inside the content value; neither may matter.
  const MetaCase cases[] = {
      {"<meta charset='koi8-r'>", "koi8-r"},
      {"<meta/charset=utf-8>", "utf-8"},
      {"<meta name=x content='charset=cp1251'>", ""},  // no http-equiv
      {"<meta content='text/html;charset=\"cp1251\"' http-equiv=content-type>", "cp1251"},
      {"<metadata charset=cp1251>", ""},
      {"<meta charset=", ""},
      {"<!-- unterminated <meta charset=cp1251>", ""},
      {"<meta charset= cp1251 ><meta charset=utf-8>", "cp1251"},
  };
  for (const MetaCase& c : cases) EXPECT_EQ(dom::find_meta_charset(c.bytes), c.charset) << c.bytes;
}

TEST(FindMetaCharset, LooksOnlyAtTheFirst1024Bytes) {
  std::string late = std::string(1100, ' ') + "<meta charset=cp1251>";
  EXPECT_EQ(dom::find_meta_charset(late), "");
}

TEST(Utf8, ValidityIsStrict) {
  EXPECT_TRUE(dom::is_valid_utf8(kPrivetUtf8 + "\xF0\x9F\x98\x80"));
  // In order: an overlong zero, the surrogate U+D800, U+110000 just past the last code point, a
  // three-byte sequence cut after two, and a lone continuation byte.
  for (const char* bad : {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\x80"})
    EXPECT_FALSE(dom::is_valid_utf8(bad)) << testing::PrintToString(bad);
}

TEST(Utf16, RoundTripsAndRepairsLoneSurrogates) {
  // U+1F600 takes four bytes in UTF-8 and a surrogate pair in UTF-16, so the round trip covers
  // pairs as well as single units.
  std::string text = kPrivetUtf8 + "\xF0\x9F\x98\x80";
  EXPECT_EQ(dom::utf16_to_utf8(dom::utf8_to_utf16(text)), text);
  EXPECT_EQ(dom::utf16_to_utf8(u"a\xD800"
                               "b"),
            "a\xEF\xBF\xBD"
            "b");
}

}  // namespace
