/*
 * Sizes a select's list box: the width comes from measuring each row's label in that row's own
 * font, the height only from the select's font and its size attribute.
 */
#include "layout/list_box.h"

#include <algorithm>

#include "document/html_integer.h"
#include "layout/formatting_context.h"
#include "layout/style_font.h"

namespace layout {

static constexpr float kRowPadding = 2;    // left and right of an option's text
static constexpr float kGroupIndent = 20;  // an option's text inside an optgroup
static constexpr int kDefaultRows = 4;

float list_box_row_height(const style::ComputedStyle& select_style) {
  return font_of(select_style).metrics.line_spacing() + 2;
}

int list_box_shown_rows(const dom::Element& select) {
  const std::string* size = select.attribute("size");
  std::optional<long> rows = size ? dom::parse_html_integer(*size) : std::nullopt;
  // A missing, unparsable, zero or negative size falls back to 4 rows.
  if (!rows || *rows < 1) return kDefaultRows;
  // The cap is applied while the value is still a long, so the cast to int cannot overflow.
  return int(std::min<long>(*rows, 10000));
}

float list_box_text_inset(const dom::ListRow& row) { return row.in_group ? kGroupIndent : kRowPadding; }

FontDescriptionPtr list_box_row_font(const style::ComputedStyle& select_style, const dom::ListRow& row) {
  // Works on a copy, since the description belongs to the select's font and setting bold on it
  // would change other text.
  FontDescriptionPtr font(pango_font_description_copy(font_of(select_style).description.get()));
  if (row.is_group_label) pango_font_description_set_weight(font.get(), PANGO_WEIGHT_BOLD);
  return font;
}

static float text_width(const PangoFontDescription* font, const std::string& text) {
  GObjectPtr<PangoLayout> layout(pango_layout_new(FontCache::the().context()));
  pango_layout_set_font_description(layout.get(), font);
  pango_layout_set_text(layout.get(), text.data(), int(text.size()));
  PangoRectangle logical;
  pango_layout_get_extents(layout.get(), nullptr, &logical);
  return logical.width / float(PANGO_SCALE);
}

float list_box_content_width(const style::ComputedStyle& select_style, const dom::Element& select) {
  float widest = 0;
  for (const dom::ListRow& row : dom::list_rows(select)) {
    FontDescriptionPtr font = list_box_row_font(select_style, row);
    // The group indent replaces the left padding: a 60 px label in a group needs 60 + 20 + 2 = 82
    // px.
    widest = std::max(widest, text_width(font.get(), dom::row_label(row)) + list_box_text_inset(row) + kRowPadding);
  }
  // With no rows, only the scrollbar's room is left.
  return widest + kScrollbarRoom;
}

float list_box_content_height(const style::ComputedStyle& select_style, const dom::Element& select) {
  return list_box_row_height(select_style) * float(list_box_shown_rows(select));
}

}  // namespace layout
