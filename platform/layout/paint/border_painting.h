// Border painting as Chromium paints borders (CSS 2.1 section 8.5.3).
#pragma once

#include <cairo.h>

#include "layout/view_layout.h"

namespace paint {

// r less the edges e, never narrower than nothing.
layout::Rect inset(const layout::Rect& r, const layout::Edges& e);

// The colours of the shaded sides of inset, outset, groove and ridge.
style::Color dark_side_color(style::Color);
style::Color light_side_color(style::Color);

// Paints the four sides (by style::Side) between outer and outer less
// widths: the bands of one colour filled together, so that sides of one
// colour meet at a corner without a seam. Sides of style none or hidden
// are left out.
void paint_border(cairo_t*, const layout::Rect& outer, const layout::Edges& widths, const style::BorderSide sides[4]);

}  // namespace paint
