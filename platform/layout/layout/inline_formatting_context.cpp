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

#include <pango/pangocairo.h>

#include "font/font.h"
#include "image/image.h"
#include "layout/formatting_context.h"
#include "layout/invariants.h"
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

struct Unit {
  const Box* box = nullptr;  // null: the root inline box (the container's strut)
  int parent = -1;
  float ascent = 0, descent = 0;
  float shift = 0;     // from the parent's baseline, positive down
  float baseline = 0;  // from the root baseline, after the line is placed
  style::VerticalAlignKeyword align = style::VerticalAlignKeyword::Baseline;
  bool is_atomic = false;
  bool has_text = false;  // text or a forced break of its own on this line
};

struct PlacedInline {
  const Box* box;
  int unit;
  float start, end;
  bool is_first, is_last;
};

struct PlacedAtomic {
  const Box* box;
  int unit;
  float x;  // margin box left
};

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

}  // namespace

void InlineFormattingContext::run() {
  if (kLayoutChecks) check_box_invariants(m_container);
  const ShapedParagraph& paragraph = m_context.paragraphs.paragraph(m_container);
  const std::vector<InlineItem>& items = paragraph.items();
  const std::vector<Piece>& pieces = paragraph.pieces();
  InlineLayout& result = m_context.state.make_inline_layout(m_container);
  UsedValues& container_used = m_context.state.used(m_container);
  float width = container_used.content_width;
  const style::ComputedStyle& container_style = *m_container.style;
  LineMetrics strut = line_metrics_of(container_style);

  // Sizes that do not depend on where a line falls: atomic inlines,
  // floats, inline box edges.
  std::vector<float> item_width(items.size(), 0);
  for (size_t i = 0; i < items.size(); ++i) {
    const InlineItem& item = items[i];
    switch (item.type) {
      case InlineItem::Type::Atomic:
        if (item.box->kind == BoxKind::ListMarker) {
          UsedValues& used = m_context.state.used(*item.box);
          used = UsedValues{};
          used.content_width =
              item.box->image ? float(item.box->image->width()) : measure_text(*item.box->style, item.box->text);
          const FontMetrics& metrics = font_of(*item.box->style).metrics;
          used.content_height = metrics.ascent + metrics.descent;
          used.has_baseline = true;
          used.first_baseline = used.last_baseline = metrics.ascent;
          bool outside = m_container.style->list_style_position == style::ListStylePosition::Outside ||
                         item.box->parent->style->list_style_position == style::ListStylePosition::Outside;
          item_width[i] = outside ? 0 : used.content_width;
        } else {
          layout_shrink_to_fit_box(m_context, *item.box, width);
          item_width[i] = m_context.state.used(*item.box).margin_box_width();
        }
        break;
      case InlineItem::Type::Float:
        layout_shrink_to_fit_box(m_context, *item.box, width);
        break;
      case InlineItem::Type::OpenBox: {
        compute_edges(m_context, *item.box, width);
        const UsedValues& used = m_context.state.used(*item.box);
        item_width[i] = used.margin.left + used.border.left + used.padding.left;
        break;
      }
      case InlineItem::Type::CloseBox: {
        const UsedValues& used = m_context.state.used(*item.box);
        item_width[i] = used.margin.right + used.border.right + used.padding.right;
        break;
      }
      default:
        break;
    }
  }
  auto piece_width = [&](const Piece& piece) {
    float w = piece.text_width;
    if (piece.has_dynamic_width)
      for (uint32_t i = piece.first_item; i < piece.end_item; ++i)
        if (items[i].type != InlineItem::Type::Float) w += item_width[i];
    return w;
  };

  float indent = container_style.text_indent.resolve(width);
  float y = 0;
  std::vector<const Box*> open;  // inline boxes that continue from the previous line
  size_t p = 0;
  bool first_line = true;
  std::vector<const Box*> deferred_floats;
  // Items before this one have had their floats placed or deferred: a
  // line that is taken again lower down, or a piece that starts the next
  // line, must not place them a second time.
  uint32_t floats_done = 0;

  auto place_float_item = [&](const Box& box, float top) {
    Rect rect = m_bfc.place_float(box, m_y + top, m_x, m_x + width);
    UsedValues& used = m_context.state.used(box);
    used.offset_x = rect.x - m_x + used.margin.left + used.border.left + used.padding.left;
    used.offset_y = rect.y - m_y + used.margin.top + used.border.top + used.padding.top;
    result.atomics.push_back(&box);
  };

  // Per line, kept across lines to spare allocations.
  std::vector<Unit> units;
  std::vector<int> unit_stack;
  std::vector<PlacedInline> inlines;
  std::vector<PlacedAtomic> atomics;
  std::vector<std::pair<TextFragment, int>> texts;
  std::vector<std::pair<const Box*, float>> absolutes;
  std::vector<PlacedAtomic> breaks;
  std::vector<std::pair<size_t, float>> open_starts;  // index into inlines, start x
  while (p < pieces.size()) {
    float line_left = 0, line_right = width;
    auto find_room = [&] {
      BlockFormattingContext::Space space = m_bfc.space_at(m_y + y, strut.ascent + strut.descent, m_x, m_x + width);
      line_left = space.left - m_x;
      line_right = space.right - m_x;
    };
    find_room();
    float start_indent = first_line ? indent : 0;

    // Take pieces while they fit.
    size_t q = p;
    float used_width = 0;
    while (q < pieces.size()) {
      const Piece& piece = pieces[q];
      // A float goes on this line when it fits beside what the line holds
      // before it (spaces that would hang left out), or when the line holds
      // nothing yet; else below the line.
      float edges_before = 0;
      for (uint32_t i = piece.first_item; i < piece.end_item; ++i) {
        if (items[i].type != InlineItem::Type::Float) {
          edges_before += item_width[i];
          continue;
        }
        if (i < floats_done) continue;
        uint32_t text_end = std::clamp(items[i].start, piece.start, piece.end);
        while (text_end > piece.start && paragraph.is_space(text_end - 1)) --text_end;
        float before = used_width + paragraph.width(piece.start, text_end) + edges_before;
        if (text_end == piece.start && q > p) before -= pieces[q - 1].trailing_space;
        bool line_is_empty = q == p && text_end == piece.start && edges_before == 0;
        const Box& box = *items[i].box;
        float float_width = m_context.state.used(box).margin_box_width();
        if (line_is_empty || before + float_width <= line_right - line_left - start_indent + 0.01f) {
          place_float_item(box, y);
          find_room();
        } else {
          deferred_floats.push_back(&box);
        }
      }
      floats_done = std::max(floats_done, piece.end_item);
      float w = piece_width(piece);
      float available = line_right - line_left - start_indent;
      if (q > p && used_width + w - piece.trailing_space > available + 0.01f) break;
      used_width += w;
      ++q;
      if (piece.forced_break_after) break;
    }
    // A piece wider than the room beside floats goes below them; y only
    // moves down, to where a float ends, so this ends.
    if (q == p + 1 && used_width - pieces[p].trailing_space > line_right - line_left - start_indent + 0.01f &&
        (line_left > 0 || line_right < width)) {
      if (std::optional<float> next = m_bfc.next_float_bottom(m_y + y)) {
        y = *next - m_y;
        continue;
      }
    }

    // Horizontal placement.
    uint32_t line_start = pieces[p].start;
    uint32_t line_end = pieces[q - 1].end;
    if (pieces[q - 1].trailing_space > 0)
      while (line_end > line_start && paragraph.text()[line_end - 1] == ' ') --line_end;
    units.clear();
    units.push_back({nullptr, -1, strut.ascent, strut.descent});
    unit_stack.assign(1, 0);
    inlines.clear();
    atomics.clear();
    texts.clear();
    absolutes.clear();
    breaks.clear();
    bool has_content = false;
    float x = 0;

    auto open_unit = [&](const Box& box) {
      Unit unit;
      unit.box = &box;
      unit.parent = unit_stack.back();
      LineMetrics m = line_metrics_of(*box.style);
      unit.ascent = m.ascent;
      unit.descent = m.descent;
      unit.align = box.style->vertical_align.keyword;
      const style::ComputedStyle& parent_style =
          unit.parent == 0 ? container_style : *units[size_t(unit.parent)].box->style;
      unit.shift = baseline_shift(box, unit, parent_style);
      units.push_back(unit);
      unit_stack.push_back(int(units.size() - 1));
      return int(units.size() - 1);
    };
    open_starts.clear();
    // Only the box that holds the text directly, as Chromium counts it for
    // the quirk.
    auto mark_text = [&](int unit) { units[size_t(unit)].has_text = true; };
    for (const Box* box : open) {
      int unit = open_unit(*box);
      inlines.push_back({box, unit, 0, 0, false, false});
      open_starts.emplace_back(inlines.size() - 1, 0);
    }

    for (uint32_t i = pieces[p].first_item; i < pieces[q - 1].end_item; ++i) {
      const InlineItem& item = items[i];
      switch (item.type) {
        case InlineItem::Type::OpenBox: {
          const UsedValues& used = m_context.state.used(*item.box);
          x += used.margin.left;
          int unit = open_unit(*item.box);
          inlines.push_back({item.box, unit, x, x, true, false});
          open_starts.emplace_back(inlines.size() - 1, x);
          x += used.border.left + used.padding.left;
          if (used.border.left + used.padding.left + used.margin.left != 0) has_content = true;
          open.push_back(item.box);
          break;
        }
        case InlineItem::Type::CloseBox: {
          const UsedValues& used = m_context.state.used(*item.box);
          x += used.padding.right + used.border.right;
          if (!open_starts.empty()) {
            inlines[open_starts.back().first].end = x;
            inlines[open_starts.back().first].is_last = true;
            open_starts.pop_back();
          }
          if (unit_stack.size() > 1) unit_stack.pop_back();
          if (!open.empty()) open.pop_back();
          x += used.margin.right;
          if (used.border.right + used.padding.right + used.margin.right != 0) has_content = true;
          break;
        }
        case InlineItem::Type::Text: {
          uint32_t s = std::max(item.start, line_start), e = std::min(item.end, line_end);
          while (s < e) {
            const ShapedRun* run = paragraph.run_at(s);
            if (!run) break;
            uint32_t run_end = std::min(e, run->end);
            TextFragment fragment;
            fragment.box = item.box;
            fragment.text = &paragraph.text();
            fragment.glyphs = run->glyphs.get();
            fragment.font = run->item->analysis.font;
            auto [first, count] = paragraph.glyph_range(*run, s, run_end);
            fragment.run_start = run->start;
            fragment.first_glyph = first;
            fragment.glyph_count = count;
            fragment.start = s;
            fragment.end = run_end;
            fragment.x = x;
            fragment.width = paragraph.width(s, run_end);
            const FontMetrics& metrics = font_of(*item.box->style).metrics;
            fragment.ascent = metrics.ascent;
            fragment.descent = metrics.descent;
            x += fragment.width;
            texts.emplace_back(fragment, unit_stack.back());
            mark_text(unit_stack.back());
            has_content = true;
            s = run_end;
          }
          break;
        }
        case InlineItem::Type::Atomic: {
          const Box& box = *item.box;
          UsedValues& used = m_context.state.used(box);
          Unit unit;
          unit.box = &box;
          unit.parent = unit_stack.back();
          unit.align = box.style->vertical_align.keyword;
          float height = used.margin_box_height();
          bool has_inner_baseline =
              used.has_baseline && !(box.kind == BoxKind::BlockContainer && box.is_scroll_container());
          unit.ascent =
              has_inner_baseline ? used.margin.top + used.border.top + used.padding.top + used.last_baseline : height;
          unit.descent = height - unit.ascent;
          const style::ComputedStyle& parent_style =
              unit.parent == 0 ? container_style : *units[size_t(unit.parent)].box->style;
          unit.shift = baseline_shift(box, unit, parent_style);
          unit.is_atomic = true;
          if (box.kind == BoxKind::ListMarker) {
            unit.shift = 0;
            unit.align = style::VerticalAlignKeyword::Baseline;
          }
          units.push_back(unit);
          if (box.kind == BoxKind::ListMarker && item_width[i] == 0)
            atomics.push_back({&box, int(units.size() - 1), x - used.content_width});
          else
            atomics.push_back({&box, int(units.size() - 1), x});
          x += item_width[i];
          has_content = true;
          break;
        }
        case InlineItem::Type::ForcedBreak:
          // A br has a place too: no width, the height of its font.
          breaks.push_back({item.box, unit_stack.back(), x});
          mark_text(unit_stack.back());
          has_content = true;
          break;
        case InlineItem::Type::Absolute:
          absolutes.emplace_back(item.box, x);
          break;
        case InlineItem::Type::Float:
          break;
      }
    }
    for (auto& [index, start] : open_starts) inlines[index].end = x;

    // Alignment (CSS 2.1 section 16.2), and justification where asked.
    float available = line_right - line_left - start_indent;
    float line_width = x;
    float shift = line_left + start_indent;
    bool is_last_line = q == pieces.size() || pieces[q - 1].forced_break_after;
    float justify_space = 0;
    switch (container_style.text_align) {
      case style::TextAlign::Right:
      case style::TextAlign::WebkitRight:
        shift += available - line_width;
        break;
      case style::TextAlign::Center:
      case style::TextAlign::WebkitCenter:
        shift += (available - line_width) / 2;
        break;
      case style::TextAlign::Justify:
        if (!is_last_line && available > line_width) {
          int spaces = 0;
          for (auto& [fragment, unit] : texts)
            for (uint32_t b = fragment.start; b < fragment.end; ++b) spaces += paragraph.is_space(b) ? 1 : 0;
          if (spaces > 0) justify_space = (available - line_width) / float(spaces);
        }
        break;
      default:
        break;
    }
    if (container_style.text_align != style::TextAlign::Justify && available < line_width &&
        container_style.text_align != style::TextAlign::Left)
      shift = std::max(shift, line_left + start_indent);
    if (justify_space > 0) {
      // Each space widens; everything after it moves right.
      float added = 0;
      std::vector<std::pair<float, float>> moves;  // (end x, extra up to there)
      for (auto& [fragment, unit] : texts) {
        fragment.x += added;
        fragment.justify_space = justify_space;
        int spaces = 0;
        for (uint32_t b = fragment.start; b < fragment.end; ++b) spaces += paragraph.is_space(b) ? 1 : 0;
        moves.emplace_back(fragment.x - added + fragment.width, added + spaces * justify_space);
        fragment.width += spaces * justify_space;
        added += spaces * justify_space;
      }
      auto extra_at = [&](float at) {
        float extra = 0;
        for (auto& [end, cumulative] : moves)
          if (end <= at + 0.01f) extra = cumulative;
        return extra;
      };
      for (auto& placed : atomics) placed.x += extra_at(placed.x);
      for (auto& placed : inlines) {
        placed.start += extra_at(placed.start);
        placed.end += extra_at(placed.end);
      }
      line_width += added;
    }

    // Vertical placement (CSS 2.1 section 10.8.1).
    auto has_vertical_edges = [&](const Box* box) {
      if (!box) return false;
      const UsedValues& used = m_context.state.used(*box);
      return used.border.top + used.border.bottom + used.padding.top + used.padding.bottom > 0;
    };
    // In quirks mode a line of boxes without text may have no root strut
    // at all: start from the first unit that counts.
    bool started = !m_context.quirks_mode;
    float top = 0, bottom = 0;
    for (size_t u = 0; u < units.size(); ++u) {
      Unit& unit = units[u];
      unit.baseline = u == 0 ? 0 : units[size_t(unit.parent)].baseline + unit.shift;
      if (unit.align == style::VerticalAlignKeyword::Top || unit.align == style::VerticalAlignKeyword::Bottom) continue;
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
    for (Unit& unit : units) {
      if (unit.align != style::VerticalAlignKeyword::Top && unit.align != style::VerticalAlignKeyword::Bottom) continue;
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
    float line_height = has_content ? bottom - top : 0;
    float baseline = y + (has_content ? -top : 0);

    LineBox line;
    line.y = y;
    line.height = line_height;
    line.baseline = baseline;
    line.x = shift;
    line.width = line_width;
    line.first_text = uint32_t(result.texts.size());
    line.first_inline = uint32_t(result.inline_boxes.size());
    for (auto& [fragment, unit] : texts) {
      fragment.x += shift;
      fragment.baseline = baseline + units[size_t(unit)].baseline;
      result.texts.push_back(fragment);
    }
    for (const PlacedInline& placed : inlines) {
      const UsedValues& used = m_context.state.used(*placed.box);
      const FontMetrics& metrics = font_of(*placed.box->style).metrics;
      float box_baseline = baseline + units[size_t(placed.unit)].baseline;
      Rect rect;
      rect.x = placed.start + shift;
      rect.width = placed.end - placed.start;
      rect.y = box_baseline - metrics.ascent - used.padding.top - used.border.top;
      rect.height = metrics.ascent + metrics.descent + used.padding.top + used.padding.bottom + used.border.top +
                    used.border.bottom;
      result.inline_boxes.push_back({placed.box, rect, placed.is_first, placed.is_last});
    }
    for (const PlacedAtomic& placed : breaks) {
      const FontMetrics& metrics = font_of(*placed.box->style).metrics;
      float box_baseline = baseline + units[size_t(placed.unit)].baseline;
      Rect rect{placed.x + shift, box_baseline - metrics.ascent, 0, metrics.ascent + metrics.descent};
      if (m_context.quirks_mode)
        rect = {placed.x + shift, box_baseline, 0, 0};  // a box of line-height zero, at its baseline
      result.inline_boxes.push_back({placed.box, rect, true, true});
    }
    for (const PlacedAtomic& placed : atomics) {
      UsedValues& used = m_context.state.used(*placed.box);
      const Unit& unit = units[size_t(placed.unit)];
      float margin_top = baseline + unit.baseline - unit.ascent;
      used.offset_x = placed.x + shift + used.margin.left + used.border.left + used.padding.left;
      used.offset_y = margin_top + used.margin.top + used.border.top + used.padding.top;
      result.atomics.push_back(placed.box);
    }
    for (auto& [box, at] : absolutes) {
      UsedValues& used = m_context.state.used(*box);
      compute_edges(m_context, *box, width);
      used.offset_x = at + shift + used.margin.left + used.border.left + used.padding.left;
      used.offset_y = y + used.margin.top + used.border.top + used.padding.top;
      m_context.absolutes.push_back(box);
    }
    line.text_count = uint32_t(result.texts.size()) - line.first_text;
    line.inline_count = uint32_t(result.inline_boxes.size()) - line.first_inline;
    result.lines.push_back(line);
    if (has_content) {
      if (!container_used.has_baseline) container_used.first_baseline = baseline;
      container_used.has_baseline = true;
      container_used.last_baseline = baseline;
      first_line = false;
    }
    container_used.scroll_width = std::max(
        container_used.scroll_width, shift + line_width + container_used.padding.left + container_used.padding.right);
    y += line_height;
    for (const Box* box : deferred_floats) place_float_item(*box, y);
    deferred_floats.clear();
    // A br with clear (<br clear=all>) starts the next line below the
    // floats it names (CSS 2.1 section 9.5.2 applied to the break).
    for (const PlacedAtomic& placed : breaks)
      if (placed.box->style->clear != style::Clear::None)
        y = std::max(y, m_bfc.clearance_position(placed.box->style->clear) - m_y);
    p = q;
  }
  container_used.content_height = y;
  container_used.scroll_height =
      std::max(container_used.scroll_height, y + container_used.padding.top + container_used.padding.bottom);
}

}  // namespace layout
