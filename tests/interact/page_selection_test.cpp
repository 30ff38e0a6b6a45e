// Selecting the page's own text with the mouse and keys, and copying it:
// drags across paragraphs, double and triple clicks (and drags after them),
// Shift+click, Ctrl+A,
// presses that select nothing, the selection painted, and a page redrawn
// with the same text keeping it.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <string>

#include "engine_window.h"
#include "headless/headless.h"

namespace interact_test {
namespace {

namespace hl = win::headless;

// Lines 20px high: A on 0-20, B on 40-60, the link line on 80-100, N on 120-140.
const std::string kPage =
    "<style>html,body{margin:0}body{font:16px/20px sans-serif}p{margin:0 0 20px}</style>"
    "<p id=A>The brass key lies here.</p><p id=B>A door to the north.</p>"
    "<p><a id=L href=x>a link</a> <button id=G>Go</button></p>"
    "<p id=N style=\"user-select: none\">Not for copying</p>";

class PageSelection : public testing::Test {
 protected:
  void SetUp() override {
    window.load(kPage);
    window.pump();
    hl::set_clipboard_text("before");
  }
  void drag(POINT from, POINT to) {
    hl::mouse_move(window.hwnd(), from.x, from.y);
    hl::mouse_down(window.hwnd(), hl::Button::Left, from.x, from.y);
    hl::mouse_move(window.hwnd(), (from.x + to.x) / 2, (from.y + to.y) / 2);
    hl::mouse_move(window.hwnd(), to.x, to.y);
    hl::mouse_up(window.hwnd(), hl::Button::Left, to.x, to.y);
    window.pump();
  }
  void ctrl(int key) {
    hl::key_down(VK_CONTROL);
    hl::key_press(key);
    hl::key_up(VK_CONTROL);
    window.pump();
  }
  std::string copied() {
    ctrl('C');
    return hl::clipboard_text().value_or("");
  }
  EngineWindow window{400, 300};
};

TEST_F(PageSelection, DragOverTwoParagraphsCopiesBothWithALineBreak) {
  drag({0, 10}, {399, 50});
  EXPECT_EQ(copied(), "The brass key lies here.\n\nA door to the north.");
  EXPECT_EQ(hl::primary_selection_text(), "The brass key lies here.\n\nA door to the north.");
  // The Copy key copies as Ctrl+C does, and the script gets no key for it.
  hl::set_clipboard_text("before");
  window.take_log();
  hl::app_command(APPCOMMAND_COPY);
  window.pump();
  EXPECT_EQ(hl::clipboard_text(), "The brass key lies here.\n\nA door to the north.");
  EXPECT_EQ(window.take_log(), std::vector<std::string>{});
  // Dragged backwards, from inside a word: the same text between the places.
  drag({399, 50}, {45, 10});
  std::string text = copied();
  EXPECT_TRUE(text.starts_with("ass key") || text.starts_with("rass key")) << text;
  EXPECT_TRUE(text.ends_with("\n\nA door to the north.")) << text;
}

TEST_F(PageSelection, DoubleClickTakesAWordAndATripleClickTheBlock) {
  hl::click(window.hwnd(), 50, 10);
  hl::click(window.hwnd(), 50, 10);
  window.pump();
  EXPECT_EQ(copied(), "brass");
  hl::click(window.hwnd(), 50, 10);
  window.pump();
  EXPECT_EQ(copied(), "The brass key lies here.");
  // A drag after a double click takes whole words.
  hl::advance(1000);
  hl::click(window.hwnd(), 50, 10);
  hl::mouse_down(window.hwnd(), hl::Button::Left, 50, 10);
  hl::mouse_move(window.hwnd(), 30, 50);
  hl::mouse_up(window.hwnd(), hl::Button::Left, 30, 50);
  window.pump();
  EXPECT_EQ(copied(), "brass key lies here.\n\nA door");
  // Shift+click stretches the selection from where it began.
  hl::advance(1000);
  hl::click(window.hwnd(), 0, 10);
  hl::key_down(VK_SHIFT);
  hl::click(window.hwnd(), 399, 50);
  hl::key_up(VK_SHIFT);
  window.pump();
  EXPECT_EQ(copied(), "The brass key lies here.\n\nA door to the north.");
}

TEST_F(PageSelection, CtrlASelectsThePageAndTheKeysStillReachTheScript) {
  window.take_log();
  ctrl('A');
  EXPECT_EQ(copied(), "The brass key lies here.\n\nA door to the north.\n\na link Go\n\nNot for copying");
  std::vector<std::string> log = window.take_log();
  EXPECT_NE(std::find(log.begin(), log.end(), "KEY_DOWN|S html 67"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "KEY_DOWN html 67"), log.end());
  // A click elsewhere on the page lets the selection go.
  hl::advance(1000);
  hl::click(window.hwnd(), 10, 50);
  window.pump();
  hl::set_clipboard_text("before");
  EXPECT_EQ(copied(), "before");
}

TEST_F(PageSelection, PressesThatSelectNothing) {
  struct Case {
    const char* what;
    POINT from;
  } cases[] = {
      {"on a link", {10, 90}},
      {"on a button", {70, 90}},
      {"on user-select: none", {10, 130}},
  };
  for (const Case& c : cases) {
    hl::advance(1000);
    drag(c.from, {399, 50});
    EXPECT_EQ(copied(), "before") << c.what;
  }
  // A sinking handler that takes the press keeps the default action away.
  window.on_event = [](HELEMENT, UINT group, void* record) {
    return group == HANDLE_MOUSE && static_cast<MOUSE_PARAMS*>(record)->cmd == (MOUSE_DOWN | SINKING);
  };
  drag({0, 10}, {399, 50});
  window.on_event = nullptr;
  EXPECT_EQ(copied(), "before");
}

// The share of the row's pixels in the selection's colour.
int highlighted_pixels(HWND hwnd, int y) {
  cairo_surface_t* surface = hl::surface(hwnd);
  cairo_surface_flush(surface);
  auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                y * cairo_image_surface_get_stride(surface));
  COLORREF c = GetSysColor(COLOR_HIGHLIGHT);
  uint32_t wanted = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
  return int(std::count(row, row + cairo_image_surface_get_width(surface), wanted));
}

TEST_F(PageSelection, IsPaintedInTheSystemColours) {
  EXPECT_EQ(highlighted_pixels(window.hwnd(), 10), 0);
  drag({0, 10}, {399, 10});
  EXPECT_GT(highlighted_pixels(window.hwnd(), 10), 60);
  EXPECT_EQ(highlighted_pixels(window.hwnd(), 50), 0);
}

TEST_F(PageSelection, AReplacedPageKeepsItWhenItsTextStays) {
  hl::click(window.hwnd(), 50, 10);
  hl::click(window.hwnd(), 50, 10);
  window.pump();
  window.load(kPage);
  window.pump();
  EXPECT_EQ(copied(), "brass");
  // Other text where the selection was: it goes.
  std::string changed = kPage;
  changed.replace(changed.find("brass"), 5, "iron");
  window.load(changed);
  window.pump();
  hl::set_clipboard_text("before");
  EXPECT_EQ(copied(), "before");
}

}  // namespace
}  // namespace interact_test
