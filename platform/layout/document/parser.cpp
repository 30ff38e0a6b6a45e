// Gumbo parses; this file copies gumbo's tree into our DOM and fills the
// caches the DOM promises (sibling indices, document order, control state).
#include "document/parser.h"

#include <gumbo.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "document/attribute_limit.h"
#include "document/decode.h"
#include "document/handles.h"
#include "document/nesting_limit.h"
#include "document/select_options.h"
#include "document/text_content.h"

namespace dom {

static std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

// Gumbo's original_tag covers the whole tag as written, so it is first cut down to the name. It is
// empty for elements the parser added itself, such as a missing body; these take their name from
// the tag number. A tag gumbo does not know keeps its own name in lower case.
static std::string tag_name_of(const GumboElement& element) {
  GumboStringPiece piece = element.original_tag;
  if (piece.length > 0) gumbo_tag_from_original_text(&piece);
  // SVG names can have capitals, as in foreignObject, which the plain lower-case name would lose.
  if (element.tag_namespace == GUMBO_NAMESPACE_SVG && piece.length > 0) {
    if (const char* svg_name = gumbo_normalize_svg_tagname(&piece)) return svg_name;
  }
  if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
  return lower_ascii(std::string_view(piece.data, piece.length));
}

static bool is_html_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Runs of white space count as one separator, so an empty or blank value gives no names. Repeated
// names are kept, in the order written.
static std::vector<std::string> split_class_names(const std::string& value) {
  std::vector<std::string> names;
  size_t i = 0;
  while (i < value.size()) {
    while (i < value.size() && is_html_space(value[i])) ++i;
    size_t start = i;
    while (i < value.size() && !is_html_space(value[i])) ++i;
    if (i > start) names.push_back(value.substr(start, i - start));
  }
  return names;
}

class TreeBuilder {
 public:
  TreeBuilder(Document& document, std::string base_folder, const std::vector<MoreAttributes>& set_aside)
      : m_document(document), m_set_aside(set_aside) {
    m_document.m_base_folder = std::move(base_folder);
  }

  bool build(const GumboNode* gumbo_root);

 private:
  Element* add_element(const GumboElement& source, Element* parent);
  void add_character_data(std::unique_ptr<CharacterData> node, Element* parent);
  void add_text(const GumboText& source, Element* parent);
  void index_siblings(Element& parent);
  void init_control(Element& element);
  static bool is_in_disabled_fieldset(const Element& element);
  void keep_one_checked_radio_per_group();
  void init_select(Element& select);

  void add_set_aside_attributes(const MoreAttributes& more, Element& element);

  Document& m_document;
  const std::vector<MoreAttributes>& m_set_aside;
};

// Gumbo puts attribute names in lower case; original_name still has the letters of the page. It is
// empty for an attribute that did not come from the text, and then gumbo's name serves.
static std::string name_as_written(const GumboAttribute& a) {
  return a.original_name.length > 0 ? std::string(a.original_name.data, a.original_name.length) : std::string(a.name);
}

// Creates the element and links it in. Its parent's m_children owns it, or the document when it is
// the root; m_elements and m_element_children hold plain pointers to the same object, which stay
// valid when the unique_ptr is moved.
Element* TreeBuilder::add_element(const GumboElement& source, Element* parent) {
  auto element = std::make_unique<Element>(tag_name_of(source));
  Element* e = element.get();
  const MoreAttributes* more = nullptr;
  for (unsigned i = 0; i < source.attributes.length; ++i) {
    auto* a = static_cast<const GumboAttribute*>(source.attributes.data[i]);
    // The marker's value is an index into m_set_aside. The marker itself does not become an
    // attribute of the element, and an index beyond the list is ignored.
    if (a->name == kMoreAttributesMarker) {
      size_t index = std::strtoul(a->value, nullptr, 10);
      if (index < m_set_aside.size()) more = &m_set_aside[index];
      continue;
    }
    e->m_attributes.push_back({name_as_written(*a), a->value});
  }
  // Must come before the id and class are read, since either may be among the attributes set
  // aside.
  if (more) add_set_aside_attributes(*more, *e);
  if (const std::string* id = e->attribute("id")) e->m_id = *id;
  if (const std::string* classes = e->attribute("class")) e->m_class_names = split_class_names(*classes);
  e->m_document = &m_document;
  // Taken before the push, so the number equals the element's index in m_elements. The document's
  // handles rely on it: first handle plus this number.
  e->m_document_order = uint32_t(m_document.m_elements.size());
  m_document.m_elements.push_back(e);
  if (parent) {
    e->m_parent = parent;
    parent->m_element_children.push_back(e);
    parent->m_children.push_back(std::move(element));
  } else {
    m_document.m_root = std::move(element);
  }
  return e;
}

void TreeBuilder::add_character_data(std::unique_ptr<CharacterData> node, Element* parent) {
  node->m_parent = parent;
  parent->m_children.push_back(std::move(node));
}

// Where a text that runs over </form> leaves its form: the length of its
// part before the end tag, when the source before the tag is the text as
// decoded, byte for byte (no character reference, no markup that gumbo
// passed over). Gumbo holds text back until the next node comes; when
// </form> closes a form that is the current node, the text before it is
// inserted after the form, joined with the text that follows.
static std::optional<size_t> form_end_in(const GumboText& text) {
  std::string_view source(text.original_text.data, text.original_text.length);
  size_t end_tag = lower_ascii(source).find("</form");
  if (end_tag == std::string_view::npos) return std::nullopt;
  std::string_view inside = source.substr(0, end_tag);
  if (std::string_view(text.text).substr(0, inside.size()) != inside) return std::nullopt;
  return inside.size();
}

// A text right after a form is split where the form's end tag was, and its
// first part goes back into the form, as its last child.
void TreeBuilder::add_text(const GumboText& source, Element* parent) {
  Element* form = nullptr;
  if (!parent->m_children.empty() && parent->m_children.back()->is_element()) {
    auto* before = static_cast<Element*>(parent->m_children.back().get());
    if (before->has_tag("form")) form = before;
  }
  std::string text = source.text;
  if (std::optional<size_t> inside = form ? form_end_in(source) : std::nullopt; inside && *inside > 0) {
    add_character_data(std::make_unique<Text>(text.substr(0, *inside)), form);
    text.erase(0, *inside);
    if (text.empty()) return;
  }
  add_character_data(std::make_unique<Text>(std::move(text)), parent);
}

// Caches each child's place among all its siblings and among those with the same tag name, counted
// from 0. For the children p, div, p the second p gets element index 2, index of type 1 and count
// of type 2.
void TreeBuilder::index_siblings(Element& parent) {
  const auto& children = parent.m_element_children;
  // Most elements have a handful of children: counting by hand beats a map.
  if (children.size() <= 16) {
    for (uint32_t i = 0; i < children.size(); ++i) {
      Element& child = *children[i];
      child.m_element_index = i;
      child.m_index_of_type = 0;
      child.m_count_of_type = 0;
      for (uint32_t j = 0; j < children.size(); ++j) {
        if (children[j]->m_tag_name != child.m_tag_name) continue;
        if (j < i) ++child.m_index_of_type;
        ++child.m_count_of_type;
      }
    }
    return;
  }
  // The keys are views of the children's own tag names, which must not change while the map is in
  // use.
  std::unordered_map<std::string_view, uint32_t> seen;
  for (uint32_t i = 0; i < children.size(); ++i) {
    children[i]->m_element_index = i;
    children[i]->m_index_of_type = seen[children[i]->m_tag_name]++;
  }
  // Needs a second pass, as the totals are known only once every child has been counted.
  for (Element* child : children) child->m_count_of_type = seen[child->m_tag_name];
}

static ControlKind input_kind(const Element& input) {
  const std::string* type = input.attribute("type");
  std::string t = type ? lower_ascii(*type) : std::string();
  if (t == "password") return ControlKind::Password;
  if (t == "checkbox") return ControlKind::Checkbox;
  if (t == "radio") return ControlKind::Radio;
  if (t == "button" || t == "submit" || t == "reset" || t == "image") return ControlKind::Button;
  if (t == "hidden" || t == "file" || t == "range" || t == "color") return ControlKind::None;
  return ControlKind::TextInput;
}

// Sets the starting state of a control from its attributes and the finished tree. A textarea takes
// its text from its content, a select looks through its options and the disabled test climbs the
// ancestors, so none of this can run while elements are still being added.
void TreeBuilder::init_control(Element& e) {
  if (e.has_tag("input")) {
    e.m_control_kind = input_kind(e);
    // For other kinds, such as a checkbox, the value stays an attribute only.
    if (const std::string* value = e.attribute("value"); value && e.is_text_control()) e.m_control_text = *value;
    if (e.has_attribute("checked") &&
        (e.m_control_kind == ControlKind::Checkbox || e.m_control_kind == ControlKind::Radio))
      e.set_state(State::Checked, true);
  } else if (e.has_tag("textarea")) {
    e.m_control_kind = ControlKind::TextArea;
    e.m_control_text = text_content(e);
  } else if (e.has_tag("button")) {
    e.m_control_kind = ControlKind::Button;
  } else if (e.has_tag("select")) {
    e.m_control_kind = ControlKind::Select;
    init_select(e);
  }
  // The input test is needed besides the kind, because an input of type hidden or image has the
  // kind None and can still be disabled.
  bool can_be_disabled = e.m_control_kind != ControlKind::None || e.has_tag("option") || e.has_tag("optgroup") ||
                         e.has_tag("fieldset") || e.has_tag("input");
  // The attribute's presence decides, whatever its value: disabled="false" disables too.
  if (can_be_disabled && (e.has_attribute("disabled") || is_in_disabled_fieldset(e)))
    e.set_state(State::Disabled, true);
}

// The nearest form around the element. Null stands for "in no form", and radios outside forms are
// grouped under it by name.
static const Element* form_of(const Element& e) {
  for (const Element* a = e.parent(); a; a = a->parent())
    if (a->has_tag("form")) return a;
  return nullptr;
}

// Radios of one name in one form are a group with at most one checked: as
// each checked radio is inserted it unchecks the others, the last one wins.
void TreeBuilder::keep_one_checked_radio_per_group() {
  std::map<std::pair<const Element*, std::string>, Element*> checked;
  // Document order makes the last one win. With A and B both checked and named "size" in one form,
  // A is stored first, then B unchecks A and takes its place.
  for (Element* e : m_document.m_elements) {
    if (e->m_control_kind != ControlKind::Radio || !e->has_state(State::Checked)) continue;
    const std::string* name = e->attribute("name");
    // A radio without a name belongs to no group and keeps its mark.
    if (!name || name->empty()) continue;
    Element*& previous = checked[{form_of(*e), *name}];
    if (previous) previous->set_state(State::Checked, false);
    previous = e;
  }
}

// HTML: a control inside a disabled fieldset is disabled too, unless it is
// inside that fieldset's first legend.
bool TreeBuilder::is_in_disabled_fieldset(const Element& e) {
  // While climbing, child is the branch of parent that contains the element, so comparing it with
  // the first legend tells whether the element lies inside that legend. A fieldset passed through
  // its legend does not end the walk, since one further out may still disable the element.
  for (const Element* child = &e; const Element* parent = child->parent(); child = parent) {
    if (!parent->has_tag("fieldset") || !parent->has_attribute("disabled")) continue;
    const Element* first_legend = nullptr;
    for (const Element* c : parent->element_children()) {
      if (c->has_tag("legend")) {
        first_legend = c;
        break;
      }
    }
    // Without a legend first_legend is null, which no child equals, so everything in the fieldset
    // is disabled.
    if (child != first_legend) return true;
  }
  return false;
}

// The last option marked selected wins, as when each is inserted in turn;
// with none marked, a drop-down takes the first option that is not
// disabled and a list box chooses none. A multiple select keeps every
// option marked selected.
void TreeBuilder::init_select(Element& select) {
  std::vector<Element*> options = options_of(select);
  if (is_multiple(select)) {
    for (Element* option : options) {
      if (!option->has_attribute("selected")) continue;
      option->set_state(State::Checked, true);
      if (!select.m_selected_option) select.m_selected_option = option;
    }
    return;
  }
  for (Element* option : options)
    if (option->has_attribute("selected")) select.m_selected_option = option;
  if (select.m_selected_option || is_list_box(select)) return;
  for (Element* option : options) {
    if (!option->has_attribute("disabled")) {
      select.m_selected_option = option;
      return;
    }
  }
}

// Each group is parsed on its own, as the attributes of a tag of its
// own; a name the element has already is left out, as the parser leaves
// out a name repeated in one tag.
void TreeBuilder::add_set_aside_attributes(const MoreAttributes& more, Element& element) {
  // Compared in lower case because m_attributes keeps names as written while gumbo's are lowered:
  // an "ID" already present keeps out a later "id".
  std::unordered_set<std::string> seen;
  for (const Attribute& a : element.m_attributes) seen.insert(lower_ascii(a.name));
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;
  for (const std::string& group : more) {
    // Wrapping the group in a tag lets gumbo split and decode it just as it does the attributes of
    // the main page.
    std::string tag = "<div " + group + ">";
    GumboOutput* output = gumbo_parse_with_options(&options, tag.data(), tag.size());
    if (!output) continue;
    // html > head, body > div
    const GumboVector& html = output->root->v.element.children;
    const GumboNode* body = html.length > 1 ? static_cast<const GumboNode*>(html.data[1]) : nullptr;
    const GumboNode* div = body && body->v.element.children.length > 0
                               ? static_cast<const GumboNode*>(body->v.element.children.data[0])
                               : nullptr;
    if (div && div->type == GUMBO_NODE_ELEMENT) {
      const GumboVector& attributes = div->v.element.attributes;
      for (unsigned i = 0; i < attributes.length; ++i) {
        auto* a = static_cast<const GumboAttribute*>(attributes.data[i]);
        // The set grows as names are added, so a name repeated in a later group is left out as
        // well. The strings are copied, which lets the output be destroyed after each group.
        if (seen.insert(a->name).second) element.m_attributes.push_back({name_as_written(*a), a->value});
      }
    }
    gumbo_destroy_output(&options, output);
  }
}

bool TreeBuilder::build(const GumboNode* gumbo_root) {
  const GumboNode* gumbo_document = gumbo_root->parent;
  if (gumbo_document && gumbo_document->type == GUMBO_NODE_DOCUMENT)
    m_document.m_quirks_mode = gumbo_document->v.document.doc_type_quirks_mode == GUMBO_DOCTYPE_QUIRKS;
  struct Pending {
    const GumboNode* node;
    Element* parent;
    size_t depth;  // of the node itself
  };
  std::vector<Pending> stack{{gumbo_root, nullptr, 0}};
  // Preorder, so elements are numbered in document order as they are made.
  while (!stack.empty()) {
    Pending p = stack.back();
    stack.pop_back();
    switch (p.node->type) {
      case GUMBO_NODE_ELEMENT:
      case GUMBO_NODE_TEMPLATE: {
        const GumboElement& source = p.node->v.element;
        Element* e = add_element(source, p.parent);
        e->m_children.reserve(source.children.length);
        // Below the deepest level allowed, children go beside their parent.
        bool too_deep = p.depth + 1 > kMaxTreeDepth;
        Element* child_parent = too_deep ? p.parent : e;
        size_t child_depth = too_deep ? p.depth : p.depth + 1;
        for (unsigned i = source.children.length; i-- > 0;)
          stack.push_back({static_cast<const GumboNode*>(source.children.data[i]), child_parent, child_depth});
        break;
      }
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_WHITESPACE:
        if (p.parent) add_text(p.node->v.text, p.parent);
        break;
      case GUMBO_NODE_CDATA:
        if (p.parent) add_character_data(std::make_unique<Text>(p.node->v.text.text), p.parent);
        break;
      case GUMBO_NODE_COMMENT:
        if (p.parent) add_character_data(std::make_unique<Comment>(p.node->v.text.text), p.parent);
        break;
      case GUMBO_NODE_DOCUMENT:
        break;
    }
  }
  if (!m_document.m_root) return false;
  index_siblings(*m_document.m_root);
  for (Element* e : m_document.m_elements) index_siblings(*e);
  for (Element* e : m_document.m_elements) init_control(*e);
  keep_one_checked_radio_per_group();
  m_document.m_first_handle = register_handle_block(m_document, uint32_t(m_document.m_elements.size()));
  return m_document.m_first_handle != 0;
}

// Each guard may replace the text, and utf8 is then pointed at the new string. Gumbo's output
// refers to that text for original tags and names, so cut and limited must live until the tree has
// been copied. The markers left by set_aside_attributes are matched with set_aside again in
// add_element.
std::unique_ptr<Document> parse_html(std::string_view utf8, std::string base_folder) {
  std::vector<MoreAttributes> set_aside;
  std::optional<std::string> cut = set_aside_attributes(utf8, set_aside);
  if (cut) utf8 = *cut;
  std::optional<std::string> limited = limit_nesting(utf8);
  if (limited) utf8 = *limited;
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;  // we never look at them
  GumboOutput* output = gumbo_parse_with_options(&options, utf8.data(), utf8.size());
  auto document = std::make_unique<Document>();
  bool built = output && output->root && TreeBuilder(*document, std::move(base_folder), set_aside).build(output->root);
  // Needed whether or not the build succeeded. The Document has its own copies by now and does not
  // depend on gumbo's memory.
  if (output) gumbo_destroy_output(&options, output);
  return built ? std::move(document) : nullptr;
}

// The buffer doubles for as long as getcwd says the path does not fit; any other failure gives an
// empty folder.
static std::string current_folder() {
  std::vector<char> buffer(4096);
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// The folder is read once, at load, so changing the current folder later does not alter the
// document's base folder.
std::unique_ptr<Document> load_html(const BYTE* bytes, size_t count) {
  return parse_html(decode_html(bytes, count), current_folder());
}

}  // namespace dom
