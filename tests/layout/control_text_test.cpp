// A text control's text is shaped once, and caret, selection and hit
// testing read that one layout, counting positions in UTF-16 units.
#include <gtest/gtest.h>

#include "layout/control_text.h"
#include "layout_test_support.h"

namespace {

struct ControlPage {
  explicit ControlPage(const std::string& body) : page(layout_test::load_page("<!DOCTYPE html>" + body, ".")) {
    page.layout->layout(400, 300);
  }
  dom::Element& element(std::string_view id) {
    for (dom::Element* e : page.document->elements())
      if (e->id() == id) return *e;
    throw std::runtime_error("no element");
  }
  const layout::ControlText& text(std::string_view id) { return *page.layout->control_text(element(id)); }

  layout_test::LoadedPage page;
};

// A password shows a bullet a character: a character beyond the BMP is two
// positions and one bullet, and the caret after it stands where a click
// after it lands.
TEST(ControlText, PasswordPositionsCountUtf16UnitsOneBulletACharacter) {
  ControlPage page("<input id=p type=password value='a\U0001F600b'>");
  const layout::ControlText& shown = page.text("p");
  float bullet = shown.caret_rect(1).x - shown.caret_rect(0).x;
  ASSERT_GT(bullet, 2);
  struct Case {
    size_t position;
    int bullets_before;
  } cases[] = {{0, 0}, {1, 1}, {3, 2}, {4, 3}, {2, 2}};  // 2 is inside the pair: after it
  for (const Case& c : cases) {
    layout::Rect caret = shown.caret_rect(c.position);
    EXPECT_NEAR(caret.x - shown.caret_rect(0).x, c.bullets_before * bullet, 1) << c.position;
    if (c.position == 2) continue;
    EXPECT_EQ(shown.position_at(caret.x + 0.4f, caret.y + 2), c.position) << c.position;
  }
  std::vector<layout::Rect> selected = shown.selection_rects(1, 3);  // the emoji's bullet alone
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_NEAR(selected[0].width, bullet, 1);
}

TEST(ControlText, WrappedTextAreaSelectsLineByLineAndMovesBetweenLines) {
  ControlPage page("<textarea id=t cols=8>one two three four five</textarea>");
  const layout::ControlText& shown = page.text("t");
  std::vector<layout::Rect> selected = shown.selection_rects(0, 23);
  ASSERT_GE(selected.size(), 2u);
  EXPECT_GT(selected[1].y, selected[0].y);
  size_t below = shown.position_on_line(1, 1);
  EXPECT_GT(shown.caret_rect(below).y, shown.caret_rect(1).y);
  EXPECT_EQ(shown.position_on_line(below, -1), 1u);
  EXPECT_EQ(shown.position_on_line(1, -1), 0u);   // above the first line: the start
  EXPECT_EQ(shown.position_on_line(1, 99), 23u);  // below the last: the end
}

TEST(ControlText, ShapedAgainWhenTheTextChanges) {
  ControlPage page("<input id=i value=old>");
  dom::Element& input = page.element("i");
  input.set_control_text("\u0436\u0443\u043A new");
  page.page.layout->control_text_changed(input);
  const layout::ControlText& shown = page.text("i");
  EXPECT_EQ(shown.text(), "\u0436\u0443\u043A new");
  EXPECT_EQ(shown.position_at(shown.caret_rect(3).x + 0.4f, shown.caret_rect(3).y + 2), 3u);
}

}  // namespace
