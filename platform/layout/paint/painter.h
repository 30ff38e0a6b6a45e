// Painting a laid-out view with Cairo, in the order of CSS 2.1 Appendix E.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <functional>
#include <optional>

#include "layout/view_layout.h"

namespace paint {

// The caret and selection of the focused text control (UTF-16 offsets).
struct TextControlState {
  size_t selection_start = 0, selection_end = 0;
  size_t caret = 0;
  bool caret_visible = false;
};
using TextControlStateQuery = std::function<std::optional<TextControlState>(const dom::Element&)>;

// The colours of selected text, and the page's selected text in layout
// terms: from start_offset in the text of the text box numbered start_box
// to end_offset in that of end_box (box numbers in tree order).
struct SelectionPaint {
  style::Color background{53, 132, 228, 255};
  style::Color text{255, 255, 255, 255};
  bool has_range = false;
  uint32_t start_box = 0, start_offset = 0, end_box = 0, end_offset = 0;
};

// Paints the part of the view inside `dirty` (view coordinates) onto cr,
// whose origin is the view's top-left corner.
void paint_view(const layout::ViewLayout&, cairo_t*, const layout::Rect& dirty,
                const TextControlStateQuery& text_control_state = {}, const SelectionPaint& selection = {});

}  // namespace paint
