// What the player's input has done to one window's document: the element
// under the pointer, the pressed element, the focus, the caret of the
// focused text control, the last press (for double clicks) and the drags
// in progress.
//
// A ViewInput belongs to one document: the View drops it when the document
// is replaced, so every element pointer here points into the current
// document. Event handlers may replace the document or destroy the window;
// code that delivers an event therefore never touches a ViewInput after a
// delivery that reports the view gone (see event_dispatch.h).
#pragma once

#include <cstdint>
#include <optional>

#include "document/dom.h"
#include "interact/caret.h"
#include "interact/page_selection.h"
#include "interact/text_editing.h"
#include "view/view.h"

namespace interact {

// How far apart two presses of a double click may be, each way.
constexpr int kDoubleClickDistance = 4;  // px, SM_CXDOUBLECLK

struct PressRecord {
  dom::Element* element = nullptr;  // null: pressed outside every element
  UINT button = 0;                  // MAIN/PROP/MIDDLE_MOUSE_BUTTON
  DWORD time = 0;                   // GetMessageTime of the press
  POINT client{};                   // where, in client coordinates
};

// A scrollbar thumb being dragged: the scroller, its axis and where the drag
// started, so that the offset follows the pointer.
struct ScrollbarDrag {
  dom::Element* scroller = nullptr;  // null: the root's scrollbar
  bool vertical = true;
  int start_pointer = 0;  // client coordinate along the axis at the press
  int start_offset = 0;   // scroll offset at the press
};

struct ViewInput : api::ViewInputState {
  dom::Element* hover = nullptr;            // deepest element under the pointer
  dom::Element* pressed = nullptr;          // got the MOUSE_DOWN; MOUSE_UP goes to it
  UINT buttons_held = 0;                    // buttons down since the press, for capture
  dom::Element* pressed_control = nullptr;  // a button or link the left press worked; its release clicks
  dom::Element* focus = nullptr;
  bool focus_shows_ring = false;          // moved there by keyboard (or a text control): ring drawn
  dom::Element* space_pressed = nullptr;  // a control pressed with Space, clicked on its release
  TextSelection selection;                // of the focused text control
  PageSelection page_selection;           // of the page's own text
  bool selecting_text = false;            // the left button went down in the focused text control
  CaretBlink caret;                       // of the focused text control
  bool tracking_leave = false;            // TrackMouseEvent asked for WM_MOUSELEAVE
  std::optional<PressRecord> last_press;  // the press a second one may double
  std::optional<ScrollbarDrag> scrollbar_drag;
  dom::Element* open_select = nullptr;    // a select whose drop-down list is shown
  dom::Element* list_anchor = nullptr;    // the option a Shift+click or Shift+key extends from
  dom::Element* list_current = nullptr;   // the option keys move from, in a multiple list box
  dom::Element* pressed_label = nullptr;  // a label the left press went down on
  char16_t pending_high_surrogate = 0;    // first half of a character typed as two WM_CHARs
};

// The view's input state, made on first use (and again after each new
// document).
ViewInput& view_input(api::View& view);
// The same, or null when input has kept nothing for this document yet.
const ViewInput* find_view_input(const api::View& view);

}  // namespace interact
