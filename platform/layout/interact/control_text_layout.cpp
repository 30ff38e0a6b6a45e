/*
 * Turns points and line steps into caret positions, using a Pango layout built for one control.
 * The factory fills in the real text, the drawn text, the corner and the layout, and the two
 * queries then only read them. Pango answers in byte indexes of the drawn text while callers use
 * UTF-16 offsets of the real text, so each answer goes through a character count, the one measure
 * both strings share.
 */
#include "interact/control_text_layout.h"

#include <algorithm>

#include "interact/text_control.h"
#include "layout/style_font.h"
#include "layout/view_layout.h"
#include "style/style_engine.h"
#include "view/view.h"

namespace interact {

// UTF-16 units in the first `count` characters (code points) of UTF-8 text.
static size_t utf16_units_of_characters(const std::string& utf8, size_t count) {
  size_t units = 0;
  for (size_t i = 0; i < utf8.size() && count > 0; ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if ((c & 0xC0) == 0x80) continue;
    // A lead byte from 0xF0 up starts a four-byte character, which needs a surrogate pair. For a,
    // U+1F600, b and a count of 2 the result is 1 + 2 = 3.
    units += c >= 0xF0 ? 2 : 1;
    --count;
  }
  return units;
}

// Characters (code points) in the first `units` UTF-16 units of UTF-8 text.
static size_t characters_of_utf16_units(const std::string& utf8, size_t units) {
  size_t characters = 0;
  for (size_t i = 0; i < utf8.size() && units > 0; ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if ((c & 0xC0) == 0x80) continue;
    // Capping by the units left keeps the unsigned subtraction from wrapping when the offset falls
    // inside a surrogate pair; the whole character is then counted. For a, U+1F600 and 2 units: 2
    // - 1 = 1, then 1 - 1 = 0, giving 2 characters.
    units -= std::min<size_t>(units, c >= 0xF0 ? 2 : 1);
    ++characters;
  }
  return characters;
}

std::optional<ControlTextLayout> ControlTextLayout::of(api::View& view, const dom::Element& control) {
  layout::ViewLayout* layout = api::laid_out(view);
  if (!layout) return std::nullopt;
  std::optional<layout::ElementBoxes> boxes = layout->element_boxes(control);
  if (!boxes) return std::nullopt;
  ControlTextLayout result;
  result.m_text = control.control_text();
  if (is_password(control)) {
    glong characters = g_utf8_strlen(result.m_text.data(), glong(result.m_text.size()));
    // One bullet per code point keeps the character counts of both strings equal, though their
    // byte lengths differ.
    for (glong i = 0; i < characters; ++i) result.m_shown += "\u2022";
  } else {
    result.m_shown = result.m_text;
  }
  layout::Point corner = layout->document_to_view({boxes->content.x, boxes->content.y});
  result.m_x = corner.x;
  result.m_y = corner.y;
  result.m_layout.reset(pango_layout_new(layout::FontCache::the().context()));
  PangoLayout* pango = result.m_layout.get();
  pango_layout_set_font_description(pango, layout::font_of(layout->styles().style_of(control)).description.get());
  pango_layout_set_text(pango, result.m_shown.data(), int(result.m_shown.size()));
  // Without a width Pango breaks lines only at line ends in the text, so a single-line control
  // never wraps.
  if (lines_of(control) == Lines::Multiple)
    pango_layout_set_width(pango, int((boxes->content.width - layout::kScrollbarThickness) * PANGO_SCALE));
  return result;
}

// A caret after the middle of a character goes after it (trailing).
size_t ControlTextLayout::position_of_index(int byte_index, int trailing) const {
  // In a password each bullet takes 3 bytes, so byte index 6 with trailing 1 is character 2 + 1 =
  // 3.
  glong character = g_utf8_pointer_to_offset(m_shown.data(), m_shown.data() + byte_index) + trailing;
  glong characters = g_utf8_strlen(m_shown.data(), glong(m_shown.size()));
  return utf16_units_of_characters(m_text, size_t(std::clamp<glong>(character, 0, characters)));
}

size_t ControlTextLayout::position_at(POINT client) const {
  int index = 0, trailing = 0;
  // Pango counts in 1/PANGO_SCALE of a pixel. A point outside the text still yields the closest
  // position, so the return value is not needed.
  pango_layout_xy_to_index(m_layout.get(), int((client.x - m_x) * PANGO_SCALE), int((client.y - m_y) * PANGO_SCALE),
                           &index, &trailing);
  return position_of_index(index, trailing);
}

size_t ControlTextLayout::position_on_line(size_t position, int lines) const {
  size_t character = characters_of_utf16_units(m_text, position);
  const char* at = g_utf8_offset_to_pointer(m_shown.data(), glong(character));
  int index = int(at - m_shown.data());
  int line = 0, x = 0;
  pango_layout_index_to_line_x(m_layout.get(), index, FALSE, &line, &x);
  int target = line + lines;
  if (target < 0) return 0;
  if (target >= pango_layout_get_line_count(m_layout.get()))
    return utf16_units_of_characters(m_text, size_t(g_utf8_strlen(m_shown.data(), -1)));
  int trailing = 0;
  // x is already in Pango units from the call above. On a shorter line it gives that line's last
  // position.
  pango_layout_line_x_to_index(pango_layout_get_line_readonly(m_layout.get(), target), x, &index, &trailing);
  return position_of_index(index, trailing);
}

}  // namespace interact
