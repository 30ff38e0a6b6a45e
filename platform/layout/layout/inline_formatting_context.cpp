// Inline formatting (CSS 2.1 sections 9.4.2 and 10.8): the line builder.
//
// The shaped paragraph is already cut into pieces between break
// opportunities. A line takes pieces while they fit the room the floats
// leave; a piece's trailing spaces hang and do not count. Then the line is
// placed: horizontally, inline box edges and atomic inlines take their
// room and the line is aligned; vertically, every inline box and atomic on
// it is an "aligned unit" with an ascent and descent around its baseline,
// shifted from its parent's baseline by vertical-align, and the line box is
// what holds them all, as Chromium computes it: the font's ascent and
// descent rounded, the half-leading floored on the ascent side.
#include <algorithm>
#include <cmath>
#include <span>

#include <pango/pangocairo.h>

#include "font/font.h"
#include "image/image.h"
#include "layout/formatting_context.h"
#include "layout/invariants.h"
#include "layout/line_reordering.h"
#include "layout/style_font.h"

namespace layout {

// The strut of an inline box: its font's rounded ascent and descent, with
// the leading of its line-height split as Chromium splits it.
LineMetrics line_metrics_of(const style::ComputedStyle& style) {
  const FontMetrics& font = font_of(style).metrics;
  float content = font.ascent + font.descent;
  float line_height;
  switch (style.line_height.type) {
    case style::LineHeight::Type::Normal:
      line_height = font.line_spacing();
      break;
    case style::LineHeight::Type::Number:
      line_height = style.line_height.value * style.font_size.px;
      break;
    default:
      line_height = style.line_height.value;
      break;
  }
  float leading = line_height - content;
  float ascent_leading = std::floor(leading / 2);
  return {font.ascent + ascent_leading, line_height - font.ascent - ascent_leading};
}

float resolved_line_height(const style::ComputedStyle& style) {
  LineMetrics m = line_metrics_of(style);
  return m.ascent + m.descent;
}

float measure_text(const style::ComputedStyle& style, std::string_view text) {
  std::unique_ptr<PangoLayout, GObjectDeleter> layout(pango_layout_new(FontCache::the().context()));
  pango_layout_set_font_description(layout.get(), font_of(style).description.get());
  pango_layout_set_text(layout.get(), text.data(), int(text.size()));
  PangoRectangle logical;
  pango_layout_get_extents(layout.get(), nullptr, &logical);
  return logical.width / float(PANGO_SCALE);
}

namespace {

// An "aligned unit" of a line (an inline box or an atomic inline): its
// extent around its baseline and its shift from its parent's baseline.
struct Unit {
  const Box* box = nullptr;  // null: the root inline box (the container's strut)
  int parent = -1;
  float ascent = 0, descent = 0;
  float shift = 0;     // from the parent's baseline, positive down
  float baseline = 0;  // from the root baseline, after the line is placed
  style::VerticalAlignKeyword align = style::VerticalAlignKeyword::Baseline;
  bool is_atomic = false;
  bool has_text = false;           // text or a forced break of its own on this line
  bool has_inner_content = false;  // an atomic, or text in a box inside, on this line
};

// Placements on the line before alignment; `spaces...` count the spaces of
// the line's text before a place, which justification widens.
struct PlacedText {
  TextFragment fragment;
  int unit;
  int spaces_before, spaces;
};

struct PlacedInline {
  const Box* box;
  int unit;
  float start, end;
  bool is_first, is_last;
  int spaces_before_start = 0, spaces_before_end = 0;
  size_t first_atom = 0, end_atom = 0;  // the line's atoms it holds, its edges included
  size_t open_atom = SIZE_MAX, close_atom = SIZE_MAX;
  uint8_t level = 0;  // the embedding level inside it
};

struct PlacedAtomic {
  const Box* box;
  int unit;
  float x;  // margin box left
  int spaces_before = 0;
  float hang = 0;          // from its place on the line: an outside list marker hangs before it
  bool has_height = true;  // a forced break: it took its font's height on the line
};

// What a line atom stands for, and its index among the placements of its
// kind (an inline box's edges: the index of the placed inline box).
enum class AtomKind : uint8_t { Text, Atomic, Edge, Break, Absolute };
struct AtomRef {
  AtomKind kind;
  size_t index;
};

// The embedding level inside a box, from its parent's (UAX #9, rules X2
// to X5: the next odd level for right-to-left, the next even one else).
uint8_t level_inside(const Box& box, uint8_t parent_level) {
  if (box.style->unicode_bidi == style::UnicodeBidi::Normal || parent_level >= 124) return parent_level;
  bool rtl = box.style->direction == style::Direction::Rtl;
  return rtl ? uint8_t((parent_level + 1) | 1) : uint8_t((parent_level + 2) & ~1);
}

float baseline_shift(const Box& box, const Unit& unit, const style::ComputedStyle& parent_style) {
  const FontMetrics& parent_font = font_of(parent_style).metrics;
  const style::VerticalAlign& align = box.style->vertical_align;
  using K = style::VerticalAlignKeyword;
  switch (align.keyword) {
    case K::Baseline:
      return 0;
    case K::Sub:
      return std::floor(parent_style.font_size.px / 5 + 1);
    case K::Super:
      return -std::floor(parent_style.font_size.px / 3 + 1);
    case K::TextTop:
      return unit.ascent - parent_font.ascent;
    case K::TextBottom:
      return parent_font.descent - unit.descent;
    case K::Middle:
      return -parent_font.x_height / 2 + (unit.ascent - unit.descent) / 2;
    case K::WebkitBaselineMiddle:
      return (unit.ascent - unit.descent) / 2;
    case K::Length:
      if (align.length.is_percent()) return -align.length.value * resolved_line_height(*box.style) / 100;
      return -align.length.value;
    case K::Top:
    case K::Bottom:
      return 0;
  }
  return 0;
}

bool is_top_or_bottom(style::VerticalAlignKeyword align) {
  return align == style::VerticalAlignKeyword::Top || align == style::VerticalAlignKeyword::Bottom;
}

// Builds the line boxes of one inline formatting context, a line at a
// time: break the pieces into a line around the floats, place the line's
// items left to right, align (and justify) it, align its units
// vertically, emit its fragments, and move down. Where ::first-line
// styles the block, the first line is broken and placed in a paragraph
// shaped in the line's styles (the same items and pieces), the lines after
// it in the boxes' own.
//
// Invariants: pieces before m_first sit on lines already emitted; the
// floats of items before m_floats_done are placed or deferred to below the
// current line, so a line taken again lower down places none twice; m_y
// only grows.
class LineBuilder {
 public:
  LineBuilder(LayoutContext& context, BlockFormattingContext& bfc, const Box& container, float x, float y)
      : m_context(context),
        m_bfc(bfc),
        m_x(x),
        m_y_origin(y),
        m_container(container),
        m_paragraph(&context.paragraphs.first_line_paragraph(container)),
        m_items(m_paragraph->items()),
        m_pieces(m_paragraph->pieces()),
        m_result(context.state.make_inline_layout(container)),
        m_container_used(context.state.used(container)),
        m_style(&m_paragraph->style_of(container)),
        m_width(m_container_used.content_width),
        m_strut(line_metrics_of(*m_style)),
        m_justifies(m_style->text_align == style::TextAlign::Justify),
        m_rtl(m_style->direction == style::Direction::Rtl) {}

  void run() {
    collect_items();
    m_indent = m_style->text_indent.resolve(m_width);
    while (m_first < m_pieces.size()) {
      m_open_at_line_start = m_open;
      if (!break_line()) continue;  // moved below a float: break again there
      place_horizontally();
      if (m_paragraph->is_bidirectional()) reorder();
      align_horizontally();
      align_vertically();
      if (meets_float_below()) {
        m_open = m_open_at_line_start;
        continue;  // break it again in the room its height leaves
      }
      emit_line();
      finish_line();
    }
    m_container_used.content_height = m_y;
    m_container_used.scroll_height =
        std::max(m_container_used.scroll_height, m_y + m_container_used.padding.top + m_container_used.padding.bottom);
  }

 private:
  // ---- collect items: sizes that do not depend on where a line falls

  void collect_items() {
    m_item_width.assign(m_items.size(), 0);
    for (size_t i = 0; i < m_items.size(); ++i) {
      const InlineItem& item = m_items[i];
      switch (item.type) {
        case InlineItem::Type::Atomic:
          if (item.box->kind == BoxKind::ListMarker) {
            m_item_width[i] = measure_list_marker(*item.box);
          } else {
            layout_shrink_to_fit_box(m_context, *item.box, m_width);
            m_item_width[i] = used(*item.box).margin_box_width();
          }
          break;
        case InlineItem::Type::Float:
          layout_shrink_to_fit_box(m_context, *item.box, m_width);
          break;
        case InlineItem::Type::OpenBox: {
          compute_edges(m_context, *item.box, m_width);
          const UsedValues& u = used(*item.box);
          m_item_width[i] = u.margin.left + u.border.left + u.padding.left;
          break;
        }
        case InlineItem::Type::CloseBox: {
          const UsedValues& u = used(*item.box);
          m_item_width[i] = u.margin.right + u.border.right + u.padding.right;
          break;
        }
        default:
          break;
      }
    }
  }

  // A list marker's box is its text or image; outside the line, it takes
  // no room on it.
  float measure_list_marker(const Box& marker) {
    UsedValues& u = used(marker);
    u = UsedValues{};
    u.content_width = marker.image ? float(marker.image->width()) : measure_text(*marker.style, marker.text);
    const FontMetrics& metrics = font_of(*marker.style).metrics;
    u.content_height = metrics.ascent + metrics.descent;
    u.has_baseline = true;
    u.first_baseline = u.last_baseline = metrics.ascent;
    bool outside = m_style->list_style_position == style::ListStylePosition::Outside ||
                   marker.parent->style->list_style_position == style::ListStylePosition::Outside;
    return outside ? 0 : u.content_width;
  }

  float piece_width(const Piece& piece) const {
    float w = piece.text_width;
    if (piece.has_dynamic_width)
      for (uint32_t i = piece.first_item; i < piece.end_item; ++i)
        if (m_items[i].type != InlineItem::Type::Float) w += m_item_width[i];
    return w;
  }

  // ---- break lines around floats

  void find_room() {
    float height = std::max(m_strut.ascent + m_strut.descent, m_room_height);
    BlockFormattingContext::Space space = m_bfc.space_at(m_y_origin + m_y, height, m_x, m_x + m_width);
    m_line.left = space.left - m_x;
    m_line.right = space.right - m_x;
  }

  // A line taller than the room it was broken in can reach a float that
  // starts beside it lower down: it is broken again in the room over its
  // whole height (as Chromium tries the next, narrower layout
  // opportunity). The room only narrows, so this ends.
  bool meets_float_below() {
    float height = m_line.height;
    if (height <= std::max(m_strut.ascent + m_strut.descent, m_room_height) + 0.01f) return false;
    m_room_height = height;
    BlockFormattingContext::Space space = m_bfc.space_at(m_y_origin + m_y, height, m_x, m_x + m_width);
    return space.left - m_x != m_line.left || space.right - m_x != m_line.right;
  }

  // A float wider than the line leaves no room, not less than none: a
  // line of nothing but spaces still fits.
  float room() const { return std::max(0.0f, m_line.right - m_line.left - m_line.start_indent); }

  // Takes pieces from m_first while they fit; false when the line is to
  // be taken again lower down: a piece wider than the room beside floats
  // goes below them (m_y moves to where a float ends, so this ends).
  bool break_line() {
    find_room();
    m_line.start_indent = m_first_line ? m_indent : 0;
    size_t q = m_first;
    float used_width = 0;
    while (q < m_pieces.size()) {
      const Piece& piece = m_pieces[q];
      place_floats_of(piece, q, used_width);
      m_floats_done = std::max(m_floats_done, piece.end_item);
      float w = piece_width(piece);
      if (q > m_first && used_width + w - piece.trailing_space > room() + 0.01f) break;
      used_width += w;
      ++q;
      if (piece.forced_break_after) break;
    }
    m_line.end = q;
    if (q == m_first + 1 && used_width - m_pieces[m_first].trailing_space > room() + 0.01f &&
        (m_line.left > 0 || m_line.right < m_width)) {
      if (std::optional<float> next = m_bfc.next_float_bottom(m_y_origin + m_y)) {
        m_y = top_reaching(*next);
        m_room_height = 0;
        return false;
      }
    }
    return true;
  }

  // The line top, relative to the container, whose position in the BFC
  // root's coordinates is at or below y. Plain y - m_y_origin can round to
  // just short of y, so the float ending at y would still be found beside
  // the line and the line would be tried at the same place forever.
  float top_reaching(float y) const {
    float top = y - m_y_origin;
    for (float step = std::nextafter(top, INFINITY) - top; m_y_origin + top < y; step *= 2) top += step;
    return top;
  }

  // A float goes on this line when it fits beside what the line holds
  // before it (spaces that would hang left out), or when the line holds
  // nothing yet; else below the line, with the floats after it.
  void place_floats_of(const Piece& piece, size_t q, float used_width) {
    float edges_before = 0;
    for (uint32_t i = piece.first_item; i < piece.end_item; ++i) {
      if (m_items[i].type != InlineItem::Type::Float) {
        edges_before += m_item_width[i];
        continue;
      }
      if (i < m_floats_done) continue;
      uint32_t text_end = std::clamp(m_items[i].start, piece.start, piece.end);
      while (text_end > piece.start && m_paragraph->is_space(text_end - 1)) --text_end;
      float before = used_width + m_paragraph->width(piece.start, text_end) + edges_before;
      if (text_end == piece.start && q > m_first) before -= m_pieces[q - 1].trailing_space;
      bool line_is_empty = q == m_first && text_end == piece.start && edges_before == 0;
      const Box& box = *m_items[i].box;
      // A float never goes above an earlier one: after one deferred
      // below the line, the others follow it there.
      bool fits = line_is_empty || before + used(box).margin_box_width() <= room() + 0.01f;
      if (fits && m_deferred_floats.empty()) {
        place_float(box, m_y);
        find_room();
      } else {
        m_deferred_floats.push_back(&box);
      }
    }
  }

  void place_float(const Box& box, float top) {
    float y = m_y_origin + top;
    if (box.style->clear != style::Clear::None) y = std::max(y, m_bfc.clearance_position(box.style->clear));
    Rect rect = m_bfc.place_float(box, y, m_x, m_x + m_width);
    UsedValues& u = used(box);
    u.offset_x = rect.x - m_x + u.margin.left + u.border.left + u.padding.left;
    u.offset_y = rect.y - m_y_origin + u.margin.top + u.border.top + u.padding.top;
    m_result.atomics.push_back(&box);
  }

  // ---- place horizontally: the line's items from x = 0

  void place_horizontally() {
    m_line.text_start = m_pieces[m_first].start;
    m_line.text_end = m_pieces[m_line.end - 1].end;
    if (m_pieces[m_line.end - 1].trailing_space > 0)
      while (m_line.text_end > m_line.text_start && m_paragraph->text()[m_line.text_end - 1] == ' ') --m_line.text_end;
    m_units.clear();
    m_units.push_back({nullptr, -1, m_strut.ascent, m_strut.descent});
    m_unit_stack.assign(1, 0);
    m_inlines.clear();
    m_atomics.clear();
    m_texts.clear();
    m_absolutes.clear();
    m_breaks.clear();
    m_open_starts.clear();
    m_line.has_content = false;
    m_line.pen = 0;
    m_line.spaces = 0;
    m_atoms.clear();
    m_atom_refs.clear();
    m_levels.assign(1, m_paragraph->base_level());
    for (const Box* box : m_open) {
      int unit = open_unit(*box);
      m_levels.push_back(level_inside(*box, m_levels.back()));
      m_inlines.push_back({box, unit, 0, 0, false, false});
      m_inlines.back().level = m_levels.back();
      m_open_starts.push_back(m_inlines.size() - 1);
    }
    for (uint32_t i = m_pieces[m_first].first_item; i < m_pieces[m_line.end - 1].end_item; ++i) place_item(i);
    for (size_t index : m_open_starts) {
      m_inlines[index].end = m_line.pen;
      m_inlines[index].spaces_before_end = m_line.spaces;
      m_inlines[index].end_atom = m_atoms.size();
    }
  }

  // Notes what the pen passed over, for reordering.
  void add_atom(AtomKind kind, size_t index, float width, uint8_t level, int spaces = 0) {
    m_atoms.push_back({width, level, spaces});
    m_atom_refs.push_back({kind, index});
  }

  void place_item(uint32_t i) {
    const InlineItem& item = m_items[i];
    switch (item.type) {
      case InlineItem::Type::OpenBox:
        place_open_box(*item.box);
        break;
      case InlineItem::Type::CloseBox:
        place_close_box(*item.box);
        break;
      case InlineItem::Type::Text:
        place_text(item);
        break;
      case InlineItem::Type::Atomic:
        place_atomic(*item.box, m_item_width[i], item.start);
        break;
      case InlineItem::Type::ForcedBreak:
        place_break(*item.box);
        break;
      case InlineItem::Type::Absolute:
        add_atom(AtomKind::Absolute, m_absolutes.size(), 0, m_levels.back());
        m_absolutes.emplace_back(item.box, m_line.pen);
        break;
      case InlineItem::Type::Float:
        break;
    }
  }

  const style::ComputedStyle& parent_style_of(const Unit& unit) const {
    return unit.parent == 0 ? *m_style : m_paragraph->style_of(*m_units[size_t(unit.parent)].box);
  }

  int open_unit(const Box& box) {
    Unit unit;
    unit.box = &box;
    unit.parent = m_unit_stack.back();
    LineMetrics m = line_metrics_of(m_paragraph->style_of(box));
    unit.ascent = m.ascent;
    unit.descent = m.descent;
    unit.align = box.style->vertical_align.keyword;
    unit.shift = baseline_shift(box, unit, parent_style_of(unit));
    m_units.push_back(unit);
    m_unit_stack.push_back(int(m_units.size() - 1));
    return int(m_units.size() - 1);
  }

  // Only the box that holds the text directly, as Chromium counts it for
  // the line height quirk.
  void mark_text(int unit) {
    m_units[size_t(unit)].has_text = true;
    mark_inner_content(m_units[size_t(unit)].parent);
  }
  void mark_inner_content(int unit) {
    for (; unit >= 0 && !m_units[size_t(unit)].has_inner_content; unit = m_units[size_t(unit)].parent)
      m_units[size_t(unit)].has_inner_content = true;
  }

  // A br has a place too: no width, the height of its font. In quirks
  // mode, when its box holds no text of its own on the line but an image
  // or an inline box with content, it takes no room at all (as Chromium
  // measures it).
  void place_break(const Box& box) {
    int unit = m_unit_stack.back();
    const Unit& u = m_units[size_t(unit)];
    bool has_height = !m_context.quirks_mode || u.has_text || !u.has_inner_content;
    add_atom(AtomKind::Break, m_breaks.size(), 0, m_paragraph->base_level());
    m_breaks.push_back({&box, unit, m_line.pen, 0, 0, has_height});
    if (has_height) mark_text(unit);
    m_line.has_content = true;
  }

  void place_open_box(const Box& box) {
    const UsedValues& u = used(box);
    m_levels.push_back(level_inside(box, m_levels.back()));
    add_atom(AtomKind::Edge, m_inlines.size(), u.margin.left + u.border.left + u.padding.left, m_levels.back());
    m_line.pen += u.margin.left;
    int unit = open_unit(box);
    m_inlines.push_back({&box, unit, m_line.pen, m_line.pen, true, false, m_line.spaces, 0});
    m_inlines.back().first_atom = m_inlines.back().open_atom = m_atoms.size() - 1;
    m_inlines.back().level = m_levels.back();
    m_open_starts.push_back(m_inlines.size() - 1);
    m_line.pen += u.border.left + u.padding.left;
    if (u.border.left + u.padding.left + u.margin.left != 0) m_line.has_content = true;
    m_open.push_back(&box);
  }

  void place_close_box(const Box& box) {
    const UsedValues& u = used(box);
    m_line.pen += u.padding.right + u.border.right;
    if (!m_open_starts.empty()) {
      PlacedInline& placed = m_inlines[m_open_starts.back()];
      add_atom(AtomKind::Edge, m_open_starts.back(), u.margin.right + u.border.right + u.padding.right,
               m_levels.back());
      placed.end = m_line.pen;
      placed.spaces_before_end = m_line.spaces;
      placed.is_last = true;
      placed.close_atom = m_atoms.size() - 1;
      placed.end_atom = m_atoms.size();
      m_open_starts.pop_back();
    }
    if (m_levels.size() > 1) m_levels.pop_back();
    if (m_unit_stack.size() > 1) m_unit_stack.pop_back();
    if (!m_open.empty()) m_open.pop_back();
    m_line.pen += u.margin.right;
    if (u.border.right + u.padding.right + u.margin.right != 0) m_line.has_content = true;
  }

  // The item's text on this line, a fragment for each shaped run.
  void place_text(const InlineItem& item) {
    uint32_t s = std::max(item.start, m_line.text_start), e = std::min(item.end, m_line.text_end);
    const style::ComputedStyle& style = m_paragraph->style_of(*item.box);
    const FontMetrics& metrics = font_of(style).metrics;
    while (s < e) {
      const ShapedRun* run = m_paragraph->run_at(s);
      if (!run) break;
      uint32_t run_end = std::min(e, run->end);
      TextFragment fragment;
      fragment.box = item.box;
      fragment.style = &style;
      fragment.text = &m_paragraph->text();
      fragment.glyphs = run->glyphs.get();
      fragment.font = run->item->analysis.font;
      auto [first, count] = m_paragraph->glyph_range(*run, s, run_end);
      fragment.run_start = run->start;
      fragment.box_start = item.start;
      fragment.first_glyph = first;
      fragment.glyph_count = count;
      fragment.start = s;
      fragment.end = run_end;
      fragment.x = m_line.pen;
      fragment.width = m_paragraph->width(s, run_end);
      fragment.ascent = metrics.ascent;
      fragment.descent = metrics.descent;
      fragment.right_to_left = (run->item->analysis.level & 1) != 0;
      m_line.pen += fragment.width;
      int spaces = m_justifies ? count_spaces(s, run_end) : 0;
      add_atom(AtomKind::Text, m_texts.size(), fragment.width, m_paragraph->level_at(s), spaces);
      m_texts.push_back({fragment, m_unit_stack.back(), m_line.spaces, spaces});
      m_line.spaces += spaces;
      include_run_font(m_units[size_t(m_unit_stack.back())], style, fragment.font);
      mark_text(m_unit_stack.back());
      m_line.has_content = true;
      s = run_end;
    }
  }

  // With line-height normal, a font that stands in for glyphs the box's
  // own font lacks makes room for its own line height too, as in Chromium.
  static void include_run_font(Unit& unit, const style::ComputedStyle& style, PangoFont* font) {
    if (style.line_height.type != style::LineHeight::Type::Normal || !font) return;
    const FontMetrics& m = FontCache::the().line_metrics_of(font);
    float ascent = m.ascent + std::floor(m.line_gap / 2);
    unit.ascent = std::max(unit.ascent, ascent);
    unit.descent = std::max(unit.descent, m.line_spacing() - ascent);
  }

  int count_spaces(uint32_t start, uint32_t end) const {
    int spaces = 0;
    for (uint32_t b = start; b < end; ++b) spaces += m_paragraph->is_space(b) ? 1 : 0;
    return spaces;
  }

  void place_atomic(const Box& box, float width, uint32_t at) {
    const UsedValues& u = used(box);
    Unit unit;
    unit.box = &box;
    unit.parent = m_unit_stack.back();
    unit.align = box.style->vertical_align.keyword;
    float height = u.margin_box_height();
    bool has_inner_baseline = u.has_baseline && !(box.kind == BoxKind::BlockContainer && box.is_scroll_container());
    unit.ascent = has_inner_baseline ? u.margin.top + u.border.top + u.padding.top + u.last_baseline : height;
    unit.descent = height - unit.ascent;
    unit.shift = baseline_shift(box, unit, parent_style_of(unit));
    unit.is_atomic = true;
    if (box.kind == BoxKind::ListMarker) {
      unit.shift = 0;
      unit.align = style::VerticalAlignKeyword::Baseline;
    }
    mark_inner_content(unit.parent);
    m_units.push_back(unit);
    // An outside marker hangs before the line's start: past its right end
    // when right-to-left.
    float hang = box.kind == BoxKind::ListMarker && width == 0 && !m_rtl ? -u.content_width : 0;
    add_atom(AtomKind::Atomic, m_atomics.size(), width, m_paragraph->level_at(at));
    m_atomics.push_back({&box, int(m_units.size() - 1), m_line.pen + hang, m_line.spaces, hang});
    m_line.pen += width;
    m_line.has_content = true;
  }

  // ---- reorder: bidirectional text in visual order (CSS 2.1 section 9.10)

  // The line's atoms go left to right in the order of their levels. An
  // inline box's edges go with the content beside them, as Chromium
  // levels them; then the edge at a box's left takes its left margin,
  // border and padding, the one at its right its right ones, and the box
  // spans its atoms.
  void reorder() {
    for (const PlacedInline& placed : m_inlines) {
      if (placed.open_atom != SIZE_MAX) m_atoms[placed.open_atom].level = edge_level(placed, placed.open_atom, 1);
      if (placed.close_atom != SIZE_MAX) m_atoms[placed.close_atom].level = edge_level(placed, placed.close_atom, -1);
    }
    reorder_line(m_atoms);
    bool moved = false;
    for (PlacedInline& placed : m_inlines) {
      const UsedValues& u = used(*placed.box);
      auto set_width = [&](size_t atom, float width) {
        moved |= m_atoms[atom].width != width;
        m_atoms[atom].width = width;
      };
      size_t left = left_edge_atom(placed), right = right_edge_atom(placed, left);
      if (left != SIZE_MAX) set_width(left, u.margin.left + u.border.left + u.padding.left);
      if (right != SIZE_MAX) set_width(right, u.margin.right + u.border.right + u.padding.right);
      bool rtl = placed.box->style->direction == style::Direction::Rtl;
      // The painter draws the left edge of a box's start or end fragment
      // by its direction.
      placed.is_first = rtl ? right != SIZE_MAX : left != SIZE_MAX;
      placed.is_last = rtl ? left != SIZE_MAX : right != SIZE_MAX;
    }
    if (moved) reorder_line(m_atoms);
    for (size_t i = 0; i < m_atoms.size(); ++i) {
      const LineAtom& atom = m_atoms[i];
      switch (m_atom_refs[i].kind) {
        case AtomKind::Text: {
          PlacedText& placed = m_texts[m_atom_refs[i].index];
          placed.fragment.x = atom.x;
          placed.spaces_before = atom.spaces_before;
          break;
        }
        case AtomKind::Atomic: {
          PlacedAtomic& placed = m_atomics[m_atom_refs[i].index];
          placed.x = atom.x + placed.hang;
          placed.spaces_before = atom.spaces_before;
          break;
        }
        case AtomKind::Break:
          m_breaks[m_atom_refs[i].index].x = atom.x;
          break;
        case AtomKind::Absolute:
          m_absolutes[m_atom_refs[i].index].second = atom.x;
          break;
        case AtomKind::Edge:
          break;
      }
    }
    for (PlacedInline& placed : m_inlines) place_inline_by_atoms(placed);
  }

  // The level of the nearest content inside the box from an edge (step 1
  // forward from its start edge, -1 back from its end edge), else the
  // box's own.
  uint8_t edge_level(const PlacedInline& placed, size_t edge, int step) const {
    for (auto i = ptrdiff_t(edge) + step; i >= ptrdiff_t(placed.first_atom) && i < ptrdiff_t(placed.end_atom);
         i += step)
      if (m_atom_refs[size_t(i)].kind != AtomKind::Edge) return m_atoms[size_t(i)].level;
    return placed.level;
  }

  bool is_edge_of(size_t atom, const PlacedInline& placed) const {
    return atom == placed.open_atom || atom == placed.close_atom;
  }

  // The box's atom furthest left (or right), an edge on a tie; SIZE_MAX
  // when it holds none but `except`.
  size_t outermost_atom(const PlacedInline& placed, bool rightmost, size_t except = SIZE_MAX) const {
    auto place = [&](size_t i) { return rightmost ? m_atoms[i].x + m_atoms[i].width : -m_atoms[i].x; };
    size_t found = SIZE_MAX;
    for (size_t i = placed.first_atom; i < placed.end_atom; ++i) {
      if (i == except) continue;
      if (found == SIZE_MAX || place(i) > place(found) || (place(i) == place(found) && is_edge_of(i, placed)))
        found = i;
    }
    return found;
  }

  size_t left_edge_atom(const PlacedInline& placed) const {
    size_t left = outermost_atom(placed, false);
    return left != SIZE_MAX && is_edge_of(left, placed) ? left : SIZE_MAX;
  }

  size_t right_edge_atom(const PlacedInline& placed, size_t left) const {
    size_t right = outermost_atom(placed, true, left);
    return right != SIZE_MAX && is_edge_of(right, placed) ? right : SIZE_MAX;
  }

  // A box's border box spans its atoms, less the margins of its edges.
  void place_inline_by_atoms(PlacedInline& placed) {
    if (placed.first_atom >= placed.end_atom) return;
    const UsedValues& u = used(*placed.box);
    size_t left = outermost_atom(placed, false), right = outermost_atom(placed, true);
    placed.start = m_atoms[left].x + (is_edge_of(left, placed) ? u.margin.left : 0);
    placed.end = m_atoms[right].x + m_atoms[right].width - (is_edge_of(right, placed) ? u.margin.right : 0);
    placed.end = std::max(placed.start, placed.end);
    placed.spaces_before_start = m_atoms[left].spaces_before;
    placed.spaces_before_end = m_atoms[right].spaces_before + m_atoms[right].spaces;
  }

  // ---- align horizontally (CSS 2.1 section 16.2), and justify

  // start and end by the container's direction; a justified line that is
  // not justified (the last) aligns at the start.
  style::TextAlign physical_alignment(bool is_last_line) const {
    using style::TextAlign;
    TextAlign align = m_style->text_align;
    if (align == TextAlign::Justify && is_last_line) align = TextAlign::Start;
    if (align == TextAlign::Start) return m_rtl ? TextAlign::Right : TextAlign::Left;
    if (align == TextAlign::End) return m_rtl ? TextAlign::Left : TextAlign::Right;
    return align;
  }

  void align_horizontally() {
    float available = room();
    m_line.width = m_line.pen;
    // text-indent is at the start of the line: its right end when
    // right-to-left.
    m_line.shift = m_line.left + (m_rtl ? 0 : m_line.start_indent);
    bool is_last_line = m_line.end == m_pieces.size() || m_pieces[m_line.end - 1].forced_break_after;
    style::TextAlign align = physical_alignment(is_last_line);
    switch (align) {
      case style::TextAlign::Right:
      case style::TextAlign::WebkitRight:
        m_line.shift += available - m_line.width;
        break;
      case style::TextAlign::Center:
      case style::TextAlign::WebkitCenter:
        m_line.shift += (available - m_line.width) / 2;
        break;
      case style::TextAlign::Justify:
        if (!is_last_line && available > m_line.width && m_line.spaces > 0)
          justify((available - m_line.width) / float(m_line.spaces));
        break;
      default:
        break;
    }
    // A line wider than its room overflows at its end.
    if (!m_justifies && available < m_line.width) {
      if (m_rtl && align != style::TextAlign::Right && align != style::TextAlign::WebkitRight)
        m_line.shift = std::min(m_line.shift, m_line.right - m_line.start_indent - m_line.width);
      else if (!m_rtl && align != style::TextAlign::Left)
        m_line.shift = std::max(m_line.shift, m_line.left + m_line.start_indent);
    }
  }

  // Each space widens by `extra`; everything after it moves right by the
  // spaces before it, which placement counted.
  void justify(float extra) {
    for (PlacedText& placed : m_texts) {
      placed.fragment.x += float(placed.spaces_before) * extra;
      placed.fragment.width += float(placed.spaces) * extra;
      placed.fragment.justify_space = extra;
    }
    for (PlacedAtomic& placed : m_atomics) placed.x += float(placed.spaces_before) * extra;
    for (PlacedInline& placed : m_inlines) {
      placed.start += float(placed.spaces_before_start) * extra;
      placed.end += float(placed.spaces_before_end) * extra;
    }
    m_line.width += float(m_line.spaces) * extra;
  }

  // ---- align vertically (CSS 2.1 section 10.8.1)

  bool has_vertical_edges(const Box* box) const {
    if (!box) return false;
    const UsedValues& u = m_context.state.used(*box);
    return u.border.top + u.border.bottom + u.padding.top + u.padding.bottom > 0;
  }

  void align_vertically() {
    // The line holds the units that count, not the baseline itself: with a
    // line-height below the font's height (negative leading) a unit's
    // ascent or descent can be negative. In quirks mode a line of boxes
    // without text may have no root strut at all.
    bool started = false;
    float top = 0, bottom = 0;
    for (size_t i = 0; i < m_units.size(); ++i) {
      Unit& unit = m_units[i];
      unit.baseline = i == 0 ? 0 : m_units[size_t(unit.parent)].baseline + unit.shift;
      if (is_top_or_bottom(unit.align)) continue;
      if (m_context.quirks_mode && !unit.is_atomic && !unit.has_text && !has_vertical_edges(unit.box))
        continue;  // the HTML Standard's line height calculation quirk
      if (!started) {
        top = unit.baseline - unit.ascent;
        bottom = unit.baseline + unit.descent;
        started = true;
      }
      top = std::min(top, unit.baseline - unit.ascent);
      bottom = std::max(bottom, unit.baseline + unit.descent);
    }
    for (Unit& unit : m_units) {
      if (!is_top_or_bottom(unit.align)) continue;
      float height = unit.ascent + unit.descent;
      if (unit.align == style::VerticalAlignKeyword::Top) {
        bottom = std::max(bottom, top + height);
        unit.baseline = top + unit.ascent;
      } else {
        top = std::min(top, bottom - height);
        unit.baseline = bottom - unit.descent;
      }
    }
    // CSS 2.1 section 9.4.2: a line with nothing on it takes no room.
    m_line.height = m_line.has_content ? bottom - top : 0;
    m_line.baseline = m_y + (m_line.has_content ? -top : 0);
  }

  // ---- emit fragments: the line box, its fragments and boxes' places

  void emit_line() {
    LineBox line;
    line.y = m_y;
    line.height = m_line.height;
    line.baseline = m_line.baseline;
    line.x = m_line.shift;
    line.width = m_line.width;
    line.first_text = uint32_t(m_result.texts.size());
    line.first_inline = uint32_t(m_result.inline_boxes.size());
    emit_text_and_inline_fragments();
    place_atomics_and_absolutes();
    line.text_count = uint32_t(m_result.texts.size()) - line.first_text;
    line.inline_count = uint32_t(m_result.inline_boxes.size()) - line.first_inline;
    m_result.lines.push_back(line);
    if (m_line.has_content) {
      if (!m_container_used.has_baseline) m_container_used.first_baseline = m_line.baseline;
      m_container_used.has_baseline = true;
      m_container_used.last_baseline = m_line.baseline;
      if (m_first_line && m_container.first_line_style) {
        const FontMetrics& metrics = font_of(*m_style).metrics;
        m_result.first_line_style = m_style;
        m_result.first_line_rect = {m_line.shift, m_line.baseline - metrics.ascent, m_line.width,
                                    metrics.ascent + metrics.descent};
      }
      if (m_first_line) leave_first_line();
    }
    m_container_used.scroll_width =
        std::max(m_container_used.scroll_width,
                 m_line.shift + m_line.width + m_container_used.padding.left + m_container_used.padding.right);
  }

  float baseline_of(int unit) const { return m_line.baseline + m_units[size_t(unit)].baseline; }

  void emit_text_and_inline_fragments() {
    for (PlacedText& placed : m_texts) {
      placed.fragment.x += m_line.shift;
      placed.fragment.baseline = baseline_of(placed.unit);
      m_result.texts.push_back(placed.fragment);
    }
    for (const PlacedInline& placed : m_inlines) {
      const UsedValues& u = used(*placed.box);
      const style::ComputedStyle& style = m_paragraph->style_of(*placed.box);
      const FontMetrics& metrics = font_of(style).metrics;
      Rect rect;
      rect.x = placed.start + m_line.shift;
      rect.width = placed.end - placed.start;
      rect.y = baseline_of(placed.unit) - metrics.ascent - u.padding.top - u.border.top;
      rect.height =
          metrics.ascent + metrics.descent + u.padding.top + u.padding.bottom + u.border.top + u.border.bottom;
      // On a line with nothing on it an inline box is empty, at the line's
      // top, as Chromium reports it.
      if (!m_line.has_content) rect = {rect.x, m_y, rect.width, 0};
      m_result.inline_boxes.push_back({placed.box, rect, placed.is_first, placed.is_last, &style});
    }
    for (const PlacedAtomic& placed : m_breaks) {
      const FontMetrics& metrics = font_of(*placed.box->style).metrics;
      float box_baseline = baseline_of(placed.unit);
      Rect rect{placed.x + m_line.shift, box_baseline - metrics.ascent, 0, metrics.ascent + metrics.descent};
      if (!placed.has_height) rect = {placed.x + m_line.shift, box_baseline, 0, 0};
      m_result.inline_boxes.push_back({placed.box, rect, true, true, placed.box->style});
    }
  }

  void place_atomics_and_absolutes() {
    for (const PlacedAtomic& placed : m_atomics) {
      UsedValues& u = used(*placed.box);
      const Unit& unit = m_units[size_t(placed.unit)];
      float margin_top = m_line.baseline + unit.baseline - unit.ascent;
      u.offset_x = placed.x + m_line.shift + u.margin.left + u.border.left + u.padding.left;
      u.offset_y = margin_top + u.margin.top + u.border.top + u.padding.top;
      m_result.atomics.push_back(placed.box);
    }
    for (auto& [box, at] : m_absolutes) {
      UsedValues& u = used(*box);
      compute_edges(m_context, *box, m_width);
      // Right-to-left, the static position is where the box would end.
      bool rtl = box->parent->style->direction == style::Direction::Rtl;
      u.offset_x = at + m_line.shift + (rtl ? 0 : u.margin.left + u.border.left + u.padding.left);
      u.offset_y = m_y + u.margin.top + u.border.top + u.padding.top;
      m_context.absolutes.push_back(box);
    }
  }

  // Lines after the first take the boxes' own styles.
  void leave_first_line() {
    m_first_line = false;
    if (!m_container.first_line_style) return;
    m_paragraph = &m_context.paragraphs.paragraph(m_container);
    m_items = m_paragraph->items();
    m_pieces = m_paragraph->pieces();
    m_style = m_container.style;
    m_strut = line_metrics_of(*m_style);
  }

  // ---- move down to the next line

  void finish_line() {
    m_y += m_line.height;
    m_room_height = 0;
    for (const Box* box : m_deferred_floats) place_float(*box, m_y);
    m_deferred_floats.clear();
    // A br with clear (<br clear=all>) starts the next line below the
    // floats it names (CSS 2.1 section 9.5.2 applied to the break).
    for (const PlacedAtomic& placed : m_breaks)
      if (placed.box->style->clear != style::Clear::None)
        m_y = std::max(m_y, m_bfc.clearance_position(placed.box->style->clear) - m_y_origin);
    m_first = m_line.end;
  }

  UsedValues& used(const Box& box) { return m_context.state.used(box); }

  LayoutContext& m_context;
  BlockFormattingContext& m_bfc;
  float m_x, m_y_origin;  // the container's content box in the BFC root's coordinates
  const Box& m_container;
  // The paragraph in the styles of the line being built: of the first
  // line until it is done, then the boxes' own (the same items and
  // pieces, shaped in other fonts).
  const ShapedParagraph* m_paragraph;
  std::span<const InlineItem> m_items;
  std::span<const Piece> m_pieces;
  InlineLayout& m_result;
  UsedValues& m_container_used;
  const style::ComputedStyle* m_style;  // the container's, on the line being built
  float m_width;                        // the container's content width
  LineMetrics m_strut;
  bool m_justifies;
  bool m_rtl;  // the container's direction
  float m_indent = 0;
  std::vector<float> m_item_width;  // atomics' margin boxes, inline box edges

  float m_y = 0;  // the next line's top, in the container's content box
  size_t m_first = 0;
  bool m_first_line = true;
  uint32_t m_floats_done = 0;
  std::vector<const Box*> m_open;  // inline boxes that continue from the previous line
  std::vector<const Box*> m_open_at_line_start;
  float m_room_height = 0;  // the height the line's room is found over, when the line was taller
  std::vector<const Box*> m_deferred_floats;

  // The line being built.
  struct Line {
    size_t end = 0;                         // one past its last piece
    float left = 0, right = 0;              // the room floats leave
    float start_indent = 0;                 // text-indent, on the first line
    uint32_t text_start = 0, text_end = 0;  // its text, trailing spaces left out
    float pen = 0;                          // where the next item goes, before alignment
    int spaces = 0;                         // spaces of its text so far, when justifying
    bool has_content = false;
    float shift = 0, width = 0;  // after alignment
    float height = 0, baseline = 0;
  } m_line;
  // Per line, kept across lines to spare allocations.
  std::vector<Unit> m_units;
  std::vector<int> m_unit_stack;
  std::vector<PlacedInline> m_inlines;
  std::vector<size_t> m_open_starts;  // m_inlines of the boxes open at the pen
  std::vector<PlacedAtomic> m_atomics;
  std::vector<PlacedText> m_texts;
  std::vector<std::pair<const Box*, float>> m_absolutes;
  std::vector<PlacedAtomic> m_breaks;
  std::vector<LineAtom> m_atoms;  // what the pen passed, in logical order
  std::vector<AtomRef> m_atom_refs;
  std::vector<uint8_t> m_levels;  // the embedding levels of the boxes open at the pen
};

}  // namespace

void InlineFormattingContext::run() {
  if (kLayoutChecks) check_box_invariants(m_container);
  LineBuilder(m_context, m_bfc, m_container, m_x, m_y).run();
}

}  // namespace layout
