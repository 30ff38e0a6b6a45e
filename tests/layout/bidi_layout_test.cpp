// Right-to-left and bidirectional layout: the visual order of a line's
// content, alignment by direction, and what direction mirrors in block
// layout. Each case places #a against #b or against a coordinate.
#include <gtest/gtest.h>

#include <string>

#include "layout_test_support.h"

namespace {

// Selects which edge comparison the test body makes. Only ALeftOfB needs an element with id b in
// the markup; the other two compare a alone with a fixed x.
enum class Check {
  ALeftOfB,  // a's right edge at or before b's left edge
  ARightAt,  // a's right edge at `at`
  ALeftAt,   // a's left edge at `at`
};

struct Case {
  const char* name;
  const char* body;
  Check check;
  // An x coordinate in CSS pixels from the page's left edge, whatever the text direction. ALeftOfB
  // ignores it.
  float at = 0;
};

// In the ordering cases the ids name the expected visual places, so b often comes first in the
// markup. The coordinates follow from the container's width: a 30px indent in a 200px
// right-to-left block puts the text's right edge at 200 - 30 = 170. With margins 10 and 20 around
// a 100px box in 400px, right-to-left layout gives up the left margin, so the right edge is 400 -
// 20 = 380; giving up the right one would leave it at 110.
const Case kCases[] = {
    {"HebrewWordsRunFromTheRight",
     "<p dir=rtl><span id=b>\u05D0\u05D7\u05EA</span> <span id=a>\u05E9\u05EA\u05D9</span>", Check::ALeftOfB},
    {"HebrewPhraseInEnglishIsReversedWhole",
     "<p>x <span id=b>\u05D0\u05D7\u05EA</span> <span id=a>\u05E9\u05EA</span> y", Check::ALeftOfB},
    {"EnglishPhraseInHebrewKeepsItsOrder", "<p dir=rtl>\u05D0 <span id=a>one</span> <span id=b>two</span> \u05D1",
     Check::ALeftOfB},
    {"ArabicWordsRunFromTheRight",
     "<p style='direction: rtl'><span id=b>\u0645\u0631\u062D\u0628\u0627</span> "
     "<span id=a>\u0628\u0643\u0645</span>",
     Check::ALeftOfB},
    {"BdoReversesLatinText", "<p><bdo dir=rtl><span id=b>ab</span><span id=a>cd</span></bdo>", Check::ALeftOfB},
    {"OverrideOnTheParagraphReversesIt",
     "<p style='direction: rtl; unicode-bidi: bidi-override'><span id=b>ab</span><span id=a>cd</span>",
     Check::ALeftOfB},
    {"EmbeddingKeepsLatinInOrder",
     "<p>x <span style='direction: rtl; unicode-bidi: embed'><span id=a>ab</span> <span id=b>cd</span></span>",
     Check::ALeftOfB},
    {"StartIsTheRightWhenRightToLeft", "<div dir=rtl style='width: 200px'><span id=a>x</span></div>", Check::ARightAt,
     200},
    {"EndIsTheLeftWhenRightToLeft", "<div dir=rtl style='width: 200px; text-align: end'><span id=a>x</span></div>",
     Check::ALeftAt, 0},
    {"EndIsTheRightWhenLeftToRight", "<div style='width: 200px; text-align: end'><span id=a>x</span></div>",
     Check::ARightAt, 200},
    {"IndentIsAtTheRightWhenRightToLeft", "<div dir=rtl style='width: 200px; text-indent: 30px'><span id=a>x</span>",
     Check::ARightAt, 170},
    {"OverConstrainedMarginsLoseTheLeftOne",
     "<div dir=rtl style='width: 400px'><div id=a style='width: 100px; margin: 0 20px 0 10px'></div></div>",
     Check::ARightAt, 380},
    {"TableColumnsRunFromTheRight",
     "<table dir=rtl style='border-spacing: 0'><tr><td id=b>one</td><td id=a>two</td></table>", Check::ALeftOfB},
    {"AbsoluteBoxEndsAtItsStaticPosition",
     "<div dir=rtl style='position: relative; width: 300px'><div id=a style='position: absolute; width: 50px'></div>"
     "</div>",
     Check::ARightAt, 300},
    {"ListIndentIsAtTheRight", "<ul dir=rtl style='margin: 0; width: 300px'><li id=a>x</li></ul>", Check::ALeftAt, 0},
};

// Returns null when no element has the id, which the caller's ASSERT_TRUE turns into a failure of
// that case.
const dom::Element* by_id(const dom::Document& document, const std::string& id) {
  for (const dom::Element* element : document.elements())
    if (element->id() == id) return element;
  return nullptr;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BidiLayout : public testing::TestWithParam<Case> {};

TEST_P(BidiLayout, PlacesBoxesAsChromiumDoes) {
  const Case& c = GetParam();
  // The zero body margin puts a container's left edge at x = 0, which the expected coordinates
  // rely on.
  std::string page = std::string(
                         "<!DOCTYPE html><meta charset=utf-8><style>body { margin: 0; font-family: "
                         "'DejaVu Sans' } p { margin: 0 }</style>") +
                     c.body;
  layout_test::LoadedPage loaded = layout_test::load_page(page, ".");
  ASSERT_TRUE(loaded.layout);
  loaded.layout->layout(800, 600);
  const dom::Element* a = by_id(*loaded.document, "a");
  ASSERT_TRUE(a);
  auto a_boxes = loaded.layout->element_boxes(*a);
  ASSERT_TRUE(a_boxes);
  // Refers into a_boxes, which must therefore outlive every use of box below.
  const layout::Rect& box = a_boxes->border;
  switch (c.check) {
    case Check::ALeftOfB: {
      const dom::Element* b = by_id(*loaded.document, "b");
      ASSERT_TRUE(b);
      auto b_boxes = loaded.layout->element_boxes(*b);
      ASSERT_TRUE(b_boxes);
      // A collapsed, empty box could satisfy the ordering check without any text having been
      // placed.
      EXPECT_GT(box.width, 0);
      // Neighbours may share an edge, so half a pixel of overlap is allowed: a ending at 20.4
      // passes against b starting at 20, 20.6 does not.
      EXPECT_LE(box.right(), b_boxes->border.x + 0.5f)
          << "a " << box.x << "-" << box.right() << ", b " << b_boxes->border.x << "-" << b_boxes->border.right();
      break;
    }
    case Check::ARightAt:
      EXPECT_NEAR(box.right(), c.at, 0.5f);
      break;
    case Check::ALeftAt:
      EXPECT_NEAR(box.x, c.at, 0.5f);
      break;
  }
}

// The case name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BidiLayout, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
