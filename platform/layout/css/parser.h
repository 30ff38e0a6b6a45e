// The CSS parser of CSS Syntax Module Level 3, section 5: a style sheet
// as a list of style rules, each a selector text and its declarations.
//
// This layer knows the syntax only. A declaration is a property name and
// the tokens of its value; whether the value suits the property is decided
// by the style layer, which drops what it cannot use, as browsers do.
//
// What the syntax drops (error recovery as the standard gives it): a
// declaration without a colon, a rule whose block never opens, an at-rule
// we do not know, the contents of @media blocks for other media. @media
// blocks for screen or all are flattened into the rule list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "css/tokenizer.h"

namespace css {

struct Declaration {
  std::string name;          // lower case
  std::vector<Token> value;  // without surrounding whitespace and without !important
  bool important = false;
};

struct StyleRule {
  std::string selector_text;  // the prelude as written, whitespace trimmed
  std::vector<Declaration> declarations;
};

struct StyleSheet {
  std::vector<StyleRule> rules;
  std::vector<std::string> imports;  // URLs of @import rules, in order
};

StyleSheet parse_style_sheet(std::string_view text);

// The contents of a style attribute.
std::vector<Declaration> parse_declaration_list(std::string_view text);

// tokens[i] opens a block (a function token or an opening bracket): the
// index just past its closing token, or `end` when the input ends first.
size_t skip_block(const std::vector<Token>& tokens, size_t i, size_t end);

// Whether a media query list (the prelude of @media, or the media attribute
// of <style> and <link>) applies to our screen: a query for screen or all
// whose media features hold. Features that depend on the view's size are
// not known to style; a query with one does not apply. An empty list
// applies.
bool media_list_matches(std::string_view media_list);

}  // namespace css
