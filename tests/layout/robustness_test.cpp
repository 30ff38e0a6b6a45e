// Pages that must not crash, hang or grow without bound: deep nesting,
// huge tables, missing and corrupt images.
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "image/image.h"
#include "layout_test_support.h"
#include "paint/painter.h"

namespace {

// Lays the page out and paints it whole; returns the layout for checks.
layout_test::LoadedPage lay_out_and_paint(const std::string& html, int width = 800, int height = 600) {
  layout_test::LoadedPage page = layout_test::load_page(html, KESTRO_PAGES_DIR);
  // A function that returns a value cannot use ASSERT_TRUE, so the failure is recorded here and
  // the early return hands back a null layout, which callers must check before using it.
  EXPECT_TRUE(page.layout);
  if (!page.layout) return page;
  page.layout->layout(width, height);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  // Nothing reads the pixels back; what is tested is that painting the full surface comes to an
  // end.
  paint::paint_view(*page.layout, cr, {0, 0, float(width), float(height)});
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return page;
}

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

}  // namespace

TEST(LayoutRobustness, TenThousandNestedElements) {
  for (const char* tag : {"div", "span", "b", "table"}) {
    std::string open = std::string("<") + tag + ">x", close = std::string("</") + tag + ">";
    // The x after each opening tag gives all 10,000 levels text of their own, so none of them is
    // empty.
    auto page =
        lay_out_and_paint("<!DOCTYPE html><body>" + repeat(open, 10000) + repeat(close, 10000) + "<p id=end>end</p>");
    ASSERT_TRUE(page.layout) << tag;
    EXPECT_GT(page.layout->document_height(), 0) << tag;
    // Asked for after layout and paint, so the minimum width measurement has to cope with the same
    // depth.
    EXPECT_GT(page.layout->min_content_width(), 0) << tag;
  }
}

TEST(LayoutRobustness, HugeTables) {
  // 2000 rows of 20 cells make 40,000 cells.
  std::string rows = repeat("<tr>" + repeat("<td>cell</td>", 20) + "</tr>", 2000);
  auto page = lay_out_and_paint("<!DOCTYPE html><table border=1>" + rows + "</table>");
  ASSERT_TRUE(page.layout);
  // A loose floor of 10 px a row, 20,000 px in all, which avoids tying the test to exact font
  // metrics.
  EXPECT_GT(page.layout->document_height(), 2000 * 10);
  // Spans far beyond the grid are cut to what it holds.
  auto spans = lay_out_and_paint(
      "<!DOCTYPE html><table><tr><td colspan=100000 rowspan=100000>a</td></tr>"
      "<tr><td colspan=999999999>b</td></tr></table>");
  ASSERT_TRUE(spans.layout);
}

TEST(LayoutRobustness, MissingAndCorruptImagesShowTheirAltText) {
  struct Case {
    // The last case, "/", names a folder and not a file.
    const char* src;
  } cases[] = {{"images/no-such-file.png"}, {"images/corrupt.png"}, {""}, {"/"}};
  for (const Case& c : cases) {
    std::string html = std::string("<!DOCTYPE html><p><img id=i src='") + c.src + "' alt='A lantern'> text</p>";
    auto page = lay_out_and_paint(html);
    ASSERT_TRUE(page.layout) << c.src;
    const dom::Element* image = nullptr;
    for (const dom::Element* element : page.document->elements())
      if (element->id() == "i") image = element;
    ASSERT_TRUE(image);
    auto boxes = page.layout->element_boxes(*image);
    ASSERT_TRUE(boxes) << c.src;
    // As wide as its alt text, as high as the line.
    EXPECT_GT(boxes->border.width, 40) << c.src;
    EXPECT_EQ(boxes->border.height, 18) << c.src;
  }
}

TEST(LayoutRobustness, ExtremeLengthsAndSizes) {
  auto page = lay_out_and_paint(
      "<!DOCTYPE html><div style='width:1e30px;height:1e30px;margin:-1e30px'>wide</div>"
      "<p style='letter-spacing:1e12px;word-spacing:-1e12px'>spaced out words</p>"
      "<p style='font-size:1e9px;line-height:1e9'>big</p><p style='text-indent:-1e20px'>indent</p>"
      "<div style='float:left;width:1e25px;height:5px'></div><div style='float:left;width:5px;height:1e25px'></div>"
      "<p>after the floats</p><table style='border-spacing:1e20px'><tr><td>cell</td></tr></table>");
  ASSERT_TRUE(page.layout);
  // 1e30 fits a float, whose limit is about 3.4e38, but is far beyond int's range, and its square
  // overflows a float. No exact figure is expected, only a minimum width that is not negative.
  EXPECT_GE(page.layout->min_content_width(), 0);
}

TEST(LayoutRobustness, DecodedImagesNoPageHoldsAreDropped) {
  // Twenty pictures of 8 MB each, shown one page after another.
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("kestro-images-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  for (int i = 0; i < 20; ++i) {
    // RGB24 stores 4 bytes a pixel, so 2000 x 1000 gives 8,000,000 bytes once decoded, however
    // small the PNG is.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2000, 1000);
    cairo_surface_write_to_png(surface, (folder / ("picture-" + std::to_string(i) + ".png")).c_str());
    cairo_surface_destroy(surface);
  }
  // The cache is shared by the whole process, so pictures left by earlier tests are counted out
  // through this baseline.
  size_t before = paint::ImageCache::the().decoded_bytes();
  for (int i = 0; i < 20; ++i) {
    // Declared inside the loop so that each page is destroyed before the next one loads, leaving
    // its picture without a page.
    layout_test::LoadedPage page = layout_test::load_page(
        "<!DOCTYPE html><img id=i src='picture-" + std::to_string(i) + ".png'>", folder.string());
    page.layout->layout(800, 600);
    // The img is the last element of this markup, so back() finds it without a search by id.
    auto boxes = page.layout->element_boxes(*page.document->elements().back());
    ASSERT_TRUE(boxes);
    EXPECT_EQ(boxes->border.width, 2000);
  }
  // The allowance is 67,108,864 + 16,000,000 = 83,108,864 bytes over the baseline. Twenty pictures
  // kept decoded would add 160,000,000 and fail; ten would pass at 80,000,000 and eleven would
  // not.
  EXPECT_LT(paint::ImageCache::the().decoded_bytes(), before + (64u << 20) + 2 * 8000000u);
  std::filesystem::remove_all(folder);
}
