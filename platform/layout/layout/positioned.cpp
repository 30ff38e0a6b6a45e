// Absolutely positioned and fixed boxes (CSS 2.1 sections 10.3.7 and
// 10.6.4). Their static position was stored as their offset while the flow
// was laid out; once every ancestor has its place they are sized and put
// in their containing block, which is the padding box of the nearest
// positioned ancestor, or the viewport.
#include <algorithm>
#include <optional>

#include "layout/formatting_context.h"

namespace layout {

namespace {

struct Point {
  float x = 0, y = 0;
};

// The content box origin of a box in the root's coordinates, without
// relative offsets or scrolling: positions as layout placed them.
Point flow_origin(const LayoutState& state, const Box* box) {
  Point point;
  for (; box; box = coordinate_parent(*box)) {
    const UsedValues& used = state.used(*box);
    point.x += used.offset_x;
    point.y += used.offset_y;
  }
  return point;
}

const Box* containing_block_of(const Box& box) {
  if (box.style->position == style::Position::Fixed) return nullptr;
  for (const Box* ancestor = box.parent; ancestor; ancestor = ancestor->parent)
    if (ancestor->style->is_positioned()) return ancestor;
  return nullptr;
}

// CSS 2.1 section 10.1, item 4: a positioned inline box's containing block
// runs from the top left of its first fragment's padding box to the bottom
// right of its last one's; nullopt when it has no fragment.
std::optional<Rect> inline_containing_block(const LayoutState& state, const Box& inline_box) {
  const Box* container = coordinate_parent(inline_box);
  const InlineLayout* lines = container ? state.inline_layout(*container) : nullptr;
  if (!lines) return std::nullopt;
  const InlineBoxFragment* first = nullptr;
  const InlineBoxFragment* last = nullptr;
  for (const InlineBoxFragment& fragment : lines->inline_boxes)
    if (fragment.box == &inline_box) {
      first = first ? first : &fragment;
      last = &fragment;
    }
  if (!first) return std::nullopt;
  const UsedValues& used = state.used(inline_box);
  Point origin = flow_origin(state, container);
  float left = first->rect.x + (first->is_first ? used.border.left : 0);
  float top = first->rect.y + used.border.top;
  float right = last->rect.right() - (last->is_last ? used.border.right : 0);
  float bottom = last->rect.bottom() - used.border.bottom;
  return Rect{origin.x + left, origin.y + top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

}  // namespace

void layout_absolutely_positioned_boxes(LayoutContext& context) {
  LayoutState& state = context.state;
  for (size_t i = 0; i < context.absolutes.size(); ++i) {
    const Box& box = *context.absolutes[i];
    const style::ComputedStyle& style = *box.style;
    UsedValues& used = state.used(box);
    const Box* parent = coordinate_parent(box);

    Rect block{0, 0, context.viewport_width, context.viewport_height};
    const Box* cb = containing_block_of(box);
    if (cb && cb->kind == BoxKind::Inline) {
      block = inline_containing_block(state, *cb).value_or(block);
    } else if (cb) {
      const UsedValues& cu = state.used(*cb);
      Point origin = flow_origin(state, cb);
      block = {origin.x - cu.padding.left, origin.y - cu.padding.top,
               cu.content_width + cu.padding.left + cu.padding.right,
               cu.content_height + cu.padding.top + cu.padding.bottom};
    }
    Point static_origin = flow_origin(state, parent);
    static_origin.x += used.offset_x;
    static_origin.y += used.offset_y;

    compute_edges(context, box, block.width);
    float h_edges = used.margin.left + used.border.left + used.padding.left + used.padding.right + used.border.right +
                    used.margin.right;
    float v_edges = used.margin.top + used.border.top + used.padding.top + used.padding.bottom + used.border.bottom +
                    used.margin.bottom;
    std::optional<float> left, right, top, bottom;
    if (style.left.is_definite()) left = style.left.resolve(block.width);
    if (style.right.is_definite()) right = style.right.resolve(block.width);
    if (style.top.is_definite()) top = style.top.resolve(block.height);
    if (style.bottom.is_definite()) bottom = style.bottom.resolve(block.height);

    // Width: given, stretched between left and right, or shrink-to-fit.
    std::optional<float> width = content_width_from(style.width, box, used, block.width);
    if (box.is_replaced()) {
      size_replaced_box(context, box, block.width);
    } else if (box.kind == BoxKind::Table) {
      TableFormattingContext table(context, box);
      used.content_width = table.compute_width(std::max(0.0f, block.width - used.margin.left - used.margin.right));
    } else {
      if (!width && left && right) {
        width = block.width - *left - *right - h_edges;
      } else if (!width) {
        float available = block.width - left.value_or(0) - right.value_or(0) - h_edges;
        IntrinsicSizes sizes = context.intrinsic_sizes(box);
        width = std::min(std::max(sizes.min_content, available), sizes.max_content);
      }
      used.content_width = std::max(0.0f, clamp_width(context, box, *width, block.width));
    }
    // CSS 2.1 section 10.3.7: with left, width and right all given, auto
    // margins share what is left (negative room goes to the right margin).
    if (left && right) {
      bool left_auto = style.margin[style::Left].is_auto(), right_auto = style.margin[style::Right].is_auto();
      float room = block.width - *left - *right - used.margin_box_width();
      if (left_auto && right_auto)
        used.margin.left = room > 0 ? room / 2 : 0;
      else if (left_auto)
        used.margin.left = room;
    }
    float margin_box_width = used.margin_box_width();
    float x;
    if (left)
      x = block.x + *left;
    else if (right)
      x = block.x + block.width - *right - margin_box_width;
    else if (box.parent && box.parent->style->direction == style::Direction::Rtl)
      x = static_origin.x - margin_box_width;  // the flow gave the static position's right edge
    else
      x = static_origin.x - used.padding.left - used.border.left - used.margin.left;

    std::optional<float> height = content_height_from(style.height, box, used, block.height);
    if (!height && top && bottom && !box.is_replaced()) height = block.height - *top - *bottom - v_edges;
    if (height && !box.is_replaced()) height = clamp_used_height(context, box, *height);
    if (height && !box.is_replaced()) {
      used.content_height = std::max(0.0f, *height);
      // Layout reads a definite height from the used value.
      used.laid_out = true;
    }
    if (!box.is_replaced()) layout_inside(context, box, nullptr, 0, 0);
    if (height && !box.is_replaced()) used.content_height = std::max(0.0f, *height);
    // CSS 2.1 section 10.6.4: the same for top, height and bottom.
    if (top && bottom) {
      bool top_auto = style.margin[style::Top].is_auto(), bottom_auto = style.margin[style::Bottom].is_auto();
      float room = block.height - *top - *bottom - used.margin_box_height();
      if (top_auto && bottom_auto)
        used.margin.top = room > 0 ? room / 2 : 0;
      else if (top_auto)
        used.margin.top = room;
    }
    float margin_box_height = used.margin_box_height();
    float y;
    if (top)
      y = block.y + *top;
    else if (bottom)
      y = block.y + block.height - *bottom - margin_box_height;
    else
      y = static_origin.y - used.padding.top - used.border.top - used.margin.top;

    Point parent_origin = flow_origin(state, parent);
    used.offset_x = x + used.margin.left + used.border.left + used.padding.left - parent_origin.x;
    used.offset_y = y + used.margin.top + used.border.top + used.padding.top - parent_origin.y;
    used.laid_out = true;
  }
}

}  // namespace layout
