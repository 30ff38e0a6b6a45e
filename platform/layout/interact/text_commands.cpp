/*
 * Turns keys, typed characters and mouse points into changes of a text control. Caret moves go
 * through set_selection, which stores the selection, repaints and raises no events; text changes
 * are computed as a TextEdit and go through apply_text_edit, which announces and applies them. The
 * selection is kept in the view's input state, not in the control, so callers must pass the
 * control it belongs to. Functions that can change text take a DocumentRef and answer
 * Delivery::Gone once the document no longer resolves; after that neither view nor control may be
 * touched.
 */
#include "interact/text_commands.h"

#include <optional>

#include "interact/caret.h"
#include "interact/interaction_state.h"
#include "interact/layout_access.h"
#include "interact/page_selection.h"
#include "interact/posted_events.h"
#include "interact/text_control.h"
#include "interact/view_input.h"
#include "layout/control_text.h"
#include "text/utf.h"

namespace interact {

static std::optional<std::u16string> clipboard_text(HWND hwnd) {
  if (!OpenClipboard(hwnd)) return std::nullopt;
  std::optional<std::u16string> text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) text = std::u16string(static_cast<const char16_t*>(data));
  CloseClipboard();
  return text;
}

static void set_clipboard_text(HWND hwnd, const std::u16string& text) {
  if (!OpenClipboard(hwnd)) return;
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, const_cast<char16_t*>(text.c_str()));
  CloseClipboard();
}

// The read-only check sits here, where typing, deleting, cutting and pasting meet, so a new
// editing command is covered if it ends here too. Caret moves and copying do not pass through and
// keep working on a read-only control.
Delivery apply_text_edit(DocumentRef ref, dom::Element& control, const TextEdit& edit, UINT reason) {
  if (is_read_only(control)) return Delivery::Default;
  BEHAVIOR_EVENT_PARAMS changing{EDIT_VALUE_CHANGING, control.handle(), control.handle(), reason};
  if (deliver_event(ref, HANDLE_BEHAVIOR_EVENT, control.handle(), changing) == Delivery::Gone) return Delivery::Gone;
  // The event's handlers may have closed the document, so the view is looked up after delivery
  // rather than taken from the caller.
  api::View* view = resolve(ref);
  if (!view) return Delivery::Gone;
  set_control_text16(control, edit.text);
  // The edit's selection fits the new text only, so it is stored right after the text and before
  // update_caret reads the state.
  view_input(*view).selection = edit.selection;
  control_changed(*view, control);
  update_caret(*view);
  post_behavior_event(*view, EDIT_VALUE_CHANGED, control, reason);
  return Delivery::Default;
}

static void set_selection(api::View& view, dom::Element& control, TextSelection selection) {
  view_input(view).selection = selection;
  repaint(view, control);
  update_caret(view);
}

// No edit means nothing would change, for instance Backspace at the start of the text, and then no
// event is sent either.
static Delivery apply_if_any(DocumentRef ref, dom::Element& control, const std::optional<TextEdit>& edit) {
  return edit ? apply_text_edit(ref, control, *edit, BY_KEY_CLICK) : Delivery::Default;
}

// With nothing selected in the control, the page's selection is the one
// made last.
static Delivery copy_selection(api::View& view, dom::Element& control, const std::u16string& text,
                               TextSelection selection) {
  if (selection.is_empty()) {
    copy_page_selection(view);
    return Delivery::Default;
  }
  // A password's text never leaves the control.
  if (!is_password(control)) set_clipboard_text(view.hwnd, selected_text(text, selection));
  return Delivery::Default;
}

// The clipboard is filled before the deletion, which can end in Gone. In a read-only control the
// text is still copied, and apply_text_edit then refuses the deletion. A password is neither
// copied nor deleted.
static Delivery cut_selection(DocumentRef ref, api::View& view, dom::Element& control, const std::u16string& text,
                              TextSelection selection) {
  if (is_password(control) || selection.is_empty()) return Delivery::Default;
  set_clipboard_text(view.hwnd, selected_text(text, selection));
  return apply_if_any(ref, control, delete_forward(text, selection));
}

// The pasted text is filtered by insert_text: a single-line control loses the line breaks, and
// maxlength cuts off what does not fit.
static Delivery paste(DocumentRef ref, api::View& view, dom::Element& control, const std::u16string& text,
                      TextSelection selection) {
  std::optional<std::u16string> pasted = clipboard_text(view.hwnd);
  if (!pasted) return Delivery::Default;
  return apply_if_any(ref, control, insert_text(text, selection, *pasted, lines_of(control), max_length(control)));
}

void copy_text_control_selection(api::View& view, dom::Element& control) {
  copy_selection(view, control, control_text16(control), view_input(view).selection);
}

// *taken starts as Yes so that each return inside the switch counts as a used key, even when
// nothing changed, such as Ctrl+X with no selection. Only a break, or a key without a case,
// reaches the end and answers No.
Delivery text_key_down(DocumentRef ref, dom::Element& control, UINT key, UINT alt_state, KeyTaken* taken) {
  *taken = KeyTaken::Yes;
  api::View* view = resolve(ref);
  if (!view) return Delivery::Gone;
  // A copy, not a reference: the edits below are computed from the text and selection as they were
  // when the key arrived.
  const std::u16string text = control_text16(control);
  const TextSelection selection = view_input(*view).selection;
  const bool control_key = alt_state & CONTROL_KEY_PRESSED;
  const bool shift = alt_state & SHIFT_KEY_PRESSED;
  const Extend extend = shift ? Extend::Yes : Extend::No;
  auto move = [&](CaretMove how) {
    set_selection(*view, control, move_caret(text, selection, how, extend));
    return Delivery::Default;
  };
  // Up and Down go by the lines as shown, wrapped ones included.
  auto move_line = [&](int lines) {
    ShownText shown = shown_text(*view, control);
    // Without a shown text there are no wrapped lines to go by, so move_caret finds the line from
    // the text alone.
    if (!shown.text) return move(lines < 0 ? CaretMove::LineUp : CaretMove::LineDown);
    size_t position = shown.text->position_on_line(selection.caret, lines);
    set_selection(*view, control, place_caret(text, selection, position, extend));
    return Delivery::Default;
  };
  switch (key) {
    case VK_LEFT:
      return move(control_key ? CaretMove::WordBackward : CaretMove::CharacterBackward);
    case VK_RIGHT:
      return move(control_key ? CaretMove::WordForward : CaretMove::CharacterForward);
    case VK_HOME:
      return move(control_key ? CaretMove::TextStart : CaretMove::LineStart);
    case VK_END:
      return move(control_key ? CaretMove::TextEnd : CaretMove::LineEnd);
    case VK_UP:
      return move_line(-1);
    case VK_DOWN:
      return move_line(1);
    case VK_BACK:
      return apply_if_any(ref, control, delete_backward(text, selection));
    case VK_DELETE:
      // Shift+Delete, Ctrl+Insert and Shift+Insert are the older keys for cut, copy and paste.
      // Shift has to be tested before the plain deletion.
      if (shift) return cut_selection(ref, *view, control, text, selection);
      return apply_if_any(ref, control, delete_forward(text, selection));
    case VK_INSERT:
      if (control_key) return copy_selection(*view, control, text, selection);
      if (shift) return paste(ref, *view, control, text, selection);
      break;
    case 'A':
      if (!control_key) break;
      set_selection(*view, control, select_all(text));
      return Delivery::Default;
    case 'C':
      if (control_key) return copy_selection(*view, control, text, selection);
      break;
    case 'X':
      if (control_key) return cut_selection(ref, *view, control, text, selection);
      break;
    case 'V':
      if (control_key) return paste(ref, *view, control, text, selection);
      break;
  }
  // Letters and digits come back as WM_CHAR; the rest is not ours.
  *taken = KeyTaken::No;
  return Delivery::Default;
}

using text::is_high_surrogate;
using text::is_low_surrogate;

// Characters outside the basic plane arrive as two calls: U+1F600 comes as 0xD83D, which is only
// remembered, then 0xDE00, which is joined with it and inserted as one edit. Inserting the halves
// singly would put a caret position inside the pair.
Delivery text_char(DocumentRef ref, dom::Element& control, char16_t unit) {
  api::View* view = resolve(ref);
  if (!view) return Delivery::Gone;
  ViewInput& input = view_input(*view);
  std::u16string typed;
  if (is_high_surrogate(unit)) {
    input.pending_high_surrogate = unit;  // the character is inserted with its second half
    return Delivery::Default;
  }
  if (is_low_surrogate(unit)) {
    // A second half with no first half before it is dropped, so no lone surrogate enters the text.
    if (!input.pending_high_surrogate) return Delivery::Default;
    typed = {input.pending_high_surrogate, unit};
  } else if (unit == u'\r') {
    // Enter inserts nothing in a single-line control; in a textarea it is stored as a line feed,
    // not as the carriage return that arrived.
    if (lines_of(control) == Lines::Single) return Delivery::Default;
    typed = u"\n";
  } else if (unit < 0x20 || unit == 0x7F) {
    return Delivery::Default;  // Tab, Backspace, Escape, Ctrl+letter
  } else {
    typed = {unit};
  }
  // Cleared before the edit is applied, because its events may close the document and with it the
  // state that input refers to.
  input.pending_high_surrogate = 0;
  std::u16string text = control_text16(control);
  return apply_if_any(ref, control, insert_text(text, input.selection, typed, lines_of(control), max_length(control)));
}

void place_caret_at(api::View& view, dom::Element& control, POINT client, Extend extend) {
  const std::u16string text = control_text16(control);
  ShownText shown = shown_text(view, control);
  // When the control's text is not laid out, a point cannot be turned into a position, and the
  // selection stays as it was.
  if (!shown.text) return;
  size_t position = shown.position_at(client);
  set_selection(view, control, place_caret(text, view_input(view).selection, position, extend));
}

// Works from the stored caret, not from a point, so the click must have placed the caret first.
void select_word_at_caret(api::View& view, dom::Element& control) {
  const std::u16string text = control_text16(control);
  set_selection(view, control, word_at(text, view_input(view).selection.caret));
}

}  // namespace interact
