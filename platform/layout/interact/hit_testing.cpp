// Hit testing: which element a point falls on, as the page is painted.
//
// The topmost box under the point wins, in the painting order of CSS 2.1
// Appendix E. Each candidate gets a paint key, compared lexicographically:
// one part per stacking context it lies in (the context's level and
// z-index in its parent), then, inside the innermost context, its place
// among that context's layers: a positioned box with z-index auto paints
// as a unit in tree order above floats, a float as a unit above the blocks
// of the flow, inline-level content above block backgrounds. Descendants
// have longer keys than their ancestors, so they paint, and hit, above.
//
// A box is only hit where its clipping ancestors (overflow other than
// visible) show it; geometry comes from the layout with scroll offsets
// applied, so scrolled content is hit where it is shown. Scrollbars are
// hit before the content under them.
#include <algorithm>
#include <tuple>
#include <vector>

#include "interact/layout_access.h"
#include "layout/view_layout.h"
#include "view/view.h"

namespace interact {

using api::laid_out;

namespace {

// Layers of a stacking context, back to front (CSS 2.1 Appendix E).
enum Layer : int {
  NegativeZ = 0,
  BlockFlow = 1,
  Floats = 2,
  InlineFlow = 3,
  PositionedAuto = 4,
  PositiveZ = 5,
};

using KeyPart = std::tuple<int, int, uint32_t>;  // layer, z-index, tree order
using PaintKey = std::vector<KeyPart>;

bool is_stacking_context(const layout::Box& box) { return box.style->is_stacking_context(); }

bool is_positioned_unit(const layout::Box& box) { return box.style->is_positioned() && !is_stacking_context(box); }

KeyPart context_part(const layout::Box& context) {
  int z = context.style->z_index.value_or(0);
  Layer layer = z < 0 ? NegativeZ : z > 0 ? PositiveZ : PositionedAuto;
  return {layer, z, context.index};
}

// Inside a context (or a unit painted as one), from chain[start] down to
// the box at the chain's end: the deepest positioned unit, else the
// outermost float, paints the box; else the box is in the flow.
void append_flow_parts(const std::vector<const layout::Box*>& chain, size_t start, PaintKey& key) {
  const size_t end = chain.size();
  for (size_t i = end; i-- > start;) {
    if (!is_positioned_unit(*chain[i])) continue;
    key.emplace_back(PositionedAuto, 0, chain[i]->index);
    return append_flow_parts(chain, i + 1, key);
  }
  for (size_t i = start; i < end; ++i) {
    if (!chain[i]->is_floating()) continue;
    key.emplace_back(Floats, 0, chain[i]->index);
    return append_flow_parts(chain, i + 1, key);
  }
  if (start < end) {
    const layout::Box& box = *chain.back();
    key.emplace_back(box.is_inline_level() ? InlineFlow : BlockFlow, 0, box.index);
  }
}

PaintKey paint_key(const layout::Box& box) {
  std::vector<const layout::Box*> chain;
  for (const layout::Box* b = &box; b; b = b->parent) chain.push_back(b);
  std::reverse(chain.begin(), chain.end());
  PaintKey key;
  // chain[0] is the root, the root stacking context.
  size_t start = 1;
  for (size_t i = 1; i < chain.size(); ++i) {
    if (!is_stacking_context(*chain[i])) continue;
    key.push_back(context_part(*chain[i]));
    start = i + 1;
  }
  append_flow_parts(chain, start, key);
  return key;
}

layout::Rect border_rect_of(const layout::ViewLayout& layout, const layout::Box& box) {
  const layout::UsedValues& used = layout.state()->used(box);
  layout::Point origin = layout.content_origin(box);
  layout::Rect border = used.border_rect();
  border.x += origin.x - used.offset_x;
  border.y += origin.y - used.offset_y;
  return border;
}

// Where the layout puts an inline box's fragments: in its container's
// content box, moved by the box's relative offset, which only the box's
// own rectangle from the layout tells.
layout::Point fragment_shift(const layout::ViewLayout& layout, const layout::Box& box, layout::Point origin,
                             const layout::InlineLayout& lines) {
  if (box.style->position != style::Position::Relative) return origin;
  std::optional<layout::ElementBoxes> boxes = layout.element_boxes(*box.element);
  std::optional<layout::Rect> united;
  for (const layout::InlineBoxFragment& fragment : lines.inline_boxes)
    if (fragment.box == &box) united = united ? united->united(fragment.rect) : fragment.rect;
  if (!boxes || !united) return origin;
  return {boxes->border.x - united->x, boxes->border.y - united->y};
}

// Clipping ancestors hide what lies outside their padding box. An
// absolutely positioned box escapes the clips above it (its containing
// block is, as a rule, outside them).
bool is_clipped_away(const layout::ViewLayout& layout, const layout::Box& box, layout::Point p) {
  for (const layout::Box* b = &box; b->parent; b = b->parent) {
    if (b->is_absolutely_positioned()) return false;
    const layout::Box& ancestor = *b->parent;
    if (!ancestor.is_scroll_container() || !ancestor.element) continue;
    std::optional<layout::ElementBoxes> boxes = layout.element_boxes(*ancestor.element);
    if (boxes && !boxes->padding.contains(p.x, p.y)) return true;
  }
  return false;
}

bool is_hittable(const layout::Box& box) {
  return box.element && box.kind != layout::BoxKind::TableColumn && box.style->visibility == style::Visibility::Visible;
}

// The candidate that paints last, by paint key, of those under the point.
class TopmostBox {
 public:
  TopmostBox(const layout::ViewLayout& layout, layout::Point p) : m_layout(layout), m_point(p) {}

  void consider(const layout::Box& box) {
    if (!is_hittable(box) || is_clipped_away(m_layout, box, m_point)) return;
    PaintKey key = paint_key(box);
    if (!m_best || key >= m_best_key) {  // later in tree order wins a tie: it paints later
      m_best = &box;
      m_best_key = std::move(key);
    }
  }
  const layout::Box* best() const { return m_best; }

 private:
  const layout::ViewLayout& m_layout;
  layout::Point m_point;
  const layout::Box* m_best = nullptr;
  PaintKey m_best_key;
};

// Inline boxes are hit on their fragments, one per line, found through the
// container that laid them out; every other box on its border box.
const layout::Box* topmost_box(const layout::ViewLayout& layout, layout::Point p) {
  TopmostBox topmost(layout, p);
  for (const layout::Box* box : layout.box_tree()->boxes()) {
    if (box->kind == layout::BoxKind::Inline) continue;
    const layout::InlineLayout* lines = layout.state()->inline_layout(*box);
    if (lines && !lines->inline_boxes.empty()) {
      const layout::Point origin = layout.content_origin(*box);
      for (const layout::InlineBoxFragment& fragment : lines->inline_boxes) {
        if (!fragment.box->element) continue;
        layout::Point shift = fragment_shift(layout, *fragment.box, origin, *lines);
        if (fragment.rect.contains(p.x - shift.x, p.y - shift.y)) topmost.consider(*fragment.box);
      }
    }
    if (box->element && border_rect_of(layout, *box).contains(p.x, p.y)) topmost.consider(*box);
  }
  return topmost.best();
}

// Layout answers const elements of the view's own document.
dom::Element* mutable_element(api::View& view, const dom::Element* element) {
  return element ? view.document->elements()[element->document_order()] : nullptr;
}

ScrollbarPart scrollbar_at(const layout::ViewLayout& layout, const dom::Element* scroller, layout::Point p) {
  layout::ScrollGeometry geometry = layout.scroll_geometry(scroller);
  if (geometry.has_vertical_scrollbar && geometry.vertical_scrollbar.contains(p.x, p.y)) return ScrollbarPart::Vertical;
  if (geometry.has_horizontal_scrollbar && geometry.horizontal_scrollbar.contains(p.x, p.y))
    return ScrollbarPart::Horizontal;
  return ScrollbarPart::None;
}

}  // namespace

HitResult hit_test(api::View& view, POINT client) {
  RECT area{};
  GetClientRect(view.hwnd, &area);
  if (client.x < area.left || client.y < area.top || client.x >= area.right || client.y >= area.bottom) return {};
  layout::ViewLayout* layout = laid_out(view);
  if (!layout || !layout->box_tree()) return {};
  layout::Point p = layout->view_to_document({float(client.x), float(client.y)});
  HitResult result;
  // The view's own scrollbars lie over everything; presses on them go to
  // the root.
  if (ScrollbarPart part = scrollbar_at(*layout, nullptr, p); part != ScrollbarPart::None) {
    result.element = &view.document->root();
    result.scrollbar = part;
    return result;
  }
  const layout::Box* box = topmost_box(*layout, p);
  if (!box) return result;
  result.element = mutable_element(view, box->element);
  for (dom::Element* e = result.element; e; e = e->parent()) {
    if (e == &view.document->root() || !layout->is_scroller(e)) continue;
    if (ScrollbarPart part = scrollbar_at(*layout, e, p); part != ScrollbarPart::None) {
      result.element = e;
      result.scrollbar = part;
      result.scroller = e;
      break;
    }
  }
  return result;
}

}  // namespace interact
