// The painter walks the laid-out boxes in the order of CSS 2.1 Appendix E:
// for each stacking context, its own background and borders, then the
// positioned descendants with negative z-index, then the block
// backgrounds of its flow, its floats, its inline content (text, inline
// box decorations, atomic inlines), and last the positioned descendants
// with z-index auto or 0 and the positive ones. Floats and atomic inlines
// paint as if they made a stacking context of their own.
//
// Everything is drawn in document coordinates: content_origin() already
// moves boxes inside scrolled elements, and one translation shows the
// root's scroll offset. Elements that clip (overflow other than visible)
// clip their descendants to their padding box in each pass.
#include "paint/painter.h"

#include "paint/border_painting.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "document/dom.h"
#include "font/font.h"
#include "image/image.h"
#include "layout/control_text.h"
#include "layout/fragment_offsets.h"
#include "layout/list_box.h"
#include "layout/style_font.h"
#include "paint/glyphs.h"

namespace paint {

using layout::Box;
using layout::BoxKind;
using layout::Rect;

namespace {

// pango_cairo_create_layout() hands its caller a reference that has to be dropped; LayoutPtr does
// that on every way out of a paint method.
struct LayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

// Channels go from 0..255 to cairo's 0..1, and alpha multiplies the colour's own: c.a of 128 with
// alpha 0.5 gives about 0.25. This replaces the context's source, so a pattern set earlier is
// gone.
void set_color(cairo_t* cr, style::Color c, float alpha = 1) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0 * alpha);
}

// The comparisons are strict: rectangles that merely share an edge do not intersect, while one of
// zero width or height lying strictly inside the other does.
bool intersects(const Rect& a, const Rect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// Corner radii, horizontal in h and vertical in v. The index runs clockwise: 0 top left, 1 top
// right, 2 bottom right, 3 bottom left. radii_of() and inset_radii() clamp at 0, which is why
// any() can test the plain sum.
struct Radii {
  float h[4] = {0, 0, 0, 0}, v[4] = {0, 0, 0, 0};  // by style::Corner
  bool any() const { return h[0] + h[1] + h[2] + h[3] + v[0] + v[1] + v[2] + v[3] > 0; }
};

// Resolves the style's radii for one border box. Horizontal radii resolve against its width and
// vertical ones against its height, so a percentage gives an ellipse on a box that is not square.
Radii radii_of(const style::ComputedStyle& s, const Rect& border_box) {
  Radii r;
  for (int c = 0; c < 4; ++c) {
    r.h[c] = std::max(0.0f, s.border_radius[c].horizontal.resolve(border_box.width));
    r.v[c] = std::max(0.0f, s.border_radius[c].vertical.resolve(border_box.height));
  }
  // CSS Backgrounds 3, section 5.5: radii that do not fit shrink together.
  float scale = 1;
  auto fit = [&](float sum, float length) {
    // The smallest ratio over the four edges wins and scales all eight radii, so corners keep
    // their proportions. A width of 100 with two radii of 80 gives 100 / 160 = 0.625, so both
    // become 50. An edge of length 0 brings every radius to 0.
    if (sum > length && sum > 0) scale = std::min(scale, length / sum);
  };
  fit(r.h[0] + r.h[1], border_box.width);
  fit(r.h[3] + r.h[2], border_box.width);
  fit(r.v[0] + r.v[3], border_box.height);
  fit(r.v[1] + r.v[2], border_box.height);
  for (int c = 0; c < 4; ++c) {
    r.h[c] *= scale;
    r.v[c] *= scale;
  }
  return r;
}

// The inner curve of a border keeps the outer curve's centre, so its radius is the outer one less
// the border's width: radius 10 with a border of 4 leaves 6. A border thicker than the radius
// gives a square inner corner. The left and right widths act on h, top and bottom on v.
Radii inset_radii(const Radii& r, const layout::Edges& e) {
  Radii inner;
  float dx[4] = {e.left, e.right, e.right, e.left}, dy[4] = {e.top, e.top, e.bottom, e.bottom};
  for (int c = 0; c < 4; ++c) {
    inner.h[c] = std::max(0.0f, r.h[c] - dx[c]);
    inner.v[c] = std::max(0.0f, r.v[c] - dy[c]);
  }
  return inner;
}

// Adds a quarter ellipse by drawing a unit circle's arc under a scaled matrix. Cairo transforms
// points as they are added and the path is not part of the saved state, so the arc survives the
// restore, and a later stroke keeps an even pen width.
void corner(cairo_t* cr, float cx, float cy, float rx, float ry, double from, double to) {
  // A scale of 0 would make the matrix singular and put the whole context into an error state, so
  // a corner without a curve becomes a plain point. With both radii 0 that point is the centre
  // passed in, which is then the rectangle's corner.
  if (rx <= 0 || ry <= 0) {
    cairo_line_to(cr, cx + rx * std::cos(from), cy + ry * std::sin(from));
    return;
  }
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, from, to);
  cairo_restore(cr);
}

void rounded_rect_path(cairo_t* cr, const Rect& r, const Radii& radii) {
  if (!radii.any()) {
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    return;
  }
  // Without a new sub-path, cairo_arc() would draw a line from the current point to the first
  // corner. That matters in paint_borders(), which adds an outer and an inner outline to one path.
  // The corners run clockwise, and cairo joins them with the straight edges.
  cairo_new_sub_path(cr);
  corner(cr, r.x + radii.h[0], r.y + radii.v[0], radii.h[0], radii.v[0], M_PI, 1.5 * M_PI);
  corner(cr, r.right() - radii.h[1], r.y + radii.v[1], radii.h[1], radii.v[1], 1.5 * M_PI, 2 * M_PI);
  corner(cr, r.right() - radii.h[2], r.bottom() - radii.v[2], radii.h[2], radii.v[2], 0, 0.5 * M_PI);
  corner(cr, r.x + radii.h[3], r.bottom() - radii.v[3], radii.h[3], radii.v[3], 0.5 * M_PI, M_PI);
  cairo_close_path(cr);
}

// Each edge on the nearest whole pixel.
Rect snap_to_pixels(const Rect& r) {
  float left = std::round(r.x), top = std::round(r.y);
  return {left, top, std::round(r.right()) - left, std::round(r.bottom()) - top};
}

}  // namespace

class Painter {
 public:
  Painter(const layout::ViewLayout& view, cairo_t* cr, const Rect& dirty, const TextControlStateQuery& query,
          const SelectionPaint& selection)
      : m_view(view), m_state(*view.state()), m_cr(cr), m_dirty(dirty), m_query(query), m_selection(selection) {}

  void paint_document();

 private:
  // A Real context gathers and paints its positioned descendants. A Pseudo one is a positioned box
  // that makes no stacking context: it paints itself and its flow, and leaves its positioned
  // descendants to the enclosing Real context, whose list already holds them.
  enum class Context { Real, Pseudo };

  void paint_stacking_context(const Box&, Context);
  void collect_layers(const Box&, std::vector<const Box*>&) const;
  void paint_flow(const Box&);
  void paint_block_backgrounds(const Box&);
  void paint_floats(const Box&);
  void paint_inline_content(const Box&);
  void paint_atomic(const Box&);
  void paint_box_decorations(const Box&);
  void paint_outlines(const Box&);
  void paint_outline(const Box&, const Rect& border_box);
  void paint_background(const Box&, const Rect& border_box, const Rect& padding_box, const Radii&);
  void paint_column_backgrounds(const Box& table);
  bool hides_as_empty(const Box& cell) const;
  void paint_under_cells(const Box& row_or_group, const Rect& area);
  void paint_borders(const Box&, const Rect& border_box);
  void paint_collapsed_borders(const Rect& border_box, const layout::CollapsedBorders&);
  void paint_inline_fragment(const layout::InlineBoxFragment&, layout::Point origin);
  void paint_text(const layout::TextFragment&, layout::Point origin);
  std::optional<Rect> selected_part(const layout::TextFragment&, float x, float baseline) const;
  void paint_replaced(const Box&);
  void paint_control(const Box&, const Rect& content);
  void paint_check_mark(const Box&, const Rect& content);
  void paint_control_text(const Box&, const Rect& content);
  void paint_list_box(const Box&, const Rect& content);
  void paint_placeholder(const Box&, const Rect& content, const layout::ControlText& shown);
  void paint_resize_grip(const Rect& padding_box);
  void paint_list_box_scrollbar(const Rect& track, size_t first, size_t rows, size_t shown);
  void paint_marker(const Box&);
  void paint_scrollbars(const Box*);
  void push_clips_to(const Box& layer, const Box& stacking_root);
  bool push_clip(const Box&);

  // The flow passes skip a layer with its whole subtree, because collect_layers() hands it to a
  // stacking context. Both sides have to use this same test, or a box would be painted twice or
  // not at all.
  bool is_layer(const Box& box) const { return box.style->is_positioned() && box.kind != BoxKind::Text; }
  bool is_visible(const Box& box) const { return box.style->visibility == style::Visibility::Visible; }
  Rect border_box(const Box& box) const;

  const layout::ViewLayout& m_view;
  const layout::LayoutState& m_state;
  cairo_t* m_cr;
  Rect m_dirty;  // document coordinates
  const TextControlStateQuery& m_query;
  const SelectionPaint& m_selection;
  const Box* m_canvas_background_box = nullptr;  // whose background went to the canvas
};

// Layout stores content origins, so padding and border are taken off to reach the outer corner:
// content at x 20 with padding 5 and border 2 starts at 13. The origin already includes the scroll
// offsets of scrolled ancestors.
Rect Painter::border_box(const Box& box) const {
  const layout::UsedValues& used = m_state.used(box);
  layout::Point origin = m_view.content_origin(box);
  return {origin.x - used.padding.left - used.border.left, origin.y - used.padding.top - used.border.top,
          used.border_box_width(), used.border_box_height()};
}

// CSS 2.1 section 14.2: the root's background (or else the body's) covers
// the whole canvas.
void Painter::paint_document() {
  const layout::BoxTree& tree = *m_view.box_tree();
  const Box* root = tree.root();
  style::Color canvas{255, 255, 255, 255};
  if (root) {
    const Box* source = root;
    // The body stands in when the root has neither a colour nor an image. Without a body child the
    // source stays the root, and the canvas stays white.
    if (root->style->background_color.is_transparent() && root->style->background_image.empty())
      for (auto& child : root->children)
        if (child->element && child->element->has_tag("body")) {
          source = child.get();
          break;
        }
    // Must be set before any box is painted: paint_box_decorations() compares against it and
    // leaves out this box's background, which would otherwise be drawn again over the canvas. Its
    // borders are still drawn in the normal order.
    m_canvas_background_box = source;
    // A translucent canvas colour is seen over white.
    if (!source->style->background_color.is_transparent()) {
      set_color(m_cr, canvas);
      cairo_paint(m_cr);
      canvas = source->style->background_color;
    }
  }
  set_color(m_cr, canvas);
  // cairo_paint() fills the current clip, which paint_view() has set to the dirty rectangle, so
  // the rest of the surface keeps its pixels.
  cairo_paint(m_cr);
  if (!root) return;
  if (m_canvas_background_box && !m_canvas_background_box->style->background_image.empty()) {
    Rect view = m_view.view_rect();
    // The image is placed from the root's border box even when it comes from the body. The area
    // grows to the view and the document's height, so a short page still has its whole canvas
    // covered.
    Rect area = border_box(*root);
    area.width = std::max(area.width, view.width);
    area.height = std::max(area.height, std::max(view.height, m_view.document_height()));
    paint_background(*m_canvas_background_box, area, area, Radii{});
  }
  paint_stacking_context(*root, Context::Real);
  // The null box means the root. Its scrollbars come last and lie over the page, positioned layers
  // included.
  paint_scrollbars(nullptr);
}

// Gathers, in tree order, the positioned boxes that paint in this stacking context. It looks
// inside a layer that makes no stacking context, so a box with z-index 5 within a relative box
// with z-index auto lands in the same list and sorts against its peers. A layer that does make one
// gathers its own descendants later.
void Painter::collect_layers(const Box& box, std::vector<const Box*>& layers) const {
  for (auto& child : box.children) {
    if (is_layer(*child)) {
      layers.push_back(child.get());
      if (!child->style->is_stacking_context()) collect_layers(*child, layers);
      continue;
    }
    collect_layers(*child, layers);
  }
}

void Painter::paint_stacking_context(const Box& root, Context context) {
  bool group = context == Context::Real && root.style->opacity < 1;
  if (group) cairo_push_group(m_cr);
  std::vector<const Box*> layers;
  if (context == Context::Real) collect_layers(root, layers);
  std::stable_sort(layers.begin(), layers.end(), [](const Box* a, const Box* b) {
    return a->style->z_index.value_or(0) < b->style->z_index.value_or(0);
  });
  auto paint_layers = [&](auto predicate) {
    for (const Box* layer : layers) {
      if (!predicate(layer->style->z_index.value_or(0))) continue;
      cairo_save(m_cr);
      push_clips_to(*layer, root);
      paint_stacking_context(*layer, layer->style->is_stacking_context() ? Context::Real : Context::Pseudo);
      cairo_restore(m_cr);
    }
  };
  paint_box_decorations(root);
  paint_layers([](int z) { return z < 0; });
  cairo_save(m_cr);
  push_clip(root);
  paint_flow(root);
  if (root.is_replaced() || root.kind == BoxKind::ListMarker) paint_replaced(root);
  cairo_restore(m_cr);
  if (root.parent && root.is_scroll_container()) paint_scrollbars(&root);
  paint_outlines(root);
  paint_layers([](int z) { return z >= 0; });
  if (group) {
    cairo_pop_group_to_source(m_cr);
    cairo_paint_with_alpha(m_cr, root.style->opacity);
  }
}

// The clips of the elements between a positioned box and the stacking
// context it paints in.
void Painter::push_clips_to(const Box& layer, const Box& stacking_root) {
  std::vector<const Box*> clippers;
  // The document's root element has no parent and does not clip here: its overflow is what the
  // view scrolls to. The layer itself is not in the list either, since it clips its own content in
  // paint_stacking_context().
  for (const Box* ancestor = layer.parent; ancestor && ancestor != &stacking_root; ancestor = ancestor->parent)
    if (ancestor->parent && ancestor->is_scroll_container()) clippers.push_back(ancestor);
  // Layers are painted outside the stretch where paint_stacking_context() has its root's own clip
  // in force, so that clip has to be applied again here. Clips intersect: a layer shows only where
  // every box in the list lets it.
  if (stacking_root.parent && stacking_root.is_scroll_container()) clippers.push_back(&stacking_root);
  for (auto it = clippers.rbegin(); it != clippers.rend(); ++it) push_clip(**it);
}

bool Painter::push_clip(const Box& box) {
  if (!box.parent || !box.is_scroll_container()) return false;
  const layout::UsedValues& used = m_state.used(box);
  Rect border = border_box(box);
  Rect padding = inset(border, used.border);
  cairo_rectangle(m_cr, padding.x, padding.y, padding.width, padding.height);
  cairo_clip(m_cr);
  return true;
}

// Walks the same subtree three times, so backgrounds of all blocks lie under all floats, and those
// under all text, even between siblings. The box's own decorations and its positioned descendants
// are the caller's work.
void Painter::paint_flow(const Box& box) {
  paint_block_backgrounds(box);
  paint_floats(box);
  paint_inline_content(box);
}

// Appendix E, step 4: the backgrounds of in-flow block-level descendants.
void Painter::paint_block_backgrounds(const Box& box) {
  for (auto& child_pointer : box.children) {
    const Box& child = *child_pointer;
    // Skipped boxes are not entered either: layers belong to their stacking context, floats to
    // paint_floats(), and inline-level boxes to the line boxes in paint_inline_content().
    if (is_layer(child) || child.is_floating() || child.is_inline_level()) continue;
    paint_box_decorations(child);
    cairo_save(m_cr);
    push_clip(child);
    paint_block_backgrounds(child);
    cairo_restore(m_cr);
  }
}

// Step 5: floats, each painted whole.
void Painter::paint_floats(const Box& box) {
  for (auto& child_pointer : box.children) {
    const Box& child = *child_pointer;
    // This test comes before the float test because a float can also be positioned. Such a box
    // paints with the layers, and painting it here as well would show it twice.
    if (is_layer(child)) continue;
    if (child.is_floating()) {
      paint_atomic(child);
      continue;
    }
    // An atomic inline paints the floats inside it through its own paint_atomic(). Other inline
    // boxes are entered, since a float may sit within a span.
    if (child.is_atomic_inline()) continue;
    cairo_save(m_cr);
    push_clip(child);
    paint_floats(child);
    cairo_restore(m_cr);
  }
}

// Step 7: line boxes: inline box decorations, text, atomic inlines.
void Painter::paint_inline_content(const Box& box) {
  if (const layout::InlineLayout* lines = m_state.inline_layout(box)) {
    layout::Point origin = m_view.line_origin(box);
    if (lines->first_line_style && !lines->first_line_style->background_color.is_transparent() && is_visible(box)) {
      const Rect& r = lines->first_line_rect;
      set_color(m_cr, lines->first_line_style->background_color);
      cairo_rectangle(m_cr, origin.x + r.x, origin.y + r.y, r.width, r.height);
      cairo_fill(m_cr);
    }
    for (const layout::LineBox& line : lines->lines) {
      if (origin.y + line.y > m_dirty.bottom() || origin.y + line.y + line.height < m_dirty.y) continue;
      for (uint32_t i = line.first_inline; i < line.first_inline + line.inline_count; ++i)
        paint_inline_fragment(lines->inline_boxes[i], origin);
      for (uint32_t i = line.first_text; i < line.first_text + line.text_count; ++i)
        paint_text(lines->texts[i], origin);
    }
    for (const Box* atomic : lines->atomics)
      if (!atomic->is_floating() && !is_layer(*atomic)) paint_atomic(*atomic);
  }
  for (auto& child_pointer : box.children) {
    const Box& child = *child_pointer;
    if (is_layer(child) || child.is_floating() || child.is_inline_level()) continue;
    cairo_save(m_cr);
    push_clip(child);
    if (child.is_replaced()) paint_replaced(child);
    paint_inline_content(child);
    cairo_restore(m_cr);
    if (child.is_scroll_container()) paint_scrollbars(&child);
  }
}

void Painter::paint_atomic(const Box& box) {
  if (box.kind == BoxKind::ListMarker) {
    paint_marker(box);
    return;
  }
  paint_box_decorations(box);
  cairo_save(m_cr);
  push_clip(box);
  paint_flow(box);
  if (box.is_replaced()) paint_replaced(box);
  cairo_restore(m_cr);
  if (box.is_scroll_container()) paint_scrollbars(&box);
  paint_outlines(box);
}

// Outlines come after the content of their stacking context, as Chromium
// paints them: around the border box of each box, around each line's
// fragment of an inline box. Floats and atomic inlines paint their own.
void Painter::paint_outlines(const Box& box) {
  if (box.kind != BoxKind::Inline && box.kind != BoxKind::Text && box.kind != BoxKind::ListMarker)
    paint_outline(box, border_box(box));
  if (const layout::InlineLayout* lines = m_state.inline_layout(box)) {
    layout::Point origin = m_view.line_origin(box);
    for (const layout::InlineBoxFragment& fragment : lines->inline_boxes) {
      if (fragment.box->style->outline.width <= 0) continue;
      layout::Point relative = m_view.relative_offset_of_inline(*fragment.box);
      paint_outline(*fragment.box, {origin.x + fragment.rect.x + relative.x, origin.y + fragment.rect.y + relative.y,
                                    fragment.rect.width, fragment.rect.height});
    }
  }
  for (auto& child : box.children)
    if (!is_layer(*child) && !child->is_floating() && !child->is_atomic_inline()) paint_outlines(*child);
}

void Painter::paint_outline(const Box& box, const Rect& border) {
  const style::BorderSide& outline = box.style->outline;
  if (outline.width <= 0 || !is_visible(box)) return;
  float w = outline.width;
  Rect outer{border.x - w, border.y - w, border.width + 2 * w, border.height + 2 * w};
  if (!intersects(outer, m_dirty)) return;
  const style::BorderSide sides[4] = {outline, outline, outline, outline};
  paint_border(m_cr, outer, {w, w, w, w}, sides);
}

// CSS 2.1 section 17.6.1.1: in the separated border model a cell with
// nothing in it but white space and empty-cells: hide shows neither its
// background nor its borders.
bool Painter::hides_as_empty(const Box& cell) const {
  if (cell.kind != BoxKind::TableCell || cell.style->empty_cells != style::EmptyCells::Hide ||
      m_state.collapsed_borders(cell))
    return false;
  return std::all_of(cell.children.begin(), cell.children.end(), [](const std::unique_ptr<Box>& child) {
    return child->kind == BoxKind::Text && child->text.find_first_not_of(" \t\n\r\f") == std::string::npos;
  });
}

void Painter::paint_box_decorations(const Box& box) {
  if (box.kind == BoxKind::Inline || box.kind == BoxKind::Text || box.kind == BoxKind::LineBreak ||
      box.kind == BoxKind::TableColumn || box.kind == BoxKind::ListMarker || !is_visible(box) || hides_as_empty(box))
    return;
  Rect border = border_box(box);
  // Collapsed borders reach half their width beyond the cell's box.
  Rect reach = border;
  if (const auto* collapsed = m_state.collapsed_borders(box)) {
    const auto& sides = collapsed->sides;
    reach = inset(border, {-sides[style::Top].width / 2, -sides[style::Right].width / 2,
                           -sides[style::Bottom].width / 2, -sides[style::Left].width / 2});
  }
  if (!intersects(reach, m_dirty)) return;
  const layout::UsedValues& used = m_state.used(box);
  // A table's background and border go around its grid, not its captions.
  if (box.kind == BoxKind::Table)
    for (auto& child : box.children)
      if (child->kind == BoxKind::TableCaption) {
        float height = m_state.used(*child).margin_box_height();
        if (child->style->caption_side == style::CaptionSide::Top) border.y += height;
        border.height -= height;
      }
  // A fieldset's border and background start halfway down its legend,
  // and the top border stops behind the legend.
  const Box* legend = box.rendered_legend();
  if (legend) {
    float height = m_state.used(*legend).margin_box_height();
    float drop = std::max(0.0f, (height - used.border.top) / 2);
    border.y += drop;
    border.height -= drop;
  }
  // Chromium snaps a control's box to whole pixels.
  if (box.kind == BoxKind::Control || (box.element && box.element->control_kind() == dom::ControlKind::Button))
    border = snap_to_pixels(border);
  Radii radii = radii_of(*box.style, border);
  if (box.kind == BoxKind::TableRowGroup || box.kind == BoxKind::TableRow)
    paint_under_cells(box, border);
  else if (&box != m_canvas_background_box)
    paint_background(box, border, inset(border, used.border), radii);
  if (legend) {
    Rect gap = border_box(*legend);
    cairo_save(m_cr);
    cairo_rectangle(m_cr, border.x, border.y, border.width, border.height);
    cairo_rectangle(m_cr, gap.x, border.y, gap.width, used.border.top);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(m_cr);
    paint_borders(box, border);
    cairo_restore(m_cr);
  } else {
    paint_borders(box, border);
  }
  if (box.kind == BoxKind::Table) paint_column_backgrounds(box);
}

// CSS 2.1 section 17.5.1: column groups, then columns, paint their
// backgrounds under the cells they hold, above the table's and below the
// row groups', rows' and cells' own. Each is placed in the column's
// rectangle and shows over the whole of each cell that starts in it.
void Painter::paint_column_backgrounds(const Box& table) {
  std::vector<const Box*> columns;
  for (auto& child : table.children) {
    if (child->kind != BoxKind::TableColumn) continue;
    columns.push_back(child.get());
    for (auto& col : child->children) columns.push_back(col.get());
  }
  std::vector<const Box*> cells;
  for (auto& group : table.children)
    if (group->kind == BoxKind::TableRowGroup)
      for (auto& row : group->children)
        for (auto& cell : row->children)
          if (cell->kind == BoxKind::TableCell) cells.push_back(cell.get());
  for (const Box* column : columns) {
    const style::ComputedStyle& s = *column->style;
    if (!is_visible(*column) || (s.background_color.is_transparent() && s.background_image.empty())) continue;
    Rect area = border_box(*column);
    for (const Box* cell : cells) {
      Rect part = border_box(*cell);
      // A cell takes the background of the column it starts in, across
      // all the columns it spans, as Chromium paints it.
      bool starts_here = part.x >= area.x - 0.5f && part.x < area.right() - 0.5f;
      if (!starts_here || !is_visible(*cell) || hides_as_empty(*cell)) continue;
      if (intersects(part, m_dirty)) paint_background(*column, part, area, Radii{});
    }
  }
}

// A row's or row group's background shows only under its cells, placed in
// the row's (group's) own rectangle: not in the spacing between cells, as
// Chromium paints it. A cell spanning rows takes it from the row it starts
// in, across the whole cell.
void Painter::paint_under_cells(const Box& part, const Rect& area) {
  const style::ComputedStyle& s = *part.style;
  if (s.background_color.is_transparent() && s.background_image.empty()) return;
  auto paint_cells_of = [&](const Box& row) {
    for (auto& cell : row.children) {
      if (cell->kind != BoxKind::TableCell || !is_visible(*cell) || hides_as_empty(*cell)) continue;
      Rect under = border_box(*cell);
      if (intersects(under, m_dirty)) paint_background(part, under, area, Radii{});
    }
  };
  if (part.kind == BoxKind::TableRow) {
    paint_cells_of(part);
    return;
  }
  for (auto& row : part.children)
    if (row->kind == BoxKind::TableRow) paint_cells_of(*row);
}

// The border rectangle bounds what is painted, colour and image alike; the padding rectangle is
// just the reference for placing the image. An image that fails to load leaves the colour showing.
void Painter::paint_background(const Box& box, const Rect& border, const Rect& padding, const Radii& radii) {
  const style::ComputedStyle& s = *box.style;
  if (!s.background_color.is_transparent()) {
    rounded_rect_path(m_cr, border, radii);
    set_color(m_cr, s.background_color);
    cairo_fill(m_cr);
  }
  if (s.background_image.empty()) return;
  const Image* image = ImageCache::the().load(s.background_image);
  if (!image) return;
  Rect area = padding;
  if (s.background_attachment == style::BackgroundAttachment::Fixed) area = m_view.view_rect();
  float w = float(image->width()), h = float(image->height());
  // A percentage resolves against the space left over, not the area's full width. An area of 200
  // with an image of 50 at 50% gives 75, which centres it, and 100% gives 150, which lines up the
  // right edges. An image larger than the area makes the base negative, so it hangs over on both
  // sides when centred.
  float x = area.x + s.background_position.x.resolve(area.width - w);
  float y = area.y + s.background_position.y.resolve(area.height - h);
  cairo_save(m_cr);
  rounded_rect_path(m_cr, border, radii);
  cairo_clip(m_cr);
  std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)> pattern(
      cairo_pattern_create_for_surface(image->surface()), cairo_pattern_destroy);
  cairo_matrix_t matrix;
  // A cairo pattern matrix maps from user space to the pattern, the reverse of a drawing matrix,
  // so moving the image to x,y takes a translation of -x,-y.
  cairo_matrix_init_translate(&matrix, -x, -y);
  cairo_pattern_set_matrix(pattern.get(), &matrix);
  using style::BackgroundRepeat;
  // The pattern repeats in both directions, and this rectangle limits it to one row or column of
  // tiles. Tiles also extend left of and above x,y, so a repeated axis covers the whole border box
  // from any starting position.
  Rect fill = border;
  switch (s.background_repeat) {
    case BackgroundRepeat::NoRepeat:
      fill = {x, y, w, h};
      break;
    case BackgroundRepeat::RepeatX:
      fill = {border.x, y, border.width, h};
      break;
    case BackgroundRepeat::RepeatY:
      fill = {x, border.y, w, border.height};
      break;
    case BackgroundRepeat::Repeat:
      break;
  }
  if (s.background_repeat != BackgroundRepeat::NoRepeat) cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
  cairo_set_source(m_cr, pattern.get());
  cairo_rectangle(m_cr, fill.x, fill.y, fill.width, fill.height);
  cairo_fill(m_cr);
  cairo_restore(m_cr);
}

// Chromium draws text fields, drop-downs and buttons whose borders the
// page left as the user agent set them (inset or outset) in its own
// theme: a one-pixel grey frame with rounded corners.
static bool has_themed_frame(const Box& box) {
  // Checkboxes and radio buttons are excluded because paint_control() draws their frames.
  bool is_control = (box.kind == BoxKind::Control && box.control != layout::ControlKind::Checkbox &&
                     box.control != layout::ControlKind::Radio) ||
                    (box.element && box.element->control_kind() == dom::ControlKind::Button);
  if (!is_control) return false;
  for (int side = 0; side < 4; ++side) {
    // One side in another style is enough to bring back ordinary CSS borders on all four.
    style::BorderStyle s = box.style->border[side].style;
    if (s != style::BorderStyle::Inset && s != style::BorderStyle::Outset) return false;
  }
  return true;
}

// Chromium's gap between the dashes (or dots) of a line `length` long that
// starts and ends with one: of the two counts nearest the wanted gap, the
// one whose gap comes closer to it.
static float best_dash_gap(float length, float dash, float gap) {
  float fewer = std::floor((length + gap) / (dash + gap));
  float more = fewer + 1;
  float fewer_gap = fewer > 1 ? (length - fewer * dash) / (fewer - 1) : length;
  float more_gap = (length - more * dash) / (more - 1);
  return more_gap <= 0 || std::fabs(fewer_gap - gap) < std::fabs(more_gap - gap) ? fewer_gap : more_gap;
}

// A dashed or dotted collapsed border, `width` thick, along its centre line
// from `from` to `to` (across or down the page), as Chromium draws one:
// dashes twice the width long with gaps of a width (three and two widths
// under 3 px), dots round and a width apart (square up to 3 px), spaced so
// that the line starts and ends with a dash or a dot.
static void paint_broken_line(cairo_t* cr, layout::Point from, layout::Point to, float width,
                              const style::BorderSide& border) {
  bool across = from.y == to.y;
  float length = across ? to.x - from.x : to.y - from.y;
  if (length <= 0 || width <= 0 || border.color.is_transparent()) return;
  set_color(cr, border.color);
  auto at = [&](float along) {
    return across ? layout::Point{from.x + along, from.y} : layout::Point{from.x, from.y + along};
  };
  if (border.style == style::BorderStyle::Dotted && width > 3) {
    float gap = length < 2 * width ? length : best_dash_gap(length, width, width);
    int dots = std::max(1, int(std::lround((length - width) / (width + gap))) + 1);
    for (int i = 0; i < dots; ++i) {
      layout::Point centre = at(width / 2 + float(i) * (width + gap));
      cairo_arc(cr, centre.x, centre.y, width / 2, 0, 2 * std::numbers::pi);
      cairo_fill(cr);
    }
    return;
  }
  bool dotted = border.style == style::BorderStyle::Dotted;
  float dash = width * (dotted ? 1 : width >= 3 ? 2 : 3);
  float gap = width * (dotted ? 1 : width >= 3 ? 1 : 2);
  if (length <= 2 * dash) {
    dash = length;
  } else if (length <= 2 * dash + gap) {
    float scale = length / (2 * dash + gap);
    dash *= scale;
    gap *= scale;
  } else {
    gap = best_dash_gap(length, dash, gap);
  }
  for (float start = 0; start < length; start += dash + gap) {
    float end = std::min(length, start + dash);
    layout::Point corner = at(start);
    if (across)
      cairo_rectangle(cr, corner.x, corner.y - width / 2, end - start, width);
    else
      cairo_rectangle(cr, corner.x - width / 2, corner.y, width, end - start);
  }
  cairo_fill(cr);
}

// A cell's borders in the collapsing model, centred on its grid lines:
// half lies outside the cell's border box. There inset is drawn as ridge and
// outset as groove (CSS 2.1 section 17.6.2), and dashes, dots and double
// lines run straight on each cell's stretch of a line, from the far side of
// the line crossing at its start (the near side at the table's edge) to the
// far side of the one at its end, as Chromium draws them.
void Painter::paint_collapsed_borders(const Rect& border, const layout::CollapsedBorders& borders) {
  const std::array<style::BorderSide, 4>& sides = borders.sides;
  layout::Edges full{sides[style::Top].width, sides[style::Right].width, sides[style::Bottom].width,
                     sides[style::Left].width};
  Rect outer{border.x - full.left / 2, border.y - full.top / 2, border.width + (full.left + full.right) / 2,
             border.height + (full.top + full.bottom) / 2};
  // The sides drawn as bands (solid, ridge, groove) go together, so that
  // sides of one colour meet without a seam.
  style::BorderSide filled[4];
  float left = borders.outer[style::Left] ? outer.x : outer.x + full.left;
  float top = borders.outer[style::Top] ? outer.y : outer.y + full.top;
  for (int side = 0; side < 4; ++side) {
    style::BorderSide drawn = sides[side];
    filled[side] = {drawn.width, style::BorderStyle::None, drawn.color};
    if (!borders.painted[size_t(side)] || drawn.style == style::BorderStyle::Hidden) continue;
    if (drawn.style == style::BorderStyle::Inset) drawn.style = style::BorderStyle::Ridge;
    if (drawn.style == style::BorderStyle::Outset) drawn.style = style::BorderStyle::Groove;
    float width = drawn.width;
    bool across = side == style::Top || side == style::Bottom;
    Rect band = across ? Rect{left, side == style::Top ? outer.y : outer.bottom() - width, outer.right() - left, width}
                       : Rect{side == style::Left ? outer.x : outer.right() - width, top, width, outer.bottom() - top};
    switch (drawn.style) {
      case style::BorderStyle::Dashed:
      case style::BorderStyle::Dotted:
        if (across)
          paint_broken_line(m_cr, {band.x, band.y + width / 2}, {band.right(), band.y + width / 2}, width, drawn);
        else
          paint_broken_line(m_cr, {band.x + width / 2, band.y}, {band.x + width / 2, band.bottom()}, width, drawn);
        break;
      case style::BorderStyle::Double: {
        // Two straight lines a third as wide (in whole pixels, rounding
        // up), at the band's edges.
        float third = std::floor((width + 1) / 3);
        set_color(m_cr, drawn.color);
        if (across) {
          cairo_rectangle(m_cr, band.x, band.y, band.width, third);
          cairo_rectangle(m_cr, band.x, band.bottom() - third, band.width, third);
        } else {
          cairo_rectangle(m_cr, band.x, band.y, third, band.height);
          cairo_rectangle(m_cr, band.right() - third, band.y, third, band.height);
        }
        cairo_fill(m_cr);
        break;
      }
      default:
        filled[side] = drawn;
        break;
    }
  }
  paint_border(m_cr, outer, full, filled);
}

void Painter::paint_borders(const Box& box, const Rect& border) {
  const layout::UsedValues& used = m_state.used(box);
  if (has_themed_frame(box)) {
    Radii radii;
    for (int c = 0; c < 4; ++c) radii.h[c] = radii.v[c] = 2;
    rounded_rect_path(m_cr, inset(border, {0.5, 0.5, 0.5, 0.5}), radii);
    cairo_set_line_width(m_cr, 1);
    set_color(m_cr, box.style->border[style::Top].color);
    cairo_stroke(m_cr);
    return;
  }
  if (const auto* collapsed = m_state.collapsed_borders(box)) {
    paint_collapsed_borders(border, *collapsed);
    return;
  }
  // A collapsed table's borders are drawn by its cells, as they won.
  if (box.kind == BoxKind::Table && box.style->border_collapse == style::BorderCollapse::Collapse) return;
  const layout::Edges& widths = used.border;
  if (widths.top + widths.right + widths.bottom + widths.left <= 0) return;
  Radii radii = radii_of(*box.style, border);
  Rect inner = inset(border, widths);
  if (radii.any()) {
    cairo_save(m_cr);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    rounded_rect_path(m_cr, border, radii);
    rounded_rect_path(m_cr, inner, inset_radii(radii, widths));
    set_color(m_cr, box.style->border[style::Top].color);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
    return;
  }
  paint_border(m_cr, border, widths, box.style->border);
}

void Painter::paint_inline_fragment(const layout::InlineBoxFragment& fragment, layout::Point origin) {
  const Box& box = *fragment.box;
  if (!is_visible(box)) return;
  Rect rect{origin.x + fragment.rect.x, origin.y + fragment.rect.y, fragment.rect.width, fragment.rect.height};
  layout::Point relative = m_view.relative_offset_of_inline(box);
  rect.x += relative.x;
  rect.y += relative.y;
  if (!intersects(rect, m_dirty)) return;
  const style::ComputedStyle& s = fragment.style ? *fragment.style : *box.style;
  if (!s.background_color.is_transparent()) {
    set_color(m_cr, s.background_color);
    cairo_rectangle(m_cr, rect.x, rect.y, rect.width, rect.height);
    cairo_fill(m_cr);
  }
  const layout::UsedValues& used = m_state.used(box);
  // Start and end edges only on the first and last fragment (CSS 2.1
  // section 8.6); the start is the right one when right-to-left.
  bool rtl = s.direction == style::Direction::Rtl;
  bool has_left = rtl ? fragment.is_last : fragment.is_first, has_right = rtl ? fragment.is_first : fragment.is_last;
  layout::Edges widths{used.border.top, has_right ? used.border.right : 0, used.border.bottom,
                       has_left ? used.border.left : 0};
  paint_border(m_cr, rect, widths, s.border);
}

// The part of a fragment that the page's selection covers, from the top of
// the font's ascent to the bottom of its descent; none when it covers none.
std::optional<Rect> Painter::selected_part(const layout::TextFragment& fragment, float x, float baseline) const {
  const Box& box = *fragment.box;
  const SelectionPaint& s = m_selection;
  if (!s.has_range || !box.source_text || box.index < s.start_box || box.index > s.end_box) return std::nullopt;
  uint32_t from = fragment.box_start + (box.index == s.start_box ? s.start_offset : 0);
  uint32_t to = box.index == s.end_box ? fragment.box_start + s.end_offset : fragment.end;
  from = std::max(from, fragment.start);
  to = std::min(to, fragment.end);
  if (from >= to) return std::nullopt;
  float left = x + layout::advance_to(fragment, from), right = x + layout::advance_to(fragment, to);
  if (left > right) std::swap(left, right);  // right-to-left text
  return Rect{left, baseline - fragment.ascent, right - left, fragment.ascent + fragment.descent};
}

void Painter::paint_text(const layout::TextFragment& fragment, layout::Point origin) {
  const Box& box = *fragment.box;
  if (!is_visible(box) || fragment.glyph_count <= 0 || !fragment.font) return;
  float x = origin.x + fragment.x, baseline = origin.y + fragment.baseline;
  const layout::Box* inline_parent = box.parent;
  if (inline_parent && inline_parent->kind == BoxKind::Inline) {
    layout::Point relative = m_view.relative_offset_of_inline(*inline_parent);
    x += relative.x;
    baseline += relative.y;
  }
  if (x > m_dirty.right() || x + fragment.width < m_dirty.x) return;
  PangoGlyphString glyphs;
  glyphs.num_glyphs = fragment.glyph_count;
  glyphs.glyphs = fragment.glyphs->glyphs + fragment.first_glyph;
  glyphs.log_clusters = fragment.glyphs->log_clusters + fragment.first_glyph;
  glyphs.space = 0;
  std::vector<PangoGlyphInfo> justified;
  if (fragment.justify_space > 0 && fragment.text) {
    // Each space of a justified line is wider by the same amount.
    justified.assign(glyphs.glyphs, glyphs.glyphs + glyphs.num_glyphs);
    for (int g = 0; g < glyphs.num_glyphs; ++g)
      if ((*fragment.text)[fragment.run_start + uint32_t(glyphs.log_clusters[g])] == ' ')
        justified[size_t(g)].geometry.width += layout::to_pango_units(fragment.justify_space);
    glyphs.glyphs = justified.data();
  }
  std::optional<Rect> selected = selected_part(fragment, x, baseline);
  if (selected) {
    set_color(m_cr, m_selection.background);
    cairo_rectangle(m_cr, selected->x, selected->y, selected->width, selected->height);
    cairo_fill(m_cr);
  }
  const style::ComputedStyle& style = fragment.style ? *fragment.style : *box.style;
  set_color(m_cr, style.color);
  show_glyphs(m_cr, fragment.font, glyphs, x, baseline);
  if (selected) {
    // The selected glyphs again, in the selection's text colour.
    cairo_save(m_cr);
    cairo_rectangle(m_cr, selected->x, selected->y, selected->width, selected->height);
    cairo_clip(m_cr);
    set_color(m_cr, m_selection.text);
    show_glyphs(m_cr, fragment.font, glyphs, x, baseline);
    cairo_restore(m_cr);
  }

  uint8_t decorations = box.text_decorations;
  style::Color decoration_color = box.decoration_color;
  if (fragment.style && fragment.style != box.style) {
    // On a first line: the decorations its ::first-line style adds.
    const Box* container = box.parent;
    while (container && !container->children_are_inline) container = container->parent;
    if (container && container->first_line_style && container->first_line_style->text_decoration.line) {
      decorations |= container->first_line_style->text_decoration.line;
      decoration_color = container->first_line_style->text_decoration.color;
    }
  }
  if (decorations) {
    const layout::FontMetrics& metrics = layout::font_of(style).metrics;
    float thickness = std::max(1.0f, std::round(metrics.line_thickness));
    set_color(m_cr, decoration_color);
    if (decorations & style::TextDecorationUnderline) {
      cairo_rectangle(m_cr, x, std::round(baseline + std::max(1.0f, metrics.underline_offset)), fragment.width,
                      thickness);
      cairo_fill(m_cr);
    }
    if (decorations & style::TextDecorationOverline) {
      cairo_rectangle(m_cr, x, baseline - metrics.ascent, fragment.width, thickness);
      cairo_fill(m_cr);
    }
    if (decorations & style::TextDecorationLineThrough) {
      cairo_rectangle(m_cr, x, std::round(baseline - metrics.strikethrough_offset), fragment.width, thickness);
      cairo_fill(m_cr);
    }
  }
}

void Painter::paint_marker(const Box& marker) {
  if (!is_visible(marker)) return;
  const layout::UsedValues& used = m_state.used(marker);
  layout::Point origin = m_view.content_origin(marker);
  if (marker.image) {
    cairo_set_source_surface(m_cr, marker.image->surface(), origin.x, origin.y);
    cairo_paint(m_cr);
    return;
  }
  set_color(m_cr, marker.style->color);
  float baseline = origin.y + used.last_baseline;
  bool rtl = marker.style->direction == style::Direction::Rtl;
  style::ListStyleType type = marker.parent ? marker.parent->style->list_style_type : style::ListStyleType::Disc;
  for (const Box* item = marker.parent; item; item = item->parent)
    if (item->style->display == style::Display::ListItem) {
      type = item->style->list_style_type;
      break;
    }
  if (type == style::ListStyleType::Disc || type == style::ListStyleType::Circle ||
      type == style::ListStyleType::Square) {
    // Chromium draws these symbols as shapes a third of the ascent wide,
    // centred on the middle of the x-height.
    const layout::FontMetrics& metrics = layout::font_of(*marker.style).metrics;
    float size = std::floor((metrics.ascent * 2 / 3 + 1) / 2) + 1;
    // The symbol leads its marker: at its right end when right-to-left.
    float x = rtl ? origin.x + used.content_width - 1 - size : origin.x + 1;
    float y = std::round(baseline - metrics.x_height / 2 - size / 2);
    if (type == style::ListStyleType::Square) {
      cairo_rectangle(m_cr, x, y, size, size);
      cairo_fill(m_cr);
    } else {
      cairo_arc(m_cr, x + size / 2, y + size / 2, type == style::ListStyleType::Circle ? size / 2 - 0.5 : size / 2, 0,
                2 * M_PI);
      if (type == style::ListStyleType::Circle) {
        cairo_set_line_width(m_cr, 1);
        cairo_stroke(m_cr);
      } else {
        cairo_fill(m_cr);
      }
    }
    return;
  }
  LayoutPtr text(pango_layout_new(layout::FontCache::the().context()));
  pango_layout_set_font_description(text.get(), layout::font_of(*marker.style).description.get());
  pango_layout_set_text(text.get(), marker.text.data(), int(marker.text.size()));
  if (rtl) {
    // "1. " reads from the right: its space faces the item's text.
    pango_layout_set_auto_dir(text.get(), FALSE);
    pango_context_set_base_dir(pango_layout_get_context(text.get()), PANGO_DIRECTION_RTL);
    pango_layout_context_changed(text.get());
  }
  cairo_move_to(m_cr, origin.x, baseline - pango_layout_get_baseline(text.get()) / float(PANGO_SCALE));
  show_layout(m_cr, text.get());
}

void Painter::paint_replaced(const Box& box) {
  if (!is_visible(box)) return;
  const layout::UsedValues& used = m_state.used(box);
  layout::Point origin = m_view.content_origin(box);
  Rect content{origin.x, origin.y, used.content_width, used.content_height};
  if (!intersects(inset(content, {-2, -2, -2, -2}), m_dirty)) return;
  if (box.kind == BoxKind::Control) {
    paint_control(box, content);
    return;
  }
  if (box.kind != BoxKind::Image) return;
  if (box.image && content.width > 0 && content.height > 0) {
    // On whole pixels, as Chromium draws a picture.
    content = snap_to_pixels(content);
    cairo_save(m_cr);
    cairo_rectangle(m_cr, content.x, content.y, content.width, content.height);
    cairo_clip(m_cr);
    cairo_translate(m_cr, content.x, content.y);
    cairo_scale(m_cr, content.width / box.image->width(), content.height / box.image->height());
    cairo_set_source_surface(m_cr, box.image->surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_GOOD);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
    return;
  }
  // A broken image: its alt text, inside a thin frame when it was sized.
  cairo_save(m_cr);
  cairo_rectangle(m_cr, content.x, content.y, content.width, content.height);
  cairo_clip(m_cr);
  if (!box.style->width.is_auto() || !box.style->height.is_auto()) {
    cairo_set_source_rgb(m_cr, 0.75, 0.75, 0.75);
    cairo_set_line_width(m_cr, 1);
    cairo_rectangle(m_cr, content.x + 0.5, content.y + 0.5, content.width - 1, content.height - 1);
    cairo_stroke(m_cr);
  }
  if (!box.alt.empty()) {
    LayoutPtr text(pango_layout_new(layout::FontCache::the().context()));
    pango_layout_set_font_description(text.get(), layout::font_of(*box.style).description.get());
    pango_layout_set_text(text.get(), box.alt.data(), int(box.alt.size()));
    set_color(m_cr, box.style->color);
    cairo_move_to(m_cr, content.x, content.y);
    show_layout(m_cr, text.get());
  }
  cairo_restore(m_cr);
}

void Painter::paint_control(const Box& box, const Rect& content) {
  if (box.control == layout::ControlKind::Checkbox || box.control == layout::ControlKind::Radio)
    paint_check_mark(box, snap_to_pixels(content));
  else if (box.control == layout::ControlKind::Select && box.element && dom::is_list_box(*box.element))
    paint_list_box(box, content);
  else
    paint_control_text(box, content);
}

// A checkbox or radio button as Chromium draws them: a grey frame, blue
// with a white mark when checked.
void Painter::paint_check_mark(const Box& box, const Rect& content) {
  bool checked = box.element && box.element->has_state(dom::State::Checked);
  bool disabled = box.element && box.element->has_state(dom::State::Disabled);
  bool radio = box.control == layout::ControlKind::Radio;
  // Disabled: the mark on light grey, the frame lighter.
  auto mark_colour = [&] {
    if (disabled)
      cairo_set_source_rgb(m_cr, 209 / 255.0, 209 / 255.0, 209 / 255.0);
    else
      cairo_set_source_rgb(m_cr, 0, 0.46, 1);
  };
  cairo_save(m_cr);
  cairo_new_path(m_cr);
  if (radio && checked) {
    // A ring a little inside the box, a white gap and a dot.
    float cx = content.x + content.width / 2, cy = content.y + content.height / 2, r = content.width / 2;
    mark_colour();
    cairo_arc(m_cr, cx, cy, r - 0.25f, 0, 2 * M_PI);
    cairo_fill(m_cr);
    cairo_set_source_rgb(m_cr, 1, 1, 1);
    cairo_arc(m_cr, cx, cy, r - 1, 0, 2 * M_PI);
    cairo_fill(m_cr);
    mark_colour();
    cairo_arc(m_cr, cx, cy, r - 2.6f, 0, 2 * M_PI);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
    return;
  }
  float r = radio ? content.width / 2 : 2;
  Radii radii;
  for (int c = 0; c < 4; ++c) radii.h[c] = radii.v[c] = r;
  Rect frame = inset(content, {0.5, 0.5, 0.5, 0.5});
  rounded_rect_path(m_cr, frame, radii);
  if (checked)
    mark_colour();
  else
    cairo_set_source_rgb(m_cr, 1, 1, 1);
  cairo_fill_preserve(m_cr);
  cairo_set_line_width(m_cr, 1);
  if (checked)
    mark_colour();
  else if (disabled)
    cairo_set_source_rgb(m_cr, 0.8, 0.8, 0.8);
  else
    cairo_set_source_rgb(m_cr, 0.46, 0.46, 0.46);
  cairo_stroke(m_cr);
  if (checked) {
    cairo_set_source_rgb(m_cr, 1, 1, 1);
    cairo_set_line_width(m_cr, content.height * 0.16);
    cairo_move_to(m_cr, content.x + content.width * 0.2, content.y + content.height * 0.5);
    cairo_line_to(m_cr, content.x + content.width * 0.4, content.y + content.height * 0.7);
    cairo_line_to(m_cr, content.x + content.width * 0.8, content.y + content.height * 0.2);
    cairo_stroke(m_cr);
  }
  cairo_restore(m_cr);
}

// The control's shaped text (layout/control_text.h) with the focused
// control's selection and caret, and a select's drop-down arrow.
void Painter::paint_control_text(const Box& box, const Rect& unsnapped) {
  const layout::ControlText* shown = m_state.control_text(box);
  if (!shown) return;
  const style::ComputedStyle& s = *box.style;
  // Lines sit on whole pixels, as the control's box does; across, glyphs
  // keep their fractional place, as Chromium's do.
  Rect content = snap_to_pixels(unsnapped);
  content.x = unsnapped.x;
  content.width = unsnapped.width;
  cairo_save(m_cr);
  cairo_rectangle(m_cr, content.x, content.y, content.width, content.height);
  cairo_clip(m_cr);
  std::optional<TextControlState> state;
  if (m_query && box.element && box.control != layout::ControlKind::Select) state = m_query(*box.element);
  if (state) {
    set_color(m_cr, m_selection.background);
    for (const Rect& r : shown->selection_rects(state->selection_start, state->selection_end))
      cairo_rectangle(m_cr, content.x + r.x, content.y + r.y, r.width, r.height);
    cairo_fill(m_cr);
  }
  set_color(m_cr, s.color);
  cairo_move_to(m_cr, content.x + shown->origin_x(), content.y + shown->origin_y());
  show_layout(m_cr, shown->pango_layout());
  paint_placeholder(box, content, *shown);
  if (state && state->caret_visible) {
    Rect caret = shown->caret_rect(state->caret);
    cairo_rectangle(m_cr, content.x + caret.x, content.y + caret.y, caret.width, caret.height);
    cairo_fill(m_cr);
  }
  if (box.control == layout::ControlKind::Select) {
    // Chromium's chevron, pointing down.
    float cx = std::round(content.right()) - 8, cy = std::floor(content.y + content.height / 2);
    cairo_set_line_width(m_cr, 2);
    cairo_move_to(m_cr, cx - 4, cy - 2);
    cairo_line_to(m_cr, cx, cy + 2);
    cairo_line_to(m_cr, cx + 4, cy - 2);
    cairo_stroke(m_cr);
  }
  cairo_restore(m_cr);
  if (box.control == layout::ControlKind::TextArea) {
    const layout::Edges& padding = m_state.used(box).padding;
    paint_resize_grip({content.x - padding.left, content.y - padding.top, content.width + padding.left + padding.right,
                       content.height + padding.top + padding.bottom});
  }
}

// An empty text field shows its placeholder attribute in grey, where its
// text would start.
void Painter::paint_placeholder(const Box& box, const Rect& content, const layout::ControlText& shown) {
  if (!box.element || !box.element->control_text().empty()) return;
  if (box.control != layout::ControlKind::TextInput && box.control != layout::ControlKind::TextArea) return;
  const std::string* placeholder = box.element->attribute("placeholder");
  if (!placeholder || placeholder->empty()) return;
  LayoutPtr text(pango_layout_new(layout::FontCache::the().context()));
  pango_layout_set_font_description(text.get(), layout::font_of(*box.style).description.get());
  pango_layout_set_text(text.get(), placeholder->data(), int(placeholder->size()));
  cairo_set_source_rgb(m_cr, 117 / 255.0, 117 / 255.0, 117 / 255.0);
  cairo_move_to(m_cr, content.x + shown.origin_x(), content.y + shown.origin_y());
  show_layout(m_cr, text.get());
}

// The two short diagonal strokes Chromium draws in a text area's
// bottom-right corner for its resizer.
void Painter::paint_resize_grip(const Rect& padding_box) {
  float right = padding_box.right(), bottom = padding_box.bottom();
  cairo_save(m_cr);
  cairo_set_source_rgb(m_cr, 0.3, 0.3, 0.3);
  cairo_set_line_width(m_cr, 1);
  cairo_move_to(m_cr, right - 2.5f, bottom - 8.5f);
  cairo_line_to(m_cr, right - 8.5f, bottom - 2.5f);
  cairo_move_to(m_cr, right - 2.5f, bottom - 4.5f);
  cairo_line_to(m_cr, right - 4.5f, bottom - 2.5f);
  cairo_stroke(m_cr);
  cairo_restore(m_cr);
}

// A list box as Chromium draws it: the chosen rows blue with white text
// while it has the focus, grey otherwise; disabled rows and a disabled
// select in grey text; the rows scrolled to the select's first shown row,
// and a scrollbar in the room kept at the right.
void Painter::paint_list_box(const Box& box, const Rect& content) {
  const dom::Element& select = *box.element;
  const style::ComputedStyle& s = *box.style;
  // Rows start on whole pixels, as Chromium snaps the box.
  Rect snapped = snap_to_pixels(content);
  const float row_height = layout::list_box_row_height(s);
  const float rows_width = std::max(0.0f, snapped.width - layout::kScrollbarThickness);
  const bool focused = select.has_state(dom::State::Focus);
  const bool disabled = select.has_state(dom::State::Disabled);
  std::vector<dom::ListRow> rows = dom::list_rows(select);
  const size_t first = std::min(select.list_top_row(), rows.size());
  cairo_save(m_cr);
  cairo_rectangle(m_cr, snapped.x, snapped.y, rows_width, snapped.height);
  cairo_clip(m_cr);
  float y = snapped.y;
  for (size_t i = first; i < rows.size() && y < snapped.bottom(); ++i, y += row_height) {
    const dom::ListRow& row = rows[i];
    bool chosen = !row.is_group_label && dom::is_option_selected(select, *row.element);
    if (chosen) {
      if (focused)
        cairo_set_source_rgb(m_cr, 25 / 255.0, 103 / 255.0, 210 / 255.0);
      else
        cairo_set_source_rgb(m_cr, 206 / 255.0, 206 / 255.0, 206 / 255.0);
      cairo_rectangle(m_cr, snapped.x, y, rows_width, row_height);
      cairo_fill(m_cr);
    }
    if (disabled || row.element->has_state(dom::State::Disabled))
      cairo_set_source_rgb(m_cr, 0.5, 0.5, 0.5);
    else if (chosen && focused)
      cairo_set_source_rgb(m_cr, 1, 1, 1);
    else
      set_color(m_cr, s.color);
    layout::FontDescriptionPtr font = layout::list_box_row_font(s, row);
    LayoutPtr text(pango_layout_new(layout::FontCache::the().context()));
    pango_layout_set_font_description(text.get(), font.get());
    std::string label = dom::row_label(row);
    pango_layout_set_text(text.get(), label.data(), int(label.size()));
    // The text's baseline lies the font's ascent, rounded, below the row's
    // top, as Chromium places it.
    float ascent = float(pango_layout_get_baseline(text.get())) / PANGO_SCALE;
    cairo_move_to(m_cr, content.x + layout::list_box_text_inset(row), y + std::round(ascent) - ascent);
    show_layout(m_cr, text.get());
  }
  cairo_restore(m_cr);
  paint_list_box_scrollbar({snapped.x + rows_width, snapped.y, snapped.width - rows_width, snapped.height}, first,
                           rows.size(), size_t(layout::list_box_shown_rows(select)));
}

// Chromium's list box scrollbar: a near-white track, an arrow at each end
// and a rounded thumb, drawn when the rows overflow.
void Painter::paint_list_box_scrollbar(const Rect& track, size_t first, size_t rows, size_t shown) {
  cairo_set_source_rgb(m_cr, 252 / 255.0, 252 / 255.0, 252 / 255.0);
  cairo_rectangle(m_cr, track.x, track.y, track.width, track.height);
  cairo_fill(m_cr);
  const bool overflows = rows > shown;
  const float grey = overflows ? 139 / 255.0f : 192 / 255.0f;
  cairo_set_source_rgb(m_cr, grey, grey, grey);
  float cx = track.x + track.width / 2;
  cairo_move_to(m_cr, cx - 5, track.y + 11);
  cairo_line_to(m_cr, cx, track.y + 6);
  cairo_line_to(m_cr, cx + 5, track.y + 11);
  cairo_close_path(m_cr);
  cairo_move_to(m_cr, cx - 5, track.bottom() - 12);
  cairo_line_to(m_cr, cx, track.bottom() - 7);
  cairo_line_to(m_cr, cx + 5, track.bottom() - 12);
  cairo_close_path(m_cr);
  cairo_fill(m_cr);
  const float button = track.width;
  float length = track.height - 2 * button;
  if (!overflows || length <= 0) return;
  float thumb = std::max(std::min(length, 13.0f), length * float(shown) / float(rows));
  float top = track.y + button + (length - thumb) * float(first) / float(rows - shown);
  Radii radii;
  for (int c = 0; c < 4; ++c) radii.h[c] = radii.v[c] = 4.5f;
  rounded_rect_path(m_cr, {cx - 4.5f, top + 2, 9, std::max(0.0f, thumb - 4)}, radii);
  cairo_fill(m_cr);
}

// Chromium's classic scrollbars: a light track and a grey thumb.
void Painter::paint_scrollbars(const Box* box) {
  const dom::Element* element = box ? box->element : nullptr;
  // A scrolling box without an element has no scroll state of its own to look up. Passing its null
  // on would mean the root, and the root's bars would be drawn in the middle of the page.
  if (box && !element) return;
  layout::ScrollGeometry geometry = m_view.scroll_geometry(element);
  auto bar = [&](const Rect& track, bool vertical) {
    if (track.is_empty()) return;
    cairo_set_source_rgb(m_cr, 0.945, 0.945, 0.945);
    cairo_rectangle(m_cr, track.x, track.y, track.width, track.height);
    cairo_fill(m_cr);
    float length = vertical ? track.height : track.width;
    float view = vertical ? geometry.view.height : geometry.view.width;
    float content = vertical ? geometry.content_height : geometry.content_width;
    float offset = vertical ? geometry.offset.y : geometry.offset.x;
    // Content that fits leaves a bare track. Returning here also keeps the divisions below away
    // from 0.
    if (content <= 0 || view >= content) return;
    // With a track and view of 200 and content of 800 the thumb is 50. At offset 300 of a possible
    // 600 it stands at (200 - 50) * 300 / 600 = 75, halfway. The minimum of 17 keeps it visible on
    // long pages, and position uses the enlarged thumb so that it still ends at the track's end.
    float thumb = std::max(17.0f, length * view / content);
    float position = (length - thumb) * offset / (content - view);
    cairo_set_source_rgb(m_cr, 0.757, 0.757, 0.757);
    if (vertical)
      cairo_rectangle(m_cr, track.x + 2, track.y + position, track.width - 4, thumb);
    else
      cairo_rectangle(m_cr, track.x + position, track.y + 2, thumb, track.height - 4);
    cairo_fill(m_cr);
  };
  bar(geometry.vertical_scrollbar, true);
  bar(geometry.horizontal_scrollbar, false);
}

void paint_view(const layout::ViewLayout& view, cairo_t* cr, const layout::Rect& dirty,
                const TextControlStateQuery& text_control_state, const SelectionPaint& selection) {
  if (!view.is_laid_out() || !view.box_tree() || !view.state()) return;
  cairo_save(cr);
  cairo_rectangle(cr, dirty.x, dirty.y, dirty.width, dirty.height);
  cairo_clip(cr);
  layout::Point scroll = view.view_to_document({0, 0});
  cairo_translate(cr, -scroll.x, -scroll.y);
  Rect document_dirty{dirty.x + scroll.x, dirty.y + scroll.y, dirty.width, dirty.height};
  Painter painter(view, cr, document_dirty, text_control_state, selection);
  painter.paint_document();
  cairo_restore(cr);
}

}  // namespace paint
