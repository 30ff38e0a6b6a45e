#include "interact/text_model.h"

#include <glib.h>

#include <algorithm>
#include <cstring>

#include "layout/fragment_offsets.h"
#include "layout/view_layout.h"

namespace interact {

// ---------------------------------------------------------------- places

std::vector<size_t> tree_path(const dom::Node& node) {
  std::vector<size_t> path;
  for (const dom::Node* n = &node; n->parent(); n = n->parent()) {
    const auto& siblings = n->parent()->children();
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& child) { return child.get() == n; });
    path.push_back(size_t(it - siblings.begin()));
  }
  std::reverse(path.begin(), path.end());
  return path;
}

bool is_before(const TextPosition& a, const TextPosition& b) {
  if (a.node == b.node) return a.offset < b.offset;
  if (!a.node || !b.node) return !a.node;
  return tree_path(*a.node) < tree_path(*b.node);
}

TextRange ordered_range(const TextPosition& a, const TextPosition& b) {
  return is_before(b, a) ? TextRange{b, a} : TextRange{a, b};
}

// ---------------------------------------------------------------- the page text

PageText::PageText(api::View& view) {
  if (view.document) m_text = rendered_text(view, view.document->root(), &m_sources);
}

uint32_t PageText::offset_of(const TextPosition& position) const {
  bool seen_node = false;
  for (const RenderedTextSource& s : m_sources) {
    if (s.node != position.node) {
      if (seen_node) return s.start;  // past the node's last stretch: in its collapsed end
      continue;
    }
    seen_node = true;
    if (position.offset < s.node_offset) return s.start;
    if (position.offset <= s.node_offset + s.length) return s.start + (position.offset - s.node_offset);
  }
  if (seen_node) return uint32_t(m_text.size());
  // A node the page does not show: the next stretch after it. The
  // stretches are in document order.
  auto next = std::partition_point(m_sources.begin(), m_sources.end(), [&](const RenderedTextSource& s) {
    return !is_before(position, {s.node, s.node_offset});
  });
  return next == m_sources.end() ? uint32_t(m_text.size()) : next->start;
}

TextPosition PageText::position_at(uint32_t offset, Side side) const {
  if (m_sources.empty()) return {};
  auto later = std::upper_bound(m_sources.begin(), m_sources.end(), offset,
                                [](uint32_t o, const RenderedTextSource& s) { return o < s.start; });
  if (later == m_sources.begin()) return {later->node, later->node_offset};
  const RenderedTextSource& s = *(later - 1);
  bool at_later_start = later != m_sources.end() && later->start == offset;
  if (side == Side::Later && at_later_start) return {later->node, later->node_offset};
  if (offset <= s.start + s.length) return {s.node, s.node_offset + (offset - s.start)};
  if (side == Side::Later && later != m_sources.end()) return {later->node, later->node_offset};
  return {s.node, s.node_offset + s.length};
}

std::string PageText::text_of(const TextRange& range) const {
  uint32_t start = offset_of(range.start), end = offset_of(range.end);
  return end > start ? m_text.substr(start, end - start) : std::string();
}

TextRange PageText::range_of(uint32_t start, uint32_t end) const {
  return {position_at(start, Side::Later), position_at(end, Side::Earlier)};
}

static bool is_word_character(gunichar c) { return g_unichar_isalnum(c) || c == '_'; }

TextRange PageText::word_at(const TextPosition& position) const {
  if (m_text.empty()) return {};
  const char* text = m_text.c_str();
  const char* end_of_text = text + m_text.size();
  const char* at = text + offset_of(position);
  if (at == end_of_text) at = g_utf8_find_prev_char(text, at);
  gunichar c = g_utf8_get_char(at);
  const char* start = at;
  const char* end = g_utf8_next_char(at);
  if (is_word_character(c)) {
    for (const char* prev;
         start > text && (prev = g_utf8_find_prev_char(text, start)) && is_word_character(g_utf8_get_char(prev));)
      start = prev;
    while (end < end_of_text && is_word_character(g_utf8_get_char(end))) end = g_utf8_next_char(end);
  }
  return range_of(uint32_t(start - text), uint32_t(end - text));
}

static bool ends_block(char c) { return c == '\n' || c == '\t'; }

TextRange PageText::block_at(const TextPosition& position) const {
  uint32_t at = offset_of(position), start = at, end = at;
  while (start > 0 && !ends_block(m_text[start - 1])) --start;
  while (end < m_text.size() && !ends_block(m_text[end])) ++end;
  return range_of(start, end);
}

TextRange PageText::all() const { return range_of(0, uint32_t(m_text.size())); }

// ---------------------------------------------------------------- text boxes

static int character_length(std::string_view s, size_t i) {
  return int(g_utf8_next_char(s.data() + i) - (s.data() + i));
}

static bool is_dropped_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// How long the box's text at `at` is where text-transform changed the
// data's character `c`: its upper-case, lower-case or title-case form,
// which may be longer (ß becomes SS); 0 when it is none of them.
static size_t transformed_length(gunichar c, const std::string& box_text, size_t at) {
  char utf8[8];
  int length = g_unichar_to_utf8(c, utf8);
  gchar* forms[] = {g_utf8_strup(utf8, length), g_utf8_strdown(utf8, length)};
  size_t found = 0;
  for (gchar* form : forms) {
    if (!found && box_text.compare(at, strlen(form), form) == 0) found = strlen(form);
    g_free(form);
  }
  gunichar title = g_unichar_totitle(c);
  length = g_unichar_to_utf8(title, utf8);
  if (!found && box_text.compare(at, size_t(length), utf8, size_t(length)) == 0) found = size_t(length);
  return found;
}

// Walks the node's data and the box's text side by side and calls
// visit(box offset, node offset) for each character of the box's text,
// then once for the ends of both, until visit answers true. White space
// processing only drops white space or turns it into spaces (a tab into
// several), and text-transform changes characters in place; so equal
// characters go together, white space goes with a space, other white
// space was dropped, a space with no partner is part of a tab's expansion
// (it goes with the tab), and any other mismatch is a transformed
// character.
template <typename Visit>
static void align_texts(std::string_view data, const std::string& box_text, Visit&& visit) {
  size_t i = 0, j = 0, last = 0;
  while (j < box_text.size()) {
    size_t box_length = size_t(character_length(box_text, j));
    if (i < data.size()) {
      size_t data_length = size_t(character_length(data, i));
      bool same =
          box_length == data_length && data.substr(i, data_length) == std::string_view(box_text).substr(j, box_length);
      if (same || (is_dropped_space(data[i]) && box_text[j] == ' ')) {
        if (visit(j, i)) return;
        last = i;
        i += data_length;
        j += box_length;
        continue;
      }
      if (is_dropped_space(data[i])) {
        i += data_length;
        continue;
      }
      if (box_text[j] != ' ') {
        size_t length = transformed_length(g_utf8_get_char(data.data() + i), box_text, j);
        for (size_t k = 0; k < std::max(length, box_length); k += size_t(character_length(box_text, j + k)))
          if (visit(j + k, i)) return;
        last = i;
        i += data_length;
        j += std::max(length, box_length);
        continue;
      }
    }
    if (visit(j, last)) return;
    j += box_length;
  }
  visit(box_text.size(), data.size());
}

// The part of the node's data the box was made from.
static std::string_view source_of(const layout::Box& text_box) {
  std::string_view data = text_box.source_text->data();
  size_t start = std::min(size_t(text_box.source_start), data.size());
  return data.substr(start, std::min(size_t(text_box.source_end), data.size()) - start);
}

uint32_t box_offset_of(const layout::Box& text_box, uint32_t node_offset) {
  if (!text_box.source_text) return 0;
  std::string_view data = source_of(text_box);
  size_t start = size_t(data.data() - text_box.source_text->data().data());
  size_t found = text_box.text.size();
  align_texts(data, text_box.text, [&](size_t box_at, size_t node_at) {
    if (node_at + start < node_offset) return false;
    found = box_at;
    return true;
  });
  return uint32_t(found);
}

uint32_t node_offset_of(const layout::Box& text_box, uint32_t box_offset) {
  if (!text_box.source_text) return 0;
  std::string_view data = source_of(text_box);
  size_t found = data.size();
  align_texts(data, text_box.text, [&](size_t box_at, size_t node_at) {
    if (box_at < box_offset) return false;
    found = node_at;
    return true;
  });
  return uint32_t(found + size_t(data.data() - text_box.source_text->data().data()));
}

const layout::Box* text_box_of(const layout::ViewLayout& layout, const dom::Text& node, uint32_t node_offset) {
  if (!layout.box_tree()) return nullptr;
  const layout::Box* found = nullptr;
  for (const layout::Box* box : layout.box_tree()->boxes())
    if (box->source_text == &node && (!found || box->source_start <= node_offset)) found = box;
  return found;
}

// ---------------------------------------------------------------- points

// Text a reader may select: the document's own, shown, not in a control
// (a button's label goes with the button), not user-select: none.
static bool is_selectable(const layout::Box& text_box) {
  if (!text_box.source_text || text_box.style->user_select == style::UserSelect::None ||
      text_box.style->visibility != style::Visibility::Visible)
    return false;
  for (const layout::Box* b = text_box.parent; b; b = b->parent)
    if (b->element && b->element->control_kind() != dom::ControlKind::None) return false;
  return true;
}

namespace {

// The selectable fragment nearest a document point: on the line the point
// is level with, else the nearest line; on that line the nearest fragment.
struct NearestFragment {
  const layout::TextFragment* fragment = nullptr;
  float dy = 0, dx = 0;  // how far the point lies from it
  float left = 0;        // its left edge, document coordinates
};

NearestFragment nearest_fragment(const layout::ViewLayout& layout, layout::Point p) {
  NearestFragment best;
  for (const layout::Box* container : layout.box_tree()->boxes()) {
    const layout::InlineLayout* lines = layout.state()->inline_layout(*container);
    if (!lines) continue;
    const layout::Point origin = layout.line_origin(*container);
    for (const layout::LineBox& line : lines->lines) {
      float top = origin.y + line.y, bottom = top + line.height;
      float dy = p.y < top ? top - p.y : p.y >= bottom ? p.y - bottom : 0;
      if (best.fragment && dy > best.dy) continue;
      for (uint32_t i = line.first_text; i < line.first_text + line.text_count; ++i) {
        const layout::TextFragment& fragment = lines->texts[i];
        if (!is_selectable(*fragment.box)) continue;
        float left = origin.x + fragment.x;
        if (const layout::Box* parent = fragment.box->parent; parent && parent->kind == layout::BoxKind::Inline)
          left += layout.relative_offset_of_inline(*parent).x;
        float right = left + fragment.width;
        float dx = p.x < left ? left - p.x : p.x > right ? p.x - right : 0;
        if (best.fragment && (dy > best.dy || (dy == best.dy && dx >= best.dx))) continue;
        best = {&fragment, dy, dx, left};
      }
    }
  }
  return best;
}

layout::ViewLayout* laid_out_with_boxes(api::View& view) {
  layout::ViewLayout* layout = api::laid_out(view);
  return layout && layout->box_tree() && layout->state() ? layout : nullptr;
}

}  // namespace

std::optional<TextPosition> text_position_at(api::View& view, POINT client) {
  layout::ViewLayout* layout = laid_out_with_boxes(view);
  if (!layout) return std::nullopt;
  layout::Point p = layout->view_to_document({float(client.x), float(client.y)});
  NearestFragment best = nearest_fragment(*layout, p);
  if (!best.fragment) return std::nullopt;
  const layout::TextFragment& fragment = *best.fragment;
  uint32_t offset = layout::offset_nearest(fragment, p.x - best.left);
  uint32_t box_offset = offset > fragment.box_start ? offset - fragment.box_start : 0;
  return TextPosition{fragment.box->source_text, node_offset_of(*fragment.box, box_offset)};
}

bool is_over_selectable_text(api::View& view, POINT client) {
  layout::ViewLayout* layout = laid_out_with_boxes(view);
  if (!layout) return false;
  NearestFragment best = nearest_fragment(*layout, layout->view_to_document({float(client.x), float(client.y)}));
  return best.fragment && best.dy == 0 && best.dx == 0;
}

}  // namespace interact
