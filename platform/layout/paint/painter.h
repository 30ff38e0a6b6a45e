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

// Paints the part of the view inside `dirty` (view coordinates) onto cr,
// whose origin is the view's top-left corner.
void paint_view(const layout::ViewLayout&, cairo_t*, const layout::Rect& dirty,
                const TextControlStateQuery& text_control_state = {});

}  // namespace paint
