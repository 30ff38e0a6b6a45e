// What a focused text control does with keys, typed characters, the
// clipboard and the mouse: caret moves without events, and every change of
// its text announced by EDIT_VALUE_CHANGING (both phases, before the text
// changes) and a posted EDIT_VALUE_CHANGED (after it).
#pragma once

#include "interact/event_dispatch.h"
#include "interact/text_editing.h"

namespace interact {

enum class KeyTaken { No, Yes };

// A key down in the control: caret and selection keys, Backspace, Delete,
// select-all and the clipboard keys. Keys it does not use (Tab, PageUp ...)
// answer KeyTaken::No in *taken.
Delivery text_key_down(DocumentRef ref, dom::Element& control, UINT key, UINT alt_state, KeyTaken* taken);
// A typed character (WM_CHAR): printable ones are inserted; Enter gives a
// line break in a textarea.
Delivery text_char(DocumentRef ref, dom::Element& control, char16_t unit);

// Replaces the control's text by the edit, with its events.
Delivery apply_text_edit(DocumentRef ref, dom::Element& control, const TextEdit& edit, UINT reason);

// The caret placed (or the selection dragged) to a point of the control.
void place_caret_at(api::View& view, dom::Element& control, POINT client, Extend extend);
// The control's selection on the clipboard, or with none the page's.
void copy_text_control_selection(api::View& view, dom::Element& control);
// A double click selects the word under the caret.
void select_word_at_caret(api::View& view, dom::Element& control);

}  // namespace interact
