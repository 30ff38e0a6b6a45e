// Painting and resizing a window's view, for the engine's window procedure.
#pragma once

#include "layout/view_layout.h"
#include "view/view.h"

namespace api {

// The element's scroller for the scroll operations: null for the root
// element, which scrolls the view.
const dom::Element* scroller_of(const dom::Element& element);

// WM_PAINT: paints the invalid region through BeginPaint's Cairo context,
// then input's overlays (focus ring, an open drop-down).
void paint_window(HWND hwnd);
// WM_SIZE: lays the document out again at the client size GetClientRect
// gives (a posted WM_SIZE may carry 0) and repaints.
void resize_window(HWND hwnd);

}  // namespace api
