// Columns of a v-flow container (style/extensions.h) whose content height
// is known before its content: the children go top to bottom, and one that
// would cross the bottom of the content box starts a new column to the
// right of the last. It is the mirror image of h-flow, whose children are
// floats that wrap onto the next row; here too each child is sized as a
// float is (shrink-to-fit, a formatting context of its own), so no margins
// collapse between children and nothing inside one reaches another.
//
// A column is as wide as the widest margin box in it, and the next starts
// at its right edge. A child taller than the container, or any child when
// the height is 0, has a column to itself: every column holds at least one
// child, so the children are placed in one pass.
#include <algorithm>

#include "layout/formatting_context.h"

namespace layout {

void VFlowFormattingContext::run(float column_height) {
  UsedValues& container_used = m_context.state.used(m_container);
  float width = container_used.content_width;
  float column_x = 0, column_width = 0, cursor = 0;
  bool column_is_empty = true;
  float right = 0, bottom = 0;

  for (auto& child_pointer : m_container.children) {
    const Box& child = *child_pointer;
    UsedValues& used = m_context.state.used(child);
    if (child.is_absolutely_positioned()) {
      // Its static position is where the next child would go.
      compute_edges(m_context, child, width);
      used.offset_x = column_x + used.margin.left + used.border.left + used.padding.left;
      used.offset_y = cursor + used.margin.top + used.border.top + used.padding.top;
      m_context.absolutes.push_back(&child);
      continue;
    }
    layout_shrink_to_fit_box(m_context, child, width);
    float child_height = used.margin_box_height();
    if (!column_is_empty && cursor + child_height > column_height + 0.01f) {
      column_x += column_width;
      column_width = 0;
      cursor = 0;
    }
    used.offset_x = column_x + used.margin.left + used.border.left + used.padding.left;
    used.offset_y = cursor + used.margin.top + used.border.top + used.padding.top;
    cursor += child_height;
    column_width = std::max(column_width, used.margin_box_width());
    column_is_empty = false;
    right = std::max(right, column_x + column_width);
    bottom = std::max(bottom, cursor);
  }

  container_used.content_height = bottom;
  if (m_container.is_scroll_container())
    container_used.scroll_width =
        std::max(container_used.scroll_width, right + container_used.padding.left + container_used.padding.right);
}

}  // namespace layout
