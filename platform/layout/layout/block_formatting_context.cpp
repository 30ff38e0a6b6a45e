// Block formatting (CSS 2.1 section 9.4.1), widths of block-level boxes
// (section 10.3.3), collapsing margins (section 8.3.1) and floats (9.5).
//
// Margins collapse as the layout walks down: before a child is laid out,
// its top margin is collapsed with the margins above it and with the chain
// of first children whose top margins adjoin its own, so its position is
// known before its content is. The children of that chain then take their
// place with no top margin of their own ("absorbing"). Bottom margins that
// adjoin the parent's bottom escape upwards as a returned accumulator.
#include <algorithm>
#include <cmath>
#include <span>

#include "document/dom.h"
#include "layout/formatting_context.h"
#include "layout/invariants.h"

namespace layout {

// Inline ancestors are skipped, so the result is the nearest box above that is not inline, or null
// when there is none, as for the root.
const Box* coordinate_parent(const Box& box) {
  const Box* parent = box.parent;
  while (parent && parent->kind == BoxKind::Inline) parent = parent->parent;
  return parent;
}

const ShapedParagraph& ParagraphCache::paragraph(const Box& container) {
  // The paragraph is shaped on the first request and kept under the box's index. Later requests
  // get the same object, whatever width the container has by then.
  auto& slot = m_paragraphs[container.index];
  if (!slot) slot = std::make_unique<ShapedParagraph>(container);
  return *slot;
}

const ShapedParagraph& ParagraphCache::first_line_paragraph(const Box& container) {
  if (!container.first_line_style) return paragraph(container);
  auto& slot = m_first_line_paragraphs[container.index];
  if (!slot) slot = std::make_unique<ShapedParagraph>(container, LineStyles::FirstLine);
  return *slot;
}

// Has to run before the widths and heights of the box are worked out, because content_width_from
// and content_height_from subtract the padding and borders stored here when box-sizing is
// border-box.
void compute_edges(LayoutContext& context, const Box& box, float containing_block_width) {
  UsedValues& used = context.state.used(box);
  const style::ComputedStyle& style = *box.style;
  bool has_padding =
      box.kind != BoxKind::TableRow && box.kind != BoxKind::TableRowGroup && box.kind != BoxKind::TableColumn;
  bool has_margin =
      box.kind != BoxKind::TableCell && box.kind != BoxKind::TableRow && box.kind != BoxKind::TableRowGroup;
  auto side = [&](style::Side s, float& padding, float& border, float& margin) {
    // Percentages on all four sides, top and bottom included, are taken of the containing block's
    // width, as CSS asks. Padding cannot end up negative.
    padding = has_padding ? std::max(0.0f, style.padding[s].resolve(containing_block_width)) : 0;
    border = has_padding ? style.border[s].width : 0;
    margin = has_margin ? style.margin[s].resolve(containing_block_width, 0) : 0;
  };
  side(style::Top, used.padding.top, used.border.top, used.margin.top);
  side(style::Right, used.padding.right, used.border.right, used.margin.right);
  side(style::Bottom, used.padding.bottom, used.border.bottom, used.margin.bottom);
  side(style::Left, used.padding.left, used.border.left, used.margin.left);
}

// Gives the content width a length stands for, or nullopt when the length is not definite and the
// caller must find the width another way. With border-box, 200 minus 10 of padding and 1 of border
// on both sides leaves 178; edges wider than the length leave 0.
std::optional<float> content_width_from(const style::Length& length, const Box& box, const UsedValues& used,
                                        float containing_block_width) {
  if (!length.is_definite()) return std::nullopt;
  float value = length.resolve(containing_block_width);
  if (box.style->box_sizing == style::BoxSizing::BorderBox)
    value -= used.padding.left + used.padding.right + used.border.left + used.border.right;
  return std::max(0.0f, value);
}

std::optional<float> content_height_from(const style::Length& length, const Box& box, const UsedValues& used,
                                         std::optional<float> containing_block_height) {
  // A percentage of an unknown height is answered like an auto height, so callers fall back to the
  // height of the content.
  if (!length.is_definite() || (length.has_percent() && !containing_block_height)) return std::nullopt;
  float value = length.resolve(containing_block_height.value_or(0));
  if (box.style->box_sizing == style::BoxSizing::BorderBox)
    value -= used.padding.top + used.padding.bottom + used.border.top + used.border.bottom;
  return std::max(0.0f, value);
}

// The minimum is applied last and therefore wins over a smaller maximum: a width of 250 with max
// 200 and min 300 becomes 300.
float clamp_width(LayoutContext& context, const Box& box, float width, float containing_block_width) {
  const UsedValues& used = context.state.used(box);
  if (auto max = content_width_from(box.style->max_width, box, used, containing_block_width))
    width = std::min(width, *max);
  if (auto min = content_width_from(box.style->min_width, box, used, containing_block_width))
    width = std::max(width, *min);
  return width;
}

// Quirks mode: percentages of the body's height are of the view (the HTML
// Standard's "body element fills the html element" quirk), unless it has a
// height of its own. The body's own box keeps the height of its content,
// so that a click below the page's content still falls outside every
// element, as games expect.
static bool is_quirks_body(const LayoutContext& context, const Box& box) {
  return context.quirks_mode && box.element && box.element->has_tag("body") && box.parent && !box.parent->parent &&
         box.style->height.is_auto();
}

// Takes the edges of the body and of its parent off the view: a view 600 high with body margins of
// 8 at top and bottom and no other edges gives 584. The edges of both boxes must have been
// computed before.
static float quirks_body_fill_height(LayoutContext& context, const Box& body) {
  const UsedValues& b = context.state.used(body);
  const UsedValues& h = context.state.used(*body.parent);
  float edges = b.margin.top + b.margin.bottom + b.border.top + b.border.bottom + b.padding.top + b.padding.bottom +
                h.margin.top + h.margin.bottom + h.border.top + h.border.bottom + h.padding.top + h.padding.bottom;
  return std::max(0.0f, context.viewport_height - edges);
}

// Finds the height that percentages in the box's style refer to, walking up as far as needed;
// nullopt means that this height depends on content not laid out yet.
std::optional<float> definite_containing_block_height(LayoutContext& context, const Box& box) {
  const Box* parent = coordinate_parent(box);
  if (box.is_absolutely_positioned() || !parent) return context.viewport_height;
  // A cell's height is not known while its content is laid out.
  if (parent->kind == BoxKind::TableCell) return std::nullopt;
  const UsedValues& used = context.state.used(*parent);
  // Once such a parent is laid out its used height is known, so percentages inside it resolve even
  // when its style says auto.
  if (parent->is_absolutely_positioned() && used.laid_out) return used.content_height;
  if (is_quirks_body(context, *parent)) return quirks_body_fill_height(context, *parent);
  // The walk goes on upwards here just for a percentage height. With a grandparent of 400 and a
  // parent of 50%, the parent's height is 200, and a child of 50% then resolves to 100.
  std::optional<float> height = content_height_from(
      parent->style->height, *parent, used,
      parent->style->height.has_percent() ? definite_containing_block_height(context, *parent) : std::nullopt);
  if (height || !context.quirks_mode) return height;
  // Quirks mode: a percentage looks past blocks of auto height (the HTML
  // Standard's percentage height calculation quirk).
  if (parent->kind == BoxKind::BlockContainer && parent->style->height.is_auto() &&
      parent->style->display != style::Display::InlineBlock && !parent->is_floating())
    return definite_containing_block_height(context, *parent);
  return std::nullopt;
}

float clamp_used_height(LayoutContext& context, const Box& box, float height) {
  const UsedValues& used = context.state.used(box);
  std::optional<float> base;
  if (box.style->max_height.has_percent() || box.style->min_height.has_percent())
    base = definite_containing_block_height(context, box);
  if (auto max = content_height_from(box.style->max_height, box, used, base)) height = std::min(height, *max);
  if (auto min = content_height_from(box.style->min_height, box, used, base)) height = std::max(height, *min);
  return height;
}

// Chooses the formatting context for a box whose width and edges are already set. x and y place
// its content box in the parent context's coordinates; they matter just when the box shares that
// context, since a new one starts at its own origin.
void layout_inside(LayoutContext& context, const Box& box, BlockFormattingContext* parent, float x, float y) {
  if (kLayoutChecks) check_box_invariants(box);
  switch (box.kind) {
    case BoxKind::Table: {
      TableFormattingContext table(context, box);
      table.run();
      break;
    }
    case BoxKind::BlockContainer:
    case BoxKind::TableCell:
    case BoxKind::TableCaption:
      // Without a parent context there is nothing to share floats or margins with, so the box gets
      // a context of its own whatever its style says.
      if (!parent || box.establishes_block_formatting_context()) {
        BlockFormattingContext bfc(context, box);
        bfc.run();
      } else {
        parent->layout_container(box, x, y);
      }
      break;
    default:
      break;
  }
  // definite_containing_block_height reads this flag to decide whether the used height can be
  // relied on, so it is set after the layout.
  context.state.used(box).laid_out = true;
}

void BlockFormattingContext::MarginAccumulator::add(float margin, bool quirky) {
  if (margin > 0 && quirky)
    quirky_positive = std::max(quirky_positive, margin);
  else if (margin > 0)
    positive = std::max(positive, margin);
  else
    negative = std::min(negative, margin);
}

// A scroll container's scrollbars take room from its content (CSS
// Overflow 3, section 3.1): overflow: scroll always, overflow: auto when
// the content turns out taller than the box, which lays it out again.
void BlockFormattingContext::run() {
  if (kLayoutChecks) check_box_invariants(m_root);
  UsedValues& used = m_context.state.used(m_root);
  // The box without a parent gets no scrollbar room here, whatever its overflow says.
  bool scrolls = m_root.parent && m_root.is_scroll_container();
  if (scrolls && m_root.style->overflow_y == style::Overflow::Scroll) reserve_vertical_scrollbar();
  layout_root();
  // The content is measured first without a bar. The half pixel of tolerance keeps rounding in the
  // float sums from bringing up a bar, and the width test leaves out a box that already has one.
  if (scrolls && m_root.style->overflow_y == style::Overflow::Auto && used.scrollbar_width == 0 &&
      used.scroll_height > used.content_height + used.padding.top + used.padding.bottom + 0.5f) {
    reserve_vertical_scrollbar();
    // The second pass places the floats again. Leftovers of the first would narrow the lines and
    // push the new floats aside, and the bottoms and scroll extents are running maxima that would
    // keep the values of the wider layout.
    m_floats.clear();
    m_tallest_float = m_left_floats_bottom = m_right_floats_bottom = 0;
    used.scroll_width = used.scroll_height = 0;
    layout_root();
  }
  // Decided after the vertical bar, because that bar narrows the content box and can itself make
  // the content too wide.
  if (scrolls && (m_root.style->overflow_x == style::Overflow::Scroll ||
                  (m_root.style->overflow_x == style::Overflow::Auto &&
                   used.scroll_width > used.content_width + used.padding.left + used.padding.right + 0.5f))) {
    used.scrollbar_height = kScrollbarRoom;
    // A given height keeps the border box; an auto one grows by the bar.
    if (content_height_from(m_root.style->height, m_root, used, definite_containing_block_height(m_context, m_root))) {
      // The columns of a v-flow end above the bar: they are laid out again
      // in the height it leaves.
      if (m_root.style->flow == style::Flow::VFlow) {
        // scrollbar_height is set by now, so layout_container makes the columns shorter by it.
        // That pass also sets content_height from the style again, so the subtraction below still
        // happens once.
        used.scroll_width = used.scroll_height = 0;
        layout_root();
      }
      used.content_height = std::max(0.0f, used.content_height - kScrollbarRoom);
    }
  }
}

void BlockFormattingContext::reserve_vertical_scrollbar() {
  UsedValues& used = m_context.state.used(m_root);
  // A box narrower than kScrollbarRoom gives its whole width to the bar and keeps a content width
  // of 0, never a negative one. Each call takes room away, so a box must pass here once per
  // layout.
  used.scrollbar_width = std::min(kScrollbarRoom, used.content_width);
  used.content_width -= used.scrollbar_width;
}

void BlockFormattingContext::layout_root() {
  // The root's content box is the origin of this context: float rectangles, and the x and y handed
  // down to nested containers, are measured from it.
  layout_container(m_root, 0, 0);
  UsedValues& used = m_context.state.used(m_root);
  // CSS 2.1 section 10.6.7: a block formatting context root grows to hold
  // its floats when its height is auto.
  bool height_is_auto =
      !content_height_from(m_root.style->height, m_root, used, definite_containing_block_height(m_context, m_root));
  // Clamped again because the growth comes after layout_container applied the limits: floats
  // reaching down to 300 in a box with a max-height of 200 leave it at 200. The scroll height
  // still covers the floats.
  if (height_is_auto && floats_bottom() > used.content_height)
    used.content_height = clamp_used_height(m_context, m_root, floats_bottom());
  used.scroll_height = std::max(used.scroll_height, floats_bottom() + used.padding.top + used.padding.bottom);
}

static bool is_zero(const style::Length& length) { return length.is_definite() && length.value == 0; }

// Border, padding, inline content or a formatting context of the box's own keeps the margins
// apart. collect_top_margin_chain and the absorbing flag in layout_block_level_children both ask
// this method; if their answers differed, a child's margin would be counted twice or lost.
bool BlockFormattingContext::top_margin_adjoins_first_child(const Box& box) const {
  if (box.kind != BoxKind::BlockContainer || box.establishes_block_formatting_context() || box.children_are_inline)
    return false;
  return box.style->border[style::Top].width == 0 && is_zero(box.style->padding[style::Top]);
}

bool BlockFormattingContext::bottom_margin_adjoins_last_child(const Box& box) const {
  if (box.kind != BoxKind::BlockContainer || box.establishes_block_formatting_context() || box.children_are_inline)
    return false;
  return box.style->border[style::Bottom].width == 0 && is_zero(box.style->padding[style::Bottom]) &&
         box.style->height.is_auto();
}

// Tells whether inline content would make no line of any height: nothing but collapsible spaces
// and inline boxes without horizontal edges. Text that keeps its white space counts as content,
// and so do replaced or other boxes in the line.
static bool inline_content_is_empty(const Box& box) {
  for (auto& child : box.children) {
    if (child->is_out_of_flow()) continue;
    switch (child->kind) {
      case BoxKind::Text:
        if (child->style->white_space == style::WhiteSpace::Pre ||
            child->style->white_space == style::WhiteSpace::PreWrap)
          return false;
        for (char c : child->text)
          if (c != ' ') return false;
        break;
      case BoxKind::Inline: {
        const style::ComputedStyle& s = *child->style;
        if (s.border[style::Left].width || s.border[style::Right].width || !is_zero(s.padding[style::Left]) ||
            !is_zero(s.padding[style::Right]) || !is_zero(s.margin[style::Left]) || !is_zero(s.margin[style::Right]))
          return false;
        if (!inline_content_is_empty(*child)) return false;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

// CSS 2.1 section 8.3.1: a box with no content, borders, padding or
// height lets its own top and bottom margins collapse together.
bool BlockFormattingContext::collapses_through(const Box& box) const {
  if (box.kind != BoxKind::BlockContainer || box.establishes_block_formatting_context()) return false;
  const style::ComputedStyle& s = *box.style;
  if (s.border[style::Top].width || s.border[style::Bottom].width || !is_zero(s.padding[style::Top]) ||
      !is_zero(s.padding[style::Bottom]) || !is_zero(s.min_height))
    return false;
  // A height of 0 is as good as auto here, since neither separates the two margins.
  if (!s.height.is_auto() && !is_zero(s.height)) return false;
  if (box.children_are_inline) return inline_content_is_empty(box);
  // One in-flow child with content is enough to keep the margins apart; a box without in-flow
  // children passes.
  for (auto& child : box.children)
    if (!child->is_out_of_flow() && !collapses_through(*child)) return false;
  return true;
}

// Collapses into `chain` the top margins of a box and of the first
// children whose top margins adjoin its own. The chain ends at a box with
// clearance: one whose hypothetical top (`top`, where the chain's margins
// start in the root's coordinates, plus the chain) is above the floats it
// clears, or that follows a float met in the chain, not yet placed.
// `quirky_start`: the chain starts a body or table cell, whose quirky
// margins it drops.
void BlockFormattingContext::collect_top_margin_chain(const Box& box, float containing_block_width,
                                                      MarginAccumulator& chain, float top, bool floats_before,
                                                      bool quirky_start) {
  if (!(quirky_start && has_quirky_margin(box, style::Top)))
    chain.add(box.style->margin[style::Top].resolve(containing_block_width, 0), has_quirky_margin(box, style::Top));
  if (!top_margin_adjoins_first_child(box)) return;
  quirky_start |= is_quirky_container(box);
  for (auto& child : box.children) {
    floats_before |= child->is_floating();
    if (child->is_out_of_flow()) continue;
    if (child->style->clear != style::Clear::None) {
      MarginAccumulator hypothetical = chain;
      hypothetical.add(child->style->margin[style::Top].resolve(containing_block_width, 0));
      if (floats_before || clearance_position(child->style->clear) > top + hypothetical.value()) return;
    }
    collect_top_margin_chain(*child, containing_block_width, chain, top, floats_before, quirky_start);
    if (!collapses_through(*child)) return;
    if (!(quirky_start && has_quirky_margin(*child, style::Bottom)))
      chain.add(child->style->margin[style::Bottom].resolve(containing_block_width, 0),
                has_quirky_margin(*child, style::Bottom));
  }
}

// Quirks mode: the body and table cells drop the quirky margins at their
// start and end (as Chromium does, after the HTML Standard's rendering
// section).
bool BlockFormattingContext::is_quirky_container(const Box& box) const {
  if (!m_context.quirks_mode) return false;
  return box.kind == BoxKind::TableCell ||
         (box.element && box.element->has_tag("body") && box.parent && !box.parent->parent);
}

// The user agent's margins that are quirky, in em of the element's font:
// the top ones of paragraphs, lists, headings and preformatted text, and
// the bottom one of paragraphs. An author's margin is never quirky, so
// only a margin still at the default counts.
bool BlockFormattingContext::has_quirky_margin(const Box& box, style::Side side) const {
  if (!m_context.quirks_mode || !box.element) return false;
  struct Quirky {
    const char* tag;
    float top_em;
    bool bottom_too;
  };
  static const Quirky quirky[] = {{"p", 1, true},           {"ul", 1, false},        {"ol", 1, false},
                                  {"dl", 1, false},         {"menu", 1, false},      {"dir", 1, false},
                                  {"blockquote", 1, false}, {"pre", 1, false},       {"listing", 1, false},
                                  {"xmp", 1, false},        {"plaintext", 1, false}, {"h1", 0.67f, false},
                                  {"h2", 0.83f, false},     {"h3", 1, false},        {"h4", 1.33f, false},
                                  {"h5", 1.67f, false},     {"h6", 2.33f, false}};
  const style::Length& margin = box.style->margin[side];
  for (const Quirky& q : quirky) {
    if (!box.element->has_tag(q.tag)) continue;
    if (side != style::Top && !(side == style::Bottom && q.bottom_too)) return false;
    return margin.is_px() && std::abs(margin.value - q.top_em * box.style->font_size.px) < 0.01f;
  }
  return false;
}

// CSS 2.1 section 10.3.3, with the alignment that HTML's align attribute
// and <center> give child blocks (text-align: -webkit-center and kin).
void BlockFormattingContext::compute_block_width(const Box& box, const Box& container, float available,
                                                 float containing_block_width) {
  UsedValues& used = m_context.state.used(box);
  const style::ComputedStyle& style = *box.style;
  float edges = used.padding.left + used.padding.right + used.border.left + used.border.right;
  std::optional<float> width = content_width_from(style.width, box, used, containing_block_width);
  float content = width ? *width : available - used.margin.left - used.margin.right - edges;
  content = std::max(0.0f, clamp_width(m_context, box, std::max(0.0f, content), containing_block_width));
  used.content_width = content;
  float remaining = available - used.margin.left - used.margin.right - edges - content;
  bool left_auto = style.margin[style::Left].is_auto(), right_auto = style.margin[style::Right].is_auto();
  if (left_auto && right_auto) {
    used.margin.left = std::max(0.0f, remaining / 2);
  } else if (left_auto) {
    used.margin.left = remaining + used.margin.left;
  } else if (!right_auto) {
    style::TextAlign align = container.style->text_align;
    if (remaining > 0 && align == style::TextAlign::WebkitCenter)
      used.margin.left += remaining / 2;
    else if (remaining > 0 && align == style::TextAlign::WebkitRight)
      used.margin.left += remaining;
    else if (container.style->direction == style::Direction::Rtl && align != style::TextAlign::WebkitLeft)
      used.margin.left += remaining;  // over-constrained: the left margin gives way when right-to-left
  }
  // An auto right margin takes what is left; a given one stays as given
  // (the over-constrained case only moves the box when right-to-left).
  if (right_auto) used.margin.right = available - used.margin.left - edges - content;
}

void BlockFormattingContext::layout_container(const Box& container, float x, float y) {
  UsedValues& used = m_context.state.used(container);
  std::optional<float> base;
  if (container.style->height.has_percent()) base = definite_containing_block_height(m_context, container);
  if (!container.parent) base = m_context.viewport_height;
  // A v-flow wraps its children into columns as high as its content box,
  // which it can only when that height does not wait for the content.
  std::optional<float> column_height;
  if (container.style->flow == style::Flow::VFlow && !container.children_are_inline &&
      container.kind == BoxKind::BlockContainer) {
    if (auto height = content_height_from(container.style->height, container, used, base))
      column_height = std::max(0.0f, clamp_used_height(m_context, container, *height) - used.scrollbar_height);
  }
  if (container.children_are_inline) {
    InlineFormattingContext inline_context(m_context, *this, container, x, y);
    inline_context.run();
    m_last_escaped = {};
  } else if (column_height) {
    VFlowFormattingContext(m_context, container).run(*column_height);
    m_last_escaped = {};
  } else {
    layout_block_level_children(container, x, y);
    // The last child's bottom margin escapes only a block that its content
    // alone sizes: where min-height or max-height sets the height, the
    // margin stays inside it (as Chromium has it).
    bool escapes = m_last_escaped.positive != 0 || m_last_escaped.negative != 0 || m_last_escaped.quirky_positive != 0;
    if (escapes && clamp_used_height(m_context, container, used.content_height) != used.content_height) {
      used.content_height += m_last_escaped.value();
      m_last_escaped = {};
    }
  }
  float natural = used.content_height;
  // A cell's height is its row's business (the table formatting context).
  if (container.kind != BoxKind::TableCell) {
    if (auto height = content_height_from(container.style->height, container, used, base))
      used.content_height = *height;
    used.content_height = clamp_used_height(m_context, container, used.content_height);
  }
  if (container.is_scroll_container())
    used.scroll_height = std::max(used.scroll_height, natural + used.padding.top + used.padding.bottom);
}

// Tables, block-level replaced boxes and block formatting context roots
// keep their border box off the floats (CSS 2.1 section 9.5).
static bool avoids_floats(const Box& box) {
  return box.kind == BoxKind::Table || box.is_replaced() || box.establishes_block_formatting_context();
}

// Sets the used width and horizontal margins of a block-level child whose
// margin box may take `available` px (the container's content width unless
// floats narrow it).
void BlockFormattingContext::size_block_level_child(const Box& child, const Box& container, float available,
                                                    float containing_block_width) {
  UsedValues& used = m_context.state.used(child);
  if (child.kind == BoxKind::Table) {
    TableFormattingContext table(m_context, child);
    float edges = used.margin.left + used.margin.right;
    used.content_width = table.compute_width(std::max(0.0f, available - edges), containing_block_width);
    float remaining = available - edges - used.border_box_width();
    bool left_auto = child.style->margin[style::Left].is_auto(),
         right_auto = child.style->margin[style::Right].is_auto();
    style::TextAlign align = container.style->text_align;
    bool rtl = container.style->direction == style::Direction::Rtl && align != style::TextAlign::WebkitLeft;
    if ((left_auto && right_auto) || (!left_auto && !right_auto && align == style::TextAlign::WebkitCenter))
      used.margin.left += std::max(0.0f, remaining / 2);
    else if (left_auto || (!right_auto && (align == style::TextAlign::WebkitRight || rtl)))
      used.margin.left += std::max(0.0f, remaining);
  } else if (child.is_replaced()) {
    size_replaced_box(m_context, child, containing_block_width);
    float remaining = available - used.margin_box_width();
    if (child.style->margin[style::Left].is_auto() && child.style->margin[style::Right].is_auto())
      used.margin.left += std::max(0.0f, remaining / 2);
    else if (child.style->margin[style::Left].is_auto())
      used.margin.left += std::max(0.0f, remaining);
  } else {
    compute_block_width(child, container, available, containing_block_width);
  }
}

// The rectangles free of floats from `top` down, in the order a box that
// avoids floats tries them (as Chromium's layout opportunities): at each y
// (top, then each float bottom below it), first the widest room, bounded
// where a float below narrows it, then the narrower rooms reaching further
// down. The last one reaches below every float. Visit returns true to stop.
template <typename Visit>
void BlockFormattingContext::for_each_opportunity(float top, float left, float right, Visit visit) const {
  constexpr float kUnbounded = 1e9f;
  std::vector<float> tops{top};
  for (const PlacedFloat& f : m_floats)
    if (f.margin_rect.bottom() > top) tops.push_back(f.margin_rect.bottom());
  std::sort(tops.begin(), tops.end());
  tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
  for (float y : tops) {
    // Floats are in order of their tops: each one starting lower down
    // narrows the room further for the rooms that reach past its top.
    Space current = space_at(y, 0.01f, left, right);
    auto below = std::upper_bound(m_floats.begin(), m_floats.end(), y,
                                  [](float v, const PlacedFloat& f) { return v < f.margin_rect.y; });
    for (const PlacedFloat& f : std::span(below, m_floats.end())) {
      if (f.margin_rect.width <= 0) continue;
      Space narrower = current;
      if (f.is_left)
        narrower.left = std::max(narrower.left, f.margin_rect.right());
      else
        narrower.right = std::min(narrower.right, f.margin_rect.x);
      if (narrower.left == current.left && narrower.right == current.right) continue;
      if (visit(y, current, f.margin_rect.y - y)) return;
      current = narrower;
    }
    if (visit(y, current, kUnbounded)) return;
  }
}

// Places a child that avoids floats in the first room where it fits, at or
// below `top` (its border box top in the root's coordinates): its auto
// width shrinks to the room, and a margin on a side with a float only
// counts where it reaches past the float. A room below which a float
// starts must hold the child's height, which takes laying it out there.
BlockFormattingContext::Beside BlockFormattingContext::place_beside_floats(const Box& child, const Box& container,
                                                                           float x, float top, float width) {
  UsedValues& used = m_context.state.used(child);
  const Edges margin = used.margin;
  size_t absolutes = m_context.absolutes.size();
  // A hostile page can stack many floats: past this many rooms tried, the
  // child goes below them all.
  int rooms_left = 64;
  bool gave_up = false;
  Beside result{top, 0, false};
  for_each_opportunity(top, x, x + width, [&](float y, Space space, float height) {
    if (--rooms_left < 0) {
      gave_up = true;
      return true;
    }
    bool full_width = space.left == x && space.right == x + width;
    bool last = height >= 1e9f;
    float left = space.left == x ? x + margin.left : std::max(x + margin.left, space.left);
    float right = space.right == x + width ? x + width - margin.right : std::min(x + width - margin.right, space.right);
    used.margin = margin;
    size_block_level_child(child, container, (right + margin.right) - (left - margin.left), width);
    result = {y, left - margin.left - x, false};
    if (!full_width && used.border_box_width() > right - left + 0.01f) return false;
    if (last) return true;
    if (m_context.fit_trials_left <= 0) return false;
    --m_context.fit_trials_left;
    m_context.absolutes.resize(absolutes);
    layout_inside(m_context, child, this, 0, 0);
    result.laid_out = true;
    return used.border_box_height() <= height + 0.01f;
  });
  if (gave_up) {
    used.margin = margin;
    size_block_level_child(child, container, width, width);
    result = {std::max(top, floats_bottom()), 0, false};
  }
  return result;
}

void BlockFormattingContext::layout_block_level_children(const Box& container, float x, float y) {
  UsedValues& container_used = m_context.state.used(container);
  float width = container_used.content_width;
  // Nothing placed yet at the start of a body or table cell in quirks mode.
  bool quirky_start = is_quirky_container(container);
  bool absorbing = &container != &m_root && top_margin_adjoins_first_child(container);
  MarginAccumulator pending;
  float cursor = 0;
  float scroll_right = 0;
  // The pending margins come from a box with clearance that they collapse
  // through: they stay inside the container (CSS 2.1 section 8.3.1).
  bool pending_after_clearance = false;
  const Box* legend = container.rendered_legend();
  if (legend) {
    cursor = place_rendered_legend(*legend, container);
    absorbing = false;
  }

  for (auto& child_pointer : container.children) {
    const Box& child = *child_pointer;
    if (&child == legend) continue;
    UsedValues& used = m_context.state.used(child);
    if (child.is_absolutely_positioned()) {
      compute_edges(m_context, child, width);
      // The static position: its start, the content box's right edge when
      // right-to-left.
      used.offset_x = container.style->direction == style::Direction::Rtl
                          ? width
                          : used.margin.left + used.border.left + used.padding.left;
      used.offset_y = cursor + pending.value() + used.margin.top + used.border.top + used.padding.top;
      m_context.absolutes.push_back(&child);
      continue;
    }
    if (child.is_floating()) {
      layout_shrink_to_fit_box(m_context, child, width);
      float top = y + cursor + pending.value();
      if (child.style->clear != style::Clear::None) top = std::max(top, clearance_position(child.style->clear));
      Rect rect = place_float(child, top, x, x + width);
      used.offset_x = rect.x - x + used.margin.left + used.border.left + used.padding.left;
      used.offset_y = rect.y - y + used.margin.top + used.border.top + used.padding.top;
      scroll_right = std::max(scroll_right, rect.right() - x);
      continue;
    }

    compute_edges(m_context, child, width);
    MarginAccumulator candidate = pending;
    if (!absorbing) collect_top_margin_chain(child, width, candidate, y + cursor, false, quirky_start);
    float border_top = cursor + candidate.value();
    bool has_clearance = false;
    if (child.style->clear != style::Clear::None && has_floats()) {
      float clear_to = clearance_position(child.style->clear) - y;
      if (clear_to > border_top) {
        border_top = clear_to;
        candidate = {};
        absorbing = false;
        has_clearance = true;
      }
    }

    float shift = 0;
    bool laid_out = false;
    if (avoids_floats(child) && has_floats()) {
      Beside beside = place_beside_floats(child, container, x, y + border_top, width);
      border_top = beside.border_top - y;
      shift = beside.shift;
      laid_out = beside.laid_out;
    } else {
      size_block_level_child(child, container, width, width);
    }
    used.offset_x = shift + used.margin.left + used.border.left + used.padding.left;
    used.offset_y = border_top + used.border.top + used.padding.top;
    bool through = collapses_through(child);
    if (child.kind == BoxKind::BlockContainer && !child.establishes_block_formatting_context()) {
      layout_container(child, x + used.offset_x, y + used.offset_y);
      used.laid_out = true;
    } else if (!laid_out) {
      layout_inside(m_context, child, this, x + used.offset_x, y + used.offset_y);
    }
    take_baseline(container_used, child);
    MarginAccumulator escaped = m_last_escaped;
    m_last_escaped = {};
    scroll_right = std::max(scroll_right, used.offset_x + used.content_width + used.padding.right + used.border.right +
                                              std::max(0.0f, used.margin.right));

    if (through && used.content_height == 0) {
      if (has_clearance) {
        // Its own margins, which collapse together, still collapse with
        // the following siblings', from its top margin edge on.
        cursor = border_top - used.margin.top;
        pending = {};
        pending.add(used.margin.top);
        pending.add(used.margin.bottom);
        pending_after_clearance = true;
      } else if (!absorbing) {
        pending = candidate;
        if (!(quirky_start && has_quirky_margin(child, style::Bottom)))
          pending.add(used.margin.bottom, has_quirky_margin(child, style::Bottom));
      }
      continue;
    }
    absorbing = false;
    quirky_start = false;
    pending_after_clearance = false;
    cursor = border_top + used.border_box_height();
    pending = {};
    pending.add(used.margin.bottom, has_quirky_margin(child, style::Bottom));
    if (bottom_margin_adjoins_last_child(child)) pending.add(escaped);
  }
  if (is_quirky_container(container)) pending.quirky_positive = 0;

  if (&container != &m_root && bottom_margin_adjoins_last_child(container) && !pending_after_clearance) {
    m_last_escaped = pending;
    container_used.content_height = cursor;
  } else {
    m_last_escaped = {};
    container_used.content_height = cursor + (absorbing ? 0 : pending.value());
  }
  if (container.is_scroll_container()) {
    container_used.scroll_width = std::max(container_used.scroll_width,
                                           scroll_right + container_used.padding.left + container_used.padding.right);
  }
}

// CSS 2.1 sections 10.8.1 and 17.5.3: the first and last line boxes of a
// block are those of its block children too, so an inline-block or a cell
// whose lines sit in nested blocks still aligns on them. Replaced blocks
// and scroll containers have no line boxes to give.
void BlockFormattingContext::take_baseline(UsedValues& container_used, const Box& child) {
  const UsedValues& used = m_context.state.used(child);
  if (!used.has_baseline || !child.is_block_container() || child.is_scroll_container()) return;
  float baseline = used.offset_y + used.last_baseline;
  if (!container_used.has_baseline) container_used.first_baseline = used.offset_y + used.first_baseline;
  container_used.has_baseline = true;
  container_used.last_baseline = baseline;
}

// HTML's rendering of a fieldset: its legend, shrink-to-fit, sits across
// the top border (centred on it), aligned by its margins or align
// attribute, and the content starts below whichever is lower, the legend
// or the border. Answers where the content starts below the content
// box's top as the border and padding alone would place it.
float BlockFormattingContext::place_rendered_legend(const Box& legend, const Box& fieldset) {
  const UsedValues& fieldset_used = m_context.state.used(fieldset);
  float width = fieldset_used.content_width;
  layout_shrink_to_fit_box(m_context, legend, width);
  UsedValues& used = m_context.state.used(legend);
  float remaining = std::max(0.0f, width - used.margin_box_width());
  bool left_auto = legend.style->margin[style::Left].is_auto(),
       right_auto = legend.style->margin[style::Right].is_auto();
  style::TextAlign align = legend.style->text_align;
  if ((left_auto && right_auto) || (!left_auto && !right_auto && align == style::TextAlign::WebkitCenter))
    used.margin.left += remaining / 2;
  else if (left_auto || (!right_auto && align == style::TextAlign::WebkitRight))
    used.margin.left += remaining;
  float height = used.margin.top + used.border_box_height() + used.margin.bottom;
  float border = fieldset_used.border.top;
  float top = std::max(0.0f, (border - height) / 2) - border - fieldset_used.padding.top;
  used.offset_x = used.margin.left + used.border.left + used.padding.left;
  used.offset_y = top + used.margin.top + used.border.top + used.padding.top;
  return std::max(0.0f, height - border);
}

// Floats are placed with tops that never go up (CSS 2.1 section 9.5.1,
// rule 5), so the floats that can reach y are found from the last one with
// a top above y + height, going back no further than the tallest float.
template <typename Visit>
static void for_each_float_over(const std::vector<PlacedFloat>& floats, float tallest, float y, float height,
                                Visit visit) {
  // The binary search needs the floats sorted by top, which place_float ensures. The minimum
  // height of 0.01 lets a probe of height 0 still meet a float that starts exactly at y.
  auto end = std::upper_bound(floats.begin(), floats.end(), y + std::max(height, 0.01f),
                              [](float bottom, const PlacedFloat& f) { return bottom <= f.margin_rect.y; });
  for (auto it = end; it != floats.begin();) {
    --it;
    // Earlier floats start no lower and none is taller than tallest, so none of them can reach y
    // either: with a tallest of 50 and y at 200, a float starting at 150 ends the search.
    if (it->margin_rect.y + tallest <= y) break;
    // A float that ends exactly at y is no longer in the way, nor is one without width.
    if (it->margin_rect.bottom() > y && it->margin_rect.width > 0) visit(*it);
  }
}

// Narrows the range from left to right by the floats over this band. The result can be empty or
// even negative in width where floats from both sides meet, so callers compare widths before they
// rely on it.
BlockFormattingContext::Space BlockFormattingContext::space_at(float y, float height, float left, float right) const {
  Space space{left, right};
  for_each_float_over(m_floats, m_tallest_float, y, height, [&](const PlacedFloat& f) {
    if (f.is_left)
      space.left = std::max(space.left, f.margin_rect.right());
    else
      space.right = std::min(space.right, f.margin_rect.x);
  });
  return space;
}

std::optional<float> BlockFormattingContext::next_float_bottom(float y) const {
  std::optional<float> next;
  // Visited floats end strictly below y, so the result is always greater than y and the loop in
  // place_float moves down with every round.
  for_each_float_over(m_floats, m_tallest_float, y, m_tallest_float, [&](const PlacedFloat& f) {
    if (!next || f.margin_rect.bottom() < *next) next = f.margin_rect.bottom();
  });
  return next;
}

// CSS 2.1 section 9.5.1: as high as possible, no higher than an earlier
// float, as far left (right) as possible, moved down until it fits.
Rect BlockFormattingContext::place_float(const Box& box, float y, float container_left, float container_right) {
  const UsedValues& used = m_context.state.used(box);
  float width = used.margin_box_width(), height = used.margin_box_height();
  bool is_left = box.style->float_ == style::Float::Left;
  // Besides following the CSS rule, this keeps m_floats sorted by top, which the search in
  // for_each_float_over depends on.
  if (!m_floats.empty()) y = std::max(y, m_floats.back().margin_rect.y);
  for (;;) {
    // In a container of 500 with left floats of 200 by 50 and 200 by 80 side by side, a third one
    // 150 wide finds a gap of 100 at y 0 and again at 50, and goes to the left edge at 80.
    Space space = space_at(y, height, container_left, container_right);
    bool fits = space.right - space.left >= width - 0.01f;
    // A float wider than the container fits nowhere. Once no other float narrows the space it is
    // placed anyway and overflows, or it would be moved down for nothing.
    bool unobstructed = space.left == container_left && space.right == container_right;
    if (fits || unobstructed) {
      float x = is_left ? space.left : space.right - width;
      Rect rect{x, y, width, height};
      add_float({&box, rect, is_left});
      return rect;
    }
    std::optional<float> next = next_float_bottom(y);
    if (!next) break;
    y = *next;
  }
  Rect rect{is_left ? container_left : container_right - width, y, width, height};
  add_float({&box, rect, is_left});
  return rect;
}

void BlockFormattingContext::add_float(const PlacedFloat& placed) {
  m_floats.push_back(placed);
  // The tallest height bounds the backward search over the floats, and the two bottoms serve clear
  // and the root's height. They must be updated with every float added, or floats would be
  // overlooked.
  m_tallest_float = std::max(m_tallest_float, placed.margin_rect.height);
  float& bottom = placed.is_left ? m_left_floats_bottom : m_right_floats_bottom;
  bottom = std::max(bottom, placed.margin_rect.bottom());
}

// The position is in the context's coordinates; callers take it as a lower bound and move a box
// down to it, never up.
float BlockFormattingContext::clearance_position(style::Clear clear) const {
  switch (clear) {
    case style::Clear::Left:
      return m_left_floats_bottom;
    case style::Clear::Right:
      return m_right_floats_bottom;
    case style::Clear::Both:
      return floats_bottom();
    default:
      return 0;
  }
}

float BlockFormattingContext::floats_bottom() const { return std::max(m_left_floats_bottom, m_right_floats_bottom); }

// Sizes and lays out a box that takes its width from its content, such as a float. Replaced boxes
// and tables have their own ways to find a width and return early, so they set laid_out here; for
// other boxes layout_inside does it.
void layout_shrink_to_fit_box(LayoutContext& context, const Box& box, float containing_block_width) {
  compute_edges(context, box, containing_block_width);
  UsedValues& used = context.state.used(box);
  if (box.is_replaced()) {
    size_replaced_box(context, box, containing_block_width);
    used.laid_out = true;
    return;
  }
  if (box.kind == BoxKind::Table) {
    TableFormattingContext table(context, box);
    used.content_width =
        table.compute_width(std::max(0.0f, containing_block_width - used.margin.left - used.margin.right));
    table.run();
    used.laid_out = true;
    return;
  }
  std::optional<float> width = content_width_from(box.style->width, box, used, containing_block_width);
  if (!width) {
    float available = containing_block_width - used.margin.left - used.margin.right - used.padding.left -
                      used.padding.right - used.border.left - used.border.right;
    IntrinsicSizes sizes = context.intrinsic_sizes(box);
    // The box is as wide as its content likes, up to the space available, but not narrower than
    // its minimum. With a minimum of 80 and a maximum of 300, 200 available gives 200, 50 gives 80
    // and 400 gives 300.
    width = std::min(std::max(sizes.min_content, available), sizes.max_content);
  }
  used.content_width = std::max(0.0f, clamp_width(context, box, *width, containing_block_width));
  // The null parent makes a block start its own context, so its floats and margins stay inside it
  // and its position may still be unknown.
  layout_inside(context, box, nullptr, 0, 0);
}

}  // namespace layout
