#include "interact/layout_access.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "api/layout_ops.h"
#include "interact/text_control.h"
#include "layout/font.h"
#include "layout/view_layout.h"
#include "style/style_engine.h"

namespace interact {

using api::laid_out;

bool is_rendered(api::View& view, const dom::Element& element) {
  layout::ViewLayout* layout = laid_out(view);
  if (!layout || !layout->box_of(element)) return false;
  return layout->styles().style_of(element).visibility == style::Visibility::Visible;
}

static RECT enclosing_rect(const layout::ViewLayout& layout, const layout::Rect& document_rect) {
  layout::Point top_left = layout.document_to_view({document_rect.x, document_rect.y});
  return {LONG(std::floor(top_left.x)), LONG(std::floor(top_left.y)),
          LONG(std::ceil(top_left.x + document_rect.width)),
          LONG(std::ceil(top_left.y + document_rect.height))};
}

RECT element_client_rect(api::View& view, const dom::Element& element) {
  layout::ViewLayout* layout = laid_out(view);
  if (!layout) return {};
  std::optional<layout::ElementBoxes> boxes = layout->element_boxes(element);
  return boxes ? enclosing_rect(*layout, boxes->border) : RECT{};
}

POINT client_to_document(api::View& view, POINT client) {
  layout::ViewLayout* layout = laid_out(view);
  if (!layout) return client;
  layout::Point p = layout->view_to_document({float(client.x), float(client.y)});
  return {LONG(std::floor(p.x)), LONG(std::floor(p.y))};
}

const style::ComputedStyle* style_of(api::View& view, const dom::Element& element) {
  layout::ViewLayout* layout = laid_out(view);
  return layout ? &layout->styles().style_of(element) : nullptr;
}

// UTF-16 units in the first `count` characters (code points) of UTF-8 text.
static size_t utf16_units_of_characters(const std::string& utf8, size_t count) {
  size_t units = 0;
  for (size_t i = 0; i < utf8.size() && count > 0; ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if ((c & 0xC0) == 0x80) continue;
    units += c >= 0xF0 ? 2 : 1;
    --count;
  }
  return units;
}

// Lays the control's text out as the painter does (a password as one
// bullet a character, a textarea wrapped beside its scrollbar) and asks
// Pango which character the point falls on.
size_t text_position_at(api::View& view, const dom::Element& control, POINT client) {
  layout::ViewLayout* layout = laid_out(view);
  if (!layout) return 0;
  std::optional<layout::ElementBoxes> boxes = layout->element_boxes(control);
  if (!boxes) return 0;
  const std::string& text = control.control_text();
  const glong characters = g_utf8_strlen(text.data(), glong(text.size()));
  std::string shown;
  if (is_password(control))
    for (glong i = 0; i < characters; ++i) shown += "\u2022";
  else
    shown = text;
  const layout::Point content = layout->document_to_view({boxes->content.x, boxes->content.y});
  PangoLayout* pango = pango_layout_new(layout::FontCache::the().context());
  pango_layout_set_font_description(
      pango, layout::font_of(layout->styles().style_of(control)).description.get());
  pango_layout_set_text(pango, shown.data(), int(shown.size()));
  if (lines_of(control) == Lines::Multiple)
    pango_layout_set_width(
        pango, int((boxes->content.width - layout::kScrollbarThickness) * PANGO_SCALE));
  int index = 0, trailing = 0;
  pango_layout_xy_to_index(pango, int((client.x - content.x) * PANGO_SCALE),
                           int((client.y - content.y) * PANGO_SCALE), &index, &trailing);
  // A click past the middle of a character puts the caret after it.
  glong character = g_utf8_pointer_to_offset(shown.data(), shown.data() + index) + trailing;
  g_object_unref(pango);
  return utf16_units_of_characters(text, size_t(std::min<glong>(character, characters)));
}

}  // namespace interact
