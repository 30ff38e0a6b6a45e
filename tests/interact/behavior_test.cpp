// Elements that act as controls through the engine's behavior property:
// a click posts the events of the control they name and leaves its state;
// an element with behavior: edit is typed into as a text input is.
#include <gtest/gtest.h>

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

bool has_state(EngineWindow& window, const char* id, dom::State state) {
  dom::ResolvedHandle resolved = dom::resolve_handle(window.element(id));
  return resolved.state == dom::HandleState::Live && resolved.element->has_state(state);
}

void click_on(EngineWindow& window, const char* id) {
  RECT box{};
  HTMLayoutGetElementLocation(window.element(id), &box, VIEW_RELATIVE | BORDER_BOX);
  hl::click(window.hwnd(), (box.left + box.right) / 2, (box.top + box.bottom) / 2);
  window.pump();
  hl::advance(1000);  // the next click is a click of its own
}

bool logged(const std::vector<std::string>& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

std::string inner_text(HELEMENT he) {
  LPCSTR text = nullptr;
  HTMLayoutGetElementInnerText(he, &text);
  return text ? text : "";
}

std::u16string control_value(HELEMENT he) {
  VALUE value{};
  if (HTMLayoutControlGetValue(he, &value) != HLDOM_OK || value.t != T_STRING) return u"<none>";
  return reinterpret_cast<const char16_t*>(value.d.block + VALUE_STRING_TEXT_OFFSET);
}

RECT border_box(EngineWindow& window, const char* id) {
  RECT box{};
  HTMLayoutGetElementLocation(window.element(id), &box, ROOT_RELATIVE | BORDER_BOX);
  return box;
}

void with_control(int vk) {
  hl::key_down(VK_CONTROL);
  hl::key_press(vk);
  hl::key_up(VK_CONTROL);
}

TEST(Behavior, ElementsActAsTheControlTheirStyleNames) {
  struct Case {
    const char* behavior;
    const char* posted;  // the click's event, bubbling
    bool checked;        // the element's state after the click
  } cases[] = {
      {"button", "posted BUTTON_CLICK X", false},
      {"checkbox", "posted BUTTON_STATE_CHANGED X", true},
      {"radio", "posted BUTTON_STATE_CHANGED X", true},
      {"hyperlink", "posted HYPERLINK_CLICK X", false},
  };
  for (const Case& c : cases) {
    EngineWindow window;
    window.load(std::string("<div id=X style='behavior:") + c.behavior + ";height:30px'>control</div>");
    window.pump();
    window.take_log();
    click_on(window, "X");
    std::vector<std::string> log = window.take_log();
    EXPECT_TRUE(logged(log, c.posted)) << c.behavior;
    EXPECT_EQ(has_state(window, "X", dom::State::Checked), c.checked) << c.behavior;
  }
}

TEST(Behavior, PlainElementsAndUnknownBehaviorsStayPlain) {
  EngineWindow window;
  window.load("<div id=X style='behavior:teleport;height:30px'>text</div>");
  window.pump();
  window.take_log();
  click_on(window, "X");
  for (const std::string& line : window.take_log()) EXPECT_EQ(line.find("BUTTON_"), std::string::npos) << line;
}

// A click checks one radio of a group and clears the others, native or not.
TEST(Behavior, RadiosClearTheirGroup) {
  EngineWindow window;
  window.load(
      "<div id=A name=g style='behavior:radio;height:30px'>a</div>"
      "<div id=B name=g style='behavior:radio;height:30px'>b</div>");
  window.pump();
  click_on(window, "A");
  click_on(window, "B");
  EXPECT_FALSE(has_state(window, "A", dom::State::Checked));
  EXPECT_TRUE(has_state(window, "B", dom::State::Checked));
}

// Such an element takes the focus from the keyboard, and Space presses it.
TEST(Behavior, KeyboardReachesAndPressesThem) {
  EngineWindow window;
  window.load("<div id=X style='behavior:button;height:30px'>go</div>");
  window.pump();
  hl::key_press(VK_TAB);
  window.pump();
  window.take_log();
  hl::key_press(VK_SPACE);
  window.pump();
  EXPECT_TRUE(logged(window.take_log(), "posted BUTTON_CLICK X"));
}

// The same keys, clicks and clipboard use on an input and on a div with
// behavior: edit give the same deliveries, text and value.
TEST(Behavior, EditActsAsATextInput) {
  struct Result {
    std::vector<std::string> log;
    std::string text;
    std::u16string value;
    std::string clipboard;
  };
  auto play = [](const std::string& page) {
    EngineWindow window;
    window.load(
        "<style>body{margin:0} #T{display:block;width:200px;height:30px;"
        "box-sizing:border-box;margin:0;padding:0;border:0;font:16px serif}</style>" +
        page);
    window.pump();
    Result result;
    result.log = window.take_log();  // the load's DOCUMENT_COMPLETE and initial FOCUS_GOT
    hl::type_text("ab");
    hl::key_press(VK_BACK);
    hl::click(window.hwnd(), 1, 15);  // the caret goes before the first character
    window.pump();
    hl::advance(1000);
    hl::type_text("x");
    hl::key_down(VK_SHIFT);
    hl::key_press(VK_END);
    hl::key_up(VK_SHIFT);
    with_control('C');
    window.pump();
    for (std::string& line : window.take_log()) result.log.push_back(std::move(line));
    HELEMENT t = window.element("T");
    result.text = inner_text(t);
    result.value = control_value(t);
    result.clipboard = hl::clipboard_text().value_or("");
    return result;
  };
  Result input = play("<input id=T value='Go'>");
  Result edit = play("<div id=T style='behavior:edit'>G<b>o</b></div>");
  EXPECT_EQ(edit.text, "xGoa");
  EXPECT_EQ(edit.value, u"xGoa");
  EXPECT_EQ(edit.clipboard, "Goa");
  EXPECT_TRUE(logged(edit.log, "posted FOCUS_GOT T>-"));
  EXPECT_TRUE(logged(edit.log, "EDIT_VALUE_CHANGING|S T"));
  EXPECT_TRUE(logged(edit.log, "posted EDIT_VALUE_CHANGED T"));
  EXPECT_EQ(edit.log, input.log);
  EXPECT_EQ(edit.text, input.text);
  EXPECT_EQ(edit.clipboard, input.clipboard);
}

// A block that became an edit keeps a block's width and is one line high;
// in a row of floats it shrinks to an input's width.
TEST(Behavior, EditKeepsTheBoxOfItsDisplay) {
  EngineWindow window(400, 300);
  window.load(
      "<style>body{margin:0;font:16px serif}</style>"
      "<div id=P>plain</div>"
      "<div id=E style='behavior:edit;margin:0 10px;padding:2px'>text</div>"
      "<div id=W style='behavior:edit;width:120px'>text</div>"
      "<div style='float:left' id=F><span id=S style='behavior:edit;display:block'>x</span></div>"
      "<input id=I style='float:left;border:0;padding:0;font:16px serif'>");
  window.pump();
  RECT plain = border_box(window, "P"), edit = border_box(window, "E");
  EXPECT_EQ(edit.left, 10);
  EXPECT_EQ(edit.right, 390);
  EXPECT_EQ(edit.bottom - edit.top, plain.bottom - plain.top + 4);
  RECT fixed = border_box(window, "W");
  EXPECT_EQ(fixed.right - fixed.left, 120);
  RECT shrunk = border_box(window, "S"), input = border_box(window, "I");
  EXPECT_EQ(shrunk.right - shrunk.left, input.right - input.left);
}

// The page's text holds what the edit shows, not the text it started with.
TEST(Behavior, EditTextIsPartOfThePageText) {
  EngineWindow window;
  window.load("<p id=P>Name: <span id=T style='behavior:edit'>A<i>nn</i></span>.</p>");
  window.pump();
  hl::type_text("a");
  window.pump();
  EXPECT_EQ(inner_text(window.element("P")), "Name: Anna.");
}

// Hovering restyles the edit; it must match the rules its first style did.
TEST(Behavior, EditIsRestyledAsItWasStyled) {
  EngineWindow window(400, 300);
  window.load(
      "<style>body{margin:0} :enabled{width:100px} div:hover{color:red}</style>"
      "<div id=E style='behavior:edit;height:30px'>x</div>");
  window.pump();
  RECT before = border_box(window, "E");
  hl::mouse_move(window.hwnd(), 10, 15);
  window.pump();
  RECT after = border_box(window, "E");
  EXPECT_EQ(before.right, 400);
  EXPECT_EQ(after.right, before.right);
}

// Any element may carry behavior: edit; a form control keeps its own kind.
TEST(Behavior, EditOnAnyElementIsSafe) {
  const char* pages[] = {
      "<html style='behavior:edit'><body>page</body></html>",
      "<body style='behavior:edit'>page</body>",
      "<table><tr><td id=T style='behavior:edit'>cell</td><td>next</td></tr></table>",
      "<ul><li id=T style='behavior:edit'>item</li></ul>",
      "<img id=T src=none.png style='behavior:edit'>",
      "<span id=T style='behavior:edit'>in <i>a</i> line</span> after",
      "<div style='behavior:edit'><div id=T style='behavior:edit'>nested</div></div>",
  };
  for (const char* page : pages) {
    EngineWindow window;
    window.load(page);
    window.pump();
    hl::type_text("ok");
    hl::key_press(VK_HOME);
    hl::key_press(VK_DELETE);
    window.pump();
    RECT box{};
    HTMLayoutGetElementLocation(window.element("T"), &box, ROOT_RELATIVE | BORDER_BOX);
  }
  EngineWindow window;
  window.load("<input id=C type=checkbox style='behavior:edit'>");
  window.pump();
  VALUE value{};
  HTMLayoutControlGetValue(window.element("C"), &value);
  EXPECT_EQ(value.t, T_BOOL);
}

}  // namespace
}  // namespace interact_test
