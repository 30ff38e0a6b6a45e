// Which element a point hits: the topmost in painting order, only where
// clipping ancestors show it, and where scrolled content is shown now.
#include <gtest/gtest.h>

#include <string>

#include "engine_window.h"
#include "interact/layout_access.h"
#include "view/view.h"

namespace interact_test {
namespace {

// Loads small pages into a real engine window and checks which element a client point lands on.
// Each row of a table pairs markup with a point and the expected id, and one parameterized test
// runs every row in a window of its own, going from loaded page to view to hit result to element
// name. Scrolling needs a call between loading and hitting, so it has a separate test outside the
// table.
struct HitCase {
  const char* name;
  std::string body;
  POINT point;
  const char* expected;  // id or tag of the element hit, "-" for none
};

// Goes in front of every body so that no default margin shifts the boxes; the points can then be
// worked out from the heights and offsets in the markup alone.
const std::string kReset = "<style>html,body{margin:0;padding:0}div{margin:0}</style>";

// Points are chosen where the competing boxes overlap, so only the rule under test decides. In
// ClippedOverflowIsNotHit, Tall would span y 0 to 200 but Clip ends at 50, where After begins; y
// 70 lies in both Tall and After, and clipping leaves After.
const HitCase kHitCases[] = {
    {"DeepestElementInFlow",
     "<div id=O style='height:100px'><div id=I style='height:50px'></div></div>",
     {10, 10},
     "I"},
    {"ParentBelowItsChild", "<div id=O style='height:100px'><div id=I style='height:50px'></div></div>", {10, 70}, "O"},
    {"HigherZIndexWinsOverLaterSibling",
     "<div id=A style='position:absolute;left:0;top:0;width:100px;height:100px;z-index:2'></div>"
     "<div id=B style='position:absolute;left:0;top:0;width:100px;height:100px;z-index:1'></div>",
     {50, 50},
     "A"},
    {"LaterPositionedSiblingWinsAtEqualZ",
     "<div id=A style='position:absolute;left:0;top:0;width:100px;height:100px'></div>"
     "<div id=B style='position:absolute;left:0;top:0;width:100px;height:100px'></div>",
     {50, 50},
     "B"},
    {"PositionedAboveLaterFlowBlock",
     "<div id=A style='position:absolute;left:0;top:0;width:100px;height:100px'></div>"
     "<div id=B style='height:200px'></div>",
     {50, 50},
     "A"},
    {"NegativeZIndexBehindFlowBlock",
     "<div id=A style='position:absolute;left:0;top:0;width:100px;height:100px;z-index:-1'></div>"
     "<div id=B style='height:200px'></div>",
     {50, 50},
     "B"},
    {"FloatAboveBlockBackground",
     "<div id=F style='float:left;width:100px;height:100px'></div>"
     "<div id=B style='height:200px'></div>",
     {50, 50},
     "F"},
    {"ZIndexOfChildCountsInsideItsContext",
     "<div id=C1 style='position:absolute;left:0;top:0;width:100px;height:100px;z-index:1'>"
     "<div id=Inner style='position:absolute;left:0;top:0;width:100px;height:100px;z-index:100'></div></div>"
     "<div id=C2 style='position:absolute;left:0;top:0;width:100px;height:100px;z-index:2'></div>",
     {50, 50},
     "C2"},
    {"ClippedOverflowIsNotHit",
     "<div id=Clip style='height:50px;overflow:hidden'><div id=Tall style='height:200px'></div></div>"
     "<div id=After style='height:200px'></div>",
     {10, 70},
     "After"},
    {"HiddenElementLetsItsParentBeHit",
     "<div id=P style='height:100px'><div id=H style='height:50px;visibility:hidden'></div></div>",
     {10, 10},
     "P"},
    {"GeneratedContentHitsItsElement",
     "<style>#G::before { content: 'x'; position: absolute; left: 0; top: 0; width: 100px; height: 100px }</style>"
     "<div id=O style='height:200px'><span id=G></span></div>",
     {50, 50},
     "G"},
    {"FloatedFirstLetterHitsTheElementOfItsText",
     "<style>#P::first-letter { float: left; font-size: 80px }</style>"
     "<div id=P style='height:200px'><i id=I>Dragons</i></div>",
     {20, 40},
     "I"},
    {"OutsideTheRootHitsNothing", "<div id=D style='height:40px'></div>", {10, 200}, "-"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of HitCase;
// failures then show the case name instead of raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class HitTest : public testing::TestWithParam<HitCase> {};

TEST_P(HitTest, FindsTopmostShownElement) {
  const HitCase& c = GetParam();
  EngineWindow window;
  window.load(kReset + c.body);
  api::View* view = api::find_view(window.hwnd());
  ASSERT_NE(view, nullptr);
  // The element is null when nothing is hit; handle 0 then stands for it, which the "-" row relies
  // on.
  dom::Element* hit = interact::hit_test(*view, c.point).element;
  EXPECT_EQ(element_name(hit ? hit->handle() : 0), c.expected);
}

// The names become part of the test names, so each must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Interact, HitTest, testing::ValuesIn(kHitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HitTestScrolled, ScrolledContentIsHitWhereItIsShown) {
  EngineWindow window;
  window.load(kReset +
              "<div id=S style='height:100px;overflow:auto'>"
              "<div id=R1 style='height:100px'></div><div id=R2 style='height:100px'></div></div>");
  // Content is 200px high in a 100px box, so 100 is the furthest scroll. R2 moves from y 100 to y
  // 0, and the point at y 10 falls on content y 110, inside R2; ignoring the scroll would give R1.
  POINT offset{0, 100};
  HTMLayoutSetScrollPos(window.element("S"), offset, FALSE);
  api::View* view = api::find_view(window.hwnd());
  dom::Element* hit = interact::hit_test(*view, {10, 10}).element;
  EXPECT_EQ(element_name(hit ? hit->handle() : 0), "R2");
}

}  // namespace
}  // namespace interact_test
