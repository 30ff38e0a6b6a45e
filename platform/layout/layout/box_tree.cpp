#include "layout/box_tree.h"

#include <glib.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>

#include "document/dom.h"
#include "document/html_integer.h"
#include "document/select_options.h"
#include "image/image.h"
#include "layout/first_letter.h"
#include "layout/text_transform.h"
#include "style/style_engine.h"

namespace layout {

using style::Display;

// The answer depends on kind as well as display. An inline that fix_up_children turned into a
// BlockContainer, or that floats, still has display inline in its style and must count as
// block-level, so that case accepts inline-block and inline-table only.
bool Box::is_inline_level() const {
  switch (kind) {
    case BoxKind::Inline:
    case BoxKind::Text:
    case BoxKind::LineBreak:
    case BoxKind::ListMarker:
      return true;
    case BoxKind::Image:
    // Replaced boxes keep their kind whatever the display, so an img with display block is
    // block-level and a plain one is inline-level.
    case BoxKind::Control:
      return style->display == Display::Inline || style->display == Display::InlineBlock ||
             style->display == Display::InlineTable;
    case BoxKind::BlockContainer:
    case BoxKind::Table:
      return style->display == Display::InlineBlock || style->display == Display::InlineTable;
    default:
      return false;
  }
}

// True for boxes that a line takes as one unit. Text, br and non-replaced inlines are inline-level
// but not atomic.
bool Box::is_atomic_inline() const {
  if (kind == BoxKind::ListMarker) return true;
  if (kind == BoxKind::Image || kind == BoxKind::Control) return is_inline_level();
  return (kind == BoxKind::BlockContainer || kind == BoxKind::Table) && is_inline_level();
}

bool Box::is_scroll_container() const { return is_block_container() && style->is_scroll_container(); }

bool Box::establishes_block_formatting_context() const {
  if (!parent) return true;
  if (is_floating() || is_absolutely_positioned()) return true;
  if (kind == BoxKind::TableCell || kind == BoxKind::TableCaption) return true;
  if (kind == BoxKind::BlockContainer && style->display == Display::InlineBlock) return true;
  if (element && (element->control_kind() == dom::ControlKind::Button)) return true;
  if (element && element->has_tag("fieldset") && kind == BoxKind::BlockContainer) return true;
  if (is_rendered_legend()) return true;
  if (style->flow == style::Flow::Horizontal || style->flow == style::Flow::HFlow || style->flow == style::Flow::VFlow)
    return true;  // a row or columns of children hold them (style/flow_lowering.h, v_flow_formatting_context.cpp)
  return is_scroll_container();
}

const Box* Box::rendered_legend() const {
  if (!element || !element->has_tag("fieldset") || kind != BoxKind::BlockContainer || children_are_inline)
    return nullptr;
  for (const auto& child : children)
    if (child->element && child->element->has_tag("legend") && !child->is_out_of_flow()) return child.get();
  return nullptr;
}

// retained_image adds one entry for each retain, so an image used by two boxes is listed twice and
// released twice, which keeps the counts even.
BoxTree::~BoxTree() {
  for (const paint::Image* image : m_images) paint::ImageCache::the().release(image);
}

// Returns null for an element that made no box, such as one under display none, and for an order
// beyond the elements that existed when the tree was built.
const Box* BoxTree::box_of(const dom::Element& element) const {
  uint32_t order = element.document_order();
  return order < m_box_of_element.size() ? m_box_of_element[order] : nullptr;
}

// Only ASCII characters count, so the test can run byte by byte over UTF-8: bytes of longer
// sequences are never below 0x80, and a no-break space is not collapsed.
static bool is_collapsible_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// PreLine is left out because it keeps newlines but collapses spaces; collapse_white_space treats
// it separately.
static bool preserves_spaces(style::WhiteSpace ws) {
  return ws == style::WhiteSpace::Pre || ws == style::WhiteSpace::PreWrap;
}

static std::string to_roman(int n, bool upper) {
  // Values must stay in descending order with the subtractive pairs among them, since the loop
  // takes the largest that still fits: 1994 gives m, cm, xc, iv.
  static const std::pair<int, const char*> table[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                                                      {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                                                      {5, "v"},    {4, "iv"},   {1, "i"}};
  // The letters reach only from 1 to 3999; other ordinals are shown as decimal numbers.
  if (n <= 0 || n >= 4000) return std::to_string(n);
  std::string out;
  for (auto& [value, letters] : table)
    while (n >= value) {
      out += letters;
      n -= value;
    }
  if (upper)
    for (char& c : out) c = static_cast<char>(g_ascii_toupper(c));
  return out;
}

// Counts a to z, then aa, ab and so on. There is no digit for zero, so zero and negative ordinals
// fall back to decimal.
static std::string to_alphabetic(int n, char first, int letters) {
  if (n <= 0) return std::to_string(n);
  std::string out;
  while (n > 0) {
    // The decrement maps 1..26 to 0..25 at each place. For 27: 26 % 26 gives 'a', 26 / 26 leaves
    // 1, which gives another 'a', so the result is "aa".
    --n;
    out.insert(out.begin(), static_cast<char>(first + n % letters));
    n /= letters;
  }
  return out;
}

// Additive numbering (CSS Counter Styles Level 3, section 3.1.7): the
// greatest symbols first. Each table runs from its greatest value down;
// numbers outside 1 ... `limit` are written in decimal.
struct AdditiveSymbol {
  int value;
  gunichar symbol;
};

static std::string additive_text(int n, std::span<const AdditiveSymbol> symbols, int limit) {
  if (n < 1 || n > limit) return std::to_string(n);
  std::string out;
  for (const AdditiveSymbol& s : symbols) {
    for (; n >= s.value; n -= s.value) {
      char buffer[6];
      out.append(buffer, g_unichar_to_utf8(s.symbol, buffer));
    }
  }
  return out;
}

// Armenian capitals: one letter for each of 1-9, 10-90, 100-900 and
// 1000-9000, in alphabetical order from U+0531.
static std::string armenian_text(int n) {
  static const std::vector<AdditiveSymbol> symbols = [] {
    std::vector<AdditiveSymbol> table;
    for (int i = 35; i >= 0; --i) {
      int scale = 1;
      for (int k = 0; k < i / 9; ++k) scale *= 10;
      table.push_back({(i % 9 + 1) * scale, gunichar(0x531 + i)});
    }
    return table;
  }();
  return additive_text(n, symbols, 9999);
}

static std::string georgian_text(int n) {
  static const AdditiveSymbol symbols[] = {
      {10000, 0x10F5}, {9000, 0x10F0}, {8000, 0x10EF}, {7000, 0x10F4}, {6000, 0x10EE}, {5000, 0x10ED}, {4000, 0x10EC},
      {3000, 0x10EB},  {2000, 0x10EA}, {1000, 0x10E9}, {900, 0x10E8},  {800, 0x10E7},  {700, 0x10E6},  {600, 0x10E5},
      {500, 0x10E4},   {400, 0x10F3},  {300, 0x10E2},  {200, 0x10E1},  {100, 0x10E0},  {90, 0x10DF},   {80, 0x10DE},
      {70, 0x10DD},    {60, 0x10F2},   {50, 0x10DC},   {40, 0x10DB},   {30, 0x10DA},   {20, 0x10D9},   {10, 0x10D8},
      {9, 0x10D7},     {8, 0x10F1},    {7, 0x10D6},    {6, 0x10D5},    {5, 0x10D4},    {4, 0x10D3},    {3, 0x10D2},
      {2, 0x10D1},     {1, 0x10D0}};
  return additive_text(n, symbols, 19999);
}

// A number in a list style: the symbol of disc, circle and square, else
// the number written in the style.
static std::string counter_text(style::ListStyleType type, int n) {
  using style::ListStyleType;
  switch (type) {
    case ListStyleType::None:
      return "";
    case ListStyleType::Disc:
      return "\u2022";
    case ListStyleType::Circle:
      return "\u25E6";
    case ListStyleType::Square:
      return "\u25AA";
    case ListStyleType::Decimal:
      return std::to_string(n);
    case ListStyleType::DecimalLeadingZero:
      return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n);
    case ListStyleType::LowerRoman:
      return to_roman(n, false);
    case ListStyleType::UpperRoman:
      return to_roman(n, true);
    case ListStyleType::LowerAlpha:
      return to_alphabetic(n, 'a', 26);
    case ListStyleType::UpperAlpha:
      return to_alphabetic(n, 'A', 26);
    case ListStyleType::LowerGreek: {
      if (n <= 0 || n > 24) return std::to_string(n);
      char buffer[6];
      return std::string(buffer, g_unichar_to_utf8(0x3B1 + n - 1 + (n > 17 ? 1 : 0), buffer));
    }
    case ListStyleType::Armenian:
      return armenian_text(n);
    case ListStyleType::Georgian:
      return georgian_text(n);
  }
  return "";
}

// The text of a list marker, as Chromium shows it: a symbol and a space,
// or the number with a full stop and a space.
static std::string marker_text(style::ListStyleType type, int ordinal) {
  using style::ListStyleType;
  if (type == ListStyleType::None) return "";
  bool symbol = type == ListStyleType::Disc || type == ListStyleType::Circle || type == ListStyleType::Square;
  return counter_text(type, ordinal) + (symbol ? " " : ". ");
}

// An absent, empty or unparsable attribute gives the fallback. Numbers beyond the range of int are
// clamped instead of wrapping; narrower limits are up to the caller.
static int attribute_int(const dom::Element& element, std::string_view name, int fallback) {
  const std::string* value = element.attribute(name);
  if (!value || value->empty()) return fallback;
  return int(std::clamp<long>(dom::parse_html_integer(*value).value_or(fallback), INT_MIN, INT_MAX));
}

static std::string resolve_path(const dom::Document& document, std::string src) {
  if (src.rfind("file://", 0) == 0) src = src.substr(7);
  // "\img\x.jpg" and "C:\img\x.jpg" start at the game's folder, which
  // GetHostFileNameA finds when the file is opened.
  bool has_drive = src.size() >= 2 && std::isalpha(static_cast<unsigned char>(src[0])) && src[1] == ':';
  // Everything else is relative to the document's folder: "pics/a.png" with base "/docs" gives
  // "/docs/pics/a.png".
  if (src.empty() || src[0] == '/' || src[0] == '\\' || has_drive) return src;
  const std::string& base = document.base_folder();
  return base.empty() ? src : base + "/" + src;
}

class BoxTreeBuilder {
 public:
  BoxTreeBuilder(BoxTree& tree, const style::StyleEngine& styles) : m_tree(tree), m_styles(styles) {}

  std::unique_ptr<Box> build_element(const dom::Element&, Box* parent, int depth);

 private:
  struct ListCounter {
    int next = 1;
    int step = 1;
  };
  // One counter made by counter-reset (CSS Lists Level 3, section 4.4, as
  // Chromium counts): made by `owner`, an element or a pseudo-element's
  // style, it lasts until the children of `scope` are done.
  struct Counter {
    std::string name;
    int value = 0;
    const void* owner = nullptr;
    const void* scope = nullptr;
  };

  std::unique_ptr<Box> make_element_box(const dom::Element&, const style::ComputedStyle&);
  // Loads an image and holds it for the tree's life at once: a later load
  // may drop images nobody holds.
  const paint::Image* retained_image(const std::string& path) {
    const paint::Image* image = paint::ImageCache::the().load(path);
    if (image) {
      paint::ImageCache::the().retain(image);
      m_tree.m_images.push_back(image);
    }
    return image;
  }
  void build_children(const dom::Element&, Box& box, int depth);
  void build_deep_children(const dom::Element&, Box& box);
  void append_child_node(const dom::Node&, Box& box, int depth, ListCounter&);
  std::unique_ptr<Box> make_text(const std::string& text, const Box& parent);
  std::unique_ptr<Box> make_anonymous(BoxKind, const Box& parent, Display);
  void acts_as_block(Box&);
  void add_list_marker(Box& item, ListCounter&);
  void fix_up_children(Box&);
  void wrap_inline_runs(Box&);
  void fix_up_table(Box& table);
  void fix_up_row_group(Box& group);
  void fix_up_row(Box& row);
  void wrap_misparented_table_parts(Box&);
  void move_marker_into_first_line(Box& item);
  void take_decorations(Box& box, const Box* parent);
  void add_generated_box(const dom::Element&, Box& parent, css::PseudoElement, ListCounter&);
  void add_generated_content(const dom::Element&, Box& box);
  void add_first_letter(const dom::Element&, Box& block);
  void add_first_line_styles(const dom::Element&, Box& block);
  // Keeps a style made for one box for the tree's life.
  const style::ComputedStyle* kept(style::ComputedStyle style);
  std::string quote_text(style::ContentItem::Kind kind, const style::ComputedStyle& style);
  void apply_counter_changes(const style::ComputedStyle& style, const void* owner, const void* parent);
  std::string counter_value_text(const style::ContentItem& item) const;
  void end_counter_scope(const void* scope);

  BoxTree& m_tree;
  const style::StyleEngine& m_styles;
  std::vector<Counter> m_counters;  // the counters in scope, innermost last
  int m_quote_depth = 0;
  // The first-letter boxes made so far and the element whose rules style them.
  std::unordered_map<const Box*, const dom::Element*> m_first_letter_owners;
};

// The parent's style is the base of the new record, so parent.style must be set. The caller still
// has to set box->parent and insert the box.
std::unique_ptr<Box> BoxTreeBuilder::make_anonymous(BoxKind kind, const Box& parent, Display display) {
  auto style = std::make_unique<style::ComputedStyle>(style::anonymous_style(*parent.style, display));
  auto box = std::make_unique<Box>();
  box->kind = kind;
  box->style = style.get();
  // Moving the unique_ptr leaves the record at the same heap address, so box->style stays valid
  // even when the vector grows.
  m_tree.m_anonymous_styles.push_back(std::move(style));
  box->text_decorations = parent.text_decorations;
  box->decoration_color = parent.decoration_color;
  return box;
}

// The box shares the parent's style record, and the case transform is applied here, before white
// space is collapsed. The caller links the parent and inserts the box.
std::unique_ptr<Box> BoxTreeBuilder::make_text(const std::string& text, const Box& parent) {
  auto box = std::make_unique<Box>();
  box->kind = BoxKind::Text;
  box->style = parent.style;
  box->text = apply_text_transform(text, parent.style->text_transform);
  box->text_decorations = parent.text_decorations;
  box->decoration_color = parent.decoration_color;
  return box;
}

// The kind of box a display makes. CSS 2.1 section 9.7: floats and
// absolutely positioned boxes are blocks.
static BoxKind box_kind_for(const style::ComputedStyle& style) {
  switch (style.display) {
    case Display::Inline:
      return style.is_floating() || style.is_out_of_flow_positioned() ? BoxKind::BlockContainer : BoxKind::Inline;
    case Display::Table:
    case Display::InlineTable:
      return BoxKind::Table;
    case Display::TableRowGroup:
    case Display::TableHeaderGroup:
    case Display::TableFooterGroup:
      return BoxKind::TableRowGroup;
    case Display::TableRow:
      return BoxKind::TableRow;
    case Display::TableCell:
      return BoxKind::TableCell;
    case Display::TableCaption:
      return BoxKind::TableCaption;
    case Display::TableColumn:
    case Display::TableColumnGroup:
      return BoxKind::TableColumn;
    default:
      return BoxKind::BlockContainer;
  }
}

// HTML applies size= to the text-like input types only; a number field,
// say, keeps the width of 20 characters whatever it asks.
static bool takes_size_attribute(const dom::Element& element) {
  const std::string* type = element.attribute("type");
  if (!type || element.control_kind() != dom::ControlKind::TextInput) return true;
  for (const char* other : {"number", "date", "time", "datetime-local", "month", "week"})
    if (g_ascii_strcasecmp(type->c_str(), other) == 0) return false;
  return true;
}

static bool is_image_input(const dom::Element& element) {
  const std::string* type = element.has_tag("input") ? element.attribute("type") : nullptr;
  return type && g_ascii_strcasecmp(type->c_str(), "image") == 0;
}

std::unique_ptr<Box> BoxTreeBuilder::make_element_box(const dom::Element& element, const style::ComputedStyle& style) {
  auto box = std::make_unique<Box>();
  box->element = &element;
  box->style = &style;
  box->kind = box_kind_for(style);

  if (element.has_tag("br")) box->kind = BoxKind::LineBreak;
  // An image button shows its image (or its alt text) as an img does.
  if (element.has_tag("img") || is_image_input(element)) {
    box->kind = BoxKind::Image;
    if (const std::string* src = element.attribute("src"))
      box->image = retained_image(resolve_path(element.document(), *src));
    if (const std::string* alt = element.attribute("alt")) box->alt = *alt;
  }
  switch (element.control_kind()) {
    case dom::ControlKind::TextInput:
    case dom::ControlKind::Password:
    case dom::ControlKind::Edit:
      box->kind = BoxKind::Control;
      box->control =
          element.control_kind() == dom::ControlKind::Password ? ControlKind::Password : ControlKind::TextInput;
      box->control_size = takes_size_attribute(element) ? std::max(1, attribute_int(element, "size", 20)) : 20;
      box->control_label = element.control_text();
      break;
    case dom::ControlKind::TextArea:
      box->kind = BoxKind::Control;
      box->control = ControlKind::TextArea;
      box->control_size = std::max(1, attribute_int(element, "cols", 20));
      box->control_rows = std::max(1, attribute_int(element, "rows", 2));
      box->control_label = element.control_text();
      break;
    case dom::ControlKind::Checkbox:
    case dom::ControlKind::Radio:
      box->kind = BoxKind::Control;
      box->control = element.control_kind() == dom::ControlKind::Checkbox ? ControlKind::Checkbox : ControlKind::Radio;
      break;
    case dom::ControlKind::Select:
      box->kind = BoxKind::Control;
      box->control = ControlKind::Select;
      box->control_size = attribute_int(element, "size", 1);
      break;
    case dom::ControlKind::Button:
    case dom::ControlKind::None:
      break;
  }
  if (box->kind == BoxKind::TableCell) {
    box->col_span = std::clamp(attribute_int(element, "colspan", 1), 1, 1000);
    box->row_span = std::clamp(attribute_int(element, "rowspan", 1), 0, 65534);
    if (box->row_span == 0) box->row_span = 1;
  }
  if (box->kind == BoxKind::TableColumn) box->col_span = std::clamp(attribute_int(element, "span", 1), 1, 1000);
  return box;
}

std::unique_ptr<Box> BoxTreeBuilder::build_element(const dom::Element& element, Box* parent, int depth) {
  const style::ComputedStyle& style = m_styles.style_of(element);
  if (style.display == Display::None) return nullptr;
  std::unique_ptr<Box> box = make_element_box(element, style);
  box->parent = parent;
  // CSS 2.1 section 9.7: the root element's box is a block (or a table).
  if (!parent && box->kind != BoxKind::Table) box->kind = BoxKind::BlockContainer;
  take_decorations(*box, parent);
  apply_counter_changes(style, &element, element.parent());
  if (box->kind == BoxKind::Control || box->kind == BoxKind::Image || box->kind == BoxKind::LineBreak) {
    if (box->kind == BoxKind::Control && box->control == ControlKind::Select) {
      // A drop-down shows its chosen option's text.
      if (const dom::Element* option = element.selected_option()) box->control_label = dom::option_label(*option);
    }
    return box;
  }
  if (element.control_kind() == dom::ControlKind::Button && element.has_tag("input")) {
    // input type=button/submit/reset shows its value as its only content.
    const std::string* value = element.attribute("value");
    std::string label = value ? *value : std::string();
    if (!value) {
      const std::string* type = element.attribute("type");
      if (type && g_ascii_strcasecmp(type->c_str(), "submit") == 0)
        label = "Submit";
      else if (type && g_ascii_strcasecmp(type->c_str(), "reset") == 0)
        label = "Reset";
    }
    if (!label.empty()) {
      auto text = make_text(label, *box);
      text->parent = box.get();
      box->children.push_back(std::move(text));
    }
    box->children_are_inline = true;
    return box;
  }
  if (depth >= kMaximumBoxTreeDepth)
    build_deep_children(element, *box);
  else
    build_children(element, *box, depth);
  fix_up_children(*box);
  // ::first-letter and ::first-line style block containers only (an
  // inline holding a block became one above, and takes neither).
  bool is_block_container = box->is_block_container() && (style.display != Display::Inline || box->is_out_of_flow());
  if (is_block_container && m_styles.has_first_rules(element, css::PseudoElement::FirstLetter))
    add_first_letter(element, *box);
  if (is_block_container && m_styles.has_first_rules(element, css::PseudoElement::FirstLine))
    add_first_line_styles(element, *box);
  return box;
}

// The block container whose first line box is the first formatted line of
// `block` (CSS 2.1 section 5.12.1): the block itself, or down through its
// first in-flow child blocks; none past a table or an inline-block.
static Box* first_line_container(Box& block) {
  Box* box = &block;
  while (!box->children_are_inline) {
    Box* first = nullptr;
    for (auto& child : box->children)
      if (!child->is_out_of_flow() && child->kind != BoxKind::ListMarker) {
        first = child.get();
        break;
      }
    if (!first || first->kind != BoxKind::BlockContainer || first->is_atomic_inline()) return nullptr;
    box = first;
  }
  return box;
}

const style::ComputedStyle* BoxTreeBuilder::kept(style::ComputedStyle style) {
  m_tree.m_anonymous_styles.push_back(std::make_unique<style::ComputedStyle>(std::move(style)));
  return m_tree.m_anonymous_styles.back().get();
}

// The styles of the first line: the rules of the element's ::first-line
// over its line container's style, and every inline box and text of the
// line's content restyled over its parent's first-line style, as Chromium
// styles them (an inline keeps what it sets itself). A first line that a
// block inside styles with its own rules is left to those. The walk keeps
// the ancestor filter of the cascade as it goes down.
void BoxTreeBuilder::add_first_line_styles(const dom::Element& element, Box& block) {
  Box* line = first_line_container(block);
  if (!line || line->first_line_style) return;
  std::optional<style::ComputedStyle> line_style =
      m_styles.first_pseudo_style(element, css::PseudoElement::FirstLine, *line->style);
  if (!line_style) return;
  line->first_line_style = kept(std::move(*line_style));

  style::AncestorFilter ancestors;
  const dom::Element* holder = &element;  // the element the line's content is written in
  for (const Box* b = line; b; b = b->parent)
    if (b->element) {
      holder = b->element;
      break;
    }
  std::vector<const dom::Element*> chain;
  for (const dom::Element* a = holder; a; a = a->parent()) chain.push_back(a);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) ancestors.push(**it);

  std::vector<std::pair<Box*, size_t>> stack{{line, 0}};
  while (!stack.empty()) {
    auto& [parent, next] = stack.back();
    if (next >= parent->children.size()) {
      if (parent->element && parent != line) ancestors.pop(*parent->element);
      stack.pop_back();
      continue;
    }
    Box& child = *parent->children[next++];
    const style::ComputedStyle& over = *parent->first_line_style;
    if (child.kind == BoxKind::Text) {
      child.first_line_style = &over;
      continue;
    }
    if (child.kind != BoxKind::Inline) {
      // A floated first letter stands wholly on the first line, so it
      // inherits from the line; atomic inlines, other floats and markers
      // keep their style.
      auto letter = m_first_letter_owners.find(&child);
      if (letter == m_first_letter_owners.end()) continue;
      if (auto style = m_styles.first_pseudo_style(*letter->second, css::PseudoElement::FirstLetter, over)) {
        child.style = kept(std::move(*style));
        for (auto& text : child.children) text->style = child.style;
      }
      continue;
    }
    if (child.element) {
      child.first_line_style = kept(m_styles.restyled_over(*child.element, css::PseudoElement::None, over, ancestors));
    } else if (auto letter = m_first_letter_owners.find(&child); letter != m_first_letter_owners.end()) {
      if (auto style = m_styles.first_pseudo_style(*letter->second, css::PseudoElement::FirstLetter, over))
        child.first_line_style = kept(std::move(*style));
    } else if (child.generated_by) {
      for (css::PseudoElement pseudo : {css::PseudoElement::Before, css::PseudoElement::After})
        if (m_styles.pseudo_style_of(*child.generated_by, pseudo) == child.style)
          child.first_line_style = kept(m_styles.restyled_over(*child.generated_by, pseudo, over, ancestors));
    }
    if (!child.first_line_style) child.first_line_style = kept(style::anonymous_style(over, Display::Inline));
    if (child.element) ancestors.push(*child.element);
    stack.emplace_back(&child, 0);
  }
}

// The first letter becomes a box of its own, inline or floated, in front
// of the rest of its text; its style inherits from what holds the text.
void BoxTreeBuilder::add_first_letter(const dom::Element& element, Box& block) {
  Box* text = first_letter_text(block, [this](const Box& child) {
    return child.element && m_styles.has_first_rules(*child.element, css::PseudoElement::FirstLetter);
  });
  if (!text) return;
  std::optional<style::ComputedStyle> style =
      m_styles.first_pseudo_style(element, css::PseudoElement::FirstLetter, *text->style);
  if (!style) return;
  auto owned = std::make_unique<style::ComputedStyle>(std::move(*style));
  Box& parent = *text->parent;
  auto letter = std::make_unique<Box>();
  letter->kind = box_kind_for(*owned);
  letter->style = owned.get();
  m_tree.m_anonymous_styles.push_back(std::move(owned));
  for (const Box* b = &parent; b && !letter->generated_by; b = b->parent) letter->generated_by = b->hit_element();
  letter->parent = &parent;
  take_decorations(*letter, &parent);
  size_t length = first_letter_length(text->text);
  auto letter_text = make_text(text->text.substr(0, length), *letter);
  letter_text->parent = letter.get();
  if (text->source_text) {
    // The two boxes share the node's data: the letter its start, the text the rest.
    uint32_t split = std::min(text->source_start + uint32_t(length), uint32_t(text->source_text->data().size()));
    letter_text->source_text = text->source_text;
    letter_text->source_start = text->source_start;
    letter_text->source_end = split;
    text->source_start = split;
  }
  letter->children.push_back(std::move(letter_text));
  letter->children_are_inline = letter->kind == BoxKind::BlockContainer;
  text->text.erase(0, length);
  auto at = std::find_if(parent.children.begin(), parent.children.end(),
                         [text](const std::unique_ptr<Box>& child) { return child.get() == text; });
  m_first_letter_owners[letter.get()] = &element;
  parent.children.insert(at, std::move(letter));
}

// Decorations reach in-flow descendants, not floats, positioned boxes or
// atomic inlines (CSS 2.1 section 16.3.1).
void BoxTreeBuilder::take_decorations(Box& box, const Box* parent) {
  if (parent && !box.is_out_of_flow() && !box.is_atomic_inline()) {
    box.text_decorations = parent->text_decorations;
    box.decoration_color = parent->decoration_color;
  }
  if (box.style->text_decoration.line) {
    box.text_decorations |= box.style->text_decoration.line;
    box.decoration_color = box.style->text_decoration.color;
  }
}

void BoxTreeBuilder::build_children(const dom::Element& element, Box& box, int depth) {
  ListCounter counter;
  if (element.has_tag("ol")) {
    if (element.has_attribute("reversed")) {
      int items = 0;
      for (const dom::Element* child : element.element_children()) items += child->has_tag("li") ? 1 : 0;
      counter.next = attribute_int(element, "start", items);
      counter.step = -1;
    } else {
      counter.next = attribute_int(element, "start", 1);
    }
  }
  add_generated_box(element, box, css::PseudoElement::Before, counter);
  for (auto& child : element.children()) append_child_node(*child, box, depth, counter);
  add_generated_box(element, box, css::PseudoElement::After, counter);
  end_counter_scope(&element);
}

// ::before and ::after: a box of their own display holding the text and
// images of their content, the first and last child of the element's box.
void BoxTreeBuilder::add_generated_box(const dom::Element& element, Box& parent, css::PseudoElement pseudo,
                                       ListCounter& counter) {
  const style::ComputedStyle* style = m_styles.pseudo_style_of(element, pseudo);
  if (!style) return;
  apply_counter_changes(*style, style, &element);
  auto box = std::make_unique<Box>();
  box->kind = box_kind_for(*style);
  box->style = style;
  box->generated_by = &element;
  box->parent = &parent;
  take_decorations(*box, &parent);
  add_generated_content(element, *box);
  end_counter_scope(style);
  fix_up_children(*box);
  if (style->display == Display::ListItem && box->kind == BoxKind::BlockContainer) add_list_marker(*box, counter);
  parent.children.push_back(std::move(box));
}

void BoxTreeBuilder::add_generated_content(const dom::Element& element, Box& box) {
  using Kind = style::ContentItem::Kind;
  std::string text;  // the run of text since the last image
  auto flush_text = [&] {
    if (text.empty()) return;
    auto run = make_text(text, box);
    run->parent = &box;
    box.children.push_back(std::move(run));
    text.clear();
  };
  for (const style::ContentItem& item : box.style->content) {
    switch (item.kind) {
      case Kind::String:
        text += item.text;
        break;
      case Kind::Attr:
        if (const std::string* value = element.attribute(item.text)) text += *value;
        break;
      case Kind::Counter:
      case Kind::Counters:
        text += counter_value_text(item);
        break;
      case Kind::OpenQuote:
      case Kind::CloseQuote:
      case Kind::NoOpenQuote:
      case Kind::NoCloseQuote:
        text += quote_text(item.kind, *box.style);
        break;
      case Kind::Image: {
        // An image that does not load shows nothing, as in Chromium.
        const paint::Image* image = retained_image(item.text);
        if (!image) break;
        flush_text();
        auto replaced = make_anonymous(BoxKind::Image, box, Display::Inline);
        replaced->image = image;
        replaced->generated_by = &element;
        replaced->parent = &box;
        box.children.push_back(std::move(replaced));
        break;
      }
    }
  }
  flush_text();
}

// The mark of a quote at the present nesting depth; quotes deeper than
// the marks given take the last pair. A close quote with none open shows
// nothing and leaves the depth at 0.
std::string BoxTreeBuilder::quote_text(style::ContentItem::Kind kind, const style::ComputedStyle& style) {
  using Kind = style::ContentItem::Kind;
  bool open = kind == Kind::OpenQuote || kind == Kind::NoOpenQuote;
  if (!open && m_quote_depth == 0) return "";
  int level = open ? m_quote_depth++ : --m_quote_depth;
  if (kind == Kind::NoOpenQuote || kind == Kind::NoCloseQuote || style.quotes.size() < 2) return "";
  size_t pair = std::min(size_t(level), style.quotes.size() / 2 - 1);
  return style.quotes[pair * 2 + (open ? 0 : 1)];
}

// counter-reset, then counter-increment, of an element or pseudo-element
// (`owner`) whose parent is `parent`. A reset replaces a counter of the
// name that a previous sibling made; else it makes one, which the
// following siblings see too unless the parent already has one of the
// name. An increment of a counter not in scope resets it first.
void BoxTreeBuilder::apply_counter_changes(const style::ComputedStyle& style, const void* owner, const void* parent) {
  auto innermost = [this](const std::string& name) -> Counter* {
    for (auto it = m_counters.rbegin(); it != m_counters.rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  };
  auto reset = [&](const std::string& name, int value) {
    Counter* counter = innermost(name);
    if (counter && counter->scope == parent && counter->owner != parent) {
      counter->value = value;
      counter->owner = owner;
    } else {
      m_counters.push_back({name, value, owner, counter ? owner : parent});
    }
  };
  for (const style::CounterChange& change : style.counter_reset) reset(change.name, change.value);
  for (const style::CounterChange& change : style.counter_increment) {
    Counter* counter = innermost(change.name);
    if (!counter) {
      reset(change.name, 0);
      counter = innermost(change.name);
    }
    // Wraps around instead of overflowing, as Chromium's counters do.
    counter->value = int(uint32_t(counter->value) + uint32_t(change.value));
  }
}

// counter() shows the innermost counter of the name, counters() all of
// them from the outermost; a counter not in scope shows 0.
std::string BoxTreeBuilder::counter_value_text(const style::ContentItem& item) const {
  std::string text;
  bool nested = item.kind == style::ContentItem::Kind::Counters;
  const Counter* innermost = nullptr;
  for (const Counter& counter : m_counters) {
    if (counter.name != item.text) continue;
    if (nested) text += (innermost ? item.separator : "") + counter_text(item.counter_style, counter.value);
    innermost = &counter;
  }
  if (!innermost) return counter_text(item.counter_style, 0);
  return nested ? text : counter_text(item.counter_style, innermost->value);
}

void BoxTreeBuilder::end_counter_scope(const void* scope) {
  std::erase_if(m_counters, [scope](const Counter& counter) { return counter.scope == scope; });
}

// Below the maximum depth every descendant element becomes a child of
// `box`, in document order, walked without recursion.
void BoxTreeBuilder::build_deep_children(const dom::Element& element, Box& box) {
  ListCounter counter;
  // Each entry is an element and the index of its next child to visit, which takes the place of
  // the call stack.
  std::vector<std::pair<const dom::Element*, size_t>> stack{{&element, 0}};
  while (!stack.empty()) {
    auto& [current, next] = stack.back();
    if (next >= current->children().size()) {
      stack.pop_back();
      continue;
    }
    // The index is advanced before anything is pushed. emplace_back below may move the vector's
    // storage, after which `current` and `next` must not be used.
    const dom::Node& node = *current->children()[next++];
    if (node.is_text()) {
      append_child_node(node, box, kMaximumBoxTreeDepth, counter);
    } else if (node.is_element()) {
      auto& child = static_cast<const dom::Element&>(node);
      const style::ComputedStyle& style = m_styles.style_of(child);
      if (style.display == Display::None) continue;
      std::unique_ptr<Box> child_box = make_element_box(child, style);
      child_box->parent = &box;
      if (child_box->kind == BoxKind::BlockContainer || child_box->kind == BoxKind::Inline) {
        // Its content follows as its siblings.
        box.children.push_back(std::move(child_box));
        stack.emplace_back(&child, 0);
      } else {
        // Images, controls, line breaks and table parts need the leaf handling or table fix-up of
        // build_element. child_box only served to tell the kind here; display none was ruled out
        // above, so the result is not null.
        box.children.push_back(build_element(child, &box, kMaximumBoxTreeDepth));
      }
    }
  }
}

void BoxTreeBuilder::append_child_node(const dom::Node& node, Box& box, int depth, ListCounter& counter) {
  if (node.is_text()) {
    const std::string& data = static_cast<const dom::Text&>(node).data();
    if (data.empty()) return;
    auto text = make_text(data, box);
    text->source_text = &static_cast<const dom::Text&>(node);
    text->parent = &box;
    box.children.push_back(std::move(text));
    return;
  }
  if (!node.is_element()) return;
  auto child = build_element(static_cast<const dom::Element&>(node), &box, depth + 1);
  if (!child) return;
  if (child->style->display == Display::ListItem && child->kind == BoxKind::BlockContainer)
    add_list_marker(*child, counter);
  box.children.push_back(std::move(child));
}

void BoxTreeBuilder::add_list_marker(Box& item, ListCounter& counter) {
  // A value attribute also renumbers the items that follow: after value=5 the next item is 6, or 4
  // in a reversed list.
  int ordinal = item.element ? attribute_int(*item.element, "value", counter.next) : counter.next;
  // The sum is formed in long long because an ordinal of INT_MAX plus one would overflow an int.
  counter.next = int(std::clamp<long long>(ordinal + (long long)counter.step, INT_MIN, INT_MAX));
  std::string text = marker_text(item.style->list_style_type, ordinal);
  const paint::Image* image = nullptr;
  if (!item.style->list_style_image.empty()) image = retained_image(item.style->list_style_image);
  // The counter has already moved on, so items without a visible marker still take a number.
  if (text.empty() && !image) return;
  auto marker = make_anonymous(BoxKind::ListMarker, item, Display::Inline);
  marker->text = text;
  marker->image = image;
  // Clears what make_anonymous copied, so an underline on the item does not extend to its marker.
  marker->text_decorations = 0;
  marker->parent = &item;
  item.children.insert(item.children.begin(), std::move(marker));
  if (!item.children_are_inline) move_marker_into_first_line(item);
}

// An outside marker sits on the first line of the item, which may belong to
// a block inside it (<li><p>...</p></li>).
void BoxTreeBuilder::move_marker_into_first_line(Box& item) {
  // Goes down through first in-flow block containers until one holds inline content. Markers
  // already present are passed over: in a list whose item starts with a nested list, the outer
  // marker ends up in the inner item, ahead of the inner marker. If the way is blocked, for
  // example by a table, the marker goes to the front of the deepest block reached.
  Box* target = &item;
  while (!target->children_are_inline) {
    Box* first = nullptr;
    for (auto& child : target->children)
      if (child->kind != BoxKind::ListMarker && !child->is_out_of_flow()) {
        first = child.get();
        break;
      }
    if (!first || first->kind != BoxKind::BlockContainer || first->is_atomic_inline()) break;
    target = first;
  }
  if (target == &item) return;
  // Relies on add_list_marker having just inserted the marker as the item's first child.
  std::unique_ptr<Box> marker = std::move(item.children.front());
  item.children.erase(item.children.begin());
  marker->parent = target;
  target->children.insert(target->children.begin(), std::move(marker));
}

// Where spaces are preserved they are content, so only an empty text qualifies there.
static bool is_whitespace_only(const Box& box) {
  if (box.kind != BoxKind::Text) return false;
  if (preserves_spaces(box.style->white_space)) return box.text.empty();
  for (char c : box.text)
    if (!is_collapsible_space(c)) return false;
  return true;
}

// Text of spaces, tabs and line breaks alone, whatever white-space says.
static bool is_blank_text(const Box& box) {
  return box.kind == BoxKind::Text && std::all_of(box.text.begin(), box.text.end(), is_collapsible_space);
}

// True for what sits on a line: inline boxes, text and atomic inlines.
static bool is_in_flow_inline(const Box& box) { return !box.is_out_of_flow() && box.is_inline_level(); }

// Looking at direct children is enough: an inline that holds a block was already changed to a
// BlockContainer by its own fix-up.
static bool contains_in_flow_block(const Box& box) {
  for (auto& child : box.children)
    if (!child->is_out_of_flow() && !child->is_inline_level()) return true;
  return false;
}

// A column group holds its columns and nothing else; a column holds nothing.
static void keep_only_columns(Box& box) {
  if (box.style->display != Display::TableColumnGroup) {
    box.children.clear();
    return;
  }
  std::erase_if(box.children, [](const std::unique_ptr<Box>& child) {
    return child->kind != BoxKind::TableColumn || child->style->display != Display::TableColumn;
  });
}

// An inline box that holds a block is laid out as a block, but its
// width, height and vertical margins still do not apply, as on any inline.
void BoxTreeBuilder::acts_as_block(Box& box) {
  auto style = std::make_unique<style::ComputedStyle>(*box.style);
  const style::ComputedStyle initial;
  style->width = initial.width;
  style->height = initial.height;
  style->min_width = initial.min_width;
  style->min_height = initial.min_height;
  style->max_width = initial.max_width;
  style->max_height = initial.max_height;
  style->margin[style::Top] = initial.margin[style::Top];
  style->margin[style::Bottom] = initial.margin[style::Bottom];
  box.style = style.get();
  m_tree.m_anonymous_styles.push_back(std::move(style));
}

void BoxTreeBuilder::fix_up_children(Box& box) {
  switch (box.kind) {
    case BoxKind::Table:
      fix_up_table(box);
      return;
    case BoxKind::TableRowGroup:
      fix_up_row_group(box);
      return;
    case BoxKind::TableRow:
      fix_up_row(box);
      return;
    case BoxKind::TableColumn:
      keep_only_columns(box);
      return;
    case BoxKind::Inline:
      wrap_misparented_table_parts(box);
      // An inline that holds a block acts as a block here: Chromium's
      // fragments of the split inline add up to the block's rectangle.
      if (!contains_in_flow_block(box)) return;
      box.kind = BoxKind::BlockContainer;
      acts_as_block(box);
      break;
    default:
      break;
  }
  if (!box.is_block_container()) return;
  wrap_misparented_table_parts(box);
  if (contains_in_flow_block(box)) {
    wrap_inline_runs(box);
    box.children_are_inline = false;
  } else {
    box.children_are_inline = true;
  }
}

// CSS 2.1 section 9.2.1.1: inline content beside blocks goes into
// anonymous block boxes; runs of collapsible white space alone are dropped.
void BoxTreeBuilder::wrap_inline_runs(Box& box) {
  // Out-of-flow boxes join the run so that they keep their place in the text. For example, text,
  // float, p, white space, p becomes an anonymous block with the text and the float, then the two
  // p boxes.
  std::vector<std::unique_ptr<Box>> children;
  std::vector<std::unique_ptr<Box>> run;
  auto flush = [&] {
    bool has_content = false;
    for (auto& item : run)
      if (is_in_flow_inline(*item) && !is_whitespace_only(*item)) has_content = true;
    if (has_content) {
      auto wrapper = make_anonymous(BoxKind::BlockContainer, box, Display::Block);
      wrapper->parent = &box;
      // The wrapper never passes through fix_up_children, so the flag must be set here for its
      // text to be collapsed later.
      wrapper->children_are_inline = true;
      for (auto& item : run) {
        item->parent = wrapper.get();
        wrapper->children.push_back(std::move(item));
      }
      children.push_back(std::move(wrapper));
    } else {
      // A run without content gets no wrapper, which would be an empty block; its floats and
      // positioned boxes stay as direct children and the white space goes away with the run.
      for (auto& item : run)
        if (item->is_out_of_flow()) children.push_back(std::move(item));
    }
    run.clear();
  };
  for (auto& child : box.children) {
    if (child->is_out_of_flow() || child->is_inline_level())
      run.push_back(std::move(child));
    else {
      flush();
      children.push_back(std::move(child));
    }
  }
  flush();
  box.children = std::move(children);
}

static bool is_row_group_or_row_or_cell(const Box& box) {
  return box.kind == BoxKind::TableRowGroup || box.kind == BoxKind::TableRow || box.kind == BoxKind::TableCell;
}

// CSS 2.1 section 17.2.1, rule 3: rows and cells outside a table get an
// anonymous table around each run of them, an inline-level one inside an
// inline.
void BoxTreeBuilder::wrap_misparented_table_parts(Box& box) {
  bool any = false;
  // Captions count too, although they start no table, because the loop below has to change their
  // kind.
  for (auto& child : box.children) any |= is_row_group_or_row_or_cell(*child) || child->kind == BoxKind::TableCaption;
  if (!any) return;
  std::vector<std::unique_ptr<Box>> children;
  std::unique_ptr<Box> table;
  for (auto& child : box.children) {
    if (is_row_group_or_row_or_cell(*child)) {
      if (!table) {
        table =
            make_anonymous(BoxKind::Table, box, box.kind == BoxKind::Inline ? Display::InlineTable : Display::Table);
        table->parent = &box;
      }
      child->parent = table.get();
      table->children.push_back(std::move(child));
      continue;
    }
    // White space does not end the run, so two cells with a space between them share one table.
    if (table && is_whitespace_only(*child)) continue;
    if (table) {
      // The new table must be complete before it is stored: this call adds the row group and row
      // around bare cells.
      fix_up_table(*table);
      children.push_back(std::move(table));
    }
    // A caption outside a table is laid out as an ordinary block.
    if (child->kind == BoxKind::TableCaption) child->kind = BoxKind::BlockContainer;
    children.push_back(std::move(child));
  }
  if (table) {
    fix_up_table(*table);
    children.push_back(std::move(table));
  }
  box.children = std::move(children);
}

// Wraps each run of children that `belongs` rejects into an anonymous box
// of `kind`. Text of white space alone in a table part is dropped, also
// between inline boxes that go into one anonymous cell and also where
// white-space would keep it, as Chromium drops it.
template <typename Belongs>
static void wrap_runs(Box& parent, BoxKind kind, Display display, Belongs belongs,
                      const std::function<std::unique_ptr<Box>(BoxKind, const Box&, Display)>& make) {
  std::vector<std::unique_ptr<Box>> children;
  std::unique_ptr<Box> wrapper;
  for (auto& child : parent.children) {
    if (belongs(*child)) {
      if (wrapper) children.push_back(std::move(wrapper));
      children.push_back(std::move(child));
      continue;
    }
    if (is_blank_text(*child)) continue;
    if (!wrapper) {
      wrapper = make(kind, parent, display);
      wrapper->parent = &parent;
    }
    child->parent = wrapper.get();
    wrapper->children.push_back(std::move(child));
  }
  if (wrapper) children.push_back(std::move(wrapper));
  parent.children = std::move(children);
}

void BoxTreeBuilder::fix_up_table(Box& table) {
  auto make = [this](BoxKind kind, const Box& parent, Display display) {
    return make_anonymous(kind, parent, display);
  };
  wrap_runs(
      table, BoxKind::TableRowGroup, Display::TableRowGroup,
      [](const Box& b) {
        return b.kind == BoxKind::TableRowGroup || b.kind == BoxKind::TableCaption || b.kind == BoxKind::TableColumn;
      },
      make);
  // Groups with an element went through their own fix-up when they were built; only the groups
  // just made still need rows. Loose text in a table therefore passes down the chain and gets a
  // group, a row and a cell.
  for (auto& child : table.children)
    if (child->kind == BoxKind::TableRowGroup && !child->element) fix_up_row_group(*child);
}

void BoxTreeBuilder::fix_up_row_group(Box& group) {
  auto make = [this](BoxKind kind, const Box& parent, Display display) {
    return make_anonymous(kind, parent, display);
  };
  wrap_runs(
      group, BoxKind::TableRow, Display::TableRow, [](const Box& b) { return b.kind == BoxKind::TableRow; }, make);
  for (auto& child : group.children)
    if (!child->element) fix_up_row(*child);
}

void BoxTreeBuilder::fix_up_row(Box& row) {
  auto make = [this](BoxKind kind, const Box& parent, Display display) {
    auto cell = make_anonymous(kind, parent, display);
    return cell;
  };
  wrap_runs(
      row, BoxKind::TableCell, Display::TableCell, [](const Box& b) { return b.kind == BoxKind::TableCell; }, make);
  // An anonymous cell is a block container, so it needs the general fix-up to sort its inline and
  // block children and set children_are_inline.
  for (auto& child : row.children)
    if (!child->element) fix_up_children(*child);
}

// CSS 2.1 section 16.6.1: white space processing over one inline
// formatting context. A collapsible space after another one (also across
// inline box boundaries) goes away, and so does one at the start of the
// block; spaces at the end of each line are dropped by the line builder.
static void collapse_white_space(Box& container) {
  // True when a following collapsible space must vanish. It starts as true to drop leading space,
  // and it is carried across the whole walk, so "a " followed by a span with " b" gives "a " and
  // "b".
  bool after_space = true;
  std::vector<std::pair<Box*, size_t>> stack{{&container, 0}};
  while (!stack.empty()) {
    auto& [box, next] = stack.back();
    if (next >= box->children.size()) {
      stack.pop_back();
      continue;
    }
    // The index is advanced before emplace_back can move the stack; `child` is a heap object and
    // stays where it is.
    Box& child = *box->children[next++];
    // Only plain inlines are entered. Inline-blocks, floats and the like hold contexts of their
    // own, which BoxTree::build processes when it reaches them.
    if (child.kind == BoxKind::Inline) {
      stack.emplace_back(&child, 0);
      continue;
    }
    if (child.kind == BoxKind::LineBreak) {
      after_space = true;
      continue;
    }
    if (child.kind != BoxKind::Text) {
      // An in-flow box such as an image separates spaces, so one after it is kept. A float leaves
      // the state alone, and spaces on both sides of it collapse into one.
      if (!child.is_out_of_flow()) after_space = false;
      continue;
    }
    style::WhiteSpace ws = child.style->white_space;
    if (preserves_spaces(ws)) {
      std::string out;
      int column = 0;
      for (char c : child.text) {
        if (c == '\r') continue;
        if (c == '\t') {
          // Fills up to the next multiple of 8: after "ab" the column is 2, so the tab becomes 6
          // spaces.
          int spaces = 8 - column % 8;
          out.append(spaces, ' ');
          column += spaces;
          continue;
        }
        out += c;
        column = c == '\n' ? 0 : column + 1;
      }
      child.text = std::move(out);
      // Collapsible text after a preserved newline starts a line, so its leading space is dropped;
      // after other preserved text it is kept.
      after_space = !child.text.empty() && child.text.back() == '\n';
      continue;
    }
    bool keep_newlines = ws == style::WhiteSpace::PreLine;
    std::string out;
    out.reserve(child.text.size());
    for (char c : child.text) {
      if (keep_newlines && c == '\n') {
        while (!out.empty() && out.back() == ' ') out.pop_back();
        // Spaces on both sides of a kept newline disappear: those before it were just removed, and
        // after_space drops those after it. "a  \n  b" becomes "a\nb".
        out += '\n';
        after_space = true;
        continue;
      }
      if (is_collapsible_space(c)) {
        if (!after_space) out += ' ';
        after_space = true;
        continue;
      }
      out += c;
      after_space = false;
    }
    child.text = std::move(out);
  }
}

static void remove_empty_text(Box& box) {
  std::erase_if(box.children,
                [](const std::unique_ptr<Box>& child) { return child->kind == BoxKind::Text && child->text.empty(); });
}

// The tree is returned even when the root has display none; it then has no root and no boxes, and
// box_of gives null for each element.
std::unique_ptr<BoxTree> BoxTree::build(const dom::Document& document, const style::StyleEngine& styles) {
  auto tree = std::make_unique<BoxTree>();
  BoxTreeBuilder builder(*tree, styles);
  tree->m_root = builder.build_element(document.root(), nullptr, 0);
  tree->m_box_of_element.assign(document.elements().size(), nullptr);
  if (!tree->m_root) return tree;
  // Number the boxes in preorder, link parents, process white space.
  std::vector<Box*> stack{tree->m_root.get()};
  while (!stack.empty()) {
    Box* box = stack.back();
    stack.pop_back();
    box->index = static_cast<uint32_t>(tree->m_boxes.size());
    tree->m_boxes.push_back(box);

    if (box->element && box->element->document_order() < tree->m_box_of_element.size() &&
        !tree->m_box_of_element[box->element->document_order()])
      tree->m_box_of_element[box->element->document_order()] = box;
    // Runs once per inline formatting context, from its container. Inline boxes keep
    // children_are_inline false, so their text is not processed a second time, and it is already
    // collapsed when the walk reaches them.
    if (box->children_are_inline) collapse_white_space(*box);
    // Must come after the collapse, which is what empties texts, and before the children are
    // pushed; otherwise m_boxes would hold pointers to boxes that are then destroyed.
    remove_empty_text(*box);
    // Pushed last to first, so that the first child is popped next and the numbering follows
    // document order.
    for (auto it = box->children.rbegin(); it != box->children.rend(); ++it) {
      (*it)->parent = box;
      stack.push_back(it->get());
    }
  }
  return tree;
}

}  // namespace layout
