// Rendered text is built in one walk over the element's subtree. Text goes
// straight into the result, but what may stand between two texts waits
// until the next text comes: the required line breaks of block boundaries
// (the most asked for wins) and one collapsible space. So breaks and spaces
// at the start and the end of the text, and spaces at the ends of lines,
// never appear.
#include "interact/rendered_text.h"

#include <algorithm>

#include "document/handles.h"
#include "document/text_content.h"
#include "layout/view_layout.h"
#include "style/style_engine.h"

namespace interact {

namespace {

bool is_collapsible_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The boxes that stand on lines of their own. Table rows and cells are
// set apart otherwise, and row groups only hold rows.
bool is_block_level(style::Display display) {
  return display == style::Display::Block || display == style::Display::ListItem || display == style::Display::Table ||
         display == style::Display::TableCaption;
}

class RenderedTextBuilder {
 public:
  RenderedTextBuilder(const style::StyleEngine& styles, const layout::ViewLayout& layout,
                      std::vector<RenderedTextSource>* sources)
      : m_styles(styles), m_layout(layout), m_sources(sources) {}

  void collect(const dom::Element& element);
  std::string take() { return std::move(m_out); }

 private:
  const style::ComputedStyle& style_of(const dom::Element& e) const { return m_styles.style_of(e); }
  bool is_shown(const dom::Element& e) const { return style_of(e).display != style::Display::None; }
  bool has_later_sibling_shown_as(const dom::Element& e, style::Display display) const;
  bool is_last_row_of_table(const dom::Element& row) const;

  void append_text(const std::string& data, style::WhiteSpace white_space);
  void append_collapsed(std::string_view data);
  void put(std::string_view text);
  void note_source(std::string_view text);
  void ask_line_breaks(int count);
  void put_hard(std::string_view text);
  void begin_atomic_inline();
  void end_atomic_inline();
  void collect_generated(const dom::Element& element, css::PseudoElement pseudo);
  void collect_generated_box(const layout::Box& box);

  const style::StyleEngine& m_styles;
  const layout::ViewLayout& m_layout;
  std::vector<RenderedTextSource>* m_sources;  // null: not asked for
  const dom::Text* m_node = nullptr;           // the text node being appended
  std::string m_out;
  int m_line_breaks = 0;     // required line breaks before the next text
  bool m_space = false;      // a collapsible space before the next text
  bool m_line_start = true;  // the next text begins a line (or a cell)
};

// Puts text that is no collapsible white space, after what waits for it.
void RenderedTextBuilder::put(std::string_view text) {
  if (m_line_breaks > 0) {
    m_out.append(size_t(m_line_breaks), '\n');
    m_line_breaks = 0;
  } else if (m_space && !m_line_start) {
    m_out += ' ';
  }
  m_space = false;
  note_source(text);
  m_out += text;
  m_line_start = m_out.back() == '\n' || m_out.back() == '\t';
}

// Text put while a node is appended is a piece of its data, unless it is
// a break or tab of our own.
void RenderedTextBuilder::note_source(std::string_view text) {
  if (!m_sources || !m_node) return;
  const std::string& data = m_node->data();
  if (text.data() < data.data() || text.data() + text.size() > data.data() + data.size()) return;
  m_sources->push_back({uint32_t(m_out.size()), uint32_t(text.size()), m_node, uint32_t(text.data() - data.data())});
}

// A line break or a tab of its own: the space before it ends a line.
void RenderedTextBuilder::put_hard(std::string_view text) {
  m_space = false;
  put(text);
}

// A field, a picture or an inline block stands on the line between the
// spaces around it, so they do not collapse into one; inside an inline
// block a line of its own begins.
// Line breaks wait on for text, as they do for an empty inline.
void RenderedTextBuilder::begin_atomic_inline() {
  if (m_line_breaks == 0 && m_space && !m_line_start) m_out += ' ';
  m_space = false;
  m_line_start = true;
}

void RenderedTextBuilder::end_atomic_inline() {
  m_space = false;
  m_line_start = false;
}

// Breaks before anything was written would only open the text: dropped.
void RenderedTextBuilder::ask_line_breaks(int count) {
  if (count == 0 || m_out.empty()) return;
  m_line_breaks = std::max(m_line_breaks, count);
  m_space = false;
}

void RenderedTextBuilder::append_collapsed(std::string_view data) {
  size_t i = 0;
  while (i < data.size()) {
    if (is_collapsible_space(data[i])) {
      m_space = true;
      i++;
      continue;
    }
    size_t end = i;
    while (end < data.size() && !is_collapsible_space(data[end])) end++;
    put(data.substr(i, end - i));
    i = end;
  }
}

// CSS Text 3, section 4.1: white-space says which spaces and line breaks
// of the source a line keeps.
void RenderedTextBuilder::append_text(const std::string& data, style::WhiteSpace white_space) {
  switch (white_space) {
    case style::WhiteSpace::Pre:
    case style::WhiteSpace::PreWrap:
      if (!data.empty()) put(data);
      return;
    case style::WhiteSpace::PreLine: {
      size_t start = 0;
      for (size_t newline; (newline = data.find('\n', start)) != std::string::npos; start = newline + 1) {
        append_collapsed(std::string_view(data).substr(start, newline - start));
        put_hard("\n");
      }
      append_collapsed(std::string_view(data).substr(start));
      return;
    }
    case style::WhiteSpace::Normal:
    case style::WhiteSpace::Nowrap:
      append_collapsed(data);
      return;
  }
}

bool RenderedTextBuilder::has_later_sibling_shown_as(const dom::Element& e, style::Display display) const {
  const dom::Element* parent = e.parent();
  if (!parent) return false;
  const auto& siblings = parent->element_children();
  auto it = std::find(siblings.begin(), siblings.end(), &e);
  return std::any_of(it + 1, siblings.end(), [&](const dom::Element* s) { return style_of(*s).display == display; });
}

// The rows of a table may stand in several row groups.
bool RenderedTextBuilder::is_last_row_of_table(const dom::Element& row) const {
  if (has_later_sibling_shown_as(row, style::Display::TableRow)) return false;
  const dom::Element* group = row.parent();
  if (!group || style_of(*group).display == style::Display::Table) return true;
  const dom::Element* table = group->parent();
  if (!table) return true;
  const auto& groups = table->element_children();
  auto it = std::find(groups.begin(), groups.end(), group);
  return std::none_of(it + 1, groups.end(), [&](const dom::Element* g) {
    return is_shown(*g) &&
           std::any_of(g->element_children().begin(), g->element_children().end(),
                       [&](const dom::Element* r) { return style_of(*r).display == style::Display::TableRow; });
  });
}

void RenderedTextBuilder::collect(const dom::Element& element) {
  const style::ComputedStyle& style = style_of(element);
  if (style.display == style::Display::None) return;
  bool visible = style.visibility == style::Visibility::Visible;
  if (element.has_tag("br")) {
    if (visible) put_hard("\n");
    return;
  }
  // A field's text is its state, not the page's; a picture has none.
  bool is_atomic_inline = style.display == style::Display::InlineBlock || style.display == style::Display::InlineTable;
  bool has_no_text =
      element.has_tag("input") || element.has_tag("img") || element.has_tag("textarea") || element.has_tag("select");
  if (element.control_kind() == dom::ControlKind::Edit || (has_no_text && style.is_inline_level())) {
    begin_atomic_inline();
    if (visible && element.control_kind() == dom::ControlKind::Edit)
      append_text(element.control_text(), style.white_space);
    end_atomic_inline();
    return;
  }
  if (has_no_text) return;

  int line_breaks = 0;
  if (element.has_tag("p"))
    line_breaks = 2;
  else if (is_block_level(style.display))
    line_breaks = 1;
  ask_line_breaks(line_breaks);
  if (is_atomic_inline) begin_atomic_inline();
  collect_generated(element, css::PseudoElement::Before);
  for (const auto& child : element.children()) {
    if (child->is_text() && visible) {
      m_node = static_cast<const dom::Text*>(child.get());
      append_text(m_node->data(), style.white_space);
      m_node = nullptr;
    } else if (child->is_element())
      collect(static_cast<const dom::Element&>(*child));
  }
  collect_generated(element, css::PseudoElement::After);
  if (is_atomic_inline) end_atomic_inline();
  ask_line_breaks(line_breaks);
  if (style.display == style::Display::TableCell && has_later_sibling_shown_as(element, style::Display::TableCell))
    put_hard("\t");
  if (style.display == style::Display::TableRow && !is_last_row_of_table(element)) put_hard("\n");
}

// What ::before or ::after shows: the text its box holds, as laid out
// (counters and quotes filled in). Its box is a child of the element's,
// or of an anonymous box the element's holds.
void RenderedTextBuilder::collect_generated(const dom::Element& element, css::PseudoElement pseudo) {
  const style::ComputedStyle* style = m_styles.pseudo_style_of(element, pseudo);
  const layout::Box* box = style ? m_layout.box_of(element) : nullptr;
  if (!box) return;
  std::vector<const layout::Box*> pending{box};
  while (!pending.empty()) {
    const layout::Box* parent = pending.back();
    pending.pop_back();
    for (const auto& child : parent->children) {
      if (child->generated_by == &element && child->style == style) {
        collect_generated_box(*child);
        return;
      }
      if (!child->element && !child->generated_by) pending.push_back(child.get());
    }
  }
}

void RenderedTextBuilder::collect_generated_box(const layout::Box& box) {
  if (box.kind == layout::BoxKind::Text) {
    if (box.style->visibility == style::Visibility::Visible) append_text(box.text, box.style->white_space);
    return;
  }
  int line_breaks = is_block_level(box.style->display) && !box.is_out_of_flow() ? 1 : 0;
  ask_line_breaks(line_breaks);
  for (const auto& child : box.children) collect_generated_box(*child);
  ask_line_breaks(line_breaks);
}

}  // namespace

std::string rendered_text(api::View& view, const dom::Element& element, std::vector<RenderedTextSource>* sources) {
  layout::ViewLayout* layout = api::laid_out(view);
  if (!layout) return dom::text_content(element);
  RenderedTextBuilder builder(layout->styles(), *layout, sources);
  builder.collect(element);
  return builder.take();
}

std::string rendered_text(HELEMENT he) {
  dom::Element* element = dom::resolve_handle(he).element;
  if (!element) return "";
  api::View* view = api::find_view_of(element->document());
  return view ? rendered_text(*view, *element) : dom::text_content(*element);
}

}  // namespace interact
