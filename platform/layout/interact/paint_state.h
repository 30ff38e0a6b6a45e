// What painting needs from input: the caret and selection of the focused
// text control, and the overlays input draws over the page (the focus ring
// and an open select's list).
#pragma once

#include <cairo.h>

#include <optional>

#include "interact/text_editing.h"
#include "view/view.h"

namespace interact {

struct TextControlPaintState {
  TextSelection selection;  // UTF-16 offsets into the control's text
  bool caret_visible = false;
};

// Set only for the focused text control of the view.
std::optional<TextControlPaintState> text_control_paint_state(const api::View& view, const dom::Element& control);

// Paints the focus ring around the focused element (unless a click on a
// button or link put the focus there) and the open select's list, over what the page painted; cr is in client
// coordinates. Call last in WM_PAINT.
void paint_input_overlays(api::View& view, cairo_t* cr);

}  // namespace interact
