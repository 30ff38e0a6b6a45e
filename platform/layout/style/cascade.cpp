/*
 * Compiles style sheets into indexed rule sets and works out which declarations apply to an
 * element. Adding a sheet parses each rule, files one entry per selector in a bucket and records
 * which state pseudo-classes the selectors use. For an element, the candidate buckets are looked
 * up, thinned by the ancestor filter, fully matched and sorted. The cascade then writes the
 * matched declarations into the output from weakest to strongest, so precedence comes purely from
 * the order of writes. Entries point into rules owned by their set, so a set must outlive whatever
 * was collected from it.
 */
#include "style/cascade.h"

#include <algorithm>
#include <utility>

#include "document/dom.h"
#include "style/user_agent_style_sheet.h"

namespace style {

namespace {

// Bits of the state pseudo-classes in one selector, arguments included.
// Walks :not()/:is() arguments with an explicit stack: their nesting is
// written by the page.
uint8_t selector_state_dependencies(const css::Selector& root) {
  uint8_t bits = 0;
  std::vector<const css::Selector*> pending{&root};
  while (!pending.empty()) {
    const css::Selector* selector = pending.back();
    pending.pop_back();
    for (const css::CompoundSelector& compound : selector->compounds) {
      for (const css::SimpleSelector& simple : compound.simple_selectors) {
        // Arguments are followed for pseudo-classes alone. For "a:not(:hover):focus" the walk
        // yields DependsOnHover | DependsOnFocus, 1 | 4 = 5.
        if (simple.kind != css::SimpleSelector::Kind::PseudoClass) continue;
        switch (simple.pseudo_class) {
          case css::PseudoClass::Hover:
            bits |= DependsOnHover;
            break;
          case css::PseudoClass::Active:
            bits |= DependsOnActive;
            break;
          case css::PseudoClass::Focus:
            bits |= DependsOnFocus;
            break;
          case css::PseudoClass::Checked:
            bits |= DependsOnChecked;
            break;
          case css::PseudoClass::Disabled:
          case css::PseudoClass::Enabled:
          case css::PseudoClass::Visited:
            bits |= DependsOnOtherState;
            break;
          default:
            break;
        }
        for (const css::Selector& argument : simple.arguments) pending.push_back(&argument);
      }
    }
  }
  return bits;
}

// Wraps a copy of the compound in a one-compound selector to reuse the walk above, so a state
// nested in :not() or :is() counts too.
bool compound_has_state(const css::CompoundSelector& compound) {
  css::Selector single;
  single.compounds.push_back(compound);
  return selector_state_dependencies(single) != 0;
}

}  // namespace

void RuleSet::add_style_sheet(const css::StyleSheet& sheet, const ParserContext& context) {
  for (const css::StyleRule& style_rule : sheet.rules) {
    // Each rule gets its own heap allocation because entries keep raw pointers to it and to its
    // selectors. When m_rules grows, it moves the owning pointers and the rules stay where they
    // are.
    auto rule = std::make_unique<CompiledRule>();
    rule->selectors = css::parse_selector_list(style_rule.selector_text);
    if (!rule->selectors.is_valid()) continue;
    rule->declarations = parse_declarations(style_rule.declarations, context);
    // A rule dropped here leaves no entry, uses no order number and adds no state bits.
    if (rule->declarations.empty()) continue;
    rule->has_important = std::any_of(rule->declarations.begin(), rule->declarations.end(),
                                      [](const PropertyDeclaration& d) { return d.important; });
    for (const css::Selector& selector : rule->selectors.selectors)
      add_entry(selector, *rule, *buckets_for(selector.pseudo_element));
    m_rules.push_back(std::move(rule));
  }
}

RuleSet::Buckets* RuleSet::buckets_for(css::PseudoElement pseudo) {
  // Casting const away is sound because this overload is called on a non-const set.
  return const_cast<Buckets*>(std::as_const(*this).buckets_for(pseudo));
}

// The enum value is the array index, so every css::PseudoElement value must stay below the size of
// m_buckets.
const RuleSet::Buckets* RuleSet::buckets_for(css::PseudoElement pseudo) const { return &m_buckets[size_t(pseudo)]; }

bool RuleSet::has_rules_for(css::PseudoElement pseudo) const { return !buckets_for(pseudo)->empty(); }

void RuleSet::add_entry(const css::Selector& selector, const CompiledRule& rule, Buckets& buckets) {
  // The order counter runs on across sheets and pseudo-elements, so a later sheet's selectors rank
  // after earlier ones of equal specificity.
  Entry entry{&selector, &rule, selector.specificity.packed(), m_next_order++, {}};

  // Ancestor names: compounds reached through descendant and child
  // combinators only (a sibling's names say nothing about ancestors).
  size_t hash_count = 0;
  // The combinator stored at k joins compound k - 1 to k. For "#a .b > p", k = 2 records .b and k
  // = 1 records #a; for ".x + .y p", .y is recorded and the loop stops at "+". Stopping early
  // merely weakens the filtering.
  for (size_t k = selector.compounds.size(); k-- > 1;) {
    css::Combinator combinator = selector.compounds[k].combinator;
    if (combinator != css::Combinator::Descendant && combinator != css::Combinator::Child) break;
    for (const css::SimpleSelector& simple : selector.compounds[k - 1].simple_selectors) {
      // Names beyond the array's capacity are dropped. That cannot lose a match, since the full
      // matcher still checks the whole selector.
      if (hash_count == entry.ancestor_hashes.size()) break;
      if (simple.kind == css::SimpleSelector::Kind::Id)
        entry.ancestor_hashes[hash_count++] = ancestor_name_hash(NameKind::Id, simple.name);
      else if (simple.kind == css::SimpleSelector::Kind::Class)
        entry.ancestor_hashes[hash_count++] = ancestor_name_hash(NameKind::Class, simple.name);
      else if (simple.kind == css::SimpleSelector::Kind::Type)
        entry.ancestor_hashes[hash_count++] = ancestor_name_hash(NameKind::Tag, simple.name);
    }
  }

  uint8_t states = selector_state_dependencies(selector);
  m_state_dependencies |= states;
  if (states) {
    // Checks the compound directly left of each sibling combinator. In ":hover p + q" that is p,
    // which has no state, so the flag stays unset.
    for (size_t k = 1; k < selector.compounds.size(); ++k) {
      css::Combinator combinator = selector.compounds[k].combinator;
      bool sibling = combinator == css::Combinator::NextSibling || combinator == css::Combinator::SubsequentSibling;
      if (sibling && compound_has_state(selector.compounds[k - 1])) m_state_before_sibling = true;
    }
  }

  // The bucket: the rightmost compound's id, else a class, else its tag.
  const css::CompoundSelector& subject = selector.compounds.back();
  // An element must satisfy the whole compound, so filing under one of its names is enough and
  // keeps an entry from being found twice. "p.a.b" goes under class a, the first class; "p.a#x"
  // goes under id x.
  const css::SimpleSelector* key = nullptr;
  for (const css::SimpleSelector& simple : subject.simple_selectors) {
    if (simple.kind == css::SimpleSelector::Kind::Id) {
      key = &simple;
      break;
    }
    if (simple.kind == css::SimpleSelector::Kind::Class && (!key || key->kind == css::SimpleSelector::Kind::Type))
      key = &simple;
    if (simple.kind == css::SimpleSelector::Kind::Type && !key) key = &simple;
  }
  if (!key)
    buckets.universal.push_back(entry);
  else if (key->kind == css::SimpleSelector::Kind::Id)
    buckets.id[key->name].push_back(entry);
  else if (key->kind == css::SimpleSelector::Kind::Class)
    buckets.class_[key->name].push_back(entry);
  else
    buckets.tag[key->name].push_back(entry);
}

// The filter must hold the element's ancestors at this point, or valid matches are rejected.
// Results are appended and point into the bucket vectors, so adding another sheet to the set can
// invalidate them.
void RuleSet::collect_matching(const dom::Element& element, const AncestorFilter& filter, css::PseudoElement pseudo,
                               std::vector<const Entry*>& out) const {
  const Buckets* buckets = buckets_for(pseudo);
  size_t first = out.size();
  auto try_bucket = [&](const std::vector<Entry>& bucket) {
    for (const Entry& entry : bucket) {
      bool rejected = false;
      for (uint32_t hash : entry.ancestor_hashes) {
        // Zero marks an unused slot. A name that happened to hash to zero would just go
        // unfiltered.
        if (hash && !filter.may_contain(hash)) {
          rejected = true;
          break;
        }
      }
      if (!rejected && css::matches(*entry.selector, element)) out.push_back(&entry);
    }
  };
  auto try_map = [&](const std::unordered_map<std::string, std::vector<Entry>>& map, const std::string& name) {
    if (map.empty()) return;
    auto it = map.find(name);
    if (it != map.end()) try_bucket(it->second);
  };
  if (!element.id().empty()) try_map(buckets->id, element.id());
  const std::vector<std::string>& classes = element.class_names();
  // For class="a b a" the third name is first found at index 0, not 2, and is skipped; otherwise
  // its entries would be collected twice.
  for (size_t i = 0; i < classes.size(); ++i) {
    // A class written twice is one class.
    if (std::find(classes.begin(), classes.begin() + long(i), classes[i]) == classes.begin() + long(i))
      try_map(buckets->class_, classes[i]);
  }
  try_map(buckets->tag, element.tag_name());
  try_bucket(buckets->universal);
  // Buckets are visited by kind, not by precedence, hence the sort. It covers the newly appended
  // part alone, and unique order numbers within a set leave no ties.
  std::sort(out.begin() + long(first), out.end(), [](const Entry* a, const Entry* b) {
    return a->specificity != b->specificity ? a->specificity < b->specificity : a->order < b->order;
  });
}

const RuleSet& user_agent_rules() {
  // A function-local static is built on the first call, and the language makes that initialization
  // thread-safe.
  static const RuleSet rules = [] {
    RuleSet set;
    set.add_style_sheet(css::parse_style_sheet(user_agent_style_sheet()), {});
    return set;
  }();
  return rules;
}

const RuleSet& user_agent_quirks_rules() {
  static const RuleSet rules = [] {
    RuleSet set;
    set.add_style_sheet(css::parse_style_sheet(user_agent_quirks_style_sheet()), {});
    return set;
  }();
  return rules;
}

namespace {

enum class Importance { Normal, Important };

// Passes on the address of each value, so the block has to stay alive and unmodified while the
// result refers to it.
void apply_block(const DeclarationBlock& block, Importance importance, CascadedValues& out) {
  bool important = importance == Importance::Important;
  for (const PropertyDeclaration& d : block) {
    if (d.important == important) out.set(d.id, &d.value);
  }
}

void apply_entries(const std::vector<const RuleSet::Entry*>& entries, size_t begin, size_t end, Importance importance,
                   CascadedValues& out) {
  for (size_t i = begin; i < end; ++i) {
    const CompiledRule& rule = *entries[i]->rule;
    // The flag computed when the rule was added spares the important pass from scanning blocks
    // with nothing important in them.
    if (importance == Importance::Normal || rule.has_important) apply_block(rule.declarations, importance, out);
  }
}

}  // namespace

void cascade(const dom::Element& element, css::PseudoElement pseudo, const AncestorFilter& filter,
             const RuleSet& user_agent, const RuleSet* user_agent_quirks, const RuleSet& author,
             const ElementDeclarations& own, CascadedValues& out) {
  // One thread styles; the scratch list keeps its capacity between elements.
  static std::vector<const RuleSet::Entry*> matched;
  // The shared list makes this function non-reentrant: a nested call would overwrite the matches
  // in use.
  matched.clear();
  user_agent.collect_matching(element, filter, pseudo, matched);
  if (user_agent_quirks) {
    // The quirks sheet comes after the main one: equal specificity, later wins.
    static std::vector<const RuleSet::Entry*> quirks;
    quirks.clear();
    user_agent_quirks->collect_matching(element, filter, pseudo, quirks);
    matched.insert(matched.end(), quirks.begin(), quirks.end());
  }
  // Splits the list by origin. With 3 user-agent and 2 author matches, [0, 3) and [3, 5) are
  // applied separately, so specificity is never compared between origins.
  size_t author_begin = matched.size();
  author.collect_matching(element, filter, pseudo, matched);
  size_t author_end = matched.size();

  // Later writes win: lowest precedence first.
  apply_entries(matched, 0, author_begin, Importance::Normal, out);
  // Hints are written before author rules, so even a bare tag selector in an author sheet
  // overrides them.
  if (own.presentational_hints) apply_block(*own.presentational_hints, Importance::Normal, out);
  apply_entries(matched, author_begin, author_end, Importance::Normal, out);
  if (own.style_attribute) apply_block(*own.style_attribute, Importance::Normal, out);
  // With "p { color: red !important }" and style="color: blue", blue was written just above and
  // red replaces it here. An important blue would win back in the next step.
  apply_entries(matched, author_begin, author_end, Importance::Important, out);
  if (own.style_attribute) apply_block(*own.style_attribute, Importance::Important, out);
  // Importance reverses the origins, so the user agent's important declarations go last and
  // nothing overrides them.
  apply_entries(matched, 0, author_begin, Importance::Important, out);
}

}  // namespace style
