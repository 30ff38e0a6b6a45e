// The text module against hand-made sequences: valid forms of each length,
// the strict decoder's refusals and how far it reads into a bad sequence,
// surrogates both paired and alone, and offsets across a pair.
#include "text/utf.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  std::string utf8;
  std::u16string utf16;
};

// Both directions: each UTF-8 text and the UTF-16 it stands for.
const Case kRoundTrips[] = {
    {"", u""},
    {"a", u"a"},
    {"\xC3\xA9", u"\u00E9"},                // two bytes
    {"\xE2\x82\xAC", u"\u20AC"},            // three bytes
    {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},  // four bytes, a surrogate pair
    {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},  // U+10FFFF, the last code point
    {"\xD0\x9F\xD1\x80\xD0\xB8", u"\u041F\u0440\u0438"},
};

TEST(Utf, ConvertsBothWays) {
  for (const Case& c : kRoundTrips) {
    EXPECT_EQ(text::utf8_to_utf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(text::utf16_to_utf8(c.utf16), c.utf8) << c.utf8;
    EXPECT_TRUE(text::is_valid_utf8(c.utf8)) << c.utf8;
  }
}

struct Bad {
  std::string bytes;
  size_t length;  // what the decoder reads before it gives up
  std::u16string utf16;
};

const Bad kBadSequences[] = {
    {"\x80", 1, u"\uFFFD"},                                // a continuation byte alone
    {"\xC0\x80", 1, u"\uFFFD\uFFFD"},                      // overlong NUL: C0 never starts a sequence
    {"\xE0\x80\x80", 1, u"\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
    {"\xED\xA0\x80", 1, u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
    {"\xF4\x90\x80\x80", 1, u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
    {"\xE2\x82", 2, u"\uFFFD"},                            // cut short: one U+FFFD for the beginning
    {"\xF0\x9F\x98x", 3, u"\uFFFDx"},                      // broken by an ASCII byte, which is kept
    {"\xFF", 1, u"\uFFFD"},
};

TEST(Utf, RefusesBadSequencesAndResynchronizes) {
  for (const Bad& b : kBadSequences) {
    text::Utf8Sequence s = text::decode_utf8(b.bytes, 0);
    EXPECT_FALSE(s.valid) << testing::PrintToString(b.bytes);
    EXPECT_EQ(s.length, b.length) << testing::PrintToString(b.bytes);
    EXPECT_EQ(text::utf8_to_utf16(b.bytes), b.utf16) << testing::PrintToString(b.bytes);
    EXPECT_FALSE(text::is_valid_utf8(b.bytes)) << testing::PrintToString(b.bytes);
  }
}

TEST(Utf, LoneSurrogatesBecomeTheReplacementAskedFor) {
  const std::u16string lone_high =
      u"a\xD800"
      u"b";
  const std::u16string lone_low = u"\xDC00";
  const std::u16string reversed_pair = u"\xDE00\xD83D";
  EXPECT_EQ(text::utf16_to_utf8(lone_high),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(text::utf16_to_utf8(lone_high, U'?'), "a?b");
  EXPECT_EQ(text::utf16_to_utf8(lone_low, U'?'), "?");
  EXPECT_EQ(text::utf16_to_utf8(reversed_pair, U'?'), "??");

  size_t i = 0;
  EXPECT_EQ(text::next_code_point(reversed_pair, i), char32_t(0xDE00));
  EXPECT_EQ(i, 1u);
  EXPECT_TRUE(text::is_surrogate(0xDE00) && text::is_low_surrogate(0xDE00) && !text::is_high_surrogate(0xDE00));
}

TEST(Utf, MapsUtf16OffsetsToByteOffsets) {
  const std::string s = "a\xF0\x9F\x98\x80\xC3\xA9";  // a, U+1F600 (two units), U+00E9
  const std::pair<size_t, size_t> kOffsets[] = {{0, 0}, {1, 1}, {2, 5}, {3, 5}, {4, 7}, {99, 7}};
  for (auto [utf16, utf8] : kOffsets) EXPECT_EQ(text::utf8_offset_of_utf16(s, utf16), utf8) << utf16;
}

}  // namespace
