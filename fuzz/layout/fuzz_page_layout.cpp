// Any bytes as a page shown in a view whose size the input's last four
// bytes give (so a plain page is a seed as it is): decoded, parsed, laid
// out, painted whole, and measured as HTMLayoutGetMinWidth and
// HTMLayoutGetMinHeight measure it.
#include <cairo.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "document/decode.h"
#include "document/parser.h"
#include "layout/view_layout.h"
#include "paint/painter.h"

// Views up to 2047 x 2047, 0 included.
static int view_side(uint8_t low, uint8_t high) { return (low | high << 8) & 0x7FF; }

// Painting clips to the surface; a fixed one keeps each run cheap.
static cairo_t* canvas() {
  static cairo_t* cr = cairo_create(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 600));
  return cr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  size -= 4;
  int width = view_side(data[size], data[size + 1]), height = view_side(data[size + 2], data[size + 3]);
  auto document = dom::parse_html(dom::decode_html(data, size));
  if (!document) return 0;
  layout::ViewLayout view(*document);
  view.layout(width, height);
  cairo_t* cr = canvas();
  cairo_save(cr);
  paint::paint_view(view, cr, {0, 0, float(width), float(height)});
  cairo_restore(cr);
  float min_width = view.min_content_width();
  float min_height = view.document_height_at(min_width);
  if (!std::isfinite(min_width) || !std::isfinite(min_height) || min_width < 0 || min_height < 0) __builtin_trap();
  return 0;
}
