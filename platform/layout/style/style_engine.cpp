#include "style/style_engine.h"

#include <algorithm>

#include "document/decode.h"
#include "document/dom.h"
#include "document/page_file.h"
#include "document/page_problems.h"
#include "style/color_parser.h"
#include "style/flow_lowering.h"

namespace style {

namespace {

// @import chains deeper than this are cut, as a loop guard of last resort.
constexpr int max_import_depth = 16;
// A sheet file holds at most this much; all the sheet files of one page
// together at most kSheetFilesBudget bytes and kMaxSheetFiles files, so
// that sheets importing each other under ever new names ("./a.css",
// "././a.css") end.
constexpr size_t kSheetBudget = 16u << 20;
constexpr size_t kSheetFilesBudget = 64u << 20;
constexpr size_t kMaxSheetFiles = 1024;

// A style sheet's bytes as UTF-8, decoded by the rule pages follow: a byte
// order mark, else UTF-8 when the bytes are valid UTF-8, else the ANSI
// code page, so that a sheet saved in windows-1251 beside its page
// matches the page's Cyrillic class names.
std::string decode_style_sheet(std::string bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  if (dom::is_valid_utf8(bytes)) return bytes;
  return dom::decode_html(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
}

std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string text_content(const dom::Element& element) {
  std::string text;
  for (const auto& child : element.children()) {
    if (child->is_text()) text += static_cast<const dom::Text&>(*child).data();
  }
  return text;
}

bool has_word(std::string_view list, std::string_view word) {
  size_t i = 0;
  while (i < list.size()) {
    while (i < list.size() &&
           (list[i] == ' ' || list[i] == '\t' || list[i] == '\n' || list[i] == '\r' || list[i] == '\f'))
      ++i;
    size_t start = i;
    while (i < list.size() &&
           !(list[i] == ' ' || list[i] == '\t' || list[i] == '\n' || list[i] == '\r' || list[i] == '\f'))
      ++i;
    if (i > start && css::equals_ignoring_ascii_case(list.substr(start, i - start), word)) return true;
  }
  return false;
}

bool media_attribute_matches(const dom::Element& element) {
  const std::string* media = element.attribute("media");
  return !media || css::media_list_matches(*media);
}

// One past the document order of the element's last descendant.
uint32_t subtree_end(const dom::Element& element) {
  const dom::Element* last = &element;
  while (!last->element_children().empty()) last = last->element_children().back();
  return last->document_order() + 1;
}

// The properties that change how boxes are painted but never their size
// or place (Change::Paint in the property table); a change confined to
// them needs no new layout.
void copy_paint_only_properties(ComputedStyle& to, const ComputedStyle& from) {
#define PROPERTY(id, name, inherits, change, initial, field, parser, compute, values) \
  if constexpr (Change::change == Change::Paint) to.field = from.field;
#include "style/property_table.inc"
#undef PROPERTY
}

uint8_t state_dependency_of(dom::State state) {
  switch (state) {
    case dom::State::Hover:
      return DependsOnHover;
    case dom::State::Active:
      return DependsOnActive;
    case dom::State::Focus:
      return DependsOnFocus;
    case dom::State::Checked:
      return DependsOnChecked;
    default:
      return DependsOnOtherState;
  }
}

// What Chromium adjusts by element after the cascade: only ::before and
// ::after show content, so an element's own stays normal (and `content:
// inherit` on its ::before makes nothing); a <table> does not take the
// -webkit-* alignments of <center> and align=center from its ancestors
// (its cells would otherwise centre their text); it starts over at start.
void adjust_style_for_element(ComputedStyle& style, const dom::Element& element) {
  style.content.clear();
  if (element.has_tag("table") &&
      (style.text_align == TextAlign::WebkitCenter || style.text_align == TextAlign::WebkitLeft ||
       style.text_align == TextAlign::WebkitRight))
    style.text_align = TextAlign::Start;
}

StyleChange classify_change(const ComputedStyle& before, const ComputedStyle& after) {
  if (before == after) return StyleChange::None;
  ComputedStyle layout_part = after;
  copy_paint_only_properties(layout_part, before);
  return layout_part == before ? StyleChange::Paint : StyleChange::Layout;
}

}  // namespace

StyleEngine::StyleEngine(const dom::Document& document)
    : StyleEngine(document, document.is_quirks_mode() ? ParsingMode::Quirks : ParsingMode::Standards) {}

StyleEngine::StyleEngine(const dom::Document& document, ParsingMode mode) : m_document(document), m_mode(mode) {
  m_hint_context.base_folder = document.base_folder();
  for (const dom::Element* child : document.root().element_children()) {
    if (child->has_tag("body")) {
      if (const std::string* link = child->attribute("link")) m_hint_context.link_color = parse_legacy_color(*link);
      break;
    }
  }
  collect_style_sheets();
  m_styles.reserve(document.elements().size());
  compute_subtree(document.root());
}

StyleEngine::~StyleEngine() = default;

void StyleEngine::collect_style_sheets() {
  ParserContext context{m_mode, m_document.base_folder()};
  for (const dom::Element* element : m_document.elements()) {
    if (element->has_tag("style")) {
      const std::string* type = element->attribute("type");
      if ((type && !type->empty() && !css::equals_ignoring_ascii_case(*type, "text/css")) ||
          !media_attribute_matches(*element))
        continue;
      add_style_sheet(text_content(*element), m_document.base_folder(), 0);
    } else if (element->has_tag("link")) {
      const std::string* rel = element->attribute("rel");
      const std::string* href = element->attribute("href");
      if (!rel || !href || !has_word(*rel, "stylesheet") || has_word(*rel, "alternate") || href->empty() ||
          !media_attribute_matches(*element))
        continue;
      // A sheet that cannot be read is skipped, as a browser skips a link
      // that fails to load.
      std::string path = resolve_url(*href, m_document.base_folder());
      if (auto text = read_style_sheet_file(path)) add_style_sheet(*text, folder_of(path), 0);
    }
    if (const std::string* style_attribute = element->attribute("style")) {
      DeclarationBlock block = parse_declarations(css::parse_declaration_list(*style_attribute), context);
      if (!block.empty()) m_style_attributes.emplace(element->document_order(), std::move(block));
    }
  }
}

void StyleEngine::add_style_sheet(std::string_view text, const std::string& base_folder, int import_depth) {
  css::StyleSheet sheet = css::parse_style_sheet(text);
  // Imported sheets come first: their rules stand where the @import was.
  for (const std::string& url : sheet.imports) {
    if (import_depth >= max_import_depth) break;
    std::string path = resolve_url(url, base_folder);
    if (auto imported = read_style_sheet_file(path)) add_style_sheet(*imported, folder_of(path), import_depth + 1);
  }
  m_author_rules.add_style_sheet(sheet, {m_mode, base_folder});
}

// A linked or imported sheet file once per page, within the page's budget.
std::optional<std::string> StyleEngine::read_style_sheet_file(const std::string& path) {
  if (m_loaded_sheets.size() >= kMaxSheetFiles || m_sheet_bytes >= kSheetFilesBudget ||
      std::find(m_loaded_sheets.begin(), m_loaded_sheets.end(), path) != m_loaded_sheets.end())
    return std::nullopt;
  m_loaded_sheets.push_back(path);
  std::optional<std::string> bytes =
      dom::read_page_file(path, std::min(kSheetBudget, kSheetFilesBudget - m_sheet_bytes));
  if (!bytes) {
    dom::report_page_problem("the style sheet " + path + " cannot be loaded");
    return std::nullopt;
  }
  m_sheet_bytes += bytes->size();
  return decode_style_sheet(std::move(*bytes));
}

const ComputedStyle& StyleEngine::style_of(const dom::Element& element) const {
  return m_styles[element.document_order()];
}

static uint32_t pseudo_key(const dom::Element& element, css::PseudoElement pseudo) {
  return element.document_order() * 2 + (pseudo == css::PseudoElement::After ? 1 : 0);
}

const ComputedStyle* StyleEngine::pseudo_style_of(const dom::Element& element, css::PseudoElement pseudo) const {
  auto it = m_pseudo_styles.find(pseudo_key(element, pseudo));
  if (it == m_pseudo_styles.end() || it->second.content.empty() || it->second.display == Display::None) return nullptr;
  return &it->second;
}

static uint32_t first_key(const dom::Element& element, css::PseudoElement pseudo) {
  return element.document_order() * 2 + (pseudo == css::PseudoElement::FirstLetter ? 1 : 0);
}

// CSS 2.1 section 5.12.1 and 5.12.2: the properties that apply to
// ::first-line, and to ::first-letter (those and the box properties a
// floated letter needs).
static bool applies_to_first_pseudo_element(PropertyId id, css::PseudoElement pseudo) {
  switch (id) {
    case PropertyId::Color:
    case PropertyId::FontFamily:
    case PropertyId::FontSize:
    case PropertyId::FontWeight:
    case PropertyId::FontStyle:
    case PropertyId::FontVariant:
    case PropertyId::LineHeight:
    case PropertyId::TextTransform:
    case PropertyId::LetterSpacing:
    case PropertyId::WordSpacing:
    case PropertyId::BackgroundColor:
    case PropertyId::BackgroundImage:
    case PropertyId::BackgroundRepeat:
    case PropertyId::BackgroundPosition:
    case PropertyId::BackgroundAttachment:
    case PropertyId::TextDecoration:
      return true;
    case PropertyId::VerticalAlign:
    case PropertyId::Float:
    case PropertyId::Clear:
    case PropertyId::MarginTop:
    case PropertyId::MarginRight:
    case PropertyId::MarginBottom:
    case PropertyId::MarginLeft:
    case PropertyId::PaddingTop:
    case PropertyId::PaddingRight:
    case PropertyId::PaddingBottom:
    case PropertyId::PaddingLeft:
    case PropertyId::BorderTopWidth:
    case PropertyId::BorderRightWidth:
    case PropertyId::BorderBottomWidth:
    case PropertyId::BorderLeftWidth:
    case PropertyId::BorderTopStyle:
    case PropertyId::BorderRightStyle:
    case PropertyId::BorderBottomStyle:
    case PropertyId::BorderLeftStyle:
    case PropertyId::BorderTopColor:
    case PropertyId::BorderRightColor:
    case PropertyId::BorderBottomColor:
    case PropertyId::BorderLeftColor:
    case PropertyId::BorderTopLeftRadius:
    case PropertyId::BorderTopRightRadius:
    case PropertyId::BorderBottomRightRadius:
    case PropertyId::BorderBottomLeftRadius:
      return pseudo == css::PseudoElement::FirstLetter;
    default:
      return false;
  }
}

bool StyleEngine::has_first_rules(const dom::Element& element, css::PseudoElement pseudo) const {
  return !m_first_cascades.empty() && m_first_cascades.contains(first_key(element, pseudo));
}

std::optional<ComputedStyle> StyleEngine::first_pseudo_style(const dom::Element& element, css::PseudoElement pseudo,
                                                             const ComputedStyle& parent) const {
  auto it = m_first_cascades.find(first_key(element, pseudo));
  if (it == m_first_cascades.end()) return std::nullopt;
  ComputeContext context;
  context.mode = m_mode;
  context.parent = &parent;
  context.root = &m_styles[0];
  ComputedStyle style = compute_style(it->second, context);
  if (style.is_floating()) style.display = Display::Block;
  return style;
}

ComputedStyle StyleEngine::restyled_over(const dom::Element& element, css::PseudoElement pseudo,
                                         const ComputedStyle& parent, const AncestorFilter& ancestors) const {
  DeclarationBlock hints;
  ElementDeclarations own;
  if (pseudo == css::PseudoElement::None) {
    collect_presentational_hints(element, m_hint_context, hints);
    if (!hints.empty()) own.presentational_hints = &hints;
    if (auto it = m_style_attributes.find(element.document_order()); it != m_style_attributes.end())
      own.style_attribute = &it->second;
  }
  CascadedValues cascaded;
  const RuleSet* quirks = m_mode == ParsingMode::Quirks ? &user_agent_quirks_rules() : nullptr;
  cascade(element, pseudo, ancestors, user_agent_rules(), quirks, m_author_rules, own, cascaded);
  ComputeContext context;
  context.mode = m_mode;
  context.parent = &parent;
  context.root = &m_styles[0];
  ComputedStyle style = compute_style(cascaded, context);
  if (pseudo == css::PseudoElement::None) adjust_style_for_element(style, element);
  return style;
}

// The rules of ::first-line and ::first-letter, less the properties that
// do not apply to them; kept when any declaration is left.
void StyleEngine::cascade_first_pseudo_element(const dom::Element& element, css::PseudoElement pseudo,
                                               const AncestorFilter& filter) {
  const RuleSet* quirks = m_mode == ParsingMode::Quirks ? &user_agent_quirks_rules() : nullptr;
  CascadedValues cascaded;
  cascade(element, pseudo, filter, user_agent_rules(), quirks, m_author_rules, {}, cascaded);
  bool any = false;
  for (int i = 0; i < property_count; ++i) {
    if (!applies_to_first_pseudo_element(PropertyId(i), pseudo)) cascaded.values[i] = nullptr;
    any |= cascaded.values[i] != nullptr;
  }
  if (any)
    m_first_cascades[first_key(element, pseudo)] = cascaded;
  else
    m_first_cascades.erase(first_key(element, pseudo));
}

// ::before and ::after take the rules written for them, never the
// element's style attribute or presentational hints, and inherit from the
// element. `content: normal` is none on them.
void StyleEngine::compute_pseudo_element(const dom::Element& element, css::PseudoElement pseudo,
                                         const AncestorFilter& filter) {
  uint32_t key = pseudo_key(element, pseudo);
  const RuleSet* quirks = m_mode == ParsingMode::Quirks ? &user_agent_quirks_rules() : nullptr;
  CascadedValues cascaded;
  cascade(element, pseudo, filter, user_agent_rules(), quirks, m_author_rules, {}, cascaded);
  auto existing = m_pseudo_styles.find(key);
  if (!cascaded[PropertyId::Content] && existing == m_pseudo_styles.end()) return;
  ComputeContext context;
  context.mode = m_mode;
  context.parent = &m_styles[element.document_order()];
  context.root = &m_styles[0];
  m_pseudo_styles[key] = compute_style(cascaded, context);
}

ComputedStyle StyleEngine::compute_element(const dom::Element& element, const AncestorFilter& filter) {
  DeclarationBlock hints;
  collect_presentational_hints(element, m_hint_context, hints);
  ElementDeclarations own;
  if (!hints.empty()) own.presentational_hints = &hints;
  if (auto it = m_style_attributes.find(element.document_order()); it != m_style_attributes.end())
    own.style_attribute = &it->second;

  CascadedValues cascaded;
  const RuleSet* quirks = m_mode == ParsingMode::Quirks ? &user_agent_quirks_rules() : nullptr;
  cascade(element, css::PseudoElement::None, filter, user_agent_rules(), quirks, m_author_rules, own, cascaded);

  ComputeContext context;
  context.mode = m_mode;
  if (const dom::Element* parent = element.parent()) {
    context.parent = &m_styles[parent->document_order()];
    context.root = &m_styles[0];
  }
  ComputedStyle style = compute_style(cascaded, context);
  adjust_style_for_element(style, element);
  return style;
}

// Styles the subtree in document order, parents before children. The
// ancestor chain lives in `chain` and in the filter, never on the call
// stack, so nesting depth costs no recursion.
void StyleEngine::compute_subtree(const dom::Element& root) {
  AncestorFilter filter;
  std::vector<const dom::Element*> chain;
  for (const dom::Element* a = root.parent(); a; a = a->parent()) chain.push_back(a);
  std::reverse(chain.begin(), chain.end());
  for (const dom::Element* a : chain) filter.push(*a);

  const std::vector<dom::Element*>& elements = m_document.elements();
  uint32_t end = subtree_end(root);
  for (uint32_t i = root.document_order(); i < end; ++i) {
    const dom::Element& element = *elements[i];
    while (!chain.empty() && chain.back() != element.parent()) {
      filter.pop(*chain.back());
      chain.pop_back();
    }
    // The first styling appends; a restyle overwrites.
    if (i == m_styles.size())
      m_styles.push_back(compute_element(element, filter));
    else
      m_styles[i] = compute_element(element, filter);
    for (css::PseudoElement pseudo : {css::PseudoElement::Before, css::PseudoElement::After})
      if (user_agent_rules().has_rules_for(pseudo) || m_author_rules.has_rules_for(pseudo))
        compute_pseudo_element(element, pseudo, filter);
    for (css::PseudoElement pseudo : {css::PseudoElement::FirstLine, css::PseudoElement::FirstLetter})
      if (user_agent_rules().has_rules_for(pseudo) || m_author_rules.has_rules_for(pseudo))
        cascade_first_pseudo_element(element, pseudo, filter);
    filter.push(element);
    chain.push_back(&element);
  }
  for (uint32_t i = root.document_order(); i < end; ++i)
    lower_flow_of_children(*elements[i], m_styles);  // children are all styled now
}

RestyleResult StyleEngine::restyle_after_state_change(std::span<const dom::Element* const> elements,
                                                      std::optional<dom::State> state) {
  RestyleResult result;
  uint8_t dependencies = user_agent_rules().state_dependencies() | m_author_rules.state_dependencies();
  if (state) dependencies &= state_dependency_of(*state);
  if (!dependencies || elements.empty()) return result;
  bool reaches_siblings = m_author_rules.has_state_before_sibling_combinator();

  std::vector<const dom::Element*> roots;
  for (const dom::Element* e : elements) {
    if (!e || &e->document() != &m_document) continue;
    // A child of a flow, or one with flex lengths, shares the free space
    // with its siblings.
    const ComputedStyle& style = m_styles[e->document_order()];
    bool in_flow =
        e->parent() && (m_styles[e->parent()->document_order()].flow != Flow::Default || style.had_flex_lengths);
    roots.push_back((reaches_siblings || in_flow) && e->parent() ? e->parent() : e);
  }
  std::sort(roots.begin(), roots.end(),
            [](const dom::Element* a, const dom::Element* b) { return a->document_order() < b->document_order(); });

  uint32_t covered_end = 0;
  std::vector<ComputedStyle> before;
  std::unordered_map<uint32_t, ComputedStyle> pseudo_before;
  std::unordered_map<uint32_t, CascadedValues> first_before;
  for (const dom::Element* root : roots) {
    uint32_t begin = root->document_order();
    if (begin < covered_end) continue;  // inside a subtree already restyled
    uint32_t end = subtree_end(*root);
    before.assign(m_styles.begin() + begin, m_styles.begin() + end);
    pseudo_before.clear();
    for (uint32_t key = begin * 2; key < end * 2 && !m_pseudo_styles.empty(); ++key)
      if (auto it = m_pseudo_styles.find(key); it != m_pseudo_styles.end()) pseudo_before.insert(*it);
    first_before.clear();
    for (uint32_t key = begin * 2; key < end * 2 && !m_first_cascades.empty(); ++key)
      if (auto it = m_first_cascades.find(key); it != m_first_cascades.end()) first_before.insert(*it);
    compute_subtree(*root);
    for (uint32_t i = begin; i < end; ++i) {
      StyleChange change = classify_change(before[i - begin], m_styles[i]);
      // Generated boxes come and go with their styles: any change to them
      // is laid out again.
      for (uint32_t key : {i * 2, i * 2 + 1}) {
        auto now = m_pseudo_styles.find(key);
        auto was = pseudo_before.find(key);
        bool had = was != pseudo_before.end(), has = now != m_pseudo_styles.end();
        if (had != has || (had && !(was->second == now->second))) change = StyleChange::Layout;
      }
      for (uint32_t key : {i * 2, i * 2 + 1}) {
        auto now = m_first_cascades.find(key);
        auto was = first_before.find(key);
        bool had = was != first_before.end(), has = now != m_first_cascades.end();
        if (had != has || (had && !std::equal(std::begin(was->second.values), std::end(was->second.values),
                                              std::begin(now->second.values))))
          change = StyleChange::Layout;
      }
      // The box tree keeps styles made from these over first lines and
      // first letters: they are made again with the tree.
      if (change == StyleChange::Paint && !m_first_cascades.empty()) change = StyleChange::Layout;
      if (change == StyleChange::None) continue;
      result.changed.push_back(m_document.elements()[i]);
      result.change = std::max(result.change, change);
    }
    covered_end = end;
  }
  return result;
}

}  // namespace style
