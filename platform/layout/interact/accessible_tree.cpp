// The accessible tree is built in one walk over the box tree. Each box is
// either a node's own box (an element that a reader names, see node_role)
// or it is not, and then whatever nodes lie inside it become children of
// the nearest node above. A node's text comes from the line boxes of the
// block containers it holds that belong to no node of their own (its own
// box and anonymous blocks), line by line; an inline node (a link) takes
// the pieces of its block's lines that lie inside it.
#include "interact/accessible_tree.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "document/text_content.h"
#include "interact/caret.h"
#include "interact/event_dispatch.h"
#include "interact/focus.h"
#include "interact/layout_access.h"
#include "interact/text_control.h"
#include "interact/view_input.h"
#include "layout/view_layout.h"
#include "style/style_engine.h"
#include "text/utf.h"

namespace interact {

namespace {

using win::AccessibleNode;
using win::AccessibleRole;

int character_count(std::string_view utf8) {
  return int(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
}

// A caret position in UTF-16 units as characters.
int characters_before(const std::u16string& text, size_t utf16_offset) {
  int count = 0;
  for (size_t i = 0; i < std::min(utf16_offset, text.size()); count++) text::next_code_point(text, i);
  return count;
}

size_t utf16_offset_of(const std::u16string& text, int characters) {
  size_t i = 0;
  for (int n = 0; n < characters && i < text.size(); n++) text::next_code_point(text, i);
  return i;
}

bool is_inside(const layout::Box* box, const layout::Box* ancestor) {
  for (; box; box = box->parent)
    if (box == ancestor) return true;
  return false;
}

bool is_heading(const dom::Element& e) {
  const std::string& tag = e.tag_name();
  return tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6';
}

bool has_border(const style::ComputedStyle& style) {
  return std::any_of(std::begin(style.border), std::end(style.border),
                     [](const style::BorderSide& side) { return side.width > 0; });
}

// Whether a table holds data, by the heuristics browsers use to tell data
// tables from tables that only lay out a page (Firefox's
// HTMLTableAccessible::IsProbablyLayoutTable, in short): header cells, a
// caption, column groups or a border say data; a table nested inside, or a
// single row or column, say layout; many rows say data.
bool is_data_table(const layout::Box& table) {
  const dom::Element* e = table.element;
  if (e && (e->has_attribute("summary") || (e->attribute("border") && *e->attribute("border") != "0"))) return true;
  int rows = 0, widest_row = 0;
  bool cell_borders = false;
  std::vector<const layout::Box*> stack(1, &table);
  while (!stack.empty()) {
    const layout::Box* box = stack.back();
    stack.pop_back();
    if (box != &table && box->kind == layout::BoxKind::Table) return false;
    if (box->kind == layout::BoxKind::TableCaption || box->kind == layout::BoxKind::TableColumn) return true;
    if (const dom::Element* part = box->element) {
      if (part->has_tag("th") || part->has_tag("thead") || part->has_tag("tfoot") || part->has_attribute("headers") ||
          part->has_attribute("scope") || part->has_attribute("abbr"))
        return true;
    }
    if (box->kind == layout::BoxKind::TableRow) {
      rows++;
      widest_row = std::max(widest_row, int(box->children.size()));
    }
    if (box->kind == layout::BoxKind::TableCell && has_border(*box->style)) cell_borders = true;
    for (const auto& child : box->children) stack.push_back(child.get());
  }
  if (rows <= 1 || widest_row <= 1) return false;
  return cell_borders || rows >= 20;
}

class TreeBuilder {
 public:
  TreeBuilder(api::View& view, layout::ViewLayout& layout)
      : m_view(view), m_layout(layout), m_state(*layout.state()), m_focus(view_input(view).focus) {}

  AccessibleNode build();

 private:
  std::optional<AccessibleRole> node_role(const layout::Box& box) const;
  AccessibleNode make_node(const layout::Box& box, AccessibleRole role);
  void add_nodes_inside(const layout::Box& box, AccessibleNode& parent);
  void add_text_inside(const layout::Box& box, AccessibleNode& node);
  void add_lines(const layout::Box& container, const layout::Box* within, AccessibleNode& node);
  void add_line(const layout::InlineLayout& lines, const layout::LineBox& line, layout::Point origin,
                const layout::Box* within, bool& same_block, AccessibleNode& node);
  const std::vector<uint32_t>& lines_holding(const layout::Box& container, const layout::InlineLayout& lines,
                                             const layout::Box& inline_box);
  void describe_element(const dom::Element& e, const layout::Box& box, AccessibleNode& node);
  void describe_text_field(const dom::Element& e, AccessibleNode& node);
  std::string label_of(const dom::Element& e);
  RECT view_rect_of(const layout::Rect& document_rect) const;
  POINT click_point(const dom::Element& e, const RECT& box, bool& visible) const;

  api::View& m_view;
  layout::ViewLayout& m_layout;
  const layout::LayoutState& m_state;
  const dom::Element* m_focus;
  std::vector<bool> m_in_data_table{false};  // of the innermost table around the walk
  int m_characters = 0;                      // in the text of the node whose lines are being added
  // By container: the lines on which each of its inline boxes has a piece.
  std::unordered_map<const layout::Box*, std::unordered_map<const layout::Box*, std::vector<uint32_t>>>
      m_lines_of_inlines;
  // Labels by the id their for attribute names, made when a field first asks.
  std::optional<std::unordered_map<std::string, const dom::Element*>> m_labels_by_for;
};

// The roles by element, then by box; null: the box is no node of its own.
std::optional<AccessibleRole> TreeBuilder::node_role(const layout::Box& box) const {
  if (box.kind == layout::BoxKind::Text || box.kind == layout::BoxKind::ListMarker) return std::nullopt;
  const dom::Element* e = box.element;
  if (!e) return std::nullopt;
  if (box.style->visibility != style::Visibility::Visible) return std::nullopt;
  switch (e->control_kind()) {
    case dom::ControlKind::Button:
      return AccessibleRole::Button;
    case dom::ControlKind::TextInput:
    case dom::ControlKind::Password:
    case dom::ControlKind::TextArea:
    case dom::ControlKind::Edit:
      return AccessibleRole::TextField;
    case dom::ControlKind::Checkbox:
      return AccessibleRole::CheckBox;
    case dom::ControlKind::Radio:
      return AccessibleRole::RadioButton;
    case dom::ControlKind::Select:
      return AccessibleRole::ComboBox;
    case dom::ControlKind::None:
      break;
  }
  bool data = m_in_data_table.back();
  switch (box.kind) {
    case layout::BoxKind::Table:
      return is_data_table(box) ? AccessibleRole::Table : AccessibleRole::Section;
    case layout::BoxKind::TableRow:
      return data ? AccessibleRole::Row : AccessibleRole::Section;
    case layout::BoxKind::TableCell:
      if (!data) return AccessibleRole::Section;
      return e->has_tag("th") ? AccessibleRole::HeaderCell : AccessibleRole::Cell;
    case layout::BoxKind::TableRowGroup:
    case layout::BoxKind::TableColumn:
      return std::nullopt;
    default:
      break;
  }
  // The body is the document itself to a reader.
  if (e->has_tag("body")) return std::nullopt;
  // An image with an empty alt text is decoration, as browsers take it.
  if (e->has_tag("img"))
    return box.alt.empty() && e->has_attribute("alt") ? std::nullopt : std::optional(AccessibleRole::Image);
  if (e->has_tag("a") && e->has_attribute("href")) return AccessibleRole::Link;
  if (is_heading(*e)) return AccessibleRole::Heading;
  if (e->has_tag("p")) return AccessibleRole::Paragraph;
  if (e->has_tag("ul") || e->has_tag("ol")) return AccessibleRole::List;
  if (box.style->display == style::Display::ListItem) return AccessibleRole::ListItem;
  if (box.is_block_container()) return AccessibleRole::Section;
  return std::nullopt;
}

AccessibleNode TreeBuilder::build() {
  AccessibleNode document;
  document.role = AccessibleRole::Document;
  const dom::Element& root = m_view.document->root();
  document.id = root.handle();
  for (const dom::Element* e : m_view.document->elements())
    if (e->has_tag("title")) {
      document.name = dom::text_content(*e);
      break;
    }
  layout::Rect view = m_layout.view_rect();
  document.extents = {0, 0, LONG(view.width), LONG(view.height)};
  if (const layout::Box* box = m_layout.box_tree()->root()) {
    add_text_inside(*box, document);
    add_nodes_inside(*box, document);
  }
  return document;
}

// The nodes inside a box that is none itself, or the children of a node.
void TreeBuilder::add_nodes_inside(const layout::Box& box, AccessibleNode& parent) {
  for (const auto& child : box.children) {
    if (std::optional<AccessibleRole> role = node_role(*child)) {
      parent.children.push_back(make_node(*child, *role));
    } else {
      add_nodes_inside(*child, parent);
    }
  }
}

AccessibleNode TreeBuilder::make_node(const layout::Box& box, AccessibleRole role) {
  AccessibleNode node;
  node.role = role;
  node.id = box.element->handle();
  bool is_table = box.kind == layout::BoxKind::Table;
  if (is_table) m_in_data_table.push_back(role == AccessibleRole::Table);
  if (role != AccessibleRole::TextField && role != AccessibleRole::ComboBox) add_text_inside(box, node);
  describe_element(*box.element, box, node);
  add_nodes_inside(box, node);
  if (is_table) m_in_data_table.pop_back();
  return node;
}

// The lines of the block containers a node holds that are no nodes.
void TreeBuilder::add_text_inside(const layout::Box& box, AccessibleNode& node) {
  if (box.is_inline_level() && box.kind == layout::BoxKind::Inline) {
    const layout::Box* container = box.parent;
    while (container && !container->is_block_container()) container = container->parent;
    if (container) add_lines(*container, &box, node);
    return;
  }
  if (box.children_are_inline) {
    add_lines(box, nullptr, node);
    return;
  }
  for (const auto& child : box.children)
    if (child->is_block_container() && !child->is_inline_level() && !node_role(*child)) add_text_inside(*child, node);
}

// The lines of a container on which an inline box has a piece, found for
// all its inline boxes at once, so that a paragraph of many links is read
// once and not once for each link.
const std::vector<uint32_t>& TreeBuilder::lines_holding(const layout::Box& container, const layout::InlineLayout& lines,
                                                        const layout::Box& inline_box) {
  auto [found, is_new] = m_lines_of_inlines.try_emplace(&container);
  if (is_new)
    for (uint32_t n = 0; n < lines.lines.size(); n++) {
      const layout::LineBox& line = lines.lines[n];
      for (uint32_t i = line.first_inline; i < line.first_inline + line.inline_count; i++) {
        std::vector<uint32_t>& of_box = found->second[lines.inline_boxes[i].box];
        if (of_box.empty() || of_box.back() != n) of_box.push_back(n);
      }
    }
  static const std::vector<uint32_t> none;
  auto of_box = found->second.find(&inline_box);
  return of_box == found->second.end() ? none : of_box->second;
}

// One line, or its pieces inside `within`; `origin` is where the
// container's lines start, document coordinates.
void TreeBuilder::add_line(const layout::InlineLayout& lines, const layout::LineBox& line, layout::Point origin,
                           const layout::Box* within, bool& same_block, AccessibleNode& node) {
  std::string shown;
  float left = 0, right = 0;
  for (uint32_t i = line.first_text; i < line.first_text + line.text_count; i++) {
    const layout::TextFragment& fragment = lines.texts[i];
    if (fragment.box->style->visibility != style::Visibility::Visible) continue;
    if (within && !is_inside(fragment.box, within)) continue;
    left = shown.empty() ? fragment.x : std::min(left, fragment.x);
    right = shown.empty() ? fragment.x + fragment.width : std::max(right, fragment.x + fragment.width);
    shown.append(*fragment.text, fragment.start, fragment.end - fragment.start);
  }
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  if (shown.empty()) return;
  if (!node.text.empty()) {
    node.text += same_block ? ' ' : '\n';
    m_characters++;
  }
  node.line_starts.push_back(m_characters);
  node.line_extents.push_back(view_rect_of({origin.x + left, origin.y + line.y, right - left, line.height}));
  node.text += shown;
  m_characters += character_count(shown);
  same_block = true;
}

// The lines of a block container, or the pieces of them inside one inline box.
void TreeBuilder::add_lines(const layout::Box& container, const layout::Box* within, AccessibleNode& node) {
  const layout::InlineLayout* lines = m_state.inline_layout(container);
  if (!lines) return;
  if (node.text.empty()) m_characters = 0;
  layout::Point origin = m_layout.line_origin(container);
  bool same_block = false;  // the next line goes on in the block of the last one
  if (within) {
    for (uint32_t n : lines_holding(container, *lines, *within))
      add_line(*lines, lines->lines[n], origin, within, same_block, node);
  } else {
    for (const layout::LineBox& line : lines->lines) add_line(*lines, line, origin, nullptr, same_block, node);
  }
}

std::string TreeBuilder::label_of(const dom::Element& e) {
  for (const dom::Element* up = e.parent(); up; up = up->parent())
    if (up->has_tag("label")) return dom::collapsed_text_content(*up);
  if (!m_labels_by_for) {
    m_labels_by_for.emplace();
    for (const dom::Element* label : m_view.document->elements())
      if (label->has_tag("label") && label->attribute("for"))
        m_labels_by_for->try_emplace(*label->attribute("for"), label);
  }
  if (auto found = m_labels_by_for->find(e.id()); !e.id().empty() && found != m_labels_by_for->end())
    return dom::collapsed_text_content(*found->second);
  if (const std::string* title = e.attribute("title")) return *title;
  if (const std::string* placeholder = e.attribute("placeholder")) return *placeholder;
  return "";
}

void TreeBuilder::describe_text_field(const dom::Element& e, AccessibleNode& node) {
  node.states |= is_read_only(e) ? win::STATE_READ_ONLY : win::STATE_EDITABLE;
  if (e.control_kind() == dom::ControlKind::TextArea) node.states |= win::STATE_MULTI_LINE;
  std::u16string text = control_text16(e);
  if (is_password(e)) {
    node.states |= win::STATE_PROTECTED;
    node.text.clear();
    for (size_t i = 0; i < text.size();) {
      text::next_code_point(text, i);
      node.text += "\u2022";
    }
  } else {
    node.text = text::utf16_to_utf8(text);
  }
  node.line_starts.push_back(0);
  for (size_t i = 0, chars = 0; i < node.text.size(); i++) {
    if ((uint8_t(node.text[i]) & 0xC0) != 0x80) chars++;
    if (node.text[i] == '\n') node.line_starts.push_back(int(chars));
  }
  if (&e == m_focus) {
    const TextSelection& selection = view_input(m_view).selection;
    node.caret = characters_before(text, selection.caret);
    node.selection_start = characters_before(text, selection.start());
    node.selection_end = characters_before(text, selection.end());
  }
}

void TreeBuilder::describe_element(const dom::Element& e, const layout::Box& box, AccessibleNode& node) {
  if (std::optional<layout::ElementBoxes> boxes = m_layout.element_boxes(e)) node.extents = view_rect_of(boxes->border);
  if (is_focusable(m_view, e)) node.states |= win::STATE_FOCUSABLE;
  if (&e == m_focus) node.states |= win::STATE_FOCUSED;
  if (e.has_state(dom::State::Checked)) node.states |= win::STATE_CHECKED;
  if (e.has_state(dom::State::Disabled)) node.states |= win::STATE_UNAVAILABLE;
  switch (node.role) {
    case AccessibleRole::Heading:
      node.level = e.tag_name()[1] - '0';
      node.name = node.text;
      break;
    case AccessibleRole::Link:
    case AccessibleRole::Button:
      node.name = box.kind == layout::BoxKind::Control ? box.control_label : node.text;
      if (node.name.empty() && e.attribute("title")) node.name = *e.attribute("title");
      break;
    case AccessibleRole::TextField:
      describe_text_field(e, node);
      node.name = label_of(e);
      break;
    case AccessibleRole::CheckBox:
    case AccessibleRole::RadioButton:
      node.name = label_of(e);
      break;
    case AccessibleRole::ComboBox:
      node.name = label_of(e);
      node.text = box.control_label;
      break;
    case AccessibleRole::Image:
      node.name = box.alt;
      break;
    default:
      break;
  }
  bool takes_clicks = node.role == AccessibleRole::Link || node.role == AccessibleRole::Button ||
                      node.role == AccessibleRole::CheckBox || node.role == AccessibleRole::RadioButton ||
                      node.role == AccessibleRole::TextField || node.role == AccessibleRole::ComboBox;
  bool visible = false;
  POINT centre = click_point(e, node.extents, visible);
  if (!visible) node.states |= win::STATE_OFFSCREEN;
  if (takes_clicks && visible) {
    node.can_click = true;
    node.click_point = centre;
  }
}

RECT intersection(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// A rectangle in document coordinates as the engine's records give it:
// in the view, each edge rounded.
RECT TreeBuilder::view_rect_of(const layout::Rect& document_rect) const {
  layout::Point corner = m_layout.document_to_view({document_rect.x, document_rect.y});
  return {LONG(std::lround(corner.x)), LONG(std::lround(corner.y)), LONG(std::lround(corner.x + document_rect.width)),
          LONG(std::lround(corner.y + document_rect.height))};
}

// The centre of the part of the border box that the view and the views of
// the elements that scroll it show, off every scrollbar, where a player's
// click hits it (and where kestro-run's click step goes).
POINT TreeBuilder::click_point(const dom::Element& e, const RECT& box, bool& visible) const {
  layout::Rect view = m_layout.view_rect();
  RECT shown = intersection(box, {0, 0, LONG(std::lround(view.width)), LONG(std::lround(view.height))});
  for (const dom::Element* up = e.parent(); up; up = up->parent()) {
    if (!m_layout.is_scroller(up)) continue;
    layout::ScrollGeometry geometry = m_layout.scroll_geometry(up);
    RECT clip = view_rect_of(geometry.view);
    bool has_more = std::lround(geometry.content_width) > clip.right - clip.left + 1 ||
                    std::lround(geometry.content_height) > clip.bottom - clip.top + 1;
    if (has_more) shown = intersection(shown, clip);
  }
  visible = shown.right > shown.left && shown.bottom > shown.top;
  return {(shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2};
}

}  // namespace

AccessibleNode accessible_tree(api::View& view) {
  layout::ViewLayout* layout = api::laid_out(view);
  if (!layout || !layout->box_tree()) {
    AccessibleNode empty;
    empty.role = AccessibleRole::Document;
    return empty;
  }
  return TreeBuilder(view, *layout).build();
}

bool focus_accessible_node(api::View& view, HELEMENT he) {
  if (!view.document) return false;
  dom::Element* element = view.document->element_by_handle(he);
  if (!element || !is_focusable(view, *element)) return false;
  move_focus(document_ref(view), element, FocusCause::Key);
  return true;
}

bool select_accessible_text(api::View& view, HELEMENT he, int start, int end) {
  if (!view.document) return false;
  dom::Element* element = view.document->element_by_handle(he);
  if (!element || !element->is_text_control()) return false;
  DocumentRef ref = document_ref(view);
  if (view_input(view).focus != element && !focus_accessible_node(view, he)) return false;
  // The focus events may have run a handler that replaced the page.
  api::View* still = resolve(ref);
  if (!still || view_input(*still).focus != element) return false;
  std::u16string text = control_text16(*element);
  view_input(*still).selection = {utf16_offset_of(text, std::max(0, start)), utf16_offset_of(text, std::max(0, end))};
  update_caret(*still);
  InvalidateRect(still->hwnd, nullptr, FALSE);
  return true;
}

}  // namespace interact
