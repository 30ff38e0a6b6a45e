// Min-content and max-content widths (CSS Sizing 3, section 5), which
// shrink-to-fit widths and automatic table layout are made of. They do not
// depend on the available width, so each box's are computed once a pass.
#include <algorithm>

#include "font/font.h"
#include "layout/formatting_context.h"
#include "layout/invariants.h"

namespace layout {

namespace {

// A fixed length, or nothing for auto and percentages (which intrinsic
// sizing treats as auto).
std::optional<float> fixed_px(const style::Length& length) {
  if (length.is_px()) return length.value;
  return std::nullopt;
}

// Percentage and auto padding or margins count as 0 here. Margins are optional because box-sizing
// arithmetic needs only borders and padding.
float horizontal_edges(LayoutContext& context, const Box& box, bool with_margins) {
  const style::ComputedStyle& s = *box.style;
  float edges = s.border[style::Left].width + s.border[style::Right].width +
                fixed_px(s.padding[style::Left]).value_or(0) + fixed_px(s.padding[style::Right]).value_or(0);
  // With collapsed borders the table's own figure replaces the border and padding sum rather than
  // adding to it.
  if (box.kind == BoxKind::Table && s.border_collapse == style::BorderCollapse::Collapse)
    edges = TableFormattingContext(context, box).horizontal_edges();
  if (with_margins) edges += fixed_px(s.margin[style::Left]).value_or(0) + fixed_px(s.margin[style::Right]).value_or(0);
  return edges;
}

}  // namespace

// Gives the margin-box widths a parent adds up or compares. A fixed width skips measuring the
// content of ordinary boxes; otherwise intrinsic_sizes supplies content widths and the edges go on
// here.
IntrinsicSizes outer_contribution(LayoutContext& context, const Box& box) {
  const style::ComputedStyle& s = *box.style;
  IntrinsicSizes sizes;
  float edges = horizontal_edges(context, box, false);
  bool border_box = s.box_sizing == style::BoxSizing::BorderBox;
  std::optional<float> width = box.kind == BoxKind::Table ? std::nullopt : fixed_px(s.width);
  if (width) {
    // With border-box sizing, width 100 and 10 of padding on each side leave 80 of content; the
    // edges added at the end bring it back to 100. Edges wider than the width leave 0.
    float content = border_box ? std::max(0.0f, *width - edges) : *width;
    sizes.min_content = sizes.max_content = content;
    if (box.is_replaced() || box.kind == BoxKind::Table) {
      IntrinsicSizes inner = context.intrinsic_sizes(box);
      sizes.min_content = sizes.max_content =
          std::max(content, box.kind == BoxKind::Table ? inner.min_content : content);
    }
  } else {
    sizes = context.intrinsic_sizes(box);
  }
  // The minimum is applied after the maximum, so it wins a conflict: max-width 50 with min-width
  // 80 gives 80. The final floor matters when border-box edges exceed the limit, as 10 - 20 would
  // be negative.
  auto clamp = [&](float w) {
    if (auto max = fixed_px(s.max_width)) w = std::min(w, border_box ? *max - edges : *max);
    if (auto min = fixed_px(s.min_width)) w = std::max(w, border_box ? *min - edges : *min);
    return std::max(0.0f, w);
  };
  // Added after clamping, since the limits apply to the content width. Negative margins can make
  // the sum smaller than the box itself.
  float outer = horizontal_edges(context, box, true);
  sizes.min_content = clamp(sizes.min_content) + outer;
  sizes.max_content = clamp(sizes.max_content) + outer;
  return sizes;
}

// The minimum is the widest single piece, as if every break were taken; the maximum is the widest
// stretch between forced breaks. Two pieces of 30 and 45, each with 5 of trailing space, give
// max(25, 40) = 40 and 75 - 5 = 70.
static IntrinsicSizes inline_content_sizes(LayoutContext& context, const Box& container) {
  const ShapedParagraph& paragraph = context.paragraphs.paragraph(container);
  // The first line measures in its own styles: its first piece at the
  // narrowest, all up to the first forced break at the widest. The two
  // paragraphs have the same items and pieces.
  const std::vector<Piece>& first_line_pieces = context.paragraphs.first_line_paragraph(container).pieces();
  const std::vector<InlineItem>& items = paragraph.items();
  IntrinsicSizes sizes;
  // The indent counts only towards the maximum of the first line, because a forced break restarts
  // the sum at 0.
  float line = fixed_px(container.style->text_indent).value_or(0);
  float hanging = 0;  // trailing space of the line so far
  bool on_first_line = true;
  for (size_t q = 0; q < paragraph.pieces().size(); ++q) {
    const Piece& piece = on_first_line ? first_line_pieces[q] : paragraph.pieces()[q];
    float min_piece = q == 0 ? piece.text_width : paragraph.pieces()[q].text_width;
    float max_piece = piece.text_width;
    for (uint32_t i = piece.first_item; i < piece.end_item; ++i) {
      const InlineItem& item = items[i];
      const style::ComputedStyle& s = *item.box->style;
      switch (item.type) {
        case InlineItem::Type::OpenBox: {
          float edge = s.border[style::Left].width + fixed_px(s.padding[style::Left]).value_or(0) +
                       fixed_px(s.margin[style::Left]).value_or(0);
          min_piece += edge;
          max_piece += edge;
          break;
        }
        case InlineItem::Type::CloseBox: {
          float edge = s.border[style::Right].width + fixed_px(s.padding[style::Right]).value_or(0) +
                       fixed_px(s.margin[style::Right]).value_or(0);
          min_piece += edge;
          max_piece += edge;
          break;
        }
        case InlineItem::Type::Atomic: {
          // A list marker among the items adds nothing to either width.
          if (item.box->kind == BoxKind::ListMarker) break;
          IntrinsicSizes atomic = outer_contribution(context, *item.box);
          min_piece += atomic.min_content;
          max_piece += atomic.max_content;
          break;
        }
        case InlineItem::Type::Float: {
          IntrinsicSizes f = outer_contribution(context, *item.box);
          // A float can sit on a line of its own, so its minimum competes with the pieces instead
          // of widening one. At the widest it sits beside the text and adds to the line.
          sizes.min_content = std::max(sizes.min_content, f.min_content);
          line += f.max_content;
          break;
        }
        default:
          break;
      }
    }
    sizes.min_content = std::max(sizes.min_content, min_piece - piece.trailing_space);
    line += max_piece;
    // Overwritten for each piece, so only the space at the line's end is dropped and spaces
    // between pieces still count.
    hanging = piece.trailing_space;
    if (piece.forced_break_after) {
      sizes.max_content = std::max(sizes.max_content, line - hanging);
      line = 0;
      hanging = 0;
      on_first_line = false;
    }
  }
  sizes.max_content = std::max(sizes.max_content, line - hanging);
  // A negative indent can pull the line below its widest piece: with -20 and one piece of 50, the
  // line is 30 and is raised to 50.
  sizes.max_content = std::max(sizes.max_content, sizes.min_content);
  return sizes;
}

// Recurses through outer_contribution for children and stores each result under the box's index.
// The box's own edges and width limits are left to outer_contribution.
IntrinsicSizes LayoutContext::intrinsic_sizes(const Box& box) {
  if (m_intrinsic[box.index]) return *m_intrinsic[box.index];
  if (kLayoutChecks) check_box_invariants(box);
  IntrinsicSizes sizes;
  if (box.is_replaced()) {
    ReplacedSize size = intrinsic_replaced_size(box);
    // A replaced box's width follows its height when only that is set.
    if (box.kind == BoxKind::Image && box.style->width.is_auto() && box.style->height.is_px() && size.height > 0)
      size.width = box.style->height.value * size.width / size.height;
    // An image of 200 by 100 with height 50px gets 50 * 200 / 100 = 100. Both sizes are equal as
    // there is nothing to wrap.
    sizes.min_content = sizes.max_content = size.width;
  } else if (box.kind == BoxKind::Table) {
    TableFormattingContext table(*this, box);
    sizes = table.intrinsic_sizes();
  } else if (box.children_are_inline) {
    sizes = inline_content_sizes(*this, box);
  } else {
    float floats = 0;
    for (auto& child : box.children) {
      if (child->is_absolutely_positioned()) continue;
      IntrinsicSizes c = outer_contribution(*this, *child);
      sizes.min_content = std::max(sizes.min_content, c.min_content);
      if (child->is_floating()) {
        // Consecutive floats can stand side by side, so their maximums add up: 100 and 50 followed
        // by a block of 120 give 150.
        floats += c.max_content;
        sizes.max_content = std::max(sizes.max_content, floats);
      } else {
        // An in-flow child ends the run, and later floats start a new sum.
        floats = 0;
        sizes.max_content = std::max(sizes.max_content, c.max_content);
      }
    }
  }
  m_intrinsic[box.index] = sizes;
  return sizes;
}

}  // namespace layout
