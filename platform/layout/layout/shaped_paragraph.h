// The text of one inline formatting context, itemized and shaped once.
//
// Shaping does not depend on the width the text is laid out at, so the
// paragraph is made once per box tree and every layout pass (a resize, a
// min-content measure) only breaks it into lines again.
//
// The paragraph text is the concatenation of the container's text boxes;
// an atomic inline stands in it as U+FFFC and a forced break (br) as '\n',
// so that Pango's break attributes see the whole line, as the line
// breaking of UAX #14 wants. The inline content is then cut into pieces:
// the stretches between two break opportunities, each with its text width.
// Every position that widths are taken at is a cluster boundary.
//
// Bidirectional text: the container's direction is the paragraph's base
// direction, and an inline box with unicode-bidi other than normal puts the
// Unicode bidi controls of its direction around its text (CSS 2.1 section
// 9.10), so that Pango's itemizing gives each run its embedding level.
#pragma once

#include <pango/pango.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "layout/box.h"

namespace layout {

struct InlineItem {
  enum class Type : uint8_t { Text, OpenBox, CloseBox, Atomic, ForcedBreak, Float, Absolute };
  Type type = Type::Text;
  const Box* box = nullptr;     // text box, inline box, atomic, float or positioned box
  uint32_t start = 0, end = 0;  // bytes of the paragraph text (Text); the placeholder's position otherwise
};

struct GlyphStringDeleter {
  void operator()(PangoGlyphString* glyphs) const { pango_glyph_string_free(glyphs); }
};
struct ItemDeleter {
  void operator()(PangoItem* item) const { pango_item_free(item); }
};

struct ShapedRun {
  uint32_t start = 0, end = 0;  // bytes of the paragraph text
  std::unique_ptr<PangoItem, ItemDeleter> item;
  std::unique_ptr<PangoGlyphString, GlyphStringDeleter> glyphs;
};

// Between two break opportunities: items [first_item, end_item), with the
// text bytes [start, end) of the paragraph.
struct Piece {
  uint32_t first_item = 0, end_item = 0;
  uint32_t start = 0, end = 0;
  float text_width = 0;            // the glyphs' advances, letter-spacing included
  float trailing_space = 0;        // collapsible spaces at the end, which hang at a line's end
  bool has_dynamic_width = false;  // holds atomics or inline box edges, measured per pass
  bool forced_break_after = false;
};

// Which styles the text is shaped in: the boxes' own, or those of the
// block's first line (Box::first_line_style, where ::first-line sets one).
enum class LineStyles : uint8_t { Own, FirstLine };

class ShapedParagraph {
 public:
  explicit ShapedParagraph(const Box& container, LineStyles styles = LineStyles::Own);

  const std::string& text() const { return m_text; }
  const std::vector<InlineItem>& items() const { return m_items; }
  const std::vector<Piece>& pieces() const { return m_pieces; }
  const std::vector<ShapedRun>& runs() const { return m_runs; }

  // The advance of the text bytes [start, end), a cluster-aligned range.
  float width(uint32_t start, uint32_t end) const { return float(m_x[end] - m_x[start]); }
  // The run that holds byte `offset`.
  const ShapedRun* run_at(uint32_t offset) const;
  // The glyphs of `run` whose clusters start in [start, end).
  std::pair<int, int> glyph_range(const ShapedRun& run, uint32_t start, uint32_t end) const;
  bool is_space(uint32_t offset) const { return m_text[offset] == ' '; }
  // The bidi level of the base direction (0 or 1), and of the text at a byte.
  uint8_t base_level() const { return m_base_level; }
  uint8_t level_at(uint32_t offset) const;
  // Whether any text is at a level above 0: lines then need reordering.
  bool is_bidirectional() const { return m_is_bidirectional; }
  // The style a box of this paragraph is shaped and laid out in.
  const style::ComputedStyle& style_of(const Box& box) const {
    return m_styles == LineStyles::FirstLine && box.first_line_style ? *box.first_line_style : *box.style;
  }

 private:
  void collect_items(const Box& container);
  std::string transformed_for_line(const Box& text) const;
  void make_small_caps(uint32_t start);
  void shape();
  void make_pieces();
  const InlineItem* text_item_at(uint32_t offset) const;
  void give_spaces_to_own_font(PangoItem* item, std::vector<PangoItem*>& out) const;
  void shape_by_words(std::string_view text, const PangoAnalysis&, PangoGlyphString* out);

  LineStyles m_styles;
  std::string m_text;
  uint8_t m_base_level = 0;
  bool m_is_bidirectional = false;
  std::vector<InlineItem> m_items;
  std::vector<ShapedRun> m_runs;
  std::vector<Piece> m_pieces;
  std::vector<double> m_x;                                  // pen position before each byte
  std::vector<uint8_t> m_break_before;                      // per byte: 1 a break opportunity, 2 a mandatory break
  std::vector<uint8_t> m_can_wrap;                          // per byte: the text's white-space allows wrapping
  std::vector<std::pair<uint32_t, uint32_t>> m_small_caps;  // byte ranges drawn as smaller capitals, in order
  std::vector<PangoGlyphInfo> m_word_glyphs;                // scratch of shape_by_words
  std::vector<int> m_word_clusters;
};

}  // namespace layout
