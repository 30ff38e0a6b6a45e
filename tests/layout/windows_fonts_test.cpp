// Windows families that are not installed are laid out in free families of
// the same or close metrics (the packages of .ci/packages provide them).
#include <gtest/gtest.h>

#include "font/font.h"

namespace {

const layout::Font& font(const char* families) {
  return layout::FontCache::the().font({families, 16, 400, layout::FontStyle::Normal});
}

TEST(WindowsFonts, FamiliesHaveFreeStandIns) {
  struct Case {
    const char* css;
    const char* family;
  } cases[] = {
      {"Verdana", "DejaVu Sans"},
      {"TAHOMA, serif", "DejaVu Sans Condensed"},
      {"'Comic Sans MS', cursive", "Comic Neue"},
      {"Calibri", "Carlito"},
      {"Cambria", "Caladea"},
      {"'Palatino Linotype', 'Book Antiqua', Palatino, serif", "P052"},
      {"Georgia", "DejaVu Serif"},
      {"'Lucida Console'", "Liberation Mono"},
      {"'Courier New'", "Liberation Mono"},
      {"'Times New Roman'", "Liberation Serif"},
      {"NoSuchWindowsFont, Arial", "Liberation Sans"},
  };
  for (const Case& c : cases) EXPECT_EQ(font(c.css).family, c.family) << c.css;
}

// The stand-in's own face is loaded, not a fallback: a metric-compatible
// family measures as its original, a condensed one is narrower.
TEST(WindowsFonts, StandInsKeepTheirMetrics) {
  EXPECT_FLOAT_EQ(font("Calibri").metrics.average_char_width, font("Carlito").metrics.average_char_width);
  EXPECT_LT(font("Tahoma").metrics.average_char_width, font("Verdana").metrics.average_char_width);
  EXPECT_NE(font("Calibri").metrics.average_char_width, font("Cambria").metrics.average_char_width);
}

}  // namespace
