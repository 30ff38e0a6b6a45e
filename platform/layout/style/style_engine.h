// The style of one document: its style sheets, the cascade over them and
// the computed style of every element.
//
// Made once per document, after parsing. It collects, in cascade order,
// the user-agent style sheet, the presentational attributes (bgcolor,
// align, <font color> ...), the author sheets of <style> and
// <link rel=stylesheet href> in document order (files read relative to
// the document's base folder), and each element's style attribute. Then it
// computes every element's style in document order, parents first, into a
// side vector indexed by the element's document order.
//
// The DOM never changes after parsing; only interaction state does (hover,
// active, focus, checked). restyle_after_state_change() recomputes what
// such a change can reach and reports what layout has to redo.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "style/cascade.h"
#include "style/computed_style.h"
#include "style/presentational_hints.h"

namespace dom {
class Document;
class Element;
enum class State : uint32_t;
}  // namespace dom

namespace style {

// How much of the rendering a style change invalidates.
enum class StyleChange : uint8_t {
  None,
  Paint,   // only properties that do not move boxes: colours, backgrounds, visibility, cursor ...
  Layout,  // a property that sizes or places boxes changed
};

struct RestyleResult {
  StyleChange change = StyleChange::None;
  std::vector<const dom::Element*> changed;  // elements whose computed style changed, in document order
};

class StyleEngine {
 public:
  // Styles in the document's own mode (quirks for a page without a
  // standards doctype), or in the mode given.
  explicit StyleEngine(const dom::Document& document);
  StyleEngine(const dom::Document& document, ParsingMode mode);
  ~StyleEngine();
  StyleEngine(const StyleEngine&) = delete;
  StyleEngine& operator=(const StyleEngine&) = delete;

  const dom::Document& document() const { return m_document; }

  // The computed style of an element of this document.
  const ComputedStyle& style_of(const dom::Element& element) const;
  // The style of the element's ::before or ::after; null when it generates
  // no box (its content is none or normal, or its display is none).
  const ComputedStyle* pseudo_style_of(const dom::Element& element, css::PseudoElement pseudo) const;
  // Whether rules style the element's ::first-letter or ::first-line.
  bool has_first_rules(const dom::Element& element, css::PseudoElement pseudo) const;
  // The style of the element's ::first-letter or ::first-line over
  // `parent`, the style of what the letter or line sits in: the
  // properties CSS 2.1 section 5.12 lets those pseudo-elements take from
  // their rules, the others inherited from `parent` or initial. A floated
  // first letter is a block, any other one inline. Null when no rule
  // matches.
  std::optional<ComputedStyle> first_pseudo_style(const dom::Element& element, css::PseudoElement pseudo,
                                                  const ComputedStyle& parent) const;
  // The style of the element (or of its ::before or ::after) computed
  // again over another parent style: an inline on a first line inherits
  // from the line's style. `ancestors` holds the element's ancestors.
  ComputedStyle restyled_over(const dom::Element& element, css::PseudoElement pseudo, const ComputedStyle& parent,
                              const AncestorFilter& ancestors) const;

  // Call after setting or clearing state flags on `elements` (the elements
  // whose flags changed, e.g. every element that entered or left :hover).
  // Computes again the styles those changes can affect: the elements, their
  // descendants, and their later siblings' subtrees when a sibling
  // combinator follows a state pseudo-class somewhere. Naming the state
  // that changed lets a change no rule looks at cost nothing.
  RestyleResult restyle_after_state_change(std::span<const dom::Element* const> elements,
                                           std::optional<dom::State> state = std::nullopt);

 private:
  void collect_style_sheets();
  void add_style_sheet(std::string_view text, const std::string& base_folder, int import_depth);
  std::optional<std::string> read_style_sheet_file(const std::string& path);
  void compute_subtree(const dom::Element& root);
  ComputedStyle compute_element(const dom::Element& element, const AncestorFilter& filter);
  void compute_pseudo_element(const dom::Element& element, css::PseudoElement pseudo, const AncestorFilter& filter);
  void cascade_first_pseudo_element(const dom::Element& element, css::PseudoElement pseudo,
                                    const AncestorFilter& filter);

  const dom::Document& m_document;
  ParsingMode m_mode;
  RuleSet m_author_rules;
  HintContext m_hint_context;
  std::unordered_map<uint32_t, DeclarationBlock> m_style_attributes;  // by document order
  std::vector<std::string> m_loaded_sheets;  // paths of linked and imported sheets, against import loops
  size_t m_sheet_bytes = 0;                  // read from sheet files so far
  std::vector<ComputedStyle> m_styles;       // by document order
  // The styles of ::before (key 2 * document order) and ::after (key one
  // more), kept once made so that boxes may point at them across restyles.
  std::unordered_map<uint32_t, ComputedStyle> m_pseudo_styles;
  // The cascaded values of ::first-line (key 2 * document order) and
  // ::first-letter (key one more), for the elements some rule styles
  // them on: their styles depend on where the line or letter falls, so
  // the box tree computes them.
  std::unordered_map<uint32_t, CascadedValues> m_first_cascades;
};

}  // namespace style
