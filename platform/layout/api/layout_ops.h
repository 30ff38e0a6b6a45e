// The window's layout as the engine's operations and its window procedure
// use it: made for the current document on first use, laid out at the
// window's client size.
#pragma once

#include "layout/view_layout.h"
#include "view/view.h"

namespace api {

// Null when the view has no document.
layout::ViewLayout* laid_out(View& view);
// The same with only the styles computed: no boxes are built and nothing
// is laid out yet.
layout::ViewLayout* styled(View& view);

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
