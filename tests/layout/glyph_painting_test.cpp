// Glyph painting: where a glyph's ink lands for a fractional pen position,
// and how its edges are hinted, against Chromium's screenshots of the same
// text (16 px Arial, tests/fonts.conf).
#include <gtest/gtest.h>

#include <string>

#include "layout_test_support.h"

namespace {

using layout_test::Painted;

TEST(GlyphPainting, OriginsFollowTheFractionalPenInQuarterPixels) {
  // The stem of an "l" moves across by a quarter pixel at a time; painted
  // on whole pixels it would jump by a pixel at .5 and stay put between.
  struct Case {
    const char* left;
    int columns[3];  // green of columns 11, 12 and 13 on a row of the stem, Chromium's
  };
  const Case cases[] = {
      {"10", {25, 134, 255}}, {"10.25", {89, 73, 255}}, {"10.5", {149, 6, 255}}, {"10.75", {212, 0, 196}}};
  for (const Case& c : cases) {
    Painted painted(std::string("<div style='position:absolute;left:") + c.left +
                    "px;top:10px;font:16px Arial'>l</div>");
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(painted.at(11 + i, 20).g, c.columns[i], 10) << "left " << c.left << ", column " << 11 + i;
  }
}

TEST(GlyphPainting, StemTopsAreSnappedToWholePixelsDown) {
  // Slight hinting: the top of the "l" is one crisp row, with no lighter
  // row above it (Chromium: white, then 25 on the stem's dark column).
  Painted painted("<div style='position:absolute;left:10px;top:10px;font:16px Arial'>l</div>");
  EXPECT_EQ(painted.at(11, 11).g, 255);
  EXPECT_LT(painted.at(11, 12).g, 40);
}

}  // namespace
