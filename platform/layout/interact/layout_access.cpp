#include "interact/layout_access.h"

#include <pango/pangocairo.h>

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

// The text as the control shows it: a password as one bullet per character.
static std::string shown_text(const dom::Element& control) {
  if (!is_password(control)) return control.control_text();
  std::u16string bullets(control_text16(control).size(), u'\u2022');
  return utf16_to_utf8(bullets);
}

// UTF-16 units before a byte offset of UTF-8 text.
static size_t utf16_units_before(const std::string& utf8, size_t byte_offset) {
  size_t units = 0;
  for (size_t i = 0; i < byte_offset && i < utf8.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if ((c & 0xC0) == 0x80) continue;
    units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}

size_t text_position_at(api::View& view, const dom::Element& control, POINT client) {
  layout::ViewLayout* layout = laid_out(view);
  if (!layout) return 0;
  std::optional<layout::ElementBoxes> boxes = layout->element_boxes(control);
  if (!boxes) return 0;
  const std::string text = shown_text(control);
  const layout::Point content = layout->document_to_view({boxes->content.x, boxes->content.y});
  PangoLayout* pango = pango_layout_new(layout::FontCache::the().context());
  pango_layout_set_font_description(
      pango, layout::font_of(layout->styles().style_of(control)).description.get());
  pango_layout_set_text(pango, text.data(), int(text.size()));
  if (lines_of(control) == Lines::Multiple) {
    pango_layout_set_width(pango, int(boxes->content.width * PANGO_SCALE));
    pango_layout_set_wrap(pango, PANGO_WRAP_WORD_CHAR);
  }
  int index = 0, trailing = 0;
  pango_layout_xy_to_index(pango, int((client.x - content.x) * PANGO_SCALE),
                           int((client.y - content.y) * PANGO_SCALE), &index, &trailing);
  // A click past the middle of a character puts the caret after it.
  const char* after = g_utf8_offset_to_pointer(text.data() + index, trailing);
  size_t byte_offset = size_t(after - text.data());
  g_object_unref(pango);
  size_t position = utf16_units_before(text, byte_offset);
  if (is_password(control)) position = std::min(position, control_text16(control).size());
  return position;
}

}  // namespace interact
