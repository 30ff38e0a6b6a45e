// The box tree: what CSS 2.1 section 9.2 generates from the elements and
// their computed styles, before any size is known.
//
// Built once per document (and again when a style change moves boxes); the
// formatting contexts only read it. Every box has a dense index, so the
// layout state keeps its used values in vectors beside the tree. Anonymous
// boxes (block wrappers around inline runs, table parts the markup left
// out, list markers) own their style record; element boxes point at the
// style engine's record.
//
// Invariants:
//   - the children of a block container are either all block-level or all
//     inline-level (CSS 2.1 section 9.2.1.1; floats and absolutely
//     positioned boxes go with either);
//   - a table's children are captions, column groups and row groups, a row
//     group's are rows, a row's are cells (CSS 2.1 section 17.2.1);
//   - text boxes hold their text after white space processing and
//     text-transform, in UTF-8.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "style/computed_style.h"

namespace dom {
class Element;
class Text;
}  // namespace dom

namespace paint {
class Image;
}

namespace layout {

enum class BoxKind : uint8_t {
  BlockContainer,  // block, inline-block, list-item, table cell contents, floats ...
  Inline,          // a non-replaced inline box (span, a, b ...)
  Text,            // a run of text inside an inline formatting context
  LineBreak,       // br
  Image,           // img, replaced
  Control,         // input, button, select, textarea: atomic, sized as browsers size them
  ListMarker,      // the marker of a list item, outside or inside
  Table,
  TableRowGroup,
  TableRow,
  TableCell,
  TableCaption,
  TableColumn,  // col and colgroup: widths only, never painted
};

enum class ControlKind : uint8_t { TextInput, Password, TextArea, Checkbox, Radio, Button, Select };

struct Box {
  BoxKind kind = BoxKind::BlockContainer;
  uint32_t index = 0;  // dense, preorder
  const style::ComputedStyle* style = nullptr;
  const dom::Element* element = nullptr;  // null for anonymous boxes and text
  // ::before and ::after: the element whose content they are (`element`
  // stays null: they are no element's principal box).
  const dom::Element* generated_by = nullptr;
  Box* parent = nullptr;
  std::vector<std::unique_ptr<Box>> children;
  // On the first line of its block, when ::first-line styles that line:
  // the line container's, an inline's or a text's style there.
  const style::ComputedStyle* first_line_style = nullptr;

  bool children_are_inline = false;  // a block container that holds an inline formatting context
  uint8_t text_decorations = 0;      // style::TextDecorationLine bits in effect, own and propagated
  style::Color decoration_color = style::black;

  std::string text;  // Text: the processed text; ListMarker: its text ("" for a bullet)
  // Text: the document text it was made from; null for generated content
  // and control labels. `text` is that text after white space processing.
  const dom::Text* source_text = nullptr;
  // Text: the bytes of source_text's data it was made from; all of them,
  // unless a first letter took their start into a box of its own.
  uint32_t source_start = 0, source_end = UINT32_MAX;
  // Control: its kind and the text it shows (value, label or chosen option).
  ControlKind control = ControlKind::TextInput;
  std::string control_label;
  int control_size = 0;  // size= of an input, cols= of a textarea, options of a select
  int control_rows = 0;  // rows= of a textarea
  // Image: the decoded image, or null when it could not be loaded.
  const paint::Image* image = nullptr;
  std::string alt;

  // Table parts.
  int col_span = 1;
  int row_span = 1;

  // The element a hit on this box reaches: its own, or the one whose
  // generated content it is.
  const dom::Element* hit_element() const { return element ? element : generated_by; }

  bool is_inline_level() const;
  bool is_block_container() const {
    return kind == BoxKind::BlockContainer || kind == BoxKind::TableCell || kind == BoxKind::TableCaption;
  }
  bool is_atomic_inline() const;
  // Text shares its parent's style record, so only the parent floats or is positioned.
  bool is_floating() const { return kind != BoxKind::Text && style->is_floating() && !is_absolutely_positioned(); }
  bool is_absolutely_positioned() const { return kind != BoxKind::Text && style->is_out_of_flow_positioned(); }
  bool is_out_of_flow() const { return is_floating() || is_absolutely_positioned(); }
  bool is_replaced() const { return kind == BoxKind::Image || kind == BoxKind::Control; }
  bool is_scroll_container() const;
  // CSS 2.1 section 9.4.1: floats, absolutely positioned boxes, block
  // containers that are not block boxes, and overflow other than visible.
  bool establishes_block_formatting_context() const;
  // A fieldset's first legend child in the flow (HTML's "rendered
  // legend"): it sits in the fieldset's top border, not in its content.
  const Box* rendered_legend() const;
  bool is_rendered_legend() const { return parent && parent->rendered_legend() == this; }
};

}  // namespace layout
