// Selectors (Selectors Level 4, the subset quest pages use): parsing a
// selector list and matching a selector against an element.
//
// A complex selector is kept as its compound selectors from left to right;
// each compound after the first records the combinator that joins it to
// the one before. Matching goes from the rightmost compound leftwards.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dom {
class Element;
}

namespace css {

// Selectors Level 4 section 17: (ids, classes and the like, types).
struct Specificity {
  uint32_t ids = 0;
  uint32_t classes = 0;
  uint32_t types = 0;

  // One number that orders specificities, for sorting a cascade.
  uint32_t packed() const;
  auto operator<=>(const Specificity&) const = default;
};

enum class Combinator : uint8_t {
  Descendant,         // "a b"
  Child,              // "a > b"
  NextSibling,        // "a + b"
  SubsequentSibling,  // "a ~ b"
};

enum class AttributeMatch : uint8_t {
  Exists,     // [a]
  Equals,     // [a=v]
  Includes,   // [a~=v]: one of the white-space separated words
  DashMatch,  // [a|=v]: v, or v followed by "-"
  Prefix,     // [a^=v]
  Suffix,     // [a$=v]
  Substring,  // [a*=v]
};

enum class PseudoClass : uint8_t {
  Not,
  Is,
  Where,
  NthChild,
  NthLastChild,
  NthOfType,
  NthLastOfType,
  FirstChild,
  LastChild,
  OnlyChild,
  FirstOfType,
  LastOfType,
  OnlyOfType,
  Empty,
  Root,
  Link,
  AnyLink,
  Visited,
  Checked,
  Disabled,
  Enabled,
  Focus,
  Hover,
  Active,
};

enum class PseudoElement : uint8_t { None, Before, After, FirstLine, FirstLetter };

struct Selector;

// The a and b of an+b: matches the positions a*n + b for some n >= 0.
struct NthPattern {
  int a = 0;
  int b = 0;
  bool matches(uint32_t position) const;  // position counts from 1
};

struct SimpleSelector {
  enum class Kind : uint8_t { Type, Universal, Id, Class, Attribute, PseudoClass };
  Kind kind = Kind::Universal;
  std::string name;   // type (lower case), id, class, or attribute name (lower case)
  std::string value;  // attribute value
  AttributeMatch attribute_match = AttributeMatch::Exists;
  bool ignore_case = false;  // the i flag, or an HTML attribute whose values ignore case (type, ...)
  PseudoClass pseudo_class = PseudoClass::Root;
  NthPattern nth;
  std::vector<Selector> arguments;  // of :not(), :is(), :where()
};

struct CompoundSelector {
  Combinator combinator = Combinator::Descendant;  // to the compound on the left; unused for the first
  std::vector<SimpleSelector> simple_selectors;
};

struct Selector {
  std::vector<CompoundSelector> compounds;  // left to right, at least one
  PseudoElement pseudo_element = PseudoElement::None;
  Specificity specificity;
};

struct SelectorError {
  size_t position;  // byte offset in the text where parsing failed
  std::string message;
};

struct SelectorList {
  std::vector<Selector> selectors;
  std::optional<SelectorError> error;  // set when the text did not parse; selectors is then empty

  bool is_valid() const { return !error; }
};

// Parses a comma-separated selector list. Anything malformed rejects the
// whole list, as a style rule with a bad selector is dropped.
SelectorList parse_selector_list(std::string_view text);

// The answers of :is(), :where() and :not() arguments that hold
// combinators, per element. Nested such arguments would otherwise walk the
// tree again for every path to an element (time growing as a power of the
// depth). Pass one cache to a run of matches over the same document (a
// query, a cascade) while no element's state changes; without one, each
// call keeps its own.
struct MatchCache {
  struct Key {
    const SimpleSelector* pseudo_class;
    uint32_t element;  // document order
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return std::hash<const void*>()(k.pseudo_class) * 31 + k.element; }
  };
  std::unordered_map<Key, bool, KeyHash> results;
};

// Whether the element matches the selector, ignoring its pseudo-element
// (the cascade looks at that itself). :root matches scope when it is given,
// else the document's root element.
bool matches(const Selector& selector, const dom::Element& element, const dom::Element* scope = nullptr,
             MatchCache* cache = nullptr);

// Whether the element matches any selector of the list that has no
// pseudo-element.
bool matches_any(const SelectorList& list, const dom::Element& element, const dom::Element* scope = nullptr,
                 MatchCache* cache = nullptr);

}  // namespace css
