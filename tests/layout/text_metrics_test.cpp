// Line metrics as Chromium computes them on Linux with Debian's fonts: the
// generic families, rounded ascent and descent, the line gap of
// line-height: normal.
#include <gtest/gtest.h>

#include "font/font.h"

// Lists with more than one name are tried from left to right: NoSuchFontAnywhere is not installed,
// so its case ends at the sans-serif after it. Arial is no generic, yet it gets the same family.
TEST(TextMetrics, GenericFamiliesResolveAsChromiumResolvesThem) {
  struct Case {
    const char* css;
    const char* family;
  } cases[] = {
      {"serif", "Liberation Serif"},
      {"sans-serif", "Liberation Sans"},
      {"monospace", "DejaVu Sans Mono"},
      {"Arial", "Liberation Sans"},
      {"'Times New Roman', serif", "Liberation Serif"},
      {"NoSuchFontAnywhere, sans-serif", "Liberation Sans"},
  };
  for (const Case& c : cases) {
    const layout::Font& font = layout::FontCache::the().font({c.css, 16, 400, layout::FontStyle::Normal});
    EXPECT_EQ(font.family, c.family) << c.css;
  }
}

TEST(TextMetrics, LineSpacingOfNormalLineHeight) {
  struct Case {
    const char* family;
    float size;
    // The line spacing is more than ascent plus descent where the font has a line gap: 14 + 3 = 17
    // against 18 for serif at 16px, but 12 + 3 = 15 for monospace at 13px. The metrics are whole
    // numbers even at 13.333333px, so plain equality holds.
    float ascent, descent, line_spacing;  // measured in Chromium
  } cases[] = {
      {"serif", 16, 14, 3, 18},
      {"sans-serif", 16, 14, 3, 18},
      {"monospace", 13, 12, 3, 15},
      {"sans-serif", 13.333333f, 12, 3, 15},
  };
  for (const Case& c : cases) {
    const layout::Font& font = layout::FontCache::the().font({c.family, c.size, 400, layout::FontStyle::Normal});
    EXPECT_EQ(font.metrics.ascent, c.ascent) << c.family << " " << c.size;
    EXPECT_EQ(font.metrics.descent, c.descent) << c.family << " " << c.size;
    EXPECT_EQ(font.metrics.line_spacing(), c.line_spacing) << c.family << " " << c.size;
  }
}
