// The cascade (CSS Cascading and Inheritance Level 3, section 6): which
// declaration wins for each property of an element.
//
// A RuleSet keeps the style rules of one origin, one entry per selector,
// in buckets keyed by what the selector's rightmost compound requires: its
// id, else one of its classes, else its tag; the rest go in one universal
// bucket. An element only tries the buckets of its own id, classes and
// tag, plus the universal one, so the rules tried per element depend on
// the style sheets and never on the size of the page. Each entry also
// keeps the names its ancestors must have, for the ancestor filter.
// Rules for each pseudo-element have buckets of their own.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "css/selector.h"
#include "style/ancestor_filter.h"
#include "style/property_parser.h"
#include "style/style_builder.h"

namespace style {

// A style rule after parsing: its selectors and its valid declarations.
struct CompiledRule {
  css::SelectorList selectors;
  DeclarationBlock declarations;
  bool has_important = false;
};

// The state pseudo-classes the rules of a set use, for restyling.
enum StateDependency : uint8_t {
  DependsOnHover = 1,
  DependsOnActive = 2,
  DependsOnFocus = 4,
  DependsOnChecked = 8,
  DependsOnOtherState = 16,  // :disabled, :enabled, :visited
};

class RuleSet {
 public:
  // Adds a style sheet's rules after the ones already there.
  void add_style_sheet(const css::StyleSheet& sheet, const ParserContext& context);

  struct Entry {
    const css::Selector* selector;
    const CompiledRule* rule;
    uint32_t specificity;                     // packed
    uint32_t order;                           // position among the set's selectors
    std::array<uint32_t, 4> ancestor_hashes;  // 0 where unused
  };

  // The entries whose selectors match the element (or one of its
  // pseudo-elements), in cascade order: by specificity, then by order.
  void collect_matching(const dom::Element& element, const AncestorFilter& filter, css::PseudoElement pseudo,
                        std::vector<const Entry*>& out) const;
  // Whether some rule styles the pseudo-element.
  bool has_rules_for(css::PseudoElement pseudo) const;

  uint8_t state_dependencies() const { return m_state_dependencies; }
  // Whether a state pseudo-class sits left of a sibling combinator
  // (":hover + p"): a state change then reaches later siblings.
  bool has_state_before_sibling_combinator() const { return m_state_before_sibling; }

 private:
  struct Buckets {
    std::unordered_map<std::string, std::vector<Entry>> id;
    std::unordered_map<std::string, std::vector<Entry>> class_;
    std::unordered_map<std::string, std::vector<Entry>> tag;
    std::vector<Entry> universal;
    bool empty() const { return id.empty() && class_.empty() && tag.empty() && universal.empty(); }
  };
  void add_entry(const css::Selector& selector, const CompiledRule& rule, Buckets& buckets);
  // The buckets of the element itself or of one of its pseudo-elements.
  Buckets* buckets_for(css::PseudoElement pseudo);
  const Buckets* buckets_for(css::PseudoElement pseudo) const;

  std::vector<std::unique_ptr<CompiledRule>> m_rules;
  Buckets m_buckets[5];  // by css::PseudoElement
  uint32_t m_next_order = 0;
  uint8_t m_state_dependencies = 0;
  bool m_state_before_sibling = false;
};

// The user-agent rules, parsed once for the process; the quirks-mode
// additions are a second set.
const RuleSet& user_agent_rules();
const RuleSet& user_agent_quirks_rules();

// What the cascade looks at for one element besides the rule sets.
struct ElementDeclarations {
  const DeclarationBlock* presentational_hints = nullptr;
  const DeclarationBlock* style_attribute = nullptr;
};

// Fills `out` with the winning declaration of each property of the
// element, or of its pseudo-element when `pseudo` names one. Origins and
// importance in increasing precedence: user agent, presentational hints,
// author rules, the style attribute, then the important declarations of
// author rules, of the style attribute, and of the user agent.
void cascade(const dom::Element& element, css::PseudoElement pseudo, const AncestorFilter& filter,
             const RuleSet& user_agent, const RuleSet* user_agent_quirks, const RuleSet& author,
             const ElementDeclarations& own, CascadedValues& out);

}  // namespace style
