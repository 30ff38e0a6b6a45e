// What input leaves behind: checked states, chosen options, scroll
// offsets, :hover, the cursor, text selected with the mouse, and the
// window closed by Alt+F4.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/dom.h"
#include "document/handles.h"
#include "engine_window.h"
#include "headless/headless.h"

namespace interact_test {
namespace {

namespace hl = win::headless;

const std::string kBlocks =
    "<style>html,body{margin:0;padding:0}"
    "a,input,select,div,p{display:block;box-sizing:border-box;width:200px;height:30px;"
    "margin:0;padding:0;border:0}</style>";

class ControlsState : public testing::Test {
 protected:
  void load(const std::string& body) {
    window.load(kBlocks + body);
    window.pump();
  }
  void click(int x, int y) {
    hl::click(window.hwnd(), x, y);
    window.pump();
    hl::advance(1000);  // the next click is a click of its own
  }
  // A click on the centre of the element's border box.
  void click_on(const char* id) {
    RECT box{};
    HTMLayoutGetElementLocation(window.element(id), &box, VIEW_RELATIVE | BORDER_BOX);
    click((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  }
  void key(int vk) {
    hl::key_press(vk);
    window.pump();
  }
  VALUE value_of(const char* id) {
    VALUE value{};
    HTMLayoutControlGetValue(window.element(id), &value);
    return value;
  }
  POINT root_scroll() {
    HELEMENT root = 0;
    HTMLayoutGetRootElement(window.hwnd(), &root);
    POINT position{};
    RECT view{};
    SIZE content{};
    HTMLayoutGetScrollInfo(root, &position, &view, &content);
    return position;
  }
  std::u16string chosen_value() {
    VALUE value = value_of("S");
    if (value.t != T_STRING) return u"<none>";
    return reinterpret_cast<const char16_t*>(value.d.block + VALUE_STRING_TEXT_OFFSET);
  }
  bool has_state(const char* id, dom::State state) {
    dom::ResolvedHandle resolved = dom::resolve_handle(window.element(id));
    return resolved.state == dom::HandleState::Live && resolved.element->has_state(state);
  }

  EngineWindow window;
};

TEST_F(ControlsState, CheckboxTogglesOnEachClick) {
  load("<input type=checkbox id=C>");
  click_on("C");
  EXPECT_EQ(value_of("C").t, T_BOOL);
  EXPECT_EQ(value_of("C").d.i, 1);
  EXPECT_TRUE(has_state("C", dom::State::Checked));
  click_on("C");
  EXPECT_EQ(value_of("C").d.i, 0);
}

TEST_F(ControlsState, RadioClearsTheOthersOfItsGroupOnly) {
  load(
      "<input type=radio name=g id=A checked><input type=radio name=g id=B>"
      "<input type=radio name=other id=C checked>");
  window.take_log();
  click_on("B");
  EXPECT_FALSE(has_state("A", dom::State::Checked));
  EXPECT_TRUE(has_state("B", dom::State::Checked));
  EXPECT_TRUE(has_state("C", dom::State::Checked));
  int state_changes = 0;
  for (const std::string& line : window.take_log()) state_changes += line.rfind("posted BUTTON_STATE_CHANGED", 0) == 0;
  EXPECT_EQ(state_changes, 2);  // both phases, for B alone
  click_on("B");                // already checked: no change, still a click
  EXPECT_TRUE(has_state("B", dom::State::Checked));
}

TEST_F(ControlsState, SelectTakesChosenOptionByMouseAndKeys) {
  load("<select id=S><option value=1>one<option value=2>two<option value=3>three</select>");
  click(100, 15);  // opens the list below the select
  RECT box{};
  HTMLayoutGetElementLocation(window.element("S"), &box, VIEW_RELATIVE | BORDER_BOX);
  click(100, box.bottom + 1 + 30);  // the lower half of the second row
  EXPECT_EQ(chosen_value(), u"2");
  key(VK_DOWN);  // the select kept the focus
  EXPECT_EQ(chosen_value(), u"3");
  key(VK_HOME);
  EXPECT_EQ(chosen_value(), u"1");
  key('T');  // the next option starting with "t", wrapping round
  EXPECT_EQ(chosen_value(), u"2");
  key('T');
  EXPECT_EQ(chosen_value(), u"3");
  key('T');
  EXPECT_EQ(chosen_value(), u"2");
}

TEST_F(ControlsState, DropDownListShowsGroupLabelsThatCannotBeChosen) {
  load(
      "<select id=S><optgroup label=Might><option value=1>one</optgroup>"
      "<optgroup label=Magic><option value=2>two</optgroup></select>");
  click(100, 15);  // opens the list: rows Might, one, Magic, two
  RECT box{};
  HTMLayoutGetElementLocation(window.element("S"), &box, VIEW_RELATIVE | BORDER_BOX);
  auto row_centre = [&](int row) { return int(box.bottom) + 1 + 20 * row + 10; };
  click(100, row_centre(2));  // "Magic": the list stays open
  EXPECT_EQ(chosen_value(), u"1");
  click(100, row_centre(3));
  EXPECT_EQ(chosen_value(), u"2");
}

TEST_F(ControlsState, LabelClickTogglesItsCheckboxOnceAsSynthesizedClick) {
  load(
      "<style>label{display:block;width:200px;height:30px}</style>"
      "<label id=L><input type=checkbox id=C style='display:inline;width:auto;height:auto'> brave</label>"
      "<label id=M for=C>again</label><label id=D for=X>off</label><input type=checkbox id=X disabled>");
  std::vector<UINT> reasons;
  window.on_event = [&](HELEMENT, UINT group, void* record) -> BOOL {
    auto* behavior = static_cast<BEHAVIOR_EVENT_PARAMS*>(record);
    if (group == HANDLE_BEHAVIOR_EVENT && (behavior->cmd == BUTTON_CLICK || behavior->cmd == BUTTON_STATE_CHANGED))
      reasons.push_back(behavior->reason);
    return FALSE;
  };
  click_on("L");  // on the label's text, beside its checkbox
  EXPECT_TRUE(has_state("C", dom::State::Checked));
  EXPECT_EQ(reasons, (std::vector<UINT>{SYNTHESIZED, SYNTHESIZED}));
  click_on("C");  // the checkbox itself, inside its label: one toggle, by mouse
  EXPECT_FALSE(has_state("C", dom::State::Checked));
  EXPECT_EQ(reasons.back(), UINT(BY_MOUSE_CLICK));
  click_on("M");
  EXPECT_TRUE(has_state("C", dom::State::Checked));
  click_on("D");
  EXPECT_FALSE(has_state("X", dom::State::Checked));
}

TEST_F(ControlsState, MultipleListBoxChoosesByClickCtrlShiftAndKeysAndScrolls) {
  load(
      "<select id=S multiple size=3 style='height:auto'><option id=a>a<option id=b>b<option id=c>c"
      "<option id=d>d<option id=e>e</select>");
  auto chosen = [&] {
    std::string ids;
    for (const char* id : {"a", "b", "c", "d", "e"})
      if (has_state(id, dom::State::Checked)) ids += id;
    return ids;
  };
  auto top_row = [&] { return dom::resolve_handle(window.element("S")).element->list_top_row(); };
  auto with_key_held = [&](int vk, auto&& action) {
    hl::key_down(vk);
    action();
    hl::key_up(vk);
    window.pump();
  };
  EXPECT_EQ(chosen_value(), u"<none>");  // a multiple select chooses nothing by itself
  click(100, 8);                         // rows of 17 px: "a"
  EXPECT_EQ(chosen(), "a");
  with_key_held(VK_CONTROL, [&] { click(100, 42); });  // "c" added
  EXPECT_EQ(chosen(), "ac");
  with_key_held(VK_SHIFT, [&] { click(100, 25); });  // from "c", the last row clicked alone, to "b"
  EXPECT_EQ(chosen(), "bc");
  key(VK_DOWN);
  EXPECT_EQ(chosen(), "c");
  with_key_held(VK_SHIFT, [&] { key(VK_DOWN); });
  EXPECT_EQ(chosen(), "cd");
  EXPECT_EQ(top_row(), 1u);  // "d" scrolled into view
  with_key_held(VK_CONTROL, [&] { key(VK_UP); });
  key(VK_SPACE);  // toggles the current row, "c"
  EXPECT_EQ(chosen(), "d");
  EXPECT_EQ(chosen_value(), u"d");
  key(VK_END);
  EXPECT_EQ(chosen(), "e");
  EXPECT_EQ(top_row(), 2u);
  hl::mouse_wheel(window.hwnd(), 100, 20, WHEEL_DELTA);
  window.pump();
  EXPECT_EQ(top_row(), 0u);
  EXPECT_EQ(root_scroll().y, 0);
  key('B');
  EXPECT_EQ(chosen(), "b");
}

TEST_F(ControlsState, WheelAndKeysScrollTheRoot) {
  load("<div id=D style='height:3000px'>long</div>");
  hl::mouse_move(window.hwnd(), 100, 100);
  hl::mouse_wheel(window.hwnd(), 100, 100, -WHEEL_DELTA);
  window.pump();
  EXPECT_EQ(root_scroll().y, 100);
  key(VK_DOWN);
  EXPECT_EQ(root_scroll().y, 140);
  key(VK_END);
  RECT client{};
  GetClientRect(window.hwnd(), &client);
  EXPECT_EQ(root_scroll().y, 3000 - (client.bottom - client.top));
  key(VK_HOME);
  EXPECT_EQ(root_scroll().y, 0);
  key(VK_NEXT);
  EXPECT_GT(root_scroll().y, 200);
}

TEST_F(ControlsState, ArrowsInFocusedInputMoveTheCaretNotThePage) {
  load("<input id=T value=abc><div style='height:3000px'>long</div>");
  key(VK_DOWN);
  key(VK_LEFT);
  EXPECT_EQ(root_scroll().y, 0);
  key(VK_NEXT);  // an input has no use for Page Down
  EXPECT_GT(root_scroll().y, 0);
}

TEST_F(ControlsState, WheelScrollsInnerScrollerFirstThenTheRoot) {
  load(
      "<div id=S style='height:100px;overflow:auto'><div style='height:150px;width:auto'>in</div></div>"
      "<div style='height:3000px'>long</div>");
  hl::mouse_move(window.hwnd(), 50, 50);
  hl::mouse_wheel(window.hwnd(), 50, 50, -WHEEL_DELTA);
  window.pump();
  POINT inner{};
  RECT view{};
  SIZE content{};
  HTMLayoutGetScrollInfo(window.element("S"), &inner, &view, &content);
  EXPECT_EQ(inner.y, 50);  // all it can: 150 - 100
  EXPECT_EQ(root_scroll().y, 0);
  hl::mouse_wheel(window.hwnd(), 50, 50, -WHEEL_DELTA);
  window.pump();
  EXPECT_EQ(root_scroll().y, 100);
}

TEST_F(ControlsState, DraggingTheRootScrollbarScrolls) {
  load("<div id=D style='height:3000px'>long</div>");
  RECT client{};
  GetClientRect(window.hwnd(), &client);
  const int x = client.right - 7;  // on the vertical scrollbar
  window.take_log();
  hl::mouse_move(window.hwnd(), x, 20);
  hl::mouse_down(window.hwnd(), hl::Button::Left, x, 20);
  hl::mouse_move(window.hwnd(), x, 50);
  hl::mouse_up(window.hwnd(), hl::Button::Left, x, 50);
  window.pump();
  // The thumb moved 30 px along a track as tall as the view: the content
  // moves 30 * content / track.
  HELEMENT root = 0;
  HTMLayoutGetRootElement(window.hwnd(), &root);
  POINT position{};
  RECT view{};
  SIZE content{};
  HTMLayoutGetScrollInfo(root, &position, &view, &content);
  EXPECT_NEAR(position.y, 30.0 * content.cy / (view.bottom - view.top), 1.0);
  // The press belongs to the root, not to the element under the bar.
  std::vector<std::string> log = window.take_log();
  EXPECT_NE(std::find(log.begin(), log.end(), "MOUSE_DOWN html"), log.end());
}

TEST_F(ControlsState, HoverHoldsForTheChainAndEndsWhenThePointerLeaves) {
  load("<div id=O style='height:120px;padding:30px'><div id=I>inner</div></div>");
  hl::mouse_move(window.hwnd(), 100, 45);
  window.pump();
  EXPECT_TRUE(has_state("I", dom::State::Hover));
  EXPECT_TRUE(has_state("O", dom::State::Hover));
  SendMessageA(window.hwnd(), WM_MOUSELEAVE, 0, 0);
  window.pump();
  EXPECT_FALSE(has_state("I", dom::State::Hover));
  EXPECT_FALSE(has_state("O", dom::State::Hover));
  EXPECT_EQ(window.take_log().back(), "MOUSE_LEAVE I");
}

// Dispatches what waits but paints nothing, so the region left to paint
// can be read.
void dispatch_without_painting() {
  MSG msg;
  while (PeekMessageA(&msg, 0, 0, WM_PAINT - 1, PM_REMOVE) ||
         PeekMessageA(&msg, 0, WM_PAINT + 1, 0xFFFFFFFF, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

TEST_F(ControlsState, PressRepaintsOnlyWhatItsStylesChanged) {
  load(
      "<style>p{height:30px;margin:0}p:active{color:red}</style>"
      "<p id=A>a</p><p id=B>b</p><p id=C>c</p>");
  hl::mouse_move(window.hwnd(), 10, 45);
  window.pump();  // painted: nothing left to paint
  hl::mouse_down(window.hwnd(), hl::Button::Left, 10, 45);
  dispatch_without_painting();
  // B, and the html and body above it, are :active now; only B looks
  // different.
  RECT dirty{};
  ASSERT_TRUE(GetUpdateRect(window.hwnd(), &dirty, FALSE));
  EXPECT_GE(dirty.top, 30);
  EXPECT_LE(dirty.bottom, 60);
}

TEST_F(ControlsState, CursorFollowsCss) {
  load("<a id=L href=x>link</a><input id=T><p id=P>text</p>");
  auto cursor_at = [&](int y, int x = 100) {
    hl::mouse_move(window.hwnd(), x, y);
    window.pump();
    SendMessageA(window.hwnd(), WM_SETCURSOR, window.hwnd(), 1);
    return SetCursor(0);  // answers the cursor the engine set
  };
  EXPECT_EQ(cursor_at(15), LoadCursorA(0, IDC_HAND));
  EXPECT_EQ(cursor_at(45), LoadCursorA(0, IDC_IBEAM));
  EXPECT_EQ(cursor_at(75), LoadCursorA(0, IDC_ARROW));
  EXPECT_EQ(cursor_at(70, 5), LoadCursorA(0, IDC_IBEAM));  // over the paragraph's text
}

TEST_F(ControlsState, DraggingAcrossInputSelectsItsText) {
  load("<input id=T value='one two'>");
  hl::mouse_down(window.hwnd(), hl::Button::Left, 1, 15);
  hl::mouse_move(window.hwnd(), 190, 15);
  hl::mouse_up(window.hwnd(), hl::Button::Left, 190, 15);
  window.pump();
  hl::key_down(VK_CONTROL);
  hl::key_press('C');
  hl::key_up(VK_CONTROL);
  window.pump();
  EXPECT_EQ(hl::clipboard_text(), "one two");
}

TEST_F(ControlsState, DoubleClickInInputSelectsWord) {
  load("<input id=T value='one two'>");
  hl::click(window.hwnd(), 3, 15);
  hl::click(window.hwnd(), 3, 15);
  window.pump();
  hl::type_text("X");
  window.pump();
  LPCSTR text = nullptr;
  HTMLayoutGetElementInnerText(window.element("T"), &text);
  EXPECT_STREQ(text, "X two");
}

TEST_F(ControlsState, CaretBlinksForAWhileThenRestsShown) {
  load("<input id=T>");
  ASSERT_TRUE(hl::next_timer_due().has_value());  // the caret's blink
  for (int elapsed = 0; elapsed < 6000; elapsed += 100) {
    hl::advance(100);
    window.pump();
  }
  // An idle page runs no timer, so a walkthrough that waits knows nothing
  // more can happen.
  EXPECT_FALSE(hl::next_timer_due().has_value());
  key(VK_LEFT);  // a caret move blinks it again
  EXPECT_TRUE(hl::next_timer_due().has_value());
}

// A handler may run a nested message loop (a message popup) from a press:
// the mouse must not be held by this window meanwhile.
TEST_F(ControlsState, CaptureIsTakenAfterThePressHandlers) {
  load("<div id=D>text</div>");
  HWND captured_in_handler = 1;
  window.on_event = [&](HELEMENT, UINT group, void* record) -> BOOL {
    if (group == HANDLE_MOUSE && *static_cast<UINT*>(record) == MOUSE_DOWN) captured_in_handler = GetCapture();
    return FALSE;
  };
  hl::mouse_down(window.hwnd(), hl::Button::Left, 100, 15);
  window.pump();
  EXPECT_EQ(captured_in_handler, 0u);
  EXPECT_EQ(GetCapture(), window.hwnd());  // held while the button is down
  hl::mouse_up(window.hwnd(), hl::Button::Left, 100, 15);
  window.pump();
  EXPECT_EQ(GetCapture(), 0u);
}

// Whether the focus ring's blue shows just left of the element's border box.
bool ring_shows_beside(EngineWindow& window, const char* id) {
  RECT box{};
  HTMLayoutGetElementLocation(window.element(id), &box, VIEW_RELATIVE | BORDER_BOX);
  cairo_surface_t* surface = hl::surface(window.hwnd());
  cairo_surface_flush(surface);
  const unsigned char* row =
      cairo_image_surface_get_data(surface) + ((box.top + box.bottom) / 2) * cairo_image_surface_get_stride(surface);
  const unsigned char* pixel = row + (box.left - 1) * 4;  // BGRA in memory
  return pixel[0] > pixel[2] + 100;
}

TEST_F(ControlsState, FocusRingShowsForKeyboardFocusNotForAClickedButton) {
  load("<button id=A style='margin:20px'>a</button><button id=B style='margin:20px'>b</button>");
  key(VK_TAB);
  EXPECT_TRUE(ring_shows_beside(window, "A"));
  click_on("B");
  EXPECT_FALSE(ring_shows_beside(window, "A"));
  EXPECT_FALSE(ring_shows_beside(window, "B"));
}

TEST_F(ControlsState, AltF4ClosesWindowWithoutFocusEvents) {
  load("<input id=T>");
  window.take_log();
  hl::alt_f4();
  window.pump();
  EXPECT_FALSE(IsWindow(window.hwnd()));
  for (const std::string& line : window.take_log()) EXPECT_EQ(line.find("FOCUS"), std::string::npos);
}

}  // namespace
}  // namespace interact_test
