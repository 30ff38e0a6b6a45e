// The used values that one layout pass writes (CSS 2.1 section 6.1.3),
// kept apart from the box tree so that a measuring pass can run on a
// scratch state and leave no trace.
//
// Coordinates: a box's offset is the top-left corner of its content box
// relative to the content box of its coordinate parent, which is its
// nearest ancestor that is not an inline box. Inline boxes have no single
// rectangle; their fragments, one per line, sit relative to the block
// container that holds the inline formatting context. Relative positioning
// and scroll offsets are applied on top, when absolute positions are asked.
#pragma once

#include <pango/pango.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "layout/box.h"

namespace layout {

struct Edges {
  float top = 0, right = 0, bottom = 0, left = 0;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float right() const { return x + width; }
  float bottom() const { return y + height; }
  bool contains(float px, float py) const { return px >= x && py >= y && px < right() && py < bottom(); }
  Rect united(const Rect& other) const;
  bool is_empty() const { return width <= 0 || height <= 0; }
};

struct UsedValues {
  float offset_x = 0, offset_y = 0;  // content box, in the coordinate parent's content box
  float content_width = 0, content_height = 0;
  Edges margin, border, padding;
  // Baselines of the first and last line box, from the content box top
  // (inline-block and table cell alignment); has_baseline when it has any.
  float first_baseline = 0, last_baseline = 0;
  bool has_baseline = false;
  // Scroll containers: the size of everything inside, measured from the
  // padding box's top-left corner (CSS Overflow 3, scrollable overflow).
  float scroll_width = 0, scroll_height = 0;
  // Room a scroll container's scrollbars take inside its padding box,
  // beside and below the content (CSS Overflow 3, section 3.1).
  float scrollbar_width = 0, scrollbar_height = 0;
  bool laid_out = false;

  float border_box_width() const {
    return border.left + padding.left + content_width + scrollbar_width + padding.right + border.right;
  }
  float border_box_height() const {
    return border.top + padding.top + content_height + scrollbar_height + padding.bottom + border.bottom;
  }
  float margin_box_width() const { return margin.left + border_box_width() + margin.right; }
  float margin_box_height() const { return margin.top + border_box_height() + margin.bottom; }
  // Relative to the coordinate parent's content box.
  Rect content_rect() const { return {offset_x, offset_y, content_width, content_height}; }
  Rect padding_rect() const;
  Rect border_rect() const;
  Rect margin_rect() const;
};

// A run of one text box's glyphs on one line.
struct TextFragment {
  const Box* box = nullptr;                     // the text box
  const style::ComputedStyle* style = nullptr;  // its style on this line (::first-line's on a first line)
  const std::string* text = nullptr;            // the paragraph text that start and end index
  const PangoGlyphString* glyphs = nullptr;     // the shaped run it comes from
  PangoFont* font = nullptr;
  int first_glyph = 0, glyph_count = 0;
  uint32_t start = 0, end = 0;  // bytes of the paragraph text
  uint32_t box_start = 0;       // where the text box's own text begins in the paragraph
  uint32_t run_start = 0;       // where the run's glyph clusters count from
  float x = 0, baseline = 0;    // pen position, in the container's content box
  float width = 0;
  float ascent = 0, descent = 0;  // the font's rounded metrics, for decorations and hit tests
  float justify_space = 0;        // extra advance after each space (text-align: justify)
  bool right_to_left = false;     // its glyphs run from the logical end at the left
};

// One line's piece of an inline box, border box, in the container's content box.
struct InlineBoxFragment {
  const Box* box = nullptr;
  Rect rect;
  bool is_first = true, is_last = true;         // carries the start / end edges
  const style::ComputedStyle* style = nullptr;  // its style on this line (::first-line's on a first line)
};

struct LineBox {
  float y = 0, height = 0, baseline = 0;  // baseline from the container's content top
  float x = 0, width = 0;                 // the line's content, after alignment
  uint32_t first_text = 0, text_count = 0;
  uint32_t first_inline = 0, inline_count = 0;
};

// Everything an inline formatting context placed, for painting and queries.
struct InlineLayout {
  std::vector<LineBox> lines;
  std::vector<TextFragment> texts;
  std::vector<InlineBoxFragment> inline_boxes;
  std::vector<const Box*> atomics;  // placed atomic inlines and floats, in order
  // Where ::first-line styles the first line: that style, and the line's
  // content from its start to its end, as high as the style's font, which
  // its background fills.
  const style::ComputedStyle* first_line_style = nullptr;
  Rect first_line_rect;
};

// A floating box placed in a block formatting context, in the BFC root's
// content coordinates.
struct PlacedFloat {
  const Box* box = nullptr;
  Rect margin_rect;
  bool is_left = true;
};

// The borders that won on each side of a cell in the collapsing border
// model, painted at their full width centred on the grid lines. A line
// between two cells is painted once, by the cell below or right of it:
// `painted` says which sides this cell paints, `outer` which lie on the
// table's edge.
struct CollapsedBorders {
  std::array<style::BorderSide, 4> sides;
  std::array<bool, 4> painted{true, true, true, true};
  std::array<bool, 4> outer{};
};

class ControlText;

class LayoutState {
 public:
  explicit LayoutState(size_t box_count);
  ~LayoutState();

  UsedValues& used(const Box& box) { return m_used[box.index]; }
  const UsedValues& used(const Box& box) const { return m_used[box.index]; }

  InlineLayout* inline_layout(const Box& container) const { return m_inline[container.index].get(); }
  InlineLayout& make_inline_layout(const Box& container) {
    m_inline[container.index] = std::make_unique<InlineLayout>();
    return *m_inline[container.index];
  }

  // A cell's borders in the collapsing border model; null for other boxes.
  const CollapsedBorders* collapsed_borders(const Box& cell) const {
    auto found = m_collapsed_borders.find(cell.index);
    return found == m_collapsed_borders.end() ? nullptr : &found->second;
  }
  void set_collapsed_borders(const Box& cell, const CollapsedBorders& borders) {
    m_collapsed_borders[cell.index] = borders;
  }

  // The shaped text of a text control or select (layout/control_text.h);
  // null for other boxes and in measuring passes.
  const ControlText* control_text(const Box& control) const {
    auto found = m_control_texts.find(control.index);
    return found == m_control_texts.end() ? nullptr : found->second.get();
  }
  void set_control_text(const Box& control, std::unique_ptr<ControlText> text);

 private:
  std::unordered_map<uint32_t, CollapsedBorders> m_collapsed_borders;
  std::unordered_map<uint32_t, std::unique_ptr<ControlText>> m_control_texts;
  std::vector<UsedValues> m_used;
  std::vector<std::unique_ptr<InlineLayout>> m_inline;
};

}  // namespace layout
