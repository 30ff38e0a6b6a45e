#include "layout/shaped_paragraph.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "font/font.h"
#include "layout/style_font.h"
#include "layout/text_transform.h"

#include <unordered_map>

namespace layout {

static constexpr char kObjectReplacement[] = "\xEF\xBF\xBC";  // U+FFFC, 3 bytes

// The bidi controls that open and close an inline box's embedding or
// isolation (CSS Writing Modes 3, section 2.4.2).
static std::string_view bidi_opening(const style::ComputedStyle& style) {
  bool rtl = style.direction == style::Direction::Rtl;
  switch (style.unicode_bidi) {
    case style::UnicodeBidi::Embed:
      return rtl ? "\u202B" : "\u202A";  // RLE, LRE
    case style::UnicodeBidi::BidiOverride:
      return rtl ? "\u202E" : "\u202D";  // RLO, LRO
    case style::UnicodeBidi::Isolate:
      return rtl ? "\u2067" : "\u2066";  // RLI, LRI
    case style::UnicodeBidi::IsolateOverride:
      return rtl ? "\u2067\u202E" : "\u2066\u202D";
    case style::UnicodeBidi::Plaintext:
      return "\u2068";  // FSI
    default:
      return {};
  }
}

static std::string_view bidi_closing(const style::ComputedStyle& style) {
  switch (style.unicode_bidi) {
    case style::UnicodeBidi::Embed:
    case style::UnicodeBidi::BidiOverride:
      return "\u202C";  // PDF
    case style::UnicodeBidi::Isolate:
    case style::UnicodeBidi::Plaintext:
      return "\u2069";  // PDI
    case style::UnicodeBidi::IsolateOverride:
      return "\u202C\u2069";
    default:
      return {};
  }
}

// The bidi controls take no room and show nothing.
static bool is_bidi_control(const std::string& text, size_t byte) {
  if (byte + 2 >= text.size() || static_cast<unsigned char>(text[byte]) != 0xE2) return false;
  auto second = static_cast<unsigned char>(text[byte + 1]), third = static_cast<unsigned char>(text[byte + 2]);
  return (second == 0x80 && third >= 0xAA && third <= 0xAE) || (second == 0x81 && third >= 0xA6 && third <= 0xA9);
}

static bool wraps(style::WhiteSpace ws) { return ws != style::WhiteSpace::Nowrap && ws != style::WhiteSpace::Pre; }

ShapedParagraph::ShapedParagraph(const Box& container, LineStyles styles) : m_styles(styles) {
  collect_items(container);
  shape();
  make_pieces();
}

// A first line's own text-transform, where it keeps the text's length in
// bytes: the first-line paragraph shares its items' offsets with the
// boxes' own.
std::string ShapedParagraph::transformed_for_line(const Box& text) const {
  style::TextTransform transform = style_of(text).text_transform;
  if (transform == text.style->text_transform) return text.text;
  std::string out = apply_text_transform(text.text, transform);
  return out.size() == text.text.size() ? out : text.text;
}

// font-variant: small-caps as Chromium draws it with fonts that have no
// small capitals of their own (none of the usual Linux fonts has them): a
// letter that has a capital is drawn as that capital at 70% of the font
// size, rounded to whole pixels; capitals, digits, punctuation and spaces keep the full size. The
// text from byte `start` to the end gets its capitals in place, where a
// capital takes as many bytes as its letter, so that offsets stay those of
// the boxes' text; the ranges to shape smaller go to m_small_caps.
static constexpr float kSmallCapsScale = 0.7f;

void ShapedParagraph::make_small_caps(uint32_t start) {
  auto byte = size_t(start);
  while (byte < m_text.size()) {
    char* c = m_text.data() + byte;
    size_t length = size_t(g_utf8_next_char(c) - c);
    bool small = false;
    if (*c >= 'a' && *c <= 'z') {
      *c = static_cast<char>(*c - 'a' + 'A');
      small = true;
    } else if (static_cast<unsigned char>(*c) >= 0x80) {
      gchar* upper = g_utf8_strup(c, gssize(length));
      if (std::strlen(upper) == length && std::memcmp(upper, c, length) != 0) {
        std::memcpy(c, upper, length);
        small = true;
      }
      g_free(upper);
    }
    if (small) {
      if (!m_small_caps.empty() && m_small_caps.back().second == byte)
        m_small_caps.back().second = uint32_t(byte + length);
      else
        m_small_caps.emplace_back(uint32_t(byte), uint32_t(byte + length));
    }
    byte += length;
  }
}

void ShapedParagraph::collect_items(const Box& container) {
  auto append = [this](std::string_view bytes, bool can_wrap) {
    m_text.append(bytes);
    m_can_wrap.insert(m_can_wrap.end(), bytes.size(), can_wrap ? 1 : 0);
  };
  m_base_level = container.style->direction == style::Direction::Rtl ? 1 : 0;
  // The container's own override covers all its text; an embedding or
  // isolation of its own changes nothing more than its direction does.
  bool overrides = container.style->unicode_bidi == style::UnicodeBidi::BidiOverride ||
                   container.style->unicode_bidi == style::UnicodeBidi::IsolateOverride;
  if (overrides) append(m_base_level ? "\u202E" : "\u202D", true);
  std::vector<std::pair<const Box*, size_t>> stack{{&container, 0}};
  while (!stack.empty()) {
    auto& [box, next] = stack.back();
    if (next >= box->children.size()) {
      const Box* done = box;
      stack.pop_back();
      if (done != &container) {
        append(bidi_closing(*done->style), wraps(done->style->white_space));
        m_items.push_back({InlineItem::Type::CloseBox, done, uint32_t(m_text.size()), uint32_t(m_text.size())});
      }
      continue;
    }
    const Box& child = *box->children[next++];
    auto position = uint32_t(m_text.size());
    bool parent_wraps = wraps(box->style->white_space);
    if (child.is_floating()) {
      m_items.push_back({InlineItem::Type::Float, &child, position, position});
    } else if (child.is_absolutely_positioned()) {
      m_items.push_back({InlineItem::Type::Absolute, &child, position, position});
    } else if (child.kind == BoxKind::Inline) {
      m_items.push_back({InlineItem::Type::OpenBox, &child, position, position});
      append(bidi_opening(*child.style), parent_wraps);
      stack.emplace_back(&child, 0);
    } else if (child.kind == BoxKind::Text) {
      if (g_utf8_validate(child.text.data(), child.text.size(), nullptr)) {
        append(transformed_for_line(child), wraps(child.style->white_space));
      } else {
        gchar* valid = g_utf8_make_valid(child.text.data(), child.text.size());
        append(valid, wraps(child.style->white_space));
        g_free(valid);
      }
      if (style_of(child).font_variant == style::FontVariant::SmallCaps) make_small_caps(position);
      m_items.push_back({InlineItem::Type::Text, &child, position, uint32_t(m_text.size())});
    } else if (child.kind == BoxKind::LineBreak) {
      append("\n", parent_wraps);
      m_items.push_back({InlineItem::Type::ForcedBreak, &child, position, position + 1});
    } else {
      append(kObjectReplacement, parent_wraps);
      m_items.push_back({InlineItem::Type::Atomic, &child, position, position + 3});
    }
  }
}

// Shaping word by word through a cache, as Chromium's word shape cache
// does: the words of a page repeat, and shaping is the cost of text. A
// left-to-right run is cut after each run of spaces; each word is shaped
// with its spaces and the next character, so that kerning with a space
// comes out as in the whole run, and its glyphs are kept by font and text.
// Right-to-left runs are shaped whole.
namespace {

struct ShapedWord {
  std::vector<PangoGlyphInfo> glyphs;
  std::vector<int> clusters;  // relative to the word
};

struct WordKey {
  PangoFont* font;
  std::string text;  // the word, its spaces and the character after them
  size_t length;     // of the word and its spaces
  bool operator==(const WordKey&) const = default;
};

struct WordKeyHash {
  size_t operator()(const WordKey& key) const {
    return std::hash<std::string_view>()(key.text) * 31 + std::hash<const void*>()(key.font);
  }
};

class WordCache {
 public:
  // The glyphs of the first `length` bytes of `text`, shaped whole.
  const ShapedWord& shaped(std::string_view text, size_t length, const PangoAnalysis& analysis) {
    WordKey key{analysis.font, std::string(text), length};
    auto found = m_words.find(key);
    if (found != m_words.end()) return found->second;
    if (m_words.size() > kMaximumWords) {
      m_words.clear();
      m_fonts.clear();
    }
    // The font stays alive while its words are cached, so its address
    // names it.
    if (m_fonts.emplace(analysis.font, nullptr).second)
      m_fonts[analysis.font].reset(PANGO_FONT(g_object_ref(analysis.font)));
    std::unique_ptr<PangoGlyphString, GlyphStringDeleter> glyphs(pango_glyph_string_new());
    pango_shape_with_flags(text.data(), int(text.size()), text.data(), int(text.size()), &analysis, glyphs.get(),
                           PANGO_SHAPE_NONE);
    ShapedWord shaped;
    for (int g = 0; g < glyphs->num_glyphs; ++g)
      if (size_t(glyphs->log_clusters[g]) < length) {
        shaped.glyphs.push_back(glyphs->glyphs[g]);
        shaped.clusters.push_back(glyphs->log_clusters[g]);
      }
    return m_words.emplace(std::move(key), std::move(shaped)).first->second;
  }

 private:
  static constexpr size_t kMaximumWords = 50000;
  std::unordered_map<WordKey, ShapedWord, WordKeyHash> m_words;
  std::unordered_map<PangoFont*, GObjectPtr<PangoFont>> m_fonts;
};

WordCache& word_cache() {
  static WordCache cache;
  return cache;
}

}  // namespace

void ShapedParagraph::shape_by_words(std::string_view text, const PangoAnalysis& analysis, PangoGlyphString* out) {
  if ((analysis.level & 1) != 0 || !analysis.font) {
    pango_shape_with_flags(text.data(), int(text.size()), text.data(), int(text.size()), &analysis, out,
                           PANGO_SHAPE_NONE);
    return;
  }
  m_word_glyphs.clear();
  m_word_clusters.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start;
    while (end < text.size() && text[end] != ' ') ++end;
    while (end < text.size() && text[end] == ' ') ++end;
    // The next character goes along so that a space kerns with it as it
    // would in the whole run.
    size_t context = end < text.size() ? size_t(g_utf8_next_char(text.data() + end) - text.data()) : end;
    context = std::min(context, text.size());
    const ShapedWord& word = word_cache().shaped(text.substr(start, context - start), end - start, analysis);
    m_word_glyphs.insert(m_word_glyphs.end(), word.glyphs.begin(), word.glyphs.end());
    for (int cluster : word.clusters) m_word_clusters.push_back(cluster + int(start));
    start = end;
  }
  pango_glyph_string_set_size(out, int(m_word_glyphs.size()));
  std::copy(m_word_glyphs.begin(), m_word_glyphs.end(), out->glyphs);
  std::copy(m_word_clusters.begin(), m_word_clusters.end(), out->log_clusters);
}

// Break opportunities of plain Latin and Cyrillic prose without asking
// Pango, which is much of the cost of a page. For letters, digits, spaces,
// no-break spaces and the punctuation . , ; : ! ? ' " ( ) UAX #14 allows a
// break only after a space, after a forced newline, and after a hyphen
// between a letter or digit and a letter (rules LB21 and LB25). Any other
// character sends the paragraph to Pango's full algorithm.
static bool find_simple_breaks(const std::string& text, std::vector<uint8_t>& break_before) {
  auto is_letter_byte = [](unsigned char c) {
    return g_ascii_isalnum(c) || (c >= 0x80 && c <= 0xBF) || (c >= 0xD0 && c <= 0xD3);
  };
  size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (!(g_ascii_isalnum(c) || c == ' ' || c == '\n' || std::strchr(".,;:!?'\"()-", c))) return false;
      continue;
    }
    // Cyrillic (U+0400 to U+04FF) and U+00A0 only.
    if ((c >= 0xD0 && c <= 0xD3) || (c == 0xC2 && i + 1 < n && static_cast<unsigned char>(text[i + 1]) == 0xA0)) {
      ++i;
      continue;
    }
    return false;
  }
  for (size_t i = 1; i < n; ++i) {
    char previous = text[i - 1], c = text[i];
    if (previous == '\n')
      break_before[i] = 2;
    else if (previous == ' ' && c != ' ')
      break_before[i] = 1;
    else if (previous == '-' && i >= 2 && is_letter_byte(static_cast<unsigned char>(text[i - 2])) &&
             !g_ascii_isdigit(c) && is_letter_byte(static_cast<unsigned char>(c)) && (g_ascii_isalpha(c) || (c & 0x80)))
      break_before[i] = 1;
  }
  return true;
}

// The text item that holds byte `offset`, or null.
const InlineItem* ShapedParagraph::text_item_at(uint32_t offset) const {
  auto it = std::upper_bound(m_items.begin(), m_items.end(), offset,
                             [](uint32_t o, const InlineItem& item) { return o < item.start; });
  while (it != m_items.begin()) {
    --it;
    if (it->type == InlineItem::Type::Text && offset >= it->start && offset < it->end) return &*it;
    if (it->end <= offset && it->type == InlineItem::Type::Text) break;
  }
  return nullptr;
}

// Pango keeps a fallback font going over the spaces after the glyphs it
// drew with it, where Chromium draws every character the box's own font
// has in that font: the spaces of a fallback font's item go back to the
// box's font, in items of their own.
void ShapedParagraph::give_spaces_to_own_font(PangoItem* item, std::vector<PangoItem*>& out) const {
  const InlineItem* text_item = text_item_at(uint32_t(item->offset));
  PangoFont* own = text_item ? font_of(style_of(*text_item->box)).primary.get() : nullptr;
  if (!own || item->analysis.font == own) {
    out.push_back(item);
    return;
  }
  while (true) {
    const char* start = m_text.data() + item->offset;
    bool spaces = start[0] == ' ';
    int length = 0;
    while (length < item->length && (start[length] == ' ') == spaces) ++length;
    PangoItem* piece = length < item->length ? pango_item_split(item, length, int(g_utf8_strlen(start, length))) : item;
    if (spaces) {
      if (piece->analysis.font) g_object_unref(piece->analysis.font);
      piece->analysis.font = PANGO_FONT(g_object_ref(own));
    }
    out.push_back(piece);
    if (piece == item) return;
  }
}

void ShapedParagraph::shape() {
  m_x.assign(m_text.size() + 1, 0);
  m_break_before.assign(m_text.size() + 1, 0);
  if (m_text.empty()) return;
  PangoContext* context = FontCache::the().context();
  std::unique_ptr<PangoAttrList, decltype(&pango_attr_list_unref)> attrs(pango_attr_list_new(), pango_attr_list_unref);
  bool has_spacing = false;
  // Text of the same font and spacing is shaped as one run across the
  // edges of inline boxes that have no margin, border or padding there, as
  // Chromium shapes it, so that letters kern across them ("A" with the
  // space after its box).
  PangoAttribute* font = nullptr;
  const style::ComputedStyle* font_style = nullptr;
  const Font* font_used = nullptr;
  size_t next_small = 0;
  for (const InlineItem& item : m_items) {
    if (item.type == InlineItem::Type::OpenBox || item.type == InlineItem::Type::CloseBox) {
      style::Side side = item.type == InlineItem::Type::OpenBox ? style::Left : style::Right;
      const style::ComputedStyle& box = *item.box->style;
      if (font && (!box.margin[side].is_px() || box.margin[side].value != 0 || !box.padding[side].is_px() ||
                   box.padding[side].value != 0 || box.border[side].width != 0)) {
        pango_attr_list_insert(attrs.get(), font);
        font = nullptr;
      }
      continue;
    }
    if (item.type != InlineItem::Type::Text) continue;
    const style::ComputedStyle& style = style_of(*item.box);
    has_spacing |= style.letter_spacing != 0 || style.word_spacing != 0;
    const Font* small = nullptr;
    if (style.font_variant == style::FontVariant::SmallCaps) {
      FontKey key = font_of(style).key;
      key.size = std::round(key.size * kSmallCapsScale);
      small = &FontCache::the().font(key);
    }
    // The item in stretches of one font: its own, and the smaller one for
    // its small capitals.
    for (uint32_t start = item.start; start < item.end;) {
      while (next_small < m_small_caps.size() && m_small_caps[next_small].second <= start) ++next_small;
      uint32_t end = item.end;
      const Font* used = &font_of(style);
      if (small && next_small < m_small_caps.size()) {
        auto [small_start, small_end] = m_small_caps[next_small];
        if (small_start <= start) {
          used = small;
          end = std::min(end, small_end);
        } else {
          end = std::min(end, small_start);
        }
      }
      if (font && font->end_index == start && font_used == used && font_style->letter_spacing == style.letter_spacing &&
          font_style->word_spacing == style.word_spacing) {
        font->end_index = end;
      } else {
        if (font) pango_attr_list_insert(attrs.get(), font);
        font = pango_attr_font_desc_new(used->description.get());
        font->start_index = start;
        font->end_index = end;
        font_style = &style;
        font_used = used;
      }
      start = end;
    }
  }
  if (font) pango_attr_list_insert(attrs.get(), font);
  GList* items = pango_itemize_with_base_dir(context, m_base_level ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR,
                                             m_text.data(), 0, int(m_text.size()), attrs.get(), nullptr);
  std::vector<PangoItem*> pango_items;
  for (GList* link = items; link; link = link->next)
    give_spaces_to_own_font(static_cast<PangoItem*>(link->data), pango_items);
  g_list_free(items);
  for (PangoItem* pango_item : pango_items) {
    ShapedRun run;
    run.item.reset(pango_item);
    m_is_bidirectional |= run.item->analysis.level != 0;
    run.start = uint32_t(run.item->offset);
    run.end = uint32_t(run.item->offset + run.item->length);
    run.glyphs.reset(pango_glyph_string_new());
    shape_by_words(std::string_view(m_text).substr(run.start, run.end - run.start), run.item->analysis,
                   run.glyphs.get());
    m_runs.push_back(std::move(run));
  }

  // Letter-spacing goes after every character, word-spacing after every
  // space (CSS Text 3, sections 8.1 and 8.2); the glyphs carry it so that
  // painting places them where layout measured them.
  // advance[b]: the advance of the cluster that starts at byte b.
  std::vector<double> advance(m_text.size() + 1, 0);
  for (ShapedRun& run : m_runs) {
    PangoGlyphString* glyphs = run.glyphs.get();
    for (int g = 0; g < glyphs->num_glyphs; ++g) {
      uint32_t byte = run.start + uint32_t(glyphs->log_clusters[g]);
      char c = m_text[byte];
      bool is_placeholder =
          c == '\n' || (static_cast<unsigned char>(c) == 0xEF && m_text.compare(byte, 3, kObjectReplacement) == 0) ||
          is_bidi_control(m_text, byte);
      if (is_placeholder) {
        glyphs->glyphs[g].geometry.width = 0;
        glyphs->glyphs[g].glyph = PANGO_GLYPH_EMPTY;
        continue;
      }
      bool starts_cluster = g == 0 || glyphs->log_clusters[g] != glyphs->log_clusters[g - 1];
      if (has_spacing && starts_cluster) {
        if (const InlineItem* item = text_item_at(byte)) {
          const style::ComputedStyle& style = style_of(*item->box);
          float extra = style.letter_spacing + (c == ' ' ? style.word_spacing : 0);
          glyphs->glyphs[g].geometry.width += to_pango_units(extra);
        }
      }
      advance[byte] += glyphs->glyphs[g].geometry.width / float(PANGO_SCALE);
    }
  }
  // m_x[b]: the pen before byte b. Inside a cluster it already holds the
  // cluster's advance; only cluster boundaries are ever asked.
  for (size_t byte = 0; byte < m_text.size(); ++byte) m_x[byte + 1] = m_x[byte] + advance[byte];

  if (find_simple_breaks(m_text, m_break_before)) return;
  glong n_chars = g_utf8_strlen(m_text.data(), glong(m_text.size()));
  std::vector<PangoLogAttr> log_attrs(size_t(n_chars) + 1);
  pango_get_log_attrs(m_text.data(), int(m_text.size()), -1, pango_language_from_string("en"), log_attrs.data(),
                      int(log_attrs.size()));
  const char* p = m_text.data();
  for (glong i = 0; i <= n_chars; ++i) {
    auto byte = size_t(p - m_text.data());
    if (log_attrs[size_t(i)].is_mandatory_break)
      m_break_before[byte] = 2;
    else if (log_attrs[size_t(i)].is_line_break)
      m_break_before[byte] = 1;
    if (i < n_chars) p = g_utf8_next_char(p);
  }
}

void ShapedParagraph::make_pieces() {
  auto is_opportunity = [this](uint32_t b) {
    if (b == 0 || b >= m_text.size()) return false;
    if (m_break_before[b] == 2) return true;
    return m_break_before[b] == 1 && m_can_wrap[b - 1];
  };
  Piece piece;
  auto finish = [&](uint32_t next_item, uint32_t byte) {
    if (piece.end_item > piece.first_item) m_pieces.push_back(piece);
    piece = Piece{};
    piece.first_item = piece.end_item = next_item;
    piece.start = piece.end = byte;
  };
  for (uint32_t i = 0; i < m_items.size(); ++i) {
    const InlineItem& item = m_items[i];
    bool starts_content = item.type != InlineItem::Type::CloseBox && item.type != InlineItem::Type::ForcedBreak;
    // Boxes that open where the piece starts go with the text after them:
    // a break there leaves no empty piece of an inline box's start behind.
    if (starts_content && piece.end_item > piece.first_item && item.start > piece.start && is_opportunity(item.start))
      finish(i, item.start);
    if (item.type == InlineItem::Type::Text) {
      for (uint32_t b = item.start + 1; b < item.end; ++b) {
        if ((static_cast<unsigned char>(m_text[b]) & 0xC0) == 0x80 || !is_opportunity(b)) continue;
        piece.end_item = i + 1;
        piece.end = b;
        piece.forced_break_after = m_break_before[b] == 2;
        finish(i, b);
      }
    } else if (item.type != InlineItem::Type::Text) {
      piece.has_dynamic_width |= item.type == InlineItem::Type::Atomic || item.type == InlineItem::Type::OpenBox ||
                                 item.type == InlineItem::Type::CloseBox || item.type == InlineItem::Type::Float;
    }
    piece.end_item = i + 1;
    piece.end = std::max(piece.end, item.end);
    if (item.type == InlineItem::Type::ForcedBreak) {
      piece.forced_break_after = true;
      finish(i + 1, item.end);
    }
  }
  finish(uint32_t(m_items.size()), uint32_t(m_text.size()));

  for (Piece& p : m_pieces) {
    for (uint32_t i = p.first_item; i < p.end_item; ++i) {
      const InlineItem& item = m_items[i];
      if (item.type != InlineItem::Type::Text) continue;
      uint32_t s = std::max(item.start, p.start), e = std::min(item.end, p.end);
      if (s < e) p.text_width += width(s, e);
    }
    // Spaces at the piece's end hang when it ends a line (CSS Text 3,
    // section 4.1.3), except in white-space: pre.
    uint32_t e = p.end;
    while (e > p.start && m_text[e - 1] == ' ') --e;
    if (e < p.end) {
      const InlineItem* last_text = nullptr;
      for (uint32_t i = p.first_item; i < p.end_item; ++i)
        if (m_items[i].type == InlineItem::Type::Text && m_items[i].start < p.end) last_text = &m_items[i];
      if (last_text && last_text->box->style->white_space != style::WhiteSpace::Pre)
        p.trailing_space = width(std::max(e, last_text->start), p.end);
    }
  }
}

const ShapedRun* ShapedParagraph::run_at(uint32_t offset) const {
  auto it = std::upper_bound(m_runs.begin(), m_runs.end(), offset,
                             [](uint32_t o, const ShapedRun& run) { return o < run.start; });
  if (it == m_runs.begin()) return nullptr;
  --it;
  return offset < it->end ? &*it : nullptr;
}

uint8_t ShapedParagraph::level_at(uint32_t offset) const {
  const ShapedRun* run = run_at(offset);
  return run ? uint8_t(run->item->analysis.level) : m_base_level;
}

std::pair<int, int> ShapedParagraph::glyph_range(const ShapedRun& run, uint32_t start, uint32_t end) const {
  const PangoGlyphString* glyphs = run.glyphs.get();
  int n = glyphs->num_glyphs;
  const int* clusters = glyphs->log_clusters;
  auto from = int(start - run.start), to = int(end - run.start);
  // Left-to-right runs keep their clusters in order.
  if ((run.item->analysis.level & 1) == 0) {
    int first = int(std::lower_bound(clusters, clusters + n, from) - clusters);
    int last = int(std::lower_bound(clusters + first, clusters + n, to) - clusters);
    return {first, last - first};
  }
  int first = -1, last = -1;
  for (int g = 0; g < n; ++g) {
    if (clusters[g] >= from && clusters[g] < to) {
      if (first < 0) first = g;
      last = g;
    }
  }
  if (first < 0) return {0, 0};
  return {first, last - first + 1};
}

}  // namespace layout
