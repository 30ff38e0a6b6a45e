#include "layout/view_layout.h"

#include <algorithm>
#include <cmath>

#include "document/dom.h"
#include "layout/control_text.h"
#include "layout/list_box.h"
#include "style/style_engine.h"

namespace layout {

// An empty rectangle adds nothing, not even its position, so it cannot stretch the union towards
// its corner. {0, 0, 10, 10} with {20, 5, 10, 10} gives {0, 0, 30, 15}.
Rect Rect::united(const Rect& other) const {
  if (is_empty()) return other;
  if (other.is_empty()) return *this;
  float left = std::min(x, other.x), top = std::min(y, other.y);
  float r = std::max(right(), other.right()), b = std::max(bottom(), other.bottom());
  return {left, top, r - left, b - top};
}

// The stored offset is the content box's corner, so the outer boxes are found by stepping outwards
// from it. Scrollbars lie between the content and the right and bottom padding, and so count in
// the padding box although content_width leaves them out.
Rect UsedValues::padding_rect() const {
  return {offset_x - padding.left, offset_y - padding.top,
          content_width + scrollbar_width + padding.left + padding.right,
          content_height + scrollbar_height + padding.top + padding.bottom};
}
Rect UsedValues::border_rect() const {
  Rect p = padding_rect();
  return {p.x - border.left, p.y - border.top, p.width + border.left + border.right,
          p.height + border.top + border.bottom};
}
Rect UsedValues::margin_rect() const {
  Rect b = border_rect();
  return {b.x - margin.left, b.y - margin.top, b.width + margin.left + margin.right,
          b.height + margin.top + margin.bottom};
}

ViewLayout::ViewLayout(const dom::Document& document)
    : m_document(document), m_styles(std::make_unique<style::StyleEngine>(document)) {}

ViewLayout::~ViewLayout() = default;

// The old state stays allocated until ensure_box_tree drops it. Clearing m_laid_out is what keeps
// the queries from reading it meanwhile, and what makes the next layout run even at an unchanged
// view size.
void ViewLayout::invalidate_boxes() {
  m_tree.reset();
  m_paragraphs.reset();
  m_laid_out = false;
}

// The paragraph cache and the layout state are sized by the tree's box count, so both must be
// replaced whenever the tree is. Dropping the state also tells layout that there are no earlier
// scrollbars to start from.
void ViewLayout::ensure_box_tree() {
  if (m_tree) return;
  m_tree = BoxTree::build(m_document, *m_styles);
  m_paragraphs = std::make_unique<ParagraphCache>(m_tree->boxes().size());
  m_state.reset();
}

// CSS 2.1 section 11.1.1: the root's overflow, or else the body's, is the
// viewport's.
static style::Overflow viewport_overflow(const BoxTree& tree) {
  const Box* root = tree.root();
  if (!root) return style::Overflow::Auto;
  // The vertical overflow alone decides for both axes. A visible value on the root passes the
  // question to the body, and a visible body gives Auto, so the view can scroll by default.
  if (root->style->overflow_y != style::Overflow::Visible) return root->style->overflow_y;
  for (auto& child : root->children)
    if (child->element && child->element->has_tag("body"))
      return child->style->overflow_y == style::Overflow::Visible ? style::Overflow::Auto : child->style->overflow_y;
  return style::Overflow::Auto;
}

// The root has no parent and is left out: its overflow belongs to the view, whose scrolling is
// held in m_root_scroll.
static bool is_clipping(const Box& box) {
  return box.parent && box.is_block_container() && box.style->is_scroll_container();
}

void ViewLayout::run_layout(LayoutState& state, float width, float height, float& document_width,
                            float& document_height) {
  document_width = document_height = 0;
  const Box* root = m_tree->root();
  if (!root) return;
  LayoutContext context(*m_tree, state, *m_paragraphs, width, height);
  context.quirks_mode = m_document.is_quirks_mode();
  compute_edges(context, *root, width);
  UsedValues& used = state.used(*root);
  if (root->kind == BoxKind::Table) {
    TableFormattingContext table(context, *root);
    used.content_width = table.compute_width(std::max(0.0f, width - used.margin.left - used.margin.right));
  } else {
    std::optional<float> specified = content_width_from(root->style->width, *root, used, width);
    used.content_width =
        std::max(0.0f, specified.value_or(width - used.margin.left - used.margin.right - used.border.left -
                                          used.border.right - used.padding.left - used.padding.right));
  }
  used.offset_x = used.margin.left + used.border.left + used.padding.left;
  used.offset_y = used.margin.top + used.border.top + used.padding.top;
  // A positioned root moves by its left and top within the view, its
  // containing block.
  if (root->style->is_out_of_flow_positioned()) {
    if (root->style->left.is_definite()) used.offset_x += root->style->left.resolve(width);
    if (root->style->top.is_definite()) used.offset_y += root->style->top.resolve(height);
  }
  layout_inside(context, *root, nullptr, 0, 0);
  layout_absolutely_positioned_boxes(context);

  // The document's extent: every box's margin box, except what a clipping
  // ancestor hides. Offsets are relative, so origins add up on the way down.
  struct Entry {
    const Box* box;
    float x, y;  // coordinate parent's content origin
  };
  std::vector<Entry> stack{{root, 0, 0}};
  float right = 0, bottom = 0;
  while (!stack.empty()) {
    Entry entry = stack.back();
    stack.pop_back();
    const Box& box = *entry.box;
    // Fixed boxes stay in the view: they add nothing to scroll through.
    if (box.kind != BoxKind::Text && box.style->position == style::Position::Fixed) continue;
    const UsedValues& u = state.used(box);
    float ox = entry.x, oy = entry.y;
    if (box.kind != BoxKind::Inline && box.kind != BoxKind::Text && box.kind != BoxKind::LineBreak) {
      Rect r = u.margin_rect();
      right = std::max(right, ox + r.right());
      bottom = std::max(bottom, oy + r.bottom());
      ox += u.offset_x;
      oy += u.offset_y;
    }
    if (InlineLayout* lines = state.inline_layout(box))
      for (const LineBox& line : lines->lines) {
        right = std::max(right, ox + line.x + line.width);
        bottom = std::max(bottom, oy + line.y + line.height);
      }
    if (is_clipping(box)) continue;
    for (auto& child : box.children) stack.push_back({child.get(), ox, oy});
  }
  document_width = right;
  document_height = bottom;
}

// Before the first layout, a guess at whether the document will need the
// vertical scrollbar, to spare the pass that would find out: its text, set
// in lines of its own font at half an em a character, filling twice the
// view. A wrong guess costs the pass it meant to save.
static bool is_surely_taller_than(const BoxTree& tree, float width, float height) {
  // At 16px a character covers 8 by 19.2, or 153.6 square pixels. In an 800 by 600 view the text
  // must fill more than 1200 pixels of height, which takes over 6250 characters.
  if (width <= 0) return false;
  double area = 0;
  for (const Box* box : tree.boxes())
    if (box->kind == BoxKind::Text)
      area += double(box->text.size()) * box->style->font_size.px * 0.5 * box->style->font_size.px * 1.2;
  return area / width > 2.0 * height;
}

void ViewLayout::layout(int view_width, int view_height) {
  if (m_laid_out && view_width == m_view_width && view_height == m_view_height) return;
  ensure_box_tree();
  m_view_width = view_width;
  m_view_height = view_height;
  style::Overflow overflow = viewport_overflow(*m_tree);
  bool can_scroll = overflow == style::Overflow::Auto || overflow == style::Overflow::Scroll;
  float width = float(std::max(0, view_width)), height = float(std::max(0, view_height));
  // Start from the scrollbars of the last layout: a resize rarely changes
  // them, and each change costs a pass. A scrollbar takes room, which may
  // make the other one needed or this one unneeded.
  bool had_layout = m_state != nullptr;
  if (!had_layout && can_scroll) m_vertical_scrollbar = is_surely_taller_than(*m_tree, width, height);
  m_vertical_scrollbar = overflow == style::Overflow::Scroll || (can_scroll && m_vertical_scrollbar);
  m_horizontal_scrollbar = overflow == style::Overflow::Scroll || (had_layout && can_scroll && m_horizontal_scrollbar);
  // A scrollbar found needed without it stays, so the passes end.
  bool keep_vertical = false, keep_horizontal = false;
  for (int pass = 0; pass < 4; ++pass) {
    m_state = std::make_unique<LayoutState>(m_tree->boxes().size());
    float w = width - (m_vertical_scrollbar ? kScrollbarThickness : 0);
    float h = height - (m_horizontal_scrollbar ? kScrollbarThickness : 0);
    run_layout(*m_state, std::max(0.0f, w), std::max(0.0f, h), m_document_width, m_document_height);
    if (!can_scroll) break;
    bool vertical = overflow == style::Overflow::Scroll || keep_vertical || m_document_height > h + 0.5f;
    bool horizontal = overflow == style::Overflow::Scroll || keep_horizontal || m_document_width > w + 0.5f;
    // A scrollbar started from (the last layout's, or the guess) that is not
    // needed took room the other one's finding counted on: lay out again
    // from none, or a bar needed only beside it would stay once it goes.
    if (pass == 0 && ((m_vertical_scrollbar && !vertical) || (m_horizontal_scrollbar && !horizontal))) {
      m_vertical_scrollbar = m_horizontal_scrollbar = false;
      continue;
    }
    keep_vertical |= vertical && !m_vertical_scrollbar;
    keep_horizontal |= horizontal && !m_horizontal_scrollbar;
    if (vertical == m_vertical_scrollbar && horizontal == m_horizontal_scrollbar) break;
    m_vertical_scrollbar = vertical;
    m_horizontal_scrollbar = horizontal;
  }
  compute_origins();
  for (const Box* box : m_tree->boxes()) shape_control_text(*box);
  m_laid_out = true;
  set_scroll_offset(nullptr, m_root_scroll);
  for (auto& [order, offset] : m_scroll)
    if (order < m_document.elements().size()) set_scroll_offset(m_document.elements()[order], offset);
}

// Works before any layout, as it needs just the tree and a scratch state. The root's own edges are
// added to its min-content size, resolved against a width of 0 because no real width is known yet.
float ViewLayout::min_content_width() {
  ensure_box_tree();
  const Box* root = m_tree->root();
  if (!root) return 0;
  LayoutState scratch(m_tree->boxes().size());
  LayoutContext context(*m_tree, scratch, *m_paragraphs, float(std::max(0, m_view_width)),
                        float(std::max(0, m_view_height)));
  context.quirks_mode = m_document.is_quirks_mode();
  compute_edges(context, *root, 0);
  const UsedValues& used = scratch.used(*root);
  return context.intrinsic_sizes(*root).min_content + used.margin.left + used.margin.right + used.border.left +
         used.border.right + used.padding.left + used.padding.right;
}

// The height the content needs: percentages of the view's height count as
// nothing here, or a page would need whatever view it is measured in.
float ViewLayout::document_height_at(float width) {
  // The width is used as given, with no room taken for a scrollbar, and the view height passed on
  // is 0. The document size and state of the current layout are not touched.
  ensure_box_tree();
  LayoutState scratch(m_tree->boxes().size());
  float document_width = 0, document_height = 0;
  run_layout(scratch, width, 0, document_width, document_height);
  return document_height;
}

// Origins of every box, with relative offsets (CSS 2.1 section 9.4.3),
// which move a box and everything inside it.
void ViewLayout::compute_origins() {
  const std::vector<const Box*>& boxes = m_tree->boxes();
  m_origins.assign(boxes.size(), {});
  for (const Box* box : boxes) {  // preorder: parents first
    const UsedValues& used = m_state->used(*box);
    const Box* parent = coordinate_parent(*box);
    Point origin = parent ? m_origins[parent->index] : Point{};
    if (box->kind != BoxKind::Inline && box->kind != BoxKind::Text && box->kind != BoxKind::LineBreak) {
      origin.x += used.offset_x;
      origin.y += used.offset_y;
    }
    if (box->style->position == style::Position::Relative && (box->element || box->generated_by)) {
      const UsedValues& cb = parent ? m_state->used(*parent) : used;
      const style::ComputedStyle& s = *box->style;
      if (s.left.is_definite())
        origin.x += s.left.resolve(cb.content_width);
      else if (s.right.is_definite())
        origin.x -= s.right.resolve(cb.content_width);
      if (s.top.is_definite())
        origin.y += s.top.resolve(cb.content_height);
      else if (s.bottom.is_definite())
        origin.y -= s.bottom.resolve(cb.content_height);
    }
    m_origins[box->index] = origin;
  }
}

// Text inputs, textareas and selects show a text of their own.
void ViewLayout::shape_control_text(const Box& box) {
  if (box.kind != BoxKind::Control || box.control == ControlKind::Checkbox || box.control == ControlKind::Radio) return;
  std::string text =
      box.control == ControlKind::Select || !box.element ? box.control_label : box.element->control_text();
  const UsedValues& used = m_state->used(box);
  m_state->set_control_text(box, std::make_unique<ControlText>(box, std::move(text), used.content_rect()));
}

const ControlText* ViewLayout::control_text(const dom::Element& control) const {
  const Box* box = box_of(control);
  return box && m_laid_out ? m_state->control_text(*box) : nullptr;
}

void ViewLayout::control_text_changed(const dom::Element& control) {
  const Box* box = box_of(control);
  if (box && m_laid_out) shape_control_text(*box);
}

// Gives null before the tree is built and for an element of another document, whose box would not
// belong to this tree.
const Box* ViewLayout::box_of(const dom::Element& element) const {
  if (!m_tree || &element.document() != &m_document) return nullptr;
  return m_tree->box_of(element);
}

// Scrolled ancestors move a box by their offsets. A fixed box and what it
// holds stay where the view is (CSS 2.1 section 9.6.1): they move with the
// root's scrolling, which the view takes away again.
Point ViewLayout::scroll_of_box(const Box& box) const {
  // The result is added to an origin, so an ancestor scrolled down by 40 contributes -40. The walk
  // starts at the parent: a box's own scrolling moves its content, not the box. Root scrolling is
  // not subtracted for ordinary boxes, which keeps the answers in document coordinates.
  Point total;
  for (const Box* fixed = &box; fixed; fixed = fixed->parent)
    if (fixed->kind != BoxKind::Text && fixed->style->position == style::Position::Fixed) {
      total = m_root_scroll;
      break;
    }
  for (const Box* ancestor = box.parent; ancestor; ancestor = ancestor->parent) {
    if (!is_clipping(*ancestor) || !ancestor->element) continue;
    auto found = m_scroll.find(ancestor->element->document_order());
    if (found != m_scroll.end()) {
      total.x -= found->second.x;
      total.y -= found->second.y;
    }
  }
  return total;
}

Point ViewLayout::content_origin(const Box& box) const {
  if (!m_laid_out || box.index >= m_origins.size()) return {};
  Point origin = m_origins[box.index];
  Point scroll = scroll_of_box(box);
  return {origin.x + scroll.x, origin.y + scroll.y};
}

// Lines are content of their container, so its own scrolling moves them too, which content_origin
// leaves out. A container at y 100 scrolled down by 30 has its lines start from 70.
Point ViewLayout::line_origin(const Box& container) const {
  Point origin = content_origin(container);
  if (is_clipping(container) && container.element) {
    Point scroll = scroll_offset(container.element);
    origin.x -= scroll.x;
    origin.y -= scroll.y;
  }
  return origin;
}

// Subtracting the container's origin cancels everything the two share. An inline box with top 5 in
// a container at y 200 has its origin at 205, and the result is 5.
Point ViewLayout::relative_offset_of_inline(const Box& box) const {
  const Box* container = coordinate_parent(box);
  if (!m_laid_out || !container || box.index >= m_origins.size()) return {};
  return {m_origins[box.index].x - m_origins[container->index].x,
          m_origins[box.index].y - m_origins[container->index].y};
}

static bool has_no_edges(const style::ComputedStyle& s) {
  for (style::Side side : {style::Top, style::Right, style::Bottom, style::Left}) {
    const style::Length& margin = s.margin[side];
    const style::Length& padding = s.padding[side];
    if (s.border[side].width != 0 || !(padding.is_px() && padding.value == 0) || !(margin.is_px() && margin.value == 0))
      return false;
  }
  return true;
}

// Chromium lays an inline box with nothing of its own to draw into its
// parent's ("culled") and reports the union of what it holds as its
// rectangle: its text and the bordered boxes inside. It keeps a box of its
// own when it holds an atomic inline, or a child box with margins, another
// font's metrics or a vertical-align.
static bool is_culled(const Box& box) {
  const style::ComputedStyle& s = *box.style;
  if (!has_no_edges(s) || !s.background_color.is_transparent() || !s.background_image.empty() || s.is_positioned())
    return false;
  const FontMetrics& metrics = s.font->metrics;
  for (auto& child : box.children) {
    if (child->kind == BoxKind::Text || child->kind == BoxKind::LineBreak || child->is_out_of_flow()) continue;
    if (child->kind != BoxKind::Inline) return false;
    const style::ComputedStyle& c = *child->style;
    for (style::Side side : {style::Top, style::Right, style::Bottom, style::Left})
      if (!(c.margin[side].is_px() && c.margin[side].value == 0)) return false;
    const FontMetrics& m = c.font->metrics;
    if (m.ascent != metrics.ascent || m.descent != metrics.descent ||
        c.vertical_align.keyword != style::VerticalAlignKeyword::Baseline)
      return false;
  }
  return true;
}

// The union of an inline box's fragments, and of those of the boxes inside
// it when it is culled.
static void unite_inline_fragments(const InlineLayout& lines, const Box& box, Rect& border, bool& any) {
  for (const InlineBoxFragment& fragment : lines.inline_boxes)
    if (fragment.box == &box) {
      border = any ? border.united(fragment.rect) : fragment.rect;
      any = true;
    }
  if (box.kind != BoxKind::Inline || !is_culled(box)) return;
  for (auto& child : box.children)
    if (child->kind == BoxKind::Inline) unite_inline_fragments(lines, *child, border, any);
}

static Rect moved(Rect r, float dx, float dy) {
  r.x += dx;
  r.y += dy;
  return r;
}

// An option or optgroup of a list box has no box of its own: it is where
// its rows are shown (an optgroup's label row and its options' rows), as
// the list box is scrolled, beside the scrollbar's room.
std::optional<ElementBoxes> ViewLayout::list_row_boxes(const dom::Element& element) const {
  if (!element.has_tag("option") && !element.has_tag("optgroup")) return std::nullopt;
  const dom::Element* select = element.parent();
  if (select && select->has_tag("optgroup")) select = select->parent();
  if (!select || select->control_kind() != dom::ControlKind::Select || !dom::is_list_box(*select)) return std::nullopt;
  const Box* select_box = box_of(*select);
  std::optional<ElementBoxes> outer = element_boxes(*select);
  if (!select_box || !outer) return std::nullopt;
  std::vector<dom::ListRow> rows = dom::list_rows(*select);
  size_t first = 0;
  while (first < rows.size() && rows[first].element != &element) ++first;
  if (first == rows.size()) return std::nullopt;
  size_t count = 1;
  while (rows[first].is_group_label && first + count < rows.size() && rows[first + count].in_group) ++count;
  float row_height = list_box_row_height(*select_box->style);
  const Rect& content = outer->content;
  Rect r{content.x, content.y + (float(first) - float(select->list_top_row())) * row_height,
         std::max(0.0f, content.width - kScrollbarRoom), float(count) * row_height};
  return ElementBoxes{r, r, r, r};
}

std::optional<ElementBoxes> ViewLayout::element_boxes(const dom::Element& element) const {
  const Box* box = box_of(element);
  if (!box && m_laid_out) return list_row_boxes(element);
  if (!box || !m_laid_out) return std::nullopt;
  const UsedValues& used = m_state->used(*box);
  if (box->kind == BoxKind::Inline || box->kind == BoxKind::LineBreak) {
    // The union of its fragments on every line (CSSOM View, getBoundingClientRect).
    const Box* container = coordinate_parent(*box);
    InlineLayout* lines = container ? m_state->inline_layout(*container) : nullptr;
    Rect border;
    bool any = false;
    if (lines) unite_inline_fragments(*lines, *box, border, any);
    Point origin = line_origin(*container);
    border = moved(border, origin.x, origin.y);
    Point relative = relative_offset_of_inline(*box);
    border = moved(border, relative.x, relative.y);
    ElementBoxes boxes;
    boxes.border = border;
    boxes.padding = {border.x + used.border.left, border.y + used.border.top,
                     border.width - used.border.left - used.border.right,
                     border.height - used.border.top - used.border.bottom};
    boxes.content = {boxes.padding.x + used.padding.left, boxes.padding.y + used.padding.top,
                     boxes.padding.width - used.padding.left - used.padding.right,
                     boxes.padding.height - used.padding.top - used.padding.bottom};
    boxes.margin = {border.x - used.margin.left, border.y, border.width + used.margin.left + used.margin.right,
                    border.height};
    return boxes;
  }
  if (box->kind == BoxKind::Text) return std::nullopt;
  Point origin = content_origin(*box);
  float dx = origin.x - used.offset_x, dy = origin.y - used.offset_y;
  return ElementBoxes{moved(used.content_rect(), dx, dy), moved(used.padding_rect(), dx, dy),
                      moved(used.border_rect(), dx, dy), moved(used.margin_rect(), dx, dy)};
}

// The visible part of the document, without the room the scrollbars take. It moves with the root's
// scrolling and is never negative in size, even in a view thinner than a scrollbar.
Rect ViewLayout::view_rect() const {
  return {m_root_scroll.x, m_root_scroll.y,
          std::max(0.0f, float(m_view_width) - (m_vertical_scrollbar ? kScrollbarThickness : 0)),
          std::max(0.0f, float(m_view_height) - (m_horizontal_scrollbar ? kScrollbarThickness : 0))};
}

// A null element stands for the view, here and in the scroll functions below. It counts as a
// scroller whatever its overflow; an element needs a clipping box.
bool ViewLayout::is_scroller(const dom::Element* element) const {
  if (!element) return true;
  const Box* box = box_of(*element);
  return box && is_clipping(*box) &&
         (box->style->overflow_x != style::Overflow::Visible || box->style->overflow_y != style::Overflow::Visible);
}

ScrollGeometry ViewLayout::scroll_geometry(const dom::Element* element) const {
  ScrollGeometry geometry;
  if (!m_laid_out) return geometry;
  if (!element) {
    Rect view = view_rect();
    geometry.offset = m_root_scroll;
    geometry.view = view;
    // The content is reported at least as large as the view, while the limits use the real extent.
    // A document 900 tall in a view of 600 gives max_y 300; one 400 tall gives a content height of
    // 600 and max_y 0.
    geometry.content_width = std::max(m_document_width, view.width);
    geometry.content_height = std::max(m_document_height, view.height);
    geometry.max_x = std::max(0.0f, m_document_width - view.width);
    geometry.max_y = std::max(0.0f, m_document_height - view.height);
    geometry.has_vertical_scrollbar = m_vertical_scrollbar;
    geometry.has_horizontal_scrollbar = m_horizontal_scrollbar;
    if (m_vertical_scrollbar) geometry.vertical_scrollbar = {view.right(), view.y, kScrollbarThickness, view.height};
    if (m_horizontal_scrollbar)
      geometry.horizontal_scrollbar = {view.x, view.bottom(), view.width, kScrollbarThickness};
    return geometry;
  }
  const Box* box = box_of(*element);
  auto boxes = element_boxes(*element);
  if (!box || !boxes) return geometry;
  const UsedValues& used = m_state->used(*box);
  geometry.offset = scroll_offset(element);
  if (!is_scroller(element)) {
    geometry.view = boxes->content;
    geometry.content_width = boxes->content.width;
    geometry.content_height = boxes->content.height;
    return geometry;
  }
  bool vertical = used.scrollbar_width > 0, horizontal = used.scrollbar_height > 0;
  // The view of a scroller is its padding box less its scrollbars, and scroll_width counts padding
  // as well, so the two can be compared directly. The bars are then set against the view's right
  // and bottom edges.
  Rect view = boxes->padding;
  view.width = std::max(0.0f, view.width - used.scrollbar_width);
  view.height = std::max(0.0f, view.height - used.scrollbar_height);
  geometry.view = view;
  geometry.content_width = std::max(used.scroll_width, view.width);
  geometry.content_height = std::max(used.scroll_height, view.height);
  geometry.max_x = std::max(0.0f, used.scroll_width - view.width);
  geometry.max_y = std::max(0.0f, used.scroll_height - view.height);
  geometry.has_vertical_scrollbar = vertical;
  geometry.has_horizontal_scrollbar = horizontal;
  if (vertical) geometry.vertical_scrollbar = {view.right(), view.y, kScrollbarThickness, view.height};
  if (horizontal) geometry.horizontal_scrollbar = {view.x, view.bottom(), view.width, kScrollbarThickness};
  return geometry;
}

Point ViewLayout::scroll_offset(const dom::Element* element) const {
  if (!element) return m_root_scroll;
  auto found = m_scroll.find(element->document_order());
  return found == m_scroll.end() ? Point{} : found->second;
}

// Returns whether the stored offset really changed, after clamping, so a request beyond the end
// while already there gives false. Before a layout the offset is kept as asked, and layout brings
// it into range later.
bool ViewLayout::set_scroll_offset(const dom::Element* element, Point offset) {
  if (element && &element->document() != &m_document) return false;
  Point before = scroll_offset(element);
  if (m_laid_out) {
    // Only this element's limits matter; its own offset does not change them.
    ScrollGeometry geometry = scroll_geometry(element);
    // Offsets end on whole pixels: with max_y 300, a request for 350.7 gives 300 and one for 120.6
    // gives 121.
    offset.x = std::round(std::clamp(offset.x, 0.0f, geometry.max_x));
    offset.y = std::round(std::clamp(offset.y, 0.0f, geometry.max_y));
    // An element that is no scroller, perhaps because its overflow has since become visible, goes
    // back to zero, so an old offset cannot keep moving its content.
    if (element && !is_scroller(element)) offset = {};
  }
  if (!element)
    m_root_scroll = offset;
  else
    m_scroll[element->document_order()] = offset;
  return before.x != offset.x || before.y != offset.y;
}

}  // namespace layout
