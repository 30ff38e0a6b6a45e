// Elements that act as controls through the engine's behavior property:
// a click posts the events of the control they name and leaves its state.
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
  RECT box {};
  HTMLayoutGetElementLocation(window.element(id), &box, VIEW_RELATIVE | BORDER_BOX);
  hl::click(window.hwnd(), (box.left + box.right) / 2, (box.top + box.bottom) / 2);
  window.pump();
  hl::advance(1000);  // the next click is a click of its own
}

bool logged(const std::vector<std::string>& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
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
  for (const std::string& line : window.take_log())
    EXPECT_EQ(line.find("BUTTON_"), std::string::npos) << line;
}

// A click checks one radio of a group and clears the others, native or not.
TEST(Behavior, RadiosClearTheirGroup) {
  EngineWindow window;
  window.load("<div id=A name=g style='behavior:radio;height:30px'>a</div>"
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

}  // namespace
}  // namespace interact_test
