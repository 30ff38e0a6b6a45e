// Matching a selector against an element, from the rightmost compound
// leftwards. A failure says how far it reaches, so that a descendant or
// sibling combinator stops trying further ancestors or siblings once no
// choice can succeed: "a b c d" against a deep tree costs no more than a
// walk up it for each combinator.
#include "css/selector.h"

#include <memory>

#include "document/dom.h"
#include "document/select_options.h"

namespace css {

namespace {

// What one matching call carries along: the scope :root stands for, and
// the cache of argument results (made on first need when none was given).
struct MatchContext {
  const dom::Element* scope;
  MatchCache* cache;
  std::unique_ptr<MatchCache> own_cache;

  MatchCache& results() {
    if (!cache) {
      own_cache = std::make_unique<MatchCache>();
      cache = own_cache.get();
    }
    return *cache;
  }
};

enum class Match {
  Matches,
  FailsLocally,      // another element in this position might match
  FailsAllSiblings,  // no later sibling can help: try the parent's level
  FailsCompletely,   // no ancestor can help either
};

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool equals(std::string_view a, std::string_view b, bool ignore_case) {
  if (a.size() != b.size()) return false;
  if (!ignore_case) return a == b;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
  return true;
}

bool starts_with(std::string_view s, std::string_view prefix, bool ignore_case) {
  return s.size() >= prefix.size() && equals(s.substr(0, prefix.size()), prefix, ignore_case);
}

bool ends_with(std::string_view s, std::string_view suffix, bool ignore_case) {
  return s.size() >= suffix.size() && equals(s.substr(s.size() - suffix.size()), suffix, ignore_case);
}

bool contains(std::string_view s, std::string_view part, bool ignore_case) {
  if (part.size() > s.size()) return false;
  for (size_t i = 0; i + part.size() <= s.size(); ++i)
    if (equals(s.substr(i, part.size()), part, ignore_case)) return true;
  return false;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool includes_word(std::string_view s, std::string_view word, bool ignore_case) {
  if (word.empty()) return false;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && is_space(s[i])) ++i;
    size_t start = i;
    while (i < s.size() && !is_space(s[i])) ++i;
    if (i > start && equals(s.substr(start, i - start), word, ignore_case)) return true;
  }
  return false;
}

bool matches_attribute(const SimpleSelector& s, const dom::Element& e) {
  const std::string* value = e.attribute(s.name);
  if (!value) return false;
  const std::string& v = *value;
  bool ic = s.ignore_case;
  switch (s.attribute_match) {
    case AttributeMatch::Exists:
      return true;
    case AttributeMatch::Equals:
      return equals(v, s.value, ic);
    case AttributeMatch::Includes:
      return includes_word(v, s.value, ic);
    case AttributeMatch::DashMatch:
      return equals(v, s.value, ic) ||
             (starts_with(v, s.value, ic) && v.size() > s.value.size() && v[s.value.size()] == '-');
    // The three substring forms match nothing when the value sought is empty.
    case AttributeMatch::Prefix:
      return !s.value.empty() && starts_with(v, s.value, ic);
    case AttributeMatch::Suffix:
      return !s.value.empty() && ends_with(v, s.value, ic);
    case AttributeMatch::Substring:
      return !s.value.empty() && contains(v, s.value, ic);
  }
  return false;
}

bool is_link(const dom::Element& e) {
  return (e.has_tag("a") || e.has_tag("area") || e.has_tag("link")) && e.has_attribute("href");
}

// Elements that can be disabled, for :disabled and :enabled. An element
// that its own style made an edit is not one: its kind is decided after
// its style, and a later restyle must match it as the first style did.
bool is_form_element(const dom::Element& e) {
  dom::ControlKind kind = e.control_kind();
  return (kind != dom::ControlKind::None && kind != dom::ControlKind::Edit) || e.has_tag("input") ||
         e.has_tag("option") || e.has_tag("optgroup") || e.has_tag("fieldset");
}

// An option is checked when its select has it chosen; the select is its
// parent or, inside an optgroup, its grandparent.
bool is_selected_option(const dom::Element& option) {
  const dom::Element* p = option.parent();
  if (p && p->has_tag("optgroup")) p = p->parent();
  return p && p->control_kind() == dom::ControlKind::Select && dom::is_option_selected(*p, option);
}

bool has_no_content(const dom::Element& e) {
  for (const auto& child : e.children()) {
    if (child->is_element()) return false;
    if (child->is_text() && !static_cast<const dom::Text&>(*child).data().empty()) return false;
  }
  return true;
}

Match match_from(const Selector& selector, size_t i, const dom::Element& e, MatchContext& context);

bool matches_in_context(const Selector& selector, const dom::Element& e, MatchContext& context) {
  return match_from(selector, selector.compounds.size() - 1, e, context) == Match::Matches;
}

// An argument with a combinator walks other elements, and a nested one
// would walk them again for every path: its answers are remembered.
bool has_combinator(const SimpleSelector& s) {
  for (const Selector& argument : s.arguments)
    if (argument.compounds.size() > 1) return true;
  return false;
}

bool matches_any_argument(const SimpleSelector& s, const dom::Element& e, MatchContext& context) {
  auto test = [&] {
    for (const Selector& argument : s.arguments)
      if (matches_in_context(argument, e, context)) return true;
    return false;
  };
  if (!has_combinator(s)) return test();
  MatchCache::Key key{&s, e.document_order()};
  auto& results = context.results().results;
  if (auto it = results.find(key); it != results.end()) return it->second;
  bool result = test();
  results[key] = result;
  return result;
}

bool matches_pseudo_class(const SimpleSelector& s, const dom::Element& e, MatchContext& context) {
  uint32_t index = e.element_index() + 1;
  uint32_t count = e.element_sibling_count();
  uint32_t type_index = e.index_of_type() + 1;
  uint32_t type_count = e.count_of_type();
  switch (s.pseudo_class) {
    case PseudoClass::Not:
      return !matches_any_argument(s, e, context);
    case PseudoClass::Is:
    case PseudoClass::Where:
      return matches_any_argument(s, e, context);
    case PseudoClass::NthChild:
      return s.nth.matches(index);
    case PseudoClass::NthLastChild:
      return s.nth.matches(count - index + 1);
    case PseudoClass::NthOfType:
      return s.nth.matches(type_index);
    case PseudoClass::NthLastOfType:
      return s.nth.matches(type_count - type_index + 1);
    case PseudoClass::FirstChild:
      return index == 1;
    case PseudoClass::LastChild:
      return index == count;
    case PseudoClass::OnlyChild:
      return count == 1;
    case PseudoClass::FirstOfType:
      return type_index == 1;
    case PseudoClass::LastOfType:
      return type_index == type_count;
    case PseudoClass::OnlyOfType:
      return type_count == 1;
    case PseudoClass::Empty:
      return has_no_content(e);
    case PseudoClass::Root:
      return context.scope ? &e == context.scope : &e == &e.document().root();
    case PseudoClass::Link:
      return is_link(e) && !e.has_state(dom::State::Visited);
    case PseudoClass::AnyLink:
      return is_link(e);
    case PseudoClass::Visited:
      return is_link(e) && e.has_state(dom::State::Visited);
    case PseudoClass::Checked:
      if (e.has_tag("option")) return is_selected_option(e);
      return e.has_state(dom::State::Checked);
    case PseudoClass::Disabled:
      return is_form_element(e) && e.has_state(dom::State::Disabled);
    case PseudoClass::Enabled:
      return is_form_element(e) && !e.has_state(dom::State::Disabled);
    case PseudoClass::Focus:
      return e.has_state(dom::State::Focus);
    case PseudoClass::Hover:
      return e.has_state(dom::State::Hover);
    case PseudoClass::Active:
      return e.has_state(dom::State::Active);
  }
  return false;
}

bool matches_simple(const SimpleSelector& s, const dom::Element& e, MatchContext& context) {
  switch (s.kind) {
    case SimpleSelector::Kind::Universal:
      return true;
    case SimpleSelector::Kind::Type:
      return e.tag_name() == s.name;
    case SimpleSelector::Kind::Id:
      return !s.name.empty() && e.id() == s.name;
    case SimpleSelector::Kind::Class:
      return e.has_class(s.name);
    case SimpleSelector::Kind::Attribute:
      return matches_attribute(s, e);
    case SimpleSelector::Kind::PseudoClass:
      return matches_pseudo_class(s, e, context);
  }
  return false;
}

bool matches_compound(const CompoundSelector& compound, const dom::Element& e, MatchContext& context) {
  for (const SimpleSelector& s : compound.simple_selectors)
    if (!matches_simple(s, e, context)) return false;
  return true;
}

Match match_from(const Selector& selector, size_t i, const dom::Element& e, MatchContext& context) {
  const CompoundSelector& compound = selector.compounds[i];
  if (!matches_compound(compound, e, context)) return Match::FailsLocally;
  if (i == 0) return Match::Matches;
  switch (compound.combinator) {
    case Combinator::Descendant:
      for (const dom::Element* p = e.parent(); p; p = p->parent()) {
        Match m = match_from(selector, i - 1, *p, context);
        if (m == Match::Matches || m == Match::FailsCompletely) return m;
      }
      return Match::FailsCompletely;
    case Combinator::Child:
      if (!e.parent()) return Match::FailsCompletely;
      return match_from(selector, i - 1, *e.parent(), context);
    case Combinator::NextSibling: {
      const dom::Element* previous = e.previous_element_sibling();
      if (!previous) return Match::FailsAllSiblings;
      return match_from(selector, i - 1, *previous, context);
    }
    case Combinator::SubsequentSibling:
      for (const dom::Element* s = e.previous_element_sibling(); s; s = s->previous_element_sibling()) {
        Match m = match_from(selector, i - 1, *s, context);
        if (m != Match::FailsLocally) return m;
      }
      return Match::FailsAllSiblings;
  }
  return Match::FailsCompletely;
}

}  // namespace

bool matches(const Selector& selector, const dom::Element& element, const dom::Element* scope, MatchCache* cache) {
  if (selector.compounds.empty()) return false;
  MatchContext context{scope, cache, nullptr};
  return matches_in_context(selector, element, context);
}

bool matches_any(const SelectorList& list, const dom::Element& element, const dom::Element* scope, MatchCache* cache) {
  MatchContext context{scope, cache, nullptr};
  for (const Selector& selector : list.selectors) {
    if (selector.pseudo_element == PseudoElement::None && !selector.compounds.empty() &&
        matches_in_context(selector, element, context))
      return true;
  }
  return false;
}

}  // namespace css
