// Places in the page's text: the page text mapped back to the document,
// words and blocks around a place, text box offsets against node offsets,
// and the place under a point.
#include "interact/text_model.h"

#include <gtest/gtest.h>

#include "engine_window.h"
#include "interact/layout_access.h"
#include "layout/view_layout.h"

namespace {

using interact::PageText;
using interact::Side;
using interact::TextPosition;
using interact_test::EngineWindow;

api::View& view_of(EngineWindow& window) { return *api::find_view(window.hwnd()); }

// The place of the first `needle` in the page text.
TextPosition place_of(const PageText& page, const std::string& needle) {
  size_t at = page.text().find(needle);
  EXPECT_NE(at, std::string::npos) << needle;
  return page.position_at(uint32_t(at), Side::Later);
}

TEST(TextModel, WordsAndBlocksAroundAPlace) {
  struct Case {
    const char* html;
    const char* at;  // the page text from the place on
    const char* word;
    const char* block;
  } cases[] = {
      {"<p>The  brass\n key</p><p>Second</p>", "rass", "brass", "The brass key"},
      {"<p>a <b>gol</b>den key</p>", "olden", "golden", "a golden key"},
      {"<p>Ключ от двери</p>", "от", "от", "Ключ от двери"},
      {"<p>Wait, what?</p>", ", what", ",", "Wait, what?"},
      {"<div>line one<br>line two</div>", "two", "two", "line two"},
      {"<table><tr><td>cell a</td><td>cell b</td></tr></table>", "b", "b", "cell b"},
  };
  EngineWindow window(800, 600);
  for (const Case& c : cases) {
    window.load(c.html);
    PageText page(view_of(window));
    TextPosition place = place_of(page, c.at);
    EXPECT_EQ(page.text_of(page.word_at(place)), c.word) << c.html;
    EXPECT_EQ(page.text_of(page.block_at(place)), c.block) << c.html;
  }
}

TEST(TextModel, PlacesAndOffsetsGoBothWays) {
  EngineWindow window(800, 600);
  window.load("<p>One  two</p><p style=\"display: none\">hidden</p><p>three</p>");
  PageText page(view_of(window));
  ASSERT_EQ(page.text(), "One two\n\nthree");
  for (uint32_t offset : {0u, 2u, 4u, 7u, 9u, 14u}) {
    TextPosition place = page.position_at(offset, Side::Later);
    EXPECT_EQ(page.offset_of(place), offset) << offset;
  }
  // The second of two collapsed spaces is not shown: it counts as the next text.
  TextPosition one = page.position_at(0, Side::Later);
  EXPECT_EQ(page.offset_of({one.node, 4}), 4u);
  EXPECT_EQ(page.text_of(page.all()), page.text());
  // A node the page hides lies before the next shown text.
  const dom::Element& hidden = *view_of(window).document->root().element_children()[1]->element_children()[1];
  auto* hidden_text = static_cast<const dom::Text*>(hidden.children()[0].get());
  EXPECT_EQ(page.offset_of({hidden_text, 2}), 9u);
}

TEST(TextModel, TextBoxOffsetsFollowWhiteSpaceAndTransforms) {
  struct Case {
    const char* html;
    uint32_t node_offset, box_offset;
  } cases[] = {
      {"<p>ab   cd</p>", 5, 3},   // collapsed spaces
      {"<p>ab   cd</p>", 2, 2},   // the space that stays
      {"<p>  ab</p>", 2, 0},      // spaces dropped at the start
      {"<pre>a\tb</pre>", 2, 8},  // a tab set out as spaces
      {"<p style=\"text-transform: uppercase\">stra\xc3\x9f"
       "e x</p>",
       7, 7},  // ß becomes SS
      // A first letter takes the start of the node's text into a box of its own.
      {"<head><style>p::first-letter { color: red }</style></head><p>\"Ab cd</p>", 1, 1},
      {"<head><style>p::first-letter { color: red }</style></head><p>\"Ab cd</p>", 4, 2},
  };
  EngineWindow window(800, 600);
  for (const Case& c : cases) {
    window.load(c.html);
    layout::ViewLayout& layout = *api::laid_out(view_of(window));
    const dom::Element& p = *view_of(window).document->root().element_children()[1]->element_children()[0];
    auto* node = static_cast<const dom::Text*>(p.children()[0].get());
    const layout::Box* box = interact::text_box_of(layout, *node, c.node_offset);
    ASSERT_TRUE(box) << c.html;
    EXPECT_EQ(interact::box_offset_of(*box, c.node_offset), c.box_offset) << c.html;
    EXPECT_EQ(interact::node_offset_of(*box, c.box_offset), c.node_offset) << c.html;
  }
}

// The page-text offset of the place under a point, -1 for none.
int offset_under(api::View& view, const PageText& page, POINT p) {
  std::optional<TextPosition> place = interact::text_position_at(view, p);
  return place ? int(page.offset_of(*place)) : -1;
}

TEST(TextModel, PlaceUnderAPoint) {
  EngineWindow window(400, 300);
  window.load(
      "<body style=\"margin: 0; font: 16px/20px sans-serif\"><p style=\"margin: 0\">first line</p>"
      "<p style=\"margin: 0 0 0 100px\">second</p><p style=\"margin: 0; user-select: none\">not mine</p>"
      "<button>Go</button></body>");
  api::View& view = view_of(window);
  PageText page(view);
  auto offset_at = [&](POINT p) { return offset_under(view, page, p); };
  EXPECT_EQ(offset_at({1, 10}), 0);     // first line, its first letter
  EXPECT_EQ(offset_at({399, 10}), 10);  // beyond the end of the first line
  EXPECT_EQ(offset_at({10, 30}), 12);   // left of "second": its start
  // Below all selectable text: the nearest line, the last that may be selected.
  EXPECT_EQ(offset_at({0, 50}), 12);
  EXPECT_EQ(offset_at({300, 290}), 18);
}

// Right-to-left text starts at the right: its first letter is the
// rightmost, and left of it all is its end.
TEST(TextModel, PlaceUnderAPointInRightToLeftText) {
  EngineWindow window(400, 300);
  window.load(
      "<meta charset=utf-8><body style=\"margin: 0; font: 16px/20px sans-serif\">"
      "<p dir=rtl style=\"margin: 0\">\u05D0\u05D1\u05D2</p></body>");
  api::View& view = view_of(window);
  PageText page(view);
  auto offset_at = [&](POINT p) { return offset_under(view, page, p); };
  EXPECT_EQ(offset_at({399, 10}), 0);  // right of the first letter
  EXPECT_EQ(offset_at({1, 10}), 6);    // left of the last letter: the end
}

}  // namespace
