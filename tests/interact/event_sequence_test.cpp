// The exact events that input gives window-level handlers: each case is a
// page, an input script run through the headless backend as real WM_*
// messages, and the deliveries expected, in order (see engine_window.h for
// the line format).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine_window.h"
#include "headless/headless.h"

namespace interact_test {
namespace {

namespace hl = win::headless;

// Every element a block 200 x 30 px high, stacked from the top-left corner,
// so that element n (from 0) is centred at (100, 15 + 30 n).
const std::string kStyle =
    "<style>html,body{margin:0;padding:0}"
    "a,button,input,select,label,div,p{display:block;box-sizing:border-box;width:200px;height:30px;"
    "margin:0;padding:0;border:0}</style>";

// Row 0 gives (100, 15) and row 1 gives (100, 45). This holds only while every element above the
// row keeps kStyle's 30 px height, so a case that sets its own height, such as the 3000 px div,
// can rely on rows up to that element but not below it.
POINT centre_of_row(int row) { return {100, 15 + 30 * row}; }

// One row of the table. MatchesReference loads the body, runs prepare, empties the log, runs input
// and compares what was logged since with expected. Either function may be null.
struct SequenceCase {
  // Also the suffix of the test's name, so it must be unique in the table and hold only characters
  // gtest accepts there: letters, digits and underscores.
  const char* name;
  std::string body;
  // Runs before the input whose log is checked: pointer placement, a handler.
  std::function<void(EngineWindow&)> prepare;
  // When null, the case checks the events of the load itself, and the test then leaves them
  // waiting until its final pump.
  std::function<void(EngineWindow&)> input;
  // Compared line for line. An event normally fills two lines, first the sinking delivery marked
  // "|S", then the unmarked one, or "|H" if a handler claimed it on the way down.
  std::vector<std::string> expected;
};

// Used mostly from prepare, so that the MOUSE_ENTER and MOUSE_MOVE lines it causes are thrown away
// with the rest of the log and the press that follows starts the expected list.
void move_to_row(EngineWindow& w, int row) {
  hl::mouse_move(w.hwnd(), centre_of_row(row).x, centre_of_row(row).y);
  w.pump();
}

// The pump between press and release matters: events posted by the press are logged before
// MOUSE_UP, as ListBoxClickThenKey expects. A handler may replace the document or destroy the
// window during the first pump; the release is sent all the same, and those cases expect no line
// from it.
void press_and_release(EngineWindow& w, int row) {
  POINT p = centre_of_row(row);
  hl::mouse_down(w.hwnd(), hl::Button::Left, p.x, p.y);
  w.pump();
  hl::mouse_up(w.hwnd(), hl::Button::Left, p.x, p.y);
  w.pump();
}

// The key is the virtual key logged by KEY_DOWN and KEY_UP, and typed is the text that arrives as
// KEY_CHAR: 'H' with "h" logs 72, then 104, then 72. With typed left empty no KEY_CHAR is
// expected, as for VK_DOWN in the list box case. Press and release share one pump, yet events
// posted by the press are still expected before KEY_UP.
void press_key(EngineWindow& w, int key, const std::string& typed = {}) {
  hl::key_press(key, typed);
  w.pump();
}

// Loads a new page from inside the first delivery of a press. The test for equality with
// MOUSE_DOWN | SINKING leaves out the unmarked delivery, so one press loads one page. FALSE leaves
// the press unclaimed, so it is the change of document, not a handled answer, that must end the
// sequence.
BOOL replace_document_on_sinking_mouse_down(EngineWindow& w, UINT group, void* record) {
  if (group == HANDLE_MOUSE && *static_cast<UINT*>(record) == (MOUSE_DOWN | SINKING)) w.load("<p id=N>next page</p>");
  return FALSE;
}

// Waits for the unmarked MOUSE_UP, so both deliveries of the release are logged before the page
// goes. The case expects no BUTTON_CLICK after that, only the new page's DOCUMENT_COMPLETE.
BOOL replace_document_on_mouse_up(EngineWindow& w, UINT group, void* record) {
  if (group == HANDLE_MOUSE && *static_cast<UINT*>(record) == MOUSE_UP) w.load("<p id=N>next page</p>");
  return FALSE;
}

// What the message popup does: Enter's release closes the window.
BOOL destroy_window_on_enter_up(EngineWindow& w, UINT group, void* record) {
  // The cast is made before the group is known, so the pointer may be read only after the
  // HANDLE_KEY check below; && keeps that order.
  auto* key = static_cast<KEY_PARAMS*>(record);
  if (group == HANDLE_KEY && key->cmd == KEY_UP && key->key_code == VK_RETURN) DestroyWindow(w.hwnd());
  return FALSE;
}

// The window goes during the very first delivery. on_event runs after the line is recorded, so
// "MOUSE_DOWN|S L" is still logged, and it must be the only line: no focus change, no second phase
// and no release.
BOOL destroy_window_on_sinking_mouse_down(EngineWindow& w, UINT group, void* record) {
  if (group == HANDLE_MOUSE && *static_cast<UINT*>(record) == (MOUSE_DOWN | SINKING)) DestroyWindow(w.hwnd());
  return FALSE;
}

std::vector<SequenceCase> sequence_cases() {
  return {
      {"DocumentLoadFocusesFirstTextInput",
       "<p id=P>question</p><input id=T>",
       nullptr,
       nullptr,
       {"posted DOCUMENT_COMPLETE|S html", "posted DOCUMENT_COMPLETE html", "posted FOCUS_GOT|S T>-",
        "posted FOCUS_GOT T>-"}},
      {"ClickOnLink",
       "<input id=F><a id=L href=next>next</a>",
       [](EngineWindow& w) { move_to_row(w, 1); },
       [](EngineWindow& w) { press_and_release(w, 1); },
       {"MOUSE_DOWN|S L", "FOCUS_LOST|S F>L", "FOCUS_LOST F>L", "FOCUS_GOT|S L>F", "FOCUS_GOT L>F", "MOUSE_DOWN L",
        "MOUSE_UP|S L", "MOUSE_UP L", "posted HYPERLINK_CLICK|S L", "posted HYPERLINK_CLICK L"}},
      {"ClickOnButton",
       "<p id=P>text</p><button id=B>go</button>",
       [](EngineWindow& w) { move_to_row(w, 1); },
       [](EngineWindow& w) { press_and_release(w, 1); },
       {"MOUSE_DOWN|S B", "FOCUS_GOT|S B>-", "FOCUS_GOT B>-", "BUTTON_PRESS|S B", "BUTTON_PRESS B", "MOUSE_DOWN B",
        "MOUSE_UP|S B", "MOUSE_UP B", "posted BUTTON_CLICK|S B", "posted BUTTON_CLICK B"}},
      {"ClickOnImageButton",
       "<p id=P>text</p><input type=image id=I alt=go>",
       [](EngineWindow& w) { move_to_row(w, 1); },
       [](EngineWindow& w) { press_and_release(w, 1); },
       {"MOUSE_DOWN|S I", "FOCUS_GOT|S I>-", "FOCUS_GOT I>-", "BUTTON_PRESS|S I", "BUTTON_PRESS I", "MOUSE_DOWN I",
        "MOUSE_UP|S I", "MOUSE_UP I", "posted BUTTON_CLICK|S I", "posted BUTTON_CLICK I"}},
      {"ButtonReleasedOutsideIsNotClicked",
       "<button id=B>go</button><p id=P>text</p>",
       [](EngineWindow& w) { move_to_row(w, 0); },
       [](EngineWindow& w) {
         // Written out because press_and_release keeps to one row. The press is at y 15 on B, the
         // release at y 45 on P.
         hl::mouse_down(w.hwnd(), hl::Button::Left, 100, 15);
         w.pump();
         // With the button still down, the pointer's leave, enter and move are reported for the
         // elements really under it: MOUSE_LEAVE for B, then MOUSE_ENTER and MOUSE_MOVE for P.
         hl::mouse_move(w.hwnd(), 100, 45);
         w.pump();
         // The release goes to B, where the press began, although the pointer is over P, and no
         // BUTTON_CLICK is posted.
         hl::mouse_up(w.hwnd(), hl::Button::Left, 100, 45);
         w.pump();
       },
       {"MOUSE_DOWN|S B", "FOCUS_GOT|S B>-", "FOCUS_GOT B>-", "BUTTON_PRESS|S B", "BUTTON_PRESS B", "MOUSE_DOWN B",
        "MOUSE_LEAVE|S B", "MOUSE_LEAVE B", "MOUSE_ENTER|S P", "MOUSE_ENTER P", "MOUSE_MOVE|S P", "MOUSE_MOVE P",
        "MOUSE_UP|S B", "MOUSE_UP B"}},
      {"HandledMouseDownSkipsFocusAndPress",
       "<button id=B>go</button>",
       [](EngineWindow& w) {
         move_to_row(w, 0);
         // Claims the sinking press only. The second delivery is then logged as "MOUSE_DOWN|H B",
         // FOCUS_GOT and BUTTON_PRESS are missing, and the later release reaches B without making
         // a click.
         w.on_event = [](HELEMENT, UINT group, void* record) -> BOOL {
           return group == HANDLE_MOUSE && *static_cast<UINT*>(record) == (MOUSE_DOWN | SINKING);
         };
       },
       [](EngineWindow& w) { press_and_release(w, 0); },
       {"MOUSE_DOWN|S B", "MOUSE_DOWN|H B", "MOUSE_UP|S B", "MOUSE_UP B"}},
      {"TypingWordAndEnter",
       "<input id=T>",
       nullptr,
       [](EngineWindow& w) {
         // No click is needed first, since loading the page focuses its first text input.
         // EDIT_VALUE_CHANGING falls between the two phases of KEY_CHAR, while EDIT_VALUE_CHANGED
         // is posted and so comes after both.
         press_key(w, 'H', "h");
         press_key(w, 'I', "i");
         // Enter arrives as KEY_CHAR 13 but changes no text, so no EDIT_VALUE lines are expected
         // for it.
         press_key(w, VK_RETURN, "\r");
       },
       {"KEY_DOWN|S T 72",
        "KEY_DOWN T 72",
        "KEY_CHAR|S T 104",
        "EDIT_VALUE_CHANGING|S T",
        "EDIT_VALUE_CHANGING T",
        "KEY_CHAR T 104",
        "posted EDIT_VALUE_CHANGED|S T",
        "posted EDIT_VALUE_CHANGED T",
        "KEY_UP|S T 72",
        "KEY_UP T 72",
        "KEY_DOWN|S T 73",
        "KEY_DOWN T 73",
        "KEY_CHAR|S T 105",
        "EDIT_VALUE_CHANGING|S T",
        "EDIT_VALUE_CHANGING T",
        "KEY_CHAR T 105",
        "posted EDIT_VALUE_CHANGED|S T",
        "posted EDIT_VALUE_CHANGED T",
        "KEY_UP|S T 73",
        "KEY_UP T 73",
        "KEY_DOWN|S T 13",
        "KEY_DOWN T 13",
        "KEY_CHAR|S T 13",
        "KEY_CHAR T 13",
        "KEY_UP|S T 13",
        "KEY_UP T 13"}},
      {"TypingIntoReadonlyInputChangesNothing",
       "<input id=T readonly value=Hero>",
       nullptr,
       [](EngineWindow& w) { press_key(w, 'H', "h"); },
       {"KEY_DOWN|S T 72", "KEY_DOWN T 72", "KEY_CHAR|S T 104", "KEY_CHAR T 104", "KEY_UP|S T 72", "KEY_UP T 72"}},
      {"KeysWithoutFocusGoToRoot",
       "<p id=P>text</p>",
       nullptr,
       [](EngineWindow& w) { press_key(w, 'A', "a"); },
       {"KEY_DOWN|S html 65", "KEY_DOWN html 65", "KEY_CHAR|S html 97", "KEY_CHAR html 97", "KEY_UP|S html 65",
        "KEY_UP html 65"}},
      {"TabAcrossThreeControlsWraps",
       "<input id=A><button id=B>b</button><a id=C href=x>c</a>",
       nullptr,
       [](EngineWindow& w) {
         // The load leaves the focus on A, so three presses go to B, to C and back to A. The focus
         // moves between the two phases of KEY_DOWN: the second phase still names the old element,
         // while KEY_CHAR and KEY_UP name the new one.
         for (int i = 0; i < 3; ++i) press_key(w, VK_TAB, "\t");
       },
       {"KEY_DOWN|S A 9", "FOCUS_LOST|S A>B", "FOCUS_LOST A>B", "FOCUS_GOT|S B>A", "FOCUS_GOT B>A",
        "KEY_DOWN A 9",   "KEY_CHAR|S B 9",   "KEY_CHAR B 9",   "KEY_UP|S B 9",    "KEY_UP B 9",
        "KEY_DOWN|S B 9", "FOCUS_LOST|S B>C", "FOCUS_LOST B>C", "FOCUS_GOT|S C>B", "FOCUS_GOT C>B",
        "KEY_DOWN B 9",   "KEY_CHAR|S C 9",   "KEY_CHAR C 9",   "KEY_UP|S C 9",    "KEY_UP C 9",
        "KEY_DOWN|S C 9", "FOCUS_LOST|S C>A", "FOCUS_LOST C>A", "FOCUS_GOT|S A>C", "FOCUS_GOT A>C",
        "KEY_DOWN C 9",   "KEY_CHAR|S A 9",   "KEY_CHAR A 9",   "KEY_UP|S A 9",    "KEY_UP A 9"}},
      {"EnterOnFocusedLink",
       "<a id=L href=x>x</a>",
       [](EngineWindow& w) { press_key(w, VK_TAB, "\t"); },
       [](EngineWindow& w) { press_key(w, VK_RETURN, "\r"); },
       {"KEY_DOWN|S L 13", "KEY_DOWN L 13", "KEY_CHAR|S L 13", "KEY_CHAR L 13", "posted HYPERLINK_CLICK|S L",
        "posted HYPERLINK_CLICK L", "KEY_UP|S L 13", "KEY_UP L 13"}},
      {"SpaceAndEnterOnFocusedButton",
       "<button id=B>b</button>",
       [](EngineWindow& w) { press_key(w, VK_TAB, "\t"); },
       [](EngineWindow& w) {
         // Space acts like a mouse button: BUTTON_PRESS during KEY_DOWN, and the click only after
         // KEY_UP.
         press_key(w, VK_SPACE, " ");
         // Enter gives no BUTTON_PRESS, and its click is already posted before KEY_UP.
         press_key(w, VK_RETURN, "\r");
       },
       {"KEY_DOWN|S B 32", "BUTTON_PRESS|S B", "BUTTON_PRESS B", "KEY_DOWN B 32", "KEY_CHAR|S B 32", "KEY_CHAR B 32",
        "KEY_UP|S B 32", "KEY_UP B 32", "posted BUTTON_CLICK|S B", "posted BUTTON_CLICK B", "KEY_DOWN|S B 13",
        "KEY_DOWN B 13", "KEY_CHAR|S B 13", "KEY_CHAR B 13", "posted BUTTON_CLICK|S B", "posted BUTTON_CLICK B",
        "KEY_UP|S B 13", "KEY_UP B 13"}},
      {"CheckboxClick",
       "<input type=checkbox id=C>",
       [](EngineWindow& w) { move_to_row(w, 0); },
       [](EngineWindow& w) { press_and_release(w, 0); },
       {"MOUSE_DOWN|S C", "FOCUS_GOT|S C>-", "FOCUS_GOT C>-", "BUTTON_PRESS|S C", "BUTTON_PRESS C", "MOUSE_DOWN C",
        "MOUSE_UP|S C", "MOUSE_UP C", "posted BUTTON_STATE_CHANGED|S C", "posted BUTTON_STATE_CHANGED C",
        "posted BUTTON_CLICK|S C", "posted BUTTON_CLICK C"}},
      {"ChoosingSelectOption",
       "<select id=S><option>one<option>two</select>",
       [](EngineWindow& w) {
         move_to_row(w, 0);
         press_and_release(w, 0);  // opens the list below the select
       },
       [](EngineWindow& w) {
         // The list's second row: one px of border, then rows as tall as
         // the select's text; its lower half is safely on "two".
         RECT box{};
         // S is the first row, so its bottom is at 30 and the click below lands at y = 30 + 1 + 30
         // = 61.
         HTMLayoutGetElementLocation(w.element("S"), &box, VIEW_RELATIVE | BORDER_BOX);
         // The press and release on the open list give no mouse lines at all; the posted
         // SELECT_SELECTION_CHANGED pair is all that handlers are expected to see.
         hl::mouse_down(w.hwnd(), hl::Button::Left, 100, box.bottom + 1 + 30);
         w.pump();
         hl::mouse_up(w.hwnd(), hl::Button::Left, 100, box.bottom + 1 + 30);
         w.pump();
       },
       {"posted SELECT_SELECTION_CHANGED|S S", "posted SELECT_SELECTION_CHANGED S"}},
      {"ClickOnLabelOfCheckbox",
       "<input id=F><label id=Lb for=C>hero</label><input type=checkbox id=C>",
       [](EngineWindow& w) { move_to_row(w, 1); },
       [](EngineWindow& w) { press_and_release(w, 1); },
       {"MOUSE_DOWN|S Lb", "MOUSE_DOWN Lb", "MOUSE_UP|S Lb", "MOUSE_UP Lb", "FOCUS_LOST|S F>C", "FOCUS_LOST F>C",
        "FOCUS_GOT|S C>F", "FOCUS_GOT C>F", "posted BUTTON_STATE_CHANGED|S C", "posted BUTTON_STATE_CHANGED C",
        "posted BUTTON_CLICK|S C", "posted BUTTON_CLICK C"}},
      {"ClickOnTextOfLabelAroundRadio",
       "<label id=Lb><input type=radio id=R style='display:inline;width:auto;height:auto'> mage</label>",
       [](EngineWindow& w) { move_to_row(w, 0); },
       [](EngineWindow& w) { press_and_release(w, 0); },
       {"MOUSE_DOWN|S Lb", "MOUSE_DOWN Lb", "MOUSE_UP|S Lb", "MOUSE_UP Lb", "FOCUS_GOT|S R>-", "FOCUS_GOT R>-",
        "posted BUTTON_STATE_CHANGED|S R", "posted BUTTON_STATE_CHANGED R", "posted BUTTON_CLICK|S R",
        "posted BUTTON_CLICK R"}},
      {"ClickOnLabelOfTextInputOnlyFocuses",
       "<label id=Lb for=T>name</label><input id=T><input id=U>",
       [](EngineWindow& w) {
         // T has the focus from the load, so the focus must first be moved elsewhere for the
         // label's click to show it coming back.
         move_to_row(w, 0);
         press_key(w, VK_TAB, "\t");  // the focus leaves T for U
         w.take_log();
       },
       [](EngineWindow& w) { press_and_release(w, 0); },
       {"MOUSE_DOWN|S Lb", "MOUSE_DOWN Lb", "MOUSE_UP|S Lb", "MOUSE_UP Lb", "FOCUS_LOST|S U>T", "FOCUS_LOST U>T",
        "FOCUS_GOT|S T>U", "FOCUS_GOT T>U"}},
      {"HandledMouseUpOnLabelDoesNothing",
       "<label id=Lb for=C>hero</label><input type=checkbox id=C>",
       [](EngineWindow& w) {
         move_to_row(w, 0);
         // Claims the release on its way down. Unlike in ClickOnLabelOfCheckbox, the checkbox must
         // then be neither focused nor toggled, and "MOUSE_UP|H Lb" ends the log.
         w.on_event = [](HELEMENT, UINT group, void* record) -> BOOL {
           return group == HANDLE_MOUSE && *static_cast<UINT*>(record) == (MOUSE_UP | SINKING);
         };
       },
       [](EngineWindow& w) { press_and_release(w, 0); },
       {"MOUSE_DOWN|S Lb", "MOUSE_DOWN Lb", "MOUSE_UP|S Lb", "MOUSE_UP|H Lb"}},
      {"ListBoxClickThenKey",
       "<select id=S size=3><option>a<option>b<option>c</select>",
       [](EngineWindow& w) { move_to_row(w, 0); },
       [](EngineWindow& w) {
         // Rows of 17 px from the top: y 25 is on "b".
         hl::mouse_down(w.hwnd(), hl::Button::Left, 100, 25);
         // Delivers the selection change that the press posted, which is why it is expected ahead
         // of MOUSE_UP.
         w.pump();
         hl::mouse_up(w.hwnd(), hl::Button::Left, 100, 25);
         w.pump();
         // "b" is chosen by now, so there is still a row below it to move to and a second
         // SELECT_SELECTION_CHANGED is due.
         press_key(w, VK_DOWN);
       },
       {"MOUSE_DOWN|S S", "FOCUS_GOT|S S>-", "FOCUS_GOT S>-", "MOUSE_DOWN S", "posted SELECT_SELECTION_CHANGED|S S",
        "posted SELECT_SELECTION_CHANGED S", "MOUSE_UP|S S", "MOUSE_UP S", "KEY_DOWN|S S 40", "KEY_DOWN S 40",
        "posted SELECT_SELECTION_CHANGED|S S", "posted SELECT_SELECTION_CHANGED S", "KEY_UP|S S 40", "KEY_UP S 40"}},
      {"DoubleClick",
       "<div id=D>text</div>",
       [](EngineWindow& w) { move_to_row(w, 0); },
       [](EngineWindow& w) {
         press_and_release(w, 0);
         // Short enough for the second press to count as a double click: MOUSE_DCLICK takes the
         // place of the second MOUSE_DOWN, and the release still follows as usual.
         hl::advance(200);
         press_and_release(w, 0);
       },
       {"MOUSE_DOWN|S D", "MOUSE_DOWN D", "MOUSE_UP|S D", "MOUSE_UP D", "MOUSE_DCLICK|S D", "MOUSE_DCLICK D",
        "MOUSE_UP|S D", "MOUSE_UP D"}},
      {"SlowSecondPressIsNoDoubleClick",
       "<div id=D>text</div>",
       [](EngineWindow& w) { move_to_row(w, 0); },
       [](EngineWindow& w) {
         press_and_release(w, 0);
         // Long enough to start afresh, so two plain MOUSE_DOWN pairs are expected. The limit lies
         // somewhere between this 600 and the 200 of the case above.
         hl::advance(600);
         press_and_release(w, 0);
       },
       {"MOUSE_DOWN|S D", "MOUSE_DOWN D", "MOUSE_UP|S D", "MOUSE_UP D", "MOUSE_DOWN|S D", "MOUSE_DOWN D",
        "MOUSE_UP|S D", "MOUSE_UP D"}},
      {"WheelOverLongPage",
       "<div id=D style='height:3000px'>long</div>",
       [](EngineWindow& w) { move_to_row(w, 0); },
       [](EngineWindow& w) {
         // Down first, because at the top of the page a turn up would have nothing to scroll. D is
         // 3000 px high, so the pointer stays over it after either turn and both events name D,
         // although it is the root that scrolls.
         hl::mouse_wheel(w.hwnd(), 100, 15, -WHEEL_DELTA);
         w.pump();
         hl::mouse_wheel(w.hwnd(), 100, 15, WHEEL_DELTA);
         w.pump();
       },
       {"MOUSE_WHEEL|S D", "MOUSE_WHEEL D", "MOUSE_WHEEL|S D", "MOUSE_WHEEL D"}},
      {"MovingAcrossNestedElements",
       "<div id=O style='height:120px;padding:30px'><div id=I>inner</div></div>",
       nullptr,
       [](EngineWindow& w) {
         for (POINT p : {POINT{10, 10}, POINT{100, 45}, POINT{10, 10}}) {
           hl::mouse_move(w.hwnd(), p.x, p.y);
           w.pump();
         }
       },
       {"MOUSE_ENTER|S O", "MOUSE_ENTER O", "MOUSE_MOVE|S O", "MOUSE_MOVE O", "MOUSE_LEAVE|S O", "MOUSE_LEAVE O",
        "MOUSE_ENTER|S I", "MOUSE_ENTER I", "MOUSE_MOVE|S I", "MOUSE_MOVE I", "MOUSE_LEAVE|S I", "MOUSE_LEAVE I",
        "MOUSE_ENTER|S O", "MOUSE_ENTER O", "MOUSE_MOVE|S O", "MOUSE_MOVE O"}},
      {"ClickOutsideEveryElement",
       "<div id=D>short page</div>",
       nullptr,
       [](EngineWindow& w) {
         // D ends at y 30, so nothing lies at y 200. Mouse events are still delivered, with 0 for
         // the element (written "-"), but no MOUSE_ENTER and no focus lines go with them.
         hl::mouse_move(w.hwnd(), 100, 200);
         w.pump();
         hl::mouse_down(w.hwnd(), hl::Button::Left, 100, 200);
         w.pump();
         hl::mouse_up(w.hwnd(), hl::Button::Left, 100, 200);
         w.pump();
       },
       {"MOUSE_MOVE|S -", "MOUSE_MOVE -", "MOUSE_DOWN|S -", "MOUSE_DOWN -", "MOUSE_UP|S -", "MOUSE_UP -"}},
      {"HandlerReplacesDocumentInSinkingPhase",
       "<input id=F><a id=L href=next>next</a>",
       [](EngineWindow& w) {
         move_to_row(w, 1);
         // Capturing w by reference is sound because the handler is stored in that same window and
         // so cannot outlive it. The other handlers that capture w rely on this too.
         w.on_event = [&w](HELEMENT, UINT group, void* record) {
           return replace_document_on_sinking_mouse_down(w, group, record);
         };
       },
       [](EngineWindow& w) { press_and_release(w, 1); },
       {"MOUSE_DOWN|S L", "posted DOCUMENT_COMPLETE|S html", "posted DOCUMENT_COMPLETE html"}},
      {"PostedClickOfReplacedDocumentIsDropped",
       "<button id=B>go</button>",
       [](EngineWindow& w) {
         move_to_row(w, 0);
         w.on_event = [&w](HELEMENT, UINT group, void* record) {
           return replace_document_on_mouse_up(w, group, record);
         };
       },
       [](EngineWindow& w) { press_and_release(w, 0); },
       {"MOUSE_DOWN|S B", "FOCUS_GOT|S B>-", "FOCUS_GOT B>-", "BUTTON_PRESS|S B", "BUTTON_PRESS B", "MOUSE_DOWN B",
        "MOUSE_UP|S B", "MOUSE_UP B", "posted DOCUMENT_COMPLETE|S html", "posted DOCUMENT_COMPLETE html"}},
      {"PopupClosedByEnterUpSendsNothingMore",
       "<input id=T>",
       [](EngineWindow& w) {
         // The Enter press goes to T because the load focused it. After the window is destroyed,
         // the test still pumps and reads the log, which belongs to the EngineWindow object and
         // not to the HWND.
         w.on_event = [&w](HELEMENT, UINT group, void* record) { return destroy_window_on_enter_up(w, group, record); };
       },
       [](EngineWindow& w) { press_key(w, VK_RETURN, "\r"); },
       {"KEY_DOWN|S T 13", "KEY_DOWN T 13", "KEY_CHAR|S T 13", "KEY_CHAR T 13", "KEY_UP|S T 13", "KEY_UP T 13"}},
      {"HandlerDestroysWindowInSinkingPhase",
       "<input id=F><a id=L href=next>next</a>",
       [](EngineWindow& w) {
         move_to_row(w, 1);
         w.on_event = [&w](HELEMENT, UINT group, void* record) {
           return destroy_window_on_sinking_mouse_down(w, group, record);
         };
       },
       [](EngineWindow& w) { press_and_release(w, 1); },
       {"MOUSE_DOWN|S L"}},
  };
}

// gtest finds this through the parameter's namespace, so it must stay beside SequenceCase.
// Failures then show the case's name instead of a dump of the struct's bytes.
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class EventSequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(EventSequence, MatchesReference) {
  const SequenceCase& c = GetParam();
  // A new window for each case, so that focus, pointer position, handler and log cannot carry over
  // from one case to the next.
  EngineWindow window;
  window.load(kStyle + c.body);
  if (c.input) window.pump();  // the load's own events are a case of their own
  if (c.prepare) c.prepare(window);
  // Drops what the load and prepare logged. A handler that prepare installed stays in place for
  // the input.
  window.take_log();
  if (c.input) c.input(window);
  // Delivers what the input left waiting. In the case without input this is the first pump, and it
  // brings the load's DOCUMENT_COMPLETE and FOCUS_GOT.
  window.pump();
  // Compares whole lists, so an extra, missing or reordered line fails as surely as a wrong one.
  EXPECT_EQ(window.take_log(), c.expected);
}

// Names each test after its case, for example Interact/EventSequence.MatchesReference/ClickOnLink,
// so that one case can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Interact, EventSequence, testing::ValuesIn(sequence_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace interact_test
