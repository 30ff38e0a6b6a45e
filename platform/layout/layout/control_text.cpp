#include "layout/control_text.h"

#include <algorithm>
#include <cmath>

#include "layout/formatting_context.h"

namespace layout {

namespace {

// UTF-16 units of a UTF-8 lead byte's character.
size_t utf16_units_of_lead(unsigned char c) { return c >= 0xF0 ? 2 : 1; }

bool is_lead_byte(unsigned char c) { return (c & 0xC0) != 0x80; }

// Characters (code points) in the first `units` UTF-16 units of UTF-8
// text; a unit count inside a pair counts the pair.
size_t characters_of_utf16_units(const std::string& utf8, size_t units) {
  size_t characters = 0;
  for (size_t i = 0; i < utf8.size() && units > 0; ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (!is_lead_byte(c)) continue;
    units -= std::min(units, utf16_units_of_lead(c));
    ++characters;
  }
  return characters;
}

// UTF-16 units in the first `count` characters of UTF-8 text.
size_t utf16_units_of_characters(const std::string& utf8, size_t count) {
  size_t units = 0;
  for (size_t i = 0; i < utf8.size() && count > 0; ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (!is_lead_byte(c)) continue;
    units += utf16_units_of_lead(c);
    --count;
  }
  return units;
}

std::string shown_text(const Box& control, const std::string& text) {
  if (control.control != ControlKind::Password) return text;
  std::string bullets;
  for (unsigned char c : text) {
    if (is_lead_byte(c)) bullets += "\u2022";
  }
  return bullets;
}

float to_px(int pango_units) { return pango_units / float(PANGO_SCALE); }

}  // namespace

LayoutState::LayoutState(size_t box_count) : m_used(box_count), m_inline(box_count) {}
LayoutState::~LayoutState() = default;

void LayoutState::set_control_text(const Box& control, std::unique_ptr<ControlText> text) {
  m_control_texts[control.index] = std::move(text);
}

ControlText::ControlText(const Box& control, std::string text, const Rect& content)
    : m_text(std::move(text)), m_shown(shown_text(control, m_text)) {
  const style::ComputedStyle& style = *control.style;
  m_layout.reset(pango_layout_new(FontCache::the().context()));
  PangoLayout* layout = m_layout.get();
  pango_layout_set_font_description(layout, font_of(style).description.get());
  pango_layout_set_text(layout, m_shown.data(), int(m_shown.size()));
  // A textarea wraps its lines beside its scrollbar; the other controls
  // show one line, centred in the content box.
  float line_top = 0;
  if (control.control == ControlKind::TextArea) {
    pango_layout_set_width(layout, std::max(0, to_pango_units(content.width - kScrollbarRoom)));
  } else {
    line_top = (content.height - resolved_line_height(style)) / 2;
  }
  m_x = control.control == ControlKind::Select ? 4 : 0;
  m_y = line_top + line_metrics_of(style).ascent - to_px(pango_layout_get_baseline(layout));
}

int ControlText::index_of(size_t position) const {
  size_t character = characters_of_utf16_units(m_text, position);
  return int(g_utf8_offset_to_pointer(m_shown.data(), glong(character)) - m_shown.data());
}

// A caret after the middle of a character goes after it (trailing).
size_t ControlText::position_of(int index, int trailing) const {
  glong character = g_utf8_pointer_to_offset(m_shown.data(), m_shown.data() + index) + trailing;
  glong characters = g_utf8_strlen(m_shown.data(), glong(m_shown.size()));
  return utf16_units_of_characters(m_text, size_t(std::clamp<glong>(character, 0, characters)));
}

Rect ControlText::caret_rect(size_t position) const {
  PangoRectangle caret;
  pango_layout_index_to_pos(m_layout.get(), index_of(position), &caret);
  return {std::round(m_x + to_px(caret.x)), m_y + to_px(caret.y), 1, to_px(caret.height)};
}

std::vector<Rect> ControlText::selection_rects(size_t start, size_t end) const {
  std::vector<Rect> rects;
  int first = index_of(start), last = index_of(end);
  if (first >= last) return rects;
  PangoLayoutIter* iter = pango_layout_get_iter(m_layout.get());
  do {
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
    if (line->start_index + line->length < first || line->start_index > last) continue;
    int* ranges = nullptr;
    int count = 0;
    pango_layout_line_get_x_ranges(line, first, last, &ranges, &count);
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    // Left to right text: one span from the first range to the last, which
    // reaches the layout's edge when the selection goes on past the line.
    if (count > 0) {
      float left = m_x + to_px(ranges[0]), right = m_x + to_px(ranges[2 * count - 1]);
      rects.push_back({left, m_y + to_px(logical.y), right - left, to_px(logical.height)});
    }
    g_free(ranges);
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  return rects;
}

size_t ControlText::position_at(float x, float y) const {
  int index = 0, trailing = 0;
  pango_layout_xy_to_index(m_layout.get(), to_pango_units(x - m_x), to_pango_units(y - m_y), &index, &trailing);
  return position_of(index, trailing);
}

size_t ControlText::position_on_line(size_t position, int lines) const {
  int line = 0, x = 0;
  pango_layout_index_to_line_x(m_layout.get(), index_of(position), FALSE, &line, &x);
  int target = line + lines;
  if (target < 0) return 0;
  if (target >= pango_layout_get_line_count(m_layout.get())) return position_of(int(m_shown.size()), 0);
  int index = 0, trailing = 0;
  pango_layout_line_x_to_index(pango_layout_get_line_readonly(m_layout.get(), target), x, &index, &trailing);
  return position_of(index, trailing);
}

}  // namespace layout
