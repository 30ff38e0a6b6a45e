// The page's text as selection reads it (and whatever else needs to go
// between the text a reader sees and the document): places in the
// document's text, the page text with its stretches mapped back to those
// places, and where a place is in the laid-out page.
//
// A place is a text node and a byte offset in its data, so it stays true
// while the page is laid out again. The page text is what rendered_text
// gives for the root element, so a copied range reads as the page does.
// A text box of the layout holds its node's text after white space
// processing and text-transform; offsets between the two are matched when
// asked for, by walking both texts side by side.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "interact/rendered_text.h"
#include "view/view.h"

namespace layout {
struct Box;
class ViewLayout;
}  // namespace layout

namespace interact {

struct TextPosition {
  const dom::Text* node = nullptr;  // null: no place
  uint32_t offset = 0;              // bytes of node->data()
  bool operator==(const TextPosition&) const = default;
};

// The child indices from the root down to the node: its place in the tree.
std::vector<size_t> tree_path(const dom::Node& node);
// Document order.
bool is_before(const TextPosition& a, const TextPosition& b);

struct TextRange {
  TextPosition start, end;  // start is not after end
  bool is_empty() const { return start == end; }
};
// The range between two places, in whichever order they come.
TextRange ordered_range(const TextPosition& a, const TextPosition& b);

// Where a place that falls between two stretches of shown text goes.
enum class Side { Earlier, Later };

// The page text of a view's document, made once and read many times.
class PageText {
 public:
  explicit PageText(api::View& view);

  const std::string& text() const { return m_text; }
  // The offset of a place in the text. A place the page does not show
  // (a collapsed space, a hidden node) counts as where the next shown text
  // begins.
  uint32_t offset_of(const TextPosition& position) const;
  // The place of an offset; none when the page has no text. An offset
  // between two stretches (a line break, a collapsed space) goes to the end
  // of the earlier one or the start of the later one.
  TextPosition position_at(uint32_t offset, Side side) const;
  // What a reader copies of the range.
  std::string text_of(const TextRange& range) const;

  // The word around a place, as a double click takes it: a run of letters
  // and digits, or else the single character there.
  TextRange word_at(const TextPosition& position) const;
  // The block around a place, as a triple click takes it: the line of the
  // page text between two line breaks or tabs (paragraphs, list items,
  // table cells, lines broken by <br>).
  TextRange block_at(const TextPosition& position) const;
  // The whole page's text.
  TextRange all() const;

 private:
  TextRange range_of(uint32_t start, uint32_t end) const;

  std::string m_text;
  std::vector<RenderedTextSource> m_sources;  // in text order
};

// Between offsets of a text box's text and of the node it was made from.
// A box offset inside a tab's expansion gives the tab's end; a node offset
// inside collapsed white space gives the box offset after it.
uint32_t box_offset_of(const layout::Box& text_box, uint32_t node_offset);
uint32_t node_offset_of(const layout::Box& text_box, uint32_t box_offset);
// The text box made from a node (the one that holds `node_offset`, when a
// first letter split the node's text in two); null when the node has none.
const layout::Box* text_box_of(const layout::ViewLayout& layout, const dom::Text& node, uint32_t node_offset = 0);

// The place in the laid-out text nearest a client point: on the line box
// the point is level with (else the nearest line), the nearest character
// boundary. Text of user-select: none and text that no node gave (labels,
// generated content) are passed over. None when no text qualifies.
std::optional<TextPosition> text_position_at(api::View& view, POINT client);
// Whether a client point lies on such text, where a reader expects the
// text cursor.
bool is_over_selectable_text(api::View& view, POINT client);

}  // namespace interact
