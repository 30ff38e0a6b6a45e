// What a window shows, as assistive technology (a screen reader) reads it.
//
// As on Win32, a backend that serves assistive technology asks a window
// for its content by sending it WM_GETOBJECT with OBJID_CLIENT in lParam.
// A window that has content answers the address of its AccessibleContent
// as the LRESULT (0: none); the object lives until the window is
// destroyed. The window tells of changes with NotifyWinEvent (winapi.h):
//   EVENT_OBJECT_REORDER      the content was replaced (a new document)
//   EVENT_OBJECT_FOCUS        the keyboard focus moved to node idChild
//   EVENT_OBJECT_VALUECHANGE  the text of node idChild changed
//   EVENT_OBJECT_STATECHANGE  a state of node idChild changed (checked)
//   EVENT_OBJECT_LOCATIONCHANGE  the content moved (scrolled, resized)
// The backend decides what to fetch again and what to announce; a backend
// that nobody reads from ignores them.
//
// Texts are UTF-8; offsets into a node's text count characters (code
// points), as the toolkits' accessibility interfaces do; coordinates are
// the window's client coordinates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "winapi.h"

namespace win {

enum class AccessibleRole : uint8_t {
  Document,
  Heading,
  Paragraph,
  Section,  // a block with no other meaning, a layout table and its parts
  Link,
  Button,
  TextField,
  CheckBox,
  RadioButton,
  ComboBox,
  Image,
  List,
  ListItem,
  Table,
  Row,
  Cell,
  HeaderCell,
};

// States, one bit each.
enum AccessibleState : uint32_t {
  STATE_FOCUSABLE = 1u << 0,
  STATE_FOCUSED = 1u << 1,
  STATE_CHECKED = 1u << 2,
  STATE_EDITABLE = 1u << 3,
  STATE_MULTI_LINE = 1u << 4,
  STATE_PROTECTED = 1u << 5,    // a password: its text reads as bullets
  STATE_UNAVAILABLE = 1u << 6,  // disabled
  STATE_OFFSCREEN = 1u << 7,    // scrolled out of the view
  STATE_READ_ONLY = 1u << 8,    // a field whose text cannot be changed
};

struct AccessibleNode {
  uint32_t id = 0;  // the same for the same node while the content stays
  AccessibleRole role = AccessibleRole::Section;
  int level = 0;        // headings: 1 to 6
  std::string name;     // links and buttons: their label; images: their alt text
  std::string text;     // what the node reads, its children's text included
  uint32_t states = 0;  // AccessibleState bits
  RECT extents{};       // the border box
  // The centre of the part of the border box that the view shows, where a
  // click on the node goes; only for nodes that take clicks.
  POINT click_point{};
  bool can_click = false;
  // Characters of `text` where each of its lines on the screen begins; the
  // first line begins at 0.
  std::vector<int> line_starts;
  // Where each of those lines shows the node's text, in order; empty when
  // the node gives no lines of its own (fields: the extents hold them).
  std::vector<RECT> line_extents;
  // Text fields: the caret and the selection (equal when nothing is
  // selected); -1 when the field has no caret, being not focused.
  int caret = -1;
  int selection_start = -1, selection_end = -1;
  std::vector<AccessibleNode> children;
};

class AccessibleContent {
 public:
  // The content as it is now, laid out at the window's size.
  virtual AccessibleNode tree() = 0;
  // Moves the keyboard focus to a node, with the focus events a user's
  // move gives; false when the node is gone or takes no focus.
  virtual bool focus(uint32_t id) = 0;
  // Selects characters start to end of a text field's text, the caret at
  // end (start == end places the caret); the field takes the focus first.
  virtual bool select_text(uint32_t id, int start, int end) = 0;

 protected:
  ~AccessibleContent() = default;
};

// Whether two trees have the same nodes in the same places (roles, levels
// and children), whatever their texts, states and extents: content
// replaced by the same structure reads as changed text, not as a new page.
bool same_structure(const AccessibleNode& a, const AccessibleNode& b);

}  // namespace win
