// The engine's CSS extensions lay out as the same page written with fixed
// sizes and floats: each case is a page using flow and flex lengths and
// its twin in plain CSS, and every element of the twin must come out
// within 2 px of the same element in the page under test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "headless/headless.h"
#include "htmlayout.h"

namespace {

// Loads pages from strings into a real engine window and checks, in page pixels, where their
// elements land. A test makes its own window, loads a page, then goes from an id to an element
// handle and from the handle to a border box. The table test loads two pages per case in the same
// window and compares boxes, so it must copy the first page's boxes out before the second load
// replaces the document. The other tests compute the expected numbers by hand and cover what a
// single layout does not show: a restyle under the pointer, the target of a mouse press, and a
// very large flow.
class EngineWindow {
 public:
  EngineWindow() {
    win::headless::init();
    // A popup has no caption or border, so the whole 800 by 600 is client area. Pages with a zero
    // body margin start at its top left corner, and the boxes read back can serve directly as
    // mouse coordinates.
    m_hwnd = CreateWindowExA(0, HTMLayoutClassNameA(), "extensions", WS_POPUP, 0, 0, 800, 600, 0, 0,
                             GetModuleHandleA(nullptr), nullptr);
    ShowWindow(m_hwnd, SW_SHOW);
  }
  ~EngineWindow() { DestroyWindow(m_hwnd); }
  HWND hwnd() const { return m_hwnd; }
  void load(const std::string& html) {
    // The length is passed along with the pointer, so the engine does not depend on a terminating
    // zero. Loading replaces the document, so a handle obtained earlier must not be used for the
    // new page.
    HTMLayoutLoadHtml(m_hwnd, reinterpret_cast<const BYTE*>(html.data()), UINT(html.size()));
  }
  // The element with this id, or 0.
  HELEMENT element(const std::string& id) const {
    HELEMENT root = 0;
    HTMLayoutGetRootElement(m_hwnd, &root);
    HELEMENT found = 0;
    std::string selector = "#" + id;
    // The callback has to be a plain function pointer, so the lambda captures nothing and the
    // address of found travels through the untyped parameter. With no match the callback does not
    // run and found stays 0.
    HTMLayoutSelectElements(
        root, selector.c_str(),
        [](HELEMENT he, LPVOID param) {
          *static_cast<HELEMENT*>(param) = he;
          // TRUE ends the enumeration, so the first match in the document is the one returned.
          return TRUE;
        },
        &found);
    // The handle is returned without taking a reference, so use it while the page it came from is
    // still loaded.
    return found;
  }
  // The border box of the element with this id, or nothing.
  std::optional<RECT> location(const std::string& id) const {
    HELEMENT found = element(id);
    // Nothing is returned for a missing element, which keeps it apart from an element that really
    // has an empty box at 0,0.
    if (!found) return std::nullopt;
    RECT r{};
    // Edges are measured from the root element and include padding and border but not margins.
    // They are whole pixels, so a width of 159.333px can't be read back exactly.
    HTMLayoutGetElementLocation(found, &r, ROOT_RELATIVE | BORDER_BOX);
    return r;
  }

 private:
  HWND m_hwnd = 0;
};

struct Case {
  const char* name;
  const char* page;       // with the extensions
  // Where the twin uses floats, overflow:hidden makes the container enclose them. Without it the
  // row would collapse to height 0 and the paragraph after it would move up. Where it uses
  // absolute positions, the offsets count from the container's padding edge and so include its
  // padding.
  const char* reference;  // the same layout in plain CSS
  // Use exactly one blank between ids: two in a row would produce an empty id and the selector
  // "#". Each id must exist in both pages.
  const char* ids;        // the elements compared, blank separated
};

// Flex sizes divide what is left after fixed sizes, padding, borders and margins. In the first row
// 600 - 100 - 12 - 10 leaves 478, so 1* is 159.333 and 2* is 318.667. In the vertical flow 300 -
// 60 - 10 leaves 230, giving 76.667 and 153.333. In the three column v-flow the third child is 70
// + 2 wide, so the next column starts at 5 + 30 + 72 = 107. In the scrolling v-flow five children
// of 20 would fill 100 exactly, but the scrollbar takes some of that height, so only four fit.
const Case cases[] = {
    {"a horizontal row shares the free width by weight",
     "<body style='margin:0'><div id=row style='flow:horizontal;width:600px'>"
     "<div id=a style='width:100px;height:20px'>A</div>"
     "<div id=b style='width:1*;height:20px;padding:0 5px;border:1px solid'>B</div>"
     "<div id=c style='width:2*;height:30px;margin-left:10px'>C</div></div><p id=after>after</p></body>",
     "<body style='margin:0'><div id=row style='width:600px;overflow:hidden'>"
     "<div id=a style='float:left;width:100px;height:20px'>A</div>"
     "<div id=b style='float:left;width:159.333px;height:20px;padding:0 5px;border:1px solid'>B</div>"
     "<div id=c style='float:left;width:318.667px;height:30px;margin-left:10px'>C</div></div><p "
     "id=after>after</p></body>",
     "row a b c after"},
    {"flex margins push a box to the right",
     "<body style='margin:0'><div id=row style='flow:horizontal;width:500px'>"
     "<div id=a style='width:100px;height:10px'></div><div id=b style='margin-left:*;width:50px;height:10px'></div>"
     "</div></body>",
     "<body style='margin:0'><div id=row style='width:500px;overflow:hidden'>"
     "<div id=a style='float:left;width:100px;height:10px'></div>"
     "<div id=b style='float:left;margin-left:350px;width:50px;height:10px'></div></div></body>",
     "row a b"},
    {"a percentage width counts as fixed",
     "<body style='margin:0'><div id=row style='flow:horizontal;width:400px'>"
     "<div id=a style='width:25%;height:10px'></div><div id=b style='width:*;height:10px'></div></div></body>",
     "<body style='margin:0'><div id=row style='width:400px;overflow:hidden'>"
     "<div id=a style='float:left;width:100px;height:10px'></div>"
     "<div id=b style='float:left;width:300px;height:10px'></div></div></body>",
     "row a b"},
    {"h-flow wraps its children onto the next row",
     "<body style='margin:0'><div id=row style='flow:h-flow;width:250px'>"
     "<div id=a style='width:100px;height:10px'></div><div id=b style='width:100px;height:10px'></div>"
     "<div id=c style='width:100px;height:10px'></div></div><p id=after>x</p></body>",
     "<body style='margin:0'><div id=row style='width:250px;overflow:hidden'>"
     "<div id=a style='float:left;width:100px;height:10px'></div><div id=b "
     "style='float:left;width:100px;height:10px'></div>"
     "<div id=c style='float:left;width:100px;height:10px'></div></div><p id=after>x</p></body>",
     "row a b c after"},
    {"a vertical flow shares the free height",
     "<body style='margin:0'><div id=col style='flow:vertical;height:300px'>"
     "<div id=a style='height:60px'></div><div id=b style='height:1*;margin:0 0 10px'></div>"
     "<div id=c style='height:2*'></div></div></body>",
     "<body style='margin:0'><div id=col style='height:300px'>"
     "<div id=a style='height:60px'></div><div id=b style='height:76.667px;margin:0 0 10px'></div>"
     "<div id=c style='height:153.333px'></div></div></body>",
     "col a b c"},
    // v-flow: the reference places each child where its column puts it.
    {"v-flow keeps the children that fit in one column, at their own widths",
     "<body style='margin:0'><div id=col style='flow:v-flow;height:100px;width:300px'>"
     "<div id=a style='width:50px;height:30px'></div><div id=b style='width:80px;height:30px;margin-bottom:10px'></div>"
     "<div id=c style='width:40px;height:30px'></div></div><p id=after>x</p></body>",
     "<body style='margin:0'><div id=col style='position:relative;height:100px;width:300px'>"
     "<div id=a style='position:absolute;left:0;top:0;width:50px;height:30px'></div>"
     "<div id=b style='position:absolute;left:0;top:30px;width:80px;height:30px'></div>"
     "<div id=c style='position:absolute;left:0;top:70px;width:40px;height:30px'></div></div><p id=after>x</p></body>",
     "col a b c after"},
    {"v-flow starts a second column where the next child does not fit, margins not collapsed",
     "<body style='margin:0'><div id=col style='flow:v-flow;height:100px;width:300px'>"
     "<div id=a style='width:50px;height:40px;margin-bottom:10px'></div>"
     "<div id=b style='width:80px;height:40px;margin-top:10px'></div>"
     "<div id=c style='width:40px;height:30px'></div><div id=d style='width:60px;height:30px;margin-left:5px'></div>"
     "</div><p id=after>x</p></body>",
     "<body style='margin:0'><div id=col style='position:relative;height:100px;width:300px'>"
     "<div id=a style='position:absolute;left:0;top:0;width:50px;height:40px'></div>"
     "<div id=b style='position:absolute;left:0;top:60px;width:80px;height:40px'></div>"
     "<div id=c style='position:absolute;left:80px;top:0;width:40px;height:30px'></div>"
     "<div id=d style='position:absolute;left:85px;top:30px;width:60px;height:30px'></div></div><p "
     "id=after>x</p></body>",
     "col a b c d after"},
    {"v-flow wraps into three columns, each as wide as its widest child, inside padding and border",
     "<body style='margin:0'><div id=col style='flow:v-flow;height:60px;width:200px;padding:5px;border:2px solid'>"
     "<div id=a style='width:30px;height:30px'></div><div id=b style='width:30px;height:30px'></div>"
     "<div id=c style='border:1px solid'><div id=inner style='width:70px;height:20px'></div></div>"
     "<div id=d style='width:20px;height:40px'></div><div id=e style='width:20px;height:20px'></div></div></body>",
     "<body style='margin:0'><div id=col style='position:relative;height:60px;width:200px;padding:5px;border:2px "
     "solid'>"
     "<div id=a style='position:absolute;left:5px;top:5px;width:30px;height:30px'></div>"
     "<div id=b style='position:absolute;left:5px;top:35px;width:30px;height:30px'></div>"
     "<div id=c style='position:absolute;left:35px;top:5px;border:1px solid'>"
     "<div id=inner style='width:70px;height:20px'></div></div>"
     "<div id=d style='position:absolute;left:107px;top:5px;width:20px;height:40px'></div>"
     "<div id=e style='position:absolute;left:107px;top:45px;width:20px;height:20px'></div></div></body>",
     "col a b c inner d e"},
    {"a child taller than its v-flow has a column to itself",
     "<body style='margin:0'><div id=col style='flow:v-flow;height:100px;width:300px'>"
     "<div id=a style='width:50px;height:30px'></div><div id=b style='width:60px;height:150px'></div>"
     "<div id=c style='width:40px;height:30px'></div></div><p id=after>x</p></body>",
     "<body style='margin:0'><div id=col style='position:relative;height:100px;width:300px'>"
     "<div id=a style='position:absolute;left:0;top:0;width:50px;height:30px'></div>"
     "<div id=b style='position:absolute;left:50px;top:0;width:60px;height:150px'></div>"
     "<div id=c style='position:absolute;left:110px;top:0;width:40px;height:30px'></div></div><p id=after>x</p></body>",
     "col a b c after"},
    {"in a v-flow of height 0 each child has a column, one of height 0 too",
     "<body style='margin:0'><div id=col style='flow:v-flow;height:0;width:300px'>"
     "<div id=a style='width:20px;height:10px'></div><div id=z style='width:30px;height:0'></div>"
     "<div id=b style='width:20px;height:10px'></div></div></body>",
     "<body style='margin:0'><div id=col style='position:relative;height:0;width:300px'>"
     "<div id=a style='position:absolute;left:0;top:0;width:20px;height:10px'></div>"
     "<div id=z style='position:absolute;left:20px;top:0;width:30px;height:0'></div>"
     "<div id=b style='position:absolute;left:50px;top:0;width:20px;height:10px'></div></div></body>",
     "col a z b"},
    {"the columns of a v-flow that scrolls sideways end above its scrollbar",
     "<body style='margin:0'><div id=col style='flow:v-flow;height:100px;width:30px;overflow:auto'>"
     "<div id=a style='width:20px;height:20px'></div><div id=b style='width:20px;height:20px'></div>"
     "<div id=c style='width:20px;height:20px'></div><div id=d style='width:20px;height:20px'></div>"
     "<div id=e style='width:20px;height:20px'></div><div id=f style='width:20px;height:20px'></div></div></body>",
     "<style>#col div{position:absolute;width:20px;height:20px}</style>"
     "<body style='margin:0'><div id=col style='position:relative;height:100px;width:30px;overflow:auto'>"
     "<div id=a style='left:0;top:0'></div><div id=b style='left:0;top:20px'></div>"
     "<div id=c style='left:0;top:40px'></div><div id=d style='left:0;top:60px'></div>"
     "<div id=e style='left:20px;top:0'></div><div id=f style='left:20px;top:20px'></div></div></body>",
     "col a b c d e f"},
    {"a v-flow of no definite height stacks its children as blocks in one column and holds their margins",
     "<body style='margin:0'><div id=col style='flow:v-flow;width:300px'>"
     "<div id=a style='height:60px;margin-top:10px'></div><div id=b style='width:80px;height:20px'></div>"
     "<div id=c style='width:80px;height:60px'></div></div><p id=after>x</p></body>",
     "<body style='margin:0'><div id=col style='width:300px;overflow:hidden'>"
     "<div id=a style='height:60px;margin-top:10px'></div><div id=b style='width:80px;height:20px'></div>"
     "<div id=c style='width:80px;height:60px'></div></div><p id=after>x</p></body>",
     "col a b c after"},
    {"outside a flow a flex width fills the line and flex margins centre",
     "<body style='margin:0'><div id=outer style='width:300px'><div id=a style='width:1*;height:10px'></div>"
     "<div id=b style='width:100px;margin:0 *;height:10px'></div></div></body>",
     "<body style='margin:0'><div id=outer style='width:300px'><div id=a style='height:10px'></div>"
     "<div id=b style='width:100px;margin:0 auto;height:10px'></div></div></body>",
     "outer a b"},
    {"unknown extensions and values are ignored",
     "<body style='margin:0'><div id=a style='width:100px;foo-bar:2*;flow:diagonal;behavior:teleport;"
     "color:1*;height:10px'></div></body>",
     "<body style='margin:0'><div id=a style='width:100px;height:10px'></div></body>", "a"},
};

TEST(EngineExtensions, FlowsAndFlexLengthsLayOutAsFloatsAndFixedSizes) {
  EngineWindow window;
  for (const Case& c : cases) {
    std::string ids = c.ids;
    std::vector<std::pair<std::string, RECT>> expected;
    // The plain page goes first because its boxes are the expected values. They are kept as copied
    // rectangles, not handles, so they outlast the next load.
    window.load(c.reference);
    for (size_t start = 0; start < ids.size();) {
      // The last id has no blank after it, so find gives npos and min turns that into the string's
      // length. For "row a b" the ids start at 0, 4 and 6; after "b" start becomes 8, past the
      // length of 7, and the loop ends.
      size_t end = std::min(ids.find(' ', start), ids.size());
      std::string id = ids.substr(start, end - start);
      start = end + 1;
      std::optional<RECT> r = window.location(id);
      // A missing id ends the whole test, later cases included, because the next line dereferences
      // the optional.
      ASSERT_TRUE(r) << c.name << ": no #" << id << " in the reference";
      expected.push_back({id, *r});
    }
    window.load(c.page);
    for (const auto& [id, want] : expected) {
      std::optional<RECT> got = window.location(id);
      ASSERT_TRUE(got) << c.name << ": no #" << id;
      // The four edges are checked separately and without stopping, so one run reports each edge
      // that is off, with its case and id. The tolerance absorbs rounding of fractional shares to
      // whole pixels.
      EXPECT_LE(std::abs(got->left - want.left), 2) << c.name << " #" << id;
      EXPECT_LE(std::abs(got->top - want.top), 2) << c.name << " #" << id;
      EXPECT_LE(std::abs(got->right - want.right), 2) << c.name << " #" << id;
      EXPECT_LE(std::abs(got->bottom - want.bottom), 2) << c.name << " #" << id;
    }
  }
}

// Moving the pointer from one child to its sibling restyles the two
// children alone (their parent stays hovered); a share of the free space
// must come out as before.
TEST(EngineExtensions, SharesSurviveARestyle) {
  EngineWindow window;
  // The first container has no flow, so a share of height is tried in an ordinary block: 300 - 100
  // leaves 200 for b. The second is a horizontal flow, where 400 - 100 leaves 300 for d. The hover
  // rule is there to give the pointer something to restyle.
  window.load(
      "<style>div:hover{color:red}</style><body style='margin:0'>"
      "<div id=col style='height:300px'><div id=a style='height:100px'>a</div>"
      "<div id=b style='height:1*'>b</div></div>"
      "<div id=row style='flow:horizontal;width:400px'><div id=c style='width:100px'>c</div>"
      "<div id=d style='width:1*'>d</div></div></body>");
  // Aims at the middle of the element's current box, then empties the message queue so that the
  // work posted by the move is done before anything is measured. The id must exist, since the
  // optional is dereferenced unchecked.
  auto hover = [&](const char* id) {
    RECT r = *window.location(id);
    win::headless::mouse_move(window.hwnd(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  };
  // Asks the engine again at each call, so it measures the layout after the hovering and not one
  // remembered from the load.
  auto height = [&](const char* id) { return window.location(id)->bottom - window.location(id)->top; };
  auto width = [&](const char* id) { return window.location(id)->right - window.location(id)->left; };
  // This first move puts the container and a in the hovered state; only then does the move to b
  // change the two children alone.
  hover("a");
  hover("b");
  // The shares here are whole pixels, so the comparison is exact.
  EXPECT_EQ(height("b"), 200);
  hover("c");
  hover("d");
  EXPECT_EQ(width("d"), 300);
}

// A press in the second column of a v-flow reaches the child placed there.
TEST(EngineExtensions, APressInAVFlowColumnReachesTheChildThere) {
  EngineWindow window;
  window.load(
      "<body style='margin:0'><div id=col style='flow:v-flow;height:100px;width:300px'>"
      "<div id=a style='width:50px;height:60px'></div><div id=b style='width:50px;height:60px'></div>"
      "</div></body>");
  // Stays 0 if no press is reported, which can't equal the handle of an existing element.
  HELEMENT pressed = 0;
  HTMLayoutWindowAttachEventHandler(
      window.hwnd(),
      [](LPVOID tag, HELEMENT he, UINT group, LPVOID record) {
        // The record is a MOUSE_PARAMS only for the mouse group, so the group is tested before any
        // field is read.
        auto* params = static_cast<MOUSE_PARAMS*>(record);
        // An exact comparison skips the sinking pass of the same press, whose command carries an
        // extra flag. The target is the element under the pointer, although the handler is
        // attached to the window.
        if (group == HANDLE_MOUSE && params->cmd == MOUSE_DOWN) *static_cast<HELEMENT*>(tag) = params->target;
        // FALSE leaves the event unhandled, so the handler observes the press without consuming
        // it.
        return FALSE;
      },
      &pressed, HANDLE_MOUSE);
  // Heights 60 + 60 exceed 100, so b opens a second column and covers x 50 to 100, y 0 to 60; this
  // point is its centre. Were b stacked below a instead, the point would miss it.
  win::headless::mouse_down(window.hwnd(), win::headless::Button::Left, 75, 30);
  MSG msg;
  while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_EQ(pressed, window.element("b"));
}

// Ten thousand children, five to a column, make two thousand columns, all
// of them in the scrollable overflow.
TEST(EngineExtensions, AVFlowOfTenThousandChildren) {
  EngineWindow window;
  // With overflow:hidden no scrollbar takes height, so exactly five children of 20 fit in 100 even
  // though the columns run far past the width of 300.
  std::string page = "<body style='margin:0'><div id=col style='flow:v-flow;height:100px;width:300px;overflow:hidden'>";
  for (int i = 0; i < 9999; ++i) page += "<div style='width:10px;height:20px'></div>";
  page += "<div id=last style='width:10px;height:20px'></div></div></body>";
  window.load(page);
  std::optional<RECT> last = window.location("last");
  ASSERT_TRUE(last);
  // The last child has index 9999, which is column 1999 and row 4 counting from 0: left is 1999 *
  // 10 and top is 4 * 20.
  EXPECT_EQ(last->left, 19990);
  EXPECT_EQ(last->top, 80);
  SIZE content{};
  // Only the content size is wanted, so the scroll position and view rectangle are passed as null.
  HTMLayoutGetScrollInfo(window.element("col"), nullptr, nullptr, &content);
  // Two thousand columns of 10 make 20000, which is also the last child's right edge, 19990 + 10.
  // The height stays at 100 because the columns fill it exactly.
  EXPECT_EQ(content.cx, 20000);
  EXPECT_EQ(content.cy, 100);
}

}  // namespace
