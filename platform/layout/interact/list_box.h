// Input on a select shown as a list box (multiple, or a size above 1).
// A press on an option chooses it; in a multiple select Ctrl+click
// toggles it and Shift+click chooses the options from the anchor (the row
// last clicked alone) to it. Up/Down/Home/End/PageUp/PageDown move the
// choice the same way (Shift extends it from the anchor, Ctrl moves
// without choosing), Space toggles the current option of a multiple
// select, a letter or digit goes to the next option it starts, and the
// wheel scrolls the rows. Every change of the chosen
// options posts one SELECT_SELECTION_CHANGED; the current row is kept in
// view.
#pragma once

#include "view/view.h"

namespace interact {

void list_box_press(api::View& view, dom::Element& select, POINT client, UINT alt_state);
// Answers whether the key was used.
bool list_box_key_down(api::View& view, dom::Element& select, UINT key, UINT alt_state);
// Answers false when the list box has no rows to scroll that way, so that
// the page scrolls instead.
bool list_box_wheel(api::View& view, dom::Element& select, int delta);

}  // namespace interact
