// Tables as painted: which collapsed border wins a grid line, what shows
// between the dots of one, and empty cells that hide.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "layout_test_support.h"

namespace {

// The body's markup after the tables' style, painted on white, and its
// colour at x, y as 0xRRGGBB.
struct TablePicture {
  explicit TablePicture(const std::string& body)
      : page("<style>table { border-collapse: collapse } td { width: 40px; height: 40px; padding: 0 }</style>" + body) {
  }
  uint32_t at(int x, int y) const {
    layout_test::Rgb c = page.at(x, y);
    return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
  }
  layout_test::Painted page;
};

}  // namespace

// Two cells share the grid line at x = 49 (half the table's 6 px left
// border, half the first cell's, its 40 px, half the line's 6 px): the
// winner paints the line, whose outer third x = 47 lies in.
TEST(TablePainting, TheWinnerOfACollapsedLinePaintsIt) {
  struct Case {
    const char* name;
    const char* left;   // the first cell's right border
    const char* right;  // the second cell's left border
    uint32_t line;      // the colour of the shared line
  };
  const Case cases[] = {
      {"WiderWins", "6px solid #0000ff", "4px solid #ff0000", 0x0000ff},
      {"OnEqualWidthsTheStrongerStyleWins", "6px dashed #ff0000", "6px solid #00ff00", 0x00ff00},
      {"DoubleIsStrongest", "6px double #00ff00", "6px solid #ff0000", 0x00ff00},
      {"OnAFullTieTheLeftCellWins", "6px solid #00ff00", "6px solid #ff0000", 0x00ff00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TablePicture picture(std::string("<table><tr><td style='border-left: 6px solid #000; border-right: ") + c.left +
                         "'></td><td style='border-left: " + c.right + "'></td></tr></table>");
    EXPECT_EQ(picture.at(47, 20), c.line);
  }
}

// A collapsed table paints no border of its own under its cells' dots: the
// gaps between them show what lies behind.
TEST(TablePainting, GapsBetweenCollapsedDotsShowTheBackground) {
  TablePicture picture(
      "<table><tr><td style='border: 6px dotted #00ff00'></td><td style='border: 6px dotted #00ff00'></td>"
      "</tr></table>");
  int green = 0, white = 0;
  for (int x = 0; x < 95; ++x) {
    uint32_t pixel = picture.at(x, 3);
    green += pixel == 0x00ff00;
    white += pixel == 0xffffff;
  }
  EXPECT_GT(green, 20);
  EXPECT_GT(white, 20);
  for (int x = 0; x < 95; ++x) EXPECT_NE(picture.at(x, 3), 0x000000u) << x;
}

// In the separated model an empty cell (white space alone) with
// empty-cells: hide shows neither background nor border; one with content,
// or with show, does.
TEST(TablePainting, EmptyCellsThatHideShowNothing) {
  struct Case {
    const char* name;
    const char* table;  // the table's own style
    const char* cell;
    uint32_t middle;
  };
  const Case cases[] = {
      {"Hidden", "", "<td style='empty-cells: hide'> </td>", 0xffffff},
      {"Shown", "", "<td style='empty-cells: show'> </td>", 0xff0000},
      {"NotEmpty", "", "<td style='empty-cells: hide'><i></i></td>", 0xff0000},
      {"InheritedFromTheTable", "; empty-cells: hide", "<td></td>", 0xffffff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TablePicture picture(
        std::string("<style>td { background: #ff0000 }</style><table style='border-collapse: separate") + c.table +
        "'><tr>" + c.cell + "</tr></table>");
    EXPECT_EQ(picture.at(20, 20), c.middle);
  }
}

// Row and row group backgrounds show under the cells only, not in the
// spacing between them (x = 55 lies between the two cells).
TEST(TablePainting, RowBackgroundsStayOutOfTheSpacing) {
  for (const char* part : {"tbody", "tr"}) {
    SCOPED_TRACE(part);
    TablePicture picture(std::string("<style>") + part +
                         " { background: #ff0000 }</style><table style='border-collapse: separate; border-spacing: "
                         "10px'><tr><td></td><td></td></tr></table>");
    EXPECT_EQ(picture.at(30, 30), 0xff0000u);
    EXPECT_EQ(picture.at(55, 30), 0xffffffu);
  }
}
