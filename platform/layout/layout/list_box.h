// A select shown as a list box (multiple, or a size above 1), as Chromium
// draws one: a row for each option and for each optgroup's label (bold,
// its options indented under it), as many rows shown as the size asks (4
// when it does not), and room for a vertical scrollbar always kept at the
// right. Layout sizes it from here; painting and input find its rows here.
#pragma once

#include "document/select_options.h"
#include "font/font.h"
#include "style/computed_style.h"

namespace layout {

// Every row is as high as the select's line and 2 px more.
float list_box_row_height(const style::ComputedStyle& select_style);
int list_box_shown_rows(const dom::Element& select);
// From the content box's left edge to a row's text.
float list_box_text_inset(const dom::ListRow& row);
// The font a row's text is drawn in: the select's, bold for a label.
FontDescriptionPtr list_box_row_font(const style::ComputedStyle& select_style, const dom::ListRow& row);
// The content box: the widest row with its padding, and the scrollbar.
float list_box_content_width(const style::ComputedStyle& select_style, const dom::Element& select);
float list_box_content_height(const style::ComputedStyle& select_style, const dom::Element& select);

}  // namespace layout
