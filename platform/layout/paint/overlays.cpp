/*
 * Draws the focus ring and an open select's list straight onto the caller's cairo context, each
 * between a save and a restore so colour and line width do not leak out.
 */
#include "paint/overlays.h"

#include <pango/pangocairo.h>

#include "layout/style_font.h"
#include "paint/glyphs.h"

namespace paint {

void paint_focus_ring(cairo_t* cr, const layout::Rect& box) {
  cairo_save(cr);
  cairo_set_source_rgba(cr, 0.06, 0.40, 0.85, 0.9);
  cairo_set_line_width(cr, 2);
  // The stroke is centred on its path: for box.x = 10 the path runs at 9 and the ink covers 8 to
  // 10, touching the box without covering it.
  cairo_rectangle(cr, box.x - 1, box.y - 1, box.width + 2, box.height + 2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void paint_select_list(cairo_t* cr, const SelectList& list) {
  const layout::Rect& frame = list.rect;
  cairo_save(cr);
  cairo_rectangle(cr, frame.x, frame.y, frame.width, frame.height);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.46, 0.46, 0.46);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  layout::GObjectPtr<PangoLayout> text(pango_cairo_create_layout(cr));
  layout::FontDescriptionPtr bold;
  // Without a style, bold stays null and is not read, since the loop tests the same pointer.
  if (list.style) {
    bold.reset(pango_font_description_copy(layout::font_of(*list.style).description.get()));
    pango_font_description_set_weight(bold.get(), PANGO_WEIGHT_BOLD);
  }
  // Nothing clips the rows: three of height 20 end at frame.y + 61, so rect must hold them.
  float y = frame.y + 1;
  for (const SelectListRow& row : list.rows) {
    if (list.style)
      pango_layout_set_font_description(
          text.get(), row.is_group_label ? bold.get() : layout::font_of(*list.style).description.get());
    if (row.is_chosen) {
      cairo_rectangle(cr, frame.x + 1, y, frame.width - 2, list.row_height);
      cairo_set_source_rgb(cr, 0.12, 0.45, 0.91);
      cairo_fill(cr);
    }
    pango_layout_set_text(text.get(), row.label.c_str(), int(row.label.size()));
    // Chosen wins over disabled: such a row's text is white.
    double shade = row.is_disabled ? 0.55 : 0;
    if (row.is_chosen)
      cairo_set_source_rgb(cr, 1, 1, 1);
    else
      cairo_set_source_rgb(cr, shade, shade, shade);
    cairo_move_to(cr, frame.x + (row.in_group ? 20 : 4), y + list.text_top);
    show_layout(cr, text.get());
    y += list.row_height;
  }
  cairo_restore(cr);
}

}  // namespace paint
