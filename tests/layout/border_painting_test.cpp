// Border painting: the shades of inset, outset, groove and ridge, corners,
// double and dotted borders, probed pixel by pixel. The expected values
// are Chromium's, read from its screenshots of the same pages.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <string>

#include "layout_test_support.h"
#include "paint/border_painting.h"
#include "paint/painter.h"

namespace {

using layout_test::Painted;
using layout_test::Rgb;

bool within(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
bool near(const Rgb& a, const Rgb& b) { return within(a, b, 2); }

Rgb rgb(style::Color c) { return {c.r, c.g, c.b}; }

TEST(BorderPainting, ShadesOfTheDarkAndLightSides) {
  struct Case {
    style::Color base;
    Rgb dark, light;
  };
  // Dark colours are lightened first (black to grey); very light ones
  // keep their light side; the others move by a third of full intensity.
  const Case cases[] = {
      {{0, 0, 0, 255}, {84, 84, 84}, {168, 168, 168}},
      {{0x20, 0x20, 0x20, 255}, {116, 116, 116}, {200, 200, 200}},
      {{0x28, 0x28, 0x28, 255}, {0, 0, 0}, {124, 124, 124}},
      {{0, 0, 0x40, 255}, {0, 0, 148}, {0, 0, 233}},
      {{0, 0x40, 0, 255}, {0, 0, 0}, {0, 148, 0}},
      {{0, 128, 0, 255}, {0, 44, 0}, {0, 212, 0}},
      {{200, 100, 50, 255}, {116, 58, 29}, {255, 127, 63}},
      {{0xeb, 0xeb, 0xeb, 255}, {151, 151, 151}, {255, 255, 255}},
      {{0xec, 0xec, 0xec, 255}, {152, 152, 152}, {236, 236, 236}},
      {{255, 255, 255, 255}, {171, 171, 171}, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    Rgb base = rgb(c.base);
    EXPECT_PRED3(within, rgb(paint::dark_side_color(c.base)), c.dark, 1) << base;
    EXPECT_PRED3(within, rgb(paint::light_side_color(c.base)), c.light, 1) << base;
  }
}

TEST(BorderPainting, InsetOutsetGrooveAndRidgeSides) {
  Painted page(
      "<div style='width:20px;height:20px;border:20px inset green'></div>"
      "<div style='width:20px;height:20px;border:20px groove green'></div>");
  Rgb dark{0, 44, 0}, light{0, 212, 0};
  // inset: top and left dark, bottom and right light
  EXPECT_PRED2(near, page.at(30, 5), dark);
  EXPECT_PRED2(near, page.at(5, 30), dark);
  EXPECT_PRED2(near, page.at(30, 55), light);
  EXPECT_PRED2(near, page.at(55, 30), light);
  // groove, 60 px lower: the outer half as inset, the inner half as outset
  EXPECT_PRED2(near, page.at(30, 65), dark);
  EXPECT_PRED2(near, page.at(30, 75), light);
  EXPECT_PRED2(near, page.at(30, 115), light);
  EXPECT_PRED2(near, page.at(30, 105), dark);
}

TEST(BorderPainting, SidesOfOneColourMeetWithoutASeam) {
  Painted page("<div style='width:20px;height:20px;border:10px solid rgb(0,0,255)'></div>");
  // Along the corner's diagonal every pixel is the border's colour.
  for (int i = 0; i < 10; ++i) EXPECT_PRED3(within, page.at(i, i), (Rgb{0, 0, 255}), 0) << i;
}

TEST(BorderPainting, DoubleIsTwoLinesOfAThirdRoundedAndTheGap) {
  Painted page("<div style='width:40px;height:40px;border:double green;border-width:7px 8px 10px 11px'></div>");
  Rgb green{0, 128, 0}, white{255, 255, 255};
  // top 7 px: 2 line, 3 gap, 2 line
  const Rgb top[] = {green, green, white, white, white, green, green};
  for (int y = 0; y < 7; ++y) EXPECT_PRED2(near, page.at(30, y), top[y]) << y;
  // left 11 px: 4 line, 3 gap, 4 line
  const Rgb left[] = {green, green, green, green, white, white, white, green, green, green, green};
  for (int x = 0; x < 11; ++x) EXPECT_PRED2(near, page.at(x, 30), left[x]) << x;
}

TEST(BorderPainting, DottedIsRoundDotsFromCornerToCorner) {
  // 60 px a side: four dots of 10 px, their centres 50/3 px apart.
  Painted page("<div style='width:40px;height:40px;border:10px dotted green'></div>");
  Rgb green{0, 128, 0}, white{255, 255, 255};
  for (int centre : {5, 22, 38, 55}) {
    EXPECT_PRED2(near, page.at(centre, 5), green) << centre;
    EXPECT_PRED2(near, page.at(5, centre), green) << centre;
  }
  for (int gap : {13, 30, 47}) EXPECT_PRED2(near, page.at(gap, 5), white) << gap;
  // The corner dot is whole: no seam where the two sides' clips meet.
  EXPECT_PRED2(near, page.at(6, 6), green);
  // Its round edge leaves the corner pixel white.
  EXPECT_PRED3(within, page.at(0, 0), white, 60);
}

TEST(BorderPainting, OutlineIsDrawnOutsideTheBorderBoxAndTakesNoRoom) {
  Painted page(
      "<div style='margin:10px;width:20px;height:20px;outline:5px solid rgb(0,0,255)'></div>"
      "<div style='margin:0 10px;width:20px;height:20px;background:rgb(255,0,0)'></div>");
  Rgb blue{0, 0, 255}, red{255, 0, 0}, white{255, 255, 255};
  EXPECT_PRED2(near, page.at(5, 5), blue);     // the outline's corner
  EXPECT_PRED2(near, page.at(20, 20), white);  // inside the box
  EXPECT_PRED2(near, page.at(20, 32), blue);   // below it, in the margin between the boxes
  EXPECT_PRED2(near, page.at(20, 40), red);    // the next box begins where the first ends
}

}  // namespace
