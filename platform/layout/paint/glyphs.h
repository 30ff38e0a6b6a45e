// Glyphs painted as Chromium paints them on Linux at a device scale of 1:
// each glyph's origin on a quarter of a pixel across and a whole pixel
// down, the outline hinted as fontconfig says for the font (slight hinting
// snaps it vertically only) and anti-aliased in grey, in the cairo source.
// Cairo's own glyph painting puts every glyph on a whole pixel, up to half
// a pixel from where the text's fractional advances place it.
//
// Only where glyphs are painted: advances, and so line breaking and boxes,
// are those of the shaped text as they stand. A drawing with a scale or a
// rotation, a bitmap font or a glyph the font lacks is left to Pango.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

namespace paint {

// The glyphs of `glyphs` from the pen position (x, baseline) in user space.
void show_glyphs(cairo_t* cr, PangoFont* font, const PangoGlyphString& glyphs, double x, double baseline);

// Every line of `layout`, its top left corner at cairo's current point, as
// pango_cairo_show_layout places it.
void show_layout(cairo_t* cr, PangoLayout* layout);

}  // namespace paint
