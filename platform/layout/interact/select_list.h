// The drop-down list of a select: opened by a click on the select or by
// Alt+Down/F4, closed by a choice, Enter, Escape or a press elsewhere. The
// list is drawn over the page below the select (above it when there is no
// room) and takes the presses that fall on it. It has a row for each
// option and, above a group's options, one for each optgroup's label,
// which cannot be chosen.
#pragma once

#include <optional>

#include "paint/overlays.h"
#include "view/view.h"

namespace interact {

void toggle_select_list(api::View& view, dom::Element& select);
void close_select_list(api::View& view);

// A press while the list is open: on a row it picks that option; anywhere
// else it only closes the list. Answers true: the press is used up.
bool select_list_press(api::View& view, POINT client);

// Keys on a focused select: Up/Down/Home/End and a letter or digit (the
// next option it starts) choose the option at once
// (SELECT_SELECTION_CHANGED posted), Alt+Down/Alt+Up/F4 open or close the
// list, Enter and Escape close it. Answers whether the key was used.
bool select_key_down(api::View& view, dom::Element& select, UINT key, UINT alt_state);

// Where the open list lies, in client coordinates; empty when closed.
RECT open_select_list_rect(api::View& view);
// What the open list shows, for painting; empty when it is closed.
std::optional<paint::SelectList> select_list_to_paint(api::View& view);

}  // namespace interact
