// The engine's layout operations on a window of its class, in the headless
// backend: element locations in every frame and box, minimum sizes,
// scrolling, and painting on WM_PAINT. The expected figures are the CSS
// box arithmetic of each fixture, as a browser lays it out.
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>

#include "document/dom.h"
#include "document/handles.h"
#include "headless/headless.h"
#include "htmlayout.h"

namespace {

class EngineWindow {
 public:
  EngineWindow(int width, int height) {
    win::headless::init();
    m_hwnd = CreateWindowExA(0, HTMLayoutClassNameA(), "layout", WS_POPUP, 0, 0, width, height, 0, 0,
                             GetModuleHandleA(nullptr), nullptr);
    ShowWindow(m_hwnd, SW_SHOW);
  }
  ~EngineWindow() { DestroyWindow(m_hwnd); }
  HWND hwnd() const { return m_hwnd; }
  void load(const std::string& html) {
    HTMLayoutLoadHtml(m_hwnd, reinterpret_cast<const BYTE*>(html.data()), UINT(html.size()));
  }
  HELEMENT element(const std::string& id) const {
    HELEMENT root = 0;
    HTMLayoutGetRootElement(m_hwnd, &root);
    HELEMENT found = 0;
    std::string selector = "#" + id;
    HTMLayoutSelectElements(
        root, selector.c_str(),
        [](HELEMENT he, LPVOID param) {
          *static_cast<HELEMENT*>(param) = he;
          return TRUE;
        },
        &found);
    return found;
  }
  RECT location(const std::string& id, UINT areas) const { return location_of(element(id), areas); }
  RECT location_of(HELEMENT he, UINT areas) const {
    RECT r{};
    HTMLayoutGetElementLocation(he, &r, areas);
    return r;
  }

 private:
  HWND m_hwnd = 0;
};

void expect_rect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom, const char* what) {
  EXPECT_EQ(r.left, left) << what;
  EXPECT_EQ(r.top, top) << what;
  EXPECT_EQ(r.right, right) << what;
  EXPECT_EQ(r.bottom, bottom) << what;
}

// body margin 8; #outer at 8,8 with padding 5 and border 1; #box inside
// its content box (14,14) with margin 4, border 2, padding 3, 100 x 40.
const char* kBoxes =
    "<!DOCTYPE html><body style='margin:8px'><div id=outer style='padding:5px;border:1px solid'>"
    "<div id=box style='margin:4px;border:2px solid;padding:3px;width:100px;height:40px'></div></div>"
    "<div id=tall style='height:2000px'></div>"
    "<div id=fixed style='position:fixed;top:0;left:0;width:50px;height:10px'></div></body>";

// The colour (0xRRGGBB) at x, y of the window's painted surface.
uint32_t pixel_at(cairo_surface_t* surface, int x, int y) {
  cairo_surface_flush(surface);
  auto* data = cairo_image_surface_get_data(surface);
  return *reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(surface) + x * 4) & 0xFFFFFF;
}

}  // namespace

TEST(EngineOperations, ElementLocationInEveryFrameAndBox) {
  EngineWindow window(400, 300);
  window.load(kBoxes);
  struct Case {
    UINT areas;
    LONG left, top, right, bottom;
  } cases[] = {
      {ROOT_RELATIVE | MARGIN_BOX, 14, 14, 14 + 118, 14 + 58},
      {ROOT_RELATIVE | BORDER_BOX, 18, 18, 18 + 110, 18 + 50},
      {ROOT_RELATIVE | PADDING_BOX, 20, 20, 20 + 106, 20 + 46},
      {ROOT_RELATIVE | CONTENT_BOX, 23, 23, 123, 63},
      {SELF_RELATIVE | BORDER_BOX, 0, 0, 110, 50},
      {SELF_RELATIVE | CONTENT_BOX, 5, 5, 105, 45},
      {CONTAINER_RELATIVE | BORDER_BOX, 4, 4, 114, 54},
      {VIEW_RELATIVE | BORDER_BOX, 18, 18, 128, 68},
  };
  for (const Case& c : cases)
    expect_rect(window.location("box", c.areas), c.left, c.top, c.right, c.bottom,
                ("areas " + std::to_string(c.areas)).c_str());

  // Scrolled by 30: the view frame moves, the document frame does not.
  HELEMENT root = 0;
  HTMLayoutGetRootElement(window.hwnd(), &root);
  HTMLayoutSetScrollPos(root, {0, 30}, FALSE);
  expect_rect(window.location("box", VIEW_RELATIVE | BORDER_BOX), 18, -12, 128, 38, "scrolled view frame");
  expect_rect(window.location("box", ROOT_RELATIVE | BORDER_BOX), 18, 18, 128, 68, "scrolled document frame");

  // Handle 0 answers an empty rectangle.
  RECT none{1, 1, 1, 1};
  EXPECT_EQ(HTMLayoutGetElementLocation(0, &none, ROOT_RELATIVE | BORDER_BOX), HLDOM_OK);
  expect_rect(none, 0, 0, 0, 0, "handle 0");
}

TEST(EngineOperations, RootScrollingIsClampedAndScrollsElementsIntoView) {
  EngineWindow window(400, 300);
  window.load(kBoxes);
  HELEMENT root = 0;
  HTMLayoutGetRootElement(window.hwnd(), &root);
  POINT position{};
  RECT view{};
  SIZE content{};
  ASSERT_EQ(HTMLayoutGetScrollInfo(root, &position, &view, &content), HLDOM_OK);
  // The document: 8 + (1+5+58+5+1) + 2000 + 8 = 2086 high; the vertical
  // scrollbar takes 15 px of the view's width.
  EXPECT_EQ(content.cy, 2086);
  expect_rect(view, 0, 0, 385, 300, "root view");

  HTMLayoutSetScrollPos(root, {0, 100000}, FALSE);
  HTMLayoutGetScrollInfo(root, &position, &view, &content);
  EXPECT_EQ(position.y, 2086 - 300);
  EXPECT_EQ(position.x, 0);

  // A fixed box stays at the top of the view.
  expect_rect(window.location("fixed", VIEW_RELATIVE | BORDER_BOX), 0, 0, 50, 10, "fixed box in the view");
  expect_rect(window.location("fixed", ROOT_RELATIVE | BORDER_BOX), 0, 1786, 50, 1796, "fixed box in the document");

  HTMLayoutScrollToView(window.element("box"), SCROLL_TO_TOP);
  HTMLayoutGetScrollInfo(root, &position, &view, &content);
  EXPECT_EQ(position.y, 18);
  // Already in view: nothing moves without SCROLL_TO_TOP.
  HTMLayoutScrollToView(window.element("box"), 0);
  HTMLayoutGetScrollInfo(root, &position, &view, &content);
  EXPECT_EQ(position.y, 18);
  HTMLayoutScrollToView(root, SCROLL_TO_TOP);
  HTMLayoutGetScrollInfo(root, &position, &view, &content);
  EXPECT_EQ(position.y, 0);
}

TEST(EngineOperations, OverflowAutoElementsScrollTheirContent) {
  EngineWindow window(400, 300);
  window.load(
      "<!DOCTYPE html><body style='margin:0'><div id=s style='overflow:auto;width:200px;height:100px'>"
      "<div id=a style='height:60px'></div><div id=b style='height:60px'>"
      "<span id=t>text</span></div><div style='height:60px'></div></div></body>");
  HELEMENT scroller = window.element("s");
  POINT position{};
  RECT view{};
  SIZE content{};
  HTMLayoutGetScrollInfo(scroller, &position, &view, &content);
  EXPECT_EQ(content.cy, 180);
  expect_rect(view, 0, 0, 185, 100, "scroller view");
  HTMLayoutSetScrollPos(scroller, {0, 500}, FALSE);
  HTMLayoutGetScrollInfo(scroller, &position, &view, &content);
  EXPECT_EQ(position.y, 80);
  // Block and inline content move with it.
  EXPECT_EQ(window.location("b", ROOT_RELATIVE | BORDER_BOX).top, 60 - 80);
  EXPECT_EQ(window.location("t", ROOT_RELATIVE | BORDER_BOX).top, 60 - 80);
  // An element that does not scroll: position 0, its content box.
  HTMLayoutGetScrollInfo(window.element("a"), &position, &view, &content);
  EXPECT_EQ(position.y, 0);
  EXPECT_EQ(content.cy, 60);
}

TEST(EngineOperations, MinimumWidthAndHeight) {
  EngineWindow window(400, 300);
  window.load(
      "<!DOCTYPE html><body style='margin:8px'><div style='width:300px;height:20px'></div>"
      "<p style='margin:0'>words that wrap</p></body>");
  EXPECT_EQ(HTMLayoutGetMinWidth(window.hwnd()), 316);
  // At 316 the paragraph's three words fit one line of 18 px.
  EXPECT_EQ(HTMLayoutGetMinHeight(window.hwnd(), 316), 8 + 20 + 18 + 8);
  // A measure leaves the window's own layout alone.
  EXPECT_EQ(HTMLayoutGetMinHeight(window.hwnd(), 316), 8 + 20 + 18 + 8);
}

// Each case lays the page out at a first size, which needs scrollbars, then
// resizes the window to one the whole document fits: no scrollbar is left.
TEST(EngineOperations, ScrollbarsOfAnEarlierSizeGoWhenTheDocumentFits) {
  struct Case {
    const char* what;
    const char* html;
    int first_width, first_height;
    int width, height;  // 0, 0: the autosize of the message popup
  } cases[] = {
      {"a box the new view holds exactly",
       "<!DOCTYPE html><body style='margin:0'><div style='width:300px;height:100px'>", 200, 300, 300, 100},
      {"a popup laid out at its creation size, then autosized",
       "<html><head><style>html { border: 2px solid; min-height: 100%; box-sizing: border-box }"
       " p { width: 340px }</style></head><body><p>Some text here</p><p><button>OK</button></p></body></html>",
       0, 500, 0, 0},
  };
  for (const Case& c : cases) {
    EngineWindow window(c.first_width, c.first_height);
    window.load(c.html);
    HELEMENT root = 0;
    HTMLayoutGetRootElement(window.hwnd(), &root);
    POINT position{};
    RECT view{};
    SIZE content{};
    HTMLayoutGetScrollInfo(root, &position, &view, &content);
    int width = c.width, height = c.height;
    if (width == 0) {
      width = HTMLayoutGetMinWidth(window.hwnd()) + 32;
      height = HTMLayoutGetMinHeight(window.hwnd(), width) + 8;
    }
    SetWindowPos(window.hwnd(), 0, 0, 0, width, height, SWP_NOMOVE);
    HTMLayoutGetScrollInfo(root, &position, &view, &content);
    expect_rect(view, 0, 0, width, height, c.what);
    expect_rect(window.location_of(root, ROOT_RELATIVE | MARGIN_BOX), 0, 0, width, c.width ? 100 : height, c.what);
  }
}

TEST(EngineOperations, PaintsThePageOnWmPaint) {
  EngineWindow window(200, 100);
  window.load(
      "<!DOCTYPE html><body style='margin:0;background:#ff0000'>"
      "<div style='margin-left:100px;height:50px;background:#0000ff'></div></body>");
  UpdateWindow(window.hwnd());
  cairo_surface_t* surface = win::headless::surface(window.hwnd());
  ASSERT_TRUE(surface);
  auto pixel = [&](int x, int y) { return pixel_at(surface, x, y); };
  EXPECT_EQ(pixel(50, 25), 0xFF0000u);   // the canvas takes the body's background
  EXPECT_EQ(pixel(150, 25), 0x0000FFu);  // the block
  EXPECT_EQ(pixel(150, 75), 0xFF0000u);
}

// ::first-line paints its background behind the first line's content only,
// as high as the line style's font, as Chromium paints it.
TEST(EngineOperations, PaintsTheFirstLineBackgroundBehindItsContent) {
  EngineWindow window(200, 100);
  window.load(
      "<!DOCTYPE html><style>p::first-line { background: #00ff00 }</style><body style='margin:0;background:#fff'>"
      "<p style='margin:0;width:100px;font:20px/40px serif'>aaaa bbbb cccc</p></body>");
  UpdateWindow(window.hwnd());
  cairo_surface_t* surface = win::headless::surface(window.hwnd());
  ASSERT_TRUE(surface);
  auto pixel = [&](int x, int y) { return pixel_at(surface, x, y); };
  EXPECT_EQ(pixel(1, 10), 0x00FF00u);   // above the first letter, inside the font's height
  EXPECT_EQ(pixel(1, 3), 0xFFFFFFu);    // the line's leading
  EXPECT_EQ(pixel(95, 10), 0xFFFFFFu);  // past the line's content
  EXPECT_EQ(pixel(1, 50), 0xFFFFFFu);   // the second line
}

TEST(EngineOperations, PaintsTheFirstLineDecorationOnItsTextOnly) {
  EngineWindow window(200, 100);
  window.load(
      "<!DOCTYPE html><style>p::first-line { text-decoration: underline; color: #ff0000 }</style>"
      "<body style='margin:0;background:#fff'><p style='margin:0;width:100px;font:20px/40px serif'>aaaa bbbb cccc</p>"
      "</body>");
  UpdateWindow(window.hwnd());
  cairo_surface_t* surface = win::headless::surface(window.hwnd());
  ASSERT_TRUE(surface);
  auto pixel = [&](int x, int y) { return pixel_at(surface, x, y); };
  auto red_in_rows = [&](int top, int bottom) {
    int red = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < 100; ++x) red += pixel(x, y) == 0xFF0000u ? 1 : 0;
    return red;
  };
  EXPECT_GT(red_in_rows(27, 34), 20);  // below the first line's baseline: its underline
  EXPECT_EQ(red_in_rows(40, 80), 0);   // the second line is neither red nor underlined
}
