// Random input over a page with every kind of control, while handlers
// replace the document or destroy the window at arbitrary deliveries: the
// engine must go on without touching what went away. Meant to run under
// the sanitizer build too.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine_window.h"
#include "headless/headless.h"

namespace interact_test {
namespace {

namespace hl = win::headless;

// Text fields, buttons, a select, an inner scroller, a box lying over other controls, and enough
// height for the page itself to scroll, so random points and keys reach many different paths.
const std::string kPage =
    "<p id=P>Text <a id=L href=x>link <b>bold</b></a></p>"
    "<input id=T value=abc><input type=password id=W><textarea id=A>one\ntwo</textarea>"
    "<button id=B>press</button><input type=checkbox id=C><input type=radio name=r id=R1>"
    "<input type=radio name=r id=R2><select id=S><option>1<option>2</select>"
    "<div style='height:80px;overflow:auto'><div style='height:400px'>scrolled</div></div>"
    "<div style='position:absolute;left:50px;top:40px;width:60px;height:60px;z-index:3'>over</div>"
    "<div style='height:2000px'>long</div>";

// Performs one random action and leaves pumping to the caller. Moves take two of the ten kinds, so
// they come twice as often as the others.
void random_input(std::mt19937& random, HWND hwnd) {
  // The ranges go 20 px beyond the 400 by 300 window on each side, so some input falls outside it.
  std::uniform_int_distribution<int> x(-20, 420), y(-20, 320), kind(0, 9);
  static const int keys[] = {VK_TAB,  VK_RETURN, VK_SPACE, VK_LEFT,   VK_RIGHT, VK_UP,    VK_DOWN,
                             VK_HOME, VK_END,    VK_BACK,  VK_DELETE, VK_NEXT,  VK_PRIOR, VK_ESCAPE};
  switch (kind(random)) {
    case 0:
    case 1:
      hl::mouse_move(hwnd, x(random), y(random));
      break;
    case 2:
      hl::click(hwnd, x(random), y(random));
      break;
    case 3:
      // Press and release are separate kinds, so a button may stay down over many steps, or be
      // released without a press.
      hl::mouse_down(hwnd, hl::Button::Left, x(random), y(random));
      break;
    case 4:
      hl::mouse_up(hwnd, hl::Button::Left, x(random), y(random));
      break;
    case 5:
      hl::mouse_wheel(hwnd, x(random), y(random), random() % 2 ? WHEEL_DELTA : -WHEEL_DELTA);
      break;
    case 6:
      hl::key_press(keys[random() % std::size(keys)]);
      break;
    case 7:
      hl::type_text(random() % 2 ? "q" : "\xd0\xb6");
      break;
    case 8:
      hl::key_down(VK_CONTROL);
      // The index is 0 to 3, one of the four letters and not the string's terminator. Control goes
      // up again within the same step, so it does not turn later keys into shortcuts.
      hl::key_press("ACXV"[random() % 4]);
      hl::key_up(VK_CONTROL);
      break;
    case 9:
      // 0 to 699, which puts following presses on either side of the double-click time.
      hl::advance(random() % 700);
      break;
  }
}

TEST(RandomInput, SurvivesDocumentReplacedAtAnyDelivery) {
  EngineWindow window;
  window.load(kPage);
  // A fixed seed, shared by the input and the handler, makes a failing run repeatable.
  std::mt19937 random(7);
  window.on_event = [&](HELEMENT, UINT, void*) -> BOOL {
    // About one delivery in 40 loads the page again from inside the handler, while the engine is
    // still busy with the event.
    if (random() % 40 == 0) window.load(kPage);
    return random() % 10 == 0;  // now and then a handler takes the event
  };
  for (int step = 0; step < 3000; ++step) {
    random_input(random, window.hwnd());
    window.pump();
  }
  EXPECT_TRUE(IsWindow(window.hwnd()));
}

TEST(RandomInput, SurvivesWindowDestroyedAtAnyDelivery) {
  // Takes deliveries 1, 8, 15 and so on up to 197, each in a new window with its own seed, so
  // destruction strikes at many different kinds of event.
  for (int victim = 1; victim < 200; victim += 7) {
    EngineWindow window;
    window.load(kPage);
    std::mt19937 random(victim);
    int deliveries = 0;
    window.on_event = [&](HELEMENT, UINT, void*) -> BOOL {
      // Equality makes the call happen once, even if more deliveries follow.
      if (++deliveries == victim) DestroyWindow(window.hwnd());
      return FALSE;
    };
    for (int step = 0; step < 200 && IsWindow(window.hwnd()); ++step) {
      random_input(random, window.hwnd());
      window.pump();
    }
    // Also fails if 200 steps brought fewer deliveries than victim, since then nothing was
    // destroyed and the run proved nothing.
    EXPECT_FALSE(IsWindow(window.hwnd())) << "destroyed at delivery " << victim;
  }
}

}  // namespace
}  // namespace interact_test
