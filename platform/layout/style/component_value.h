// Component values (CSS Syntax Module Level 3, section 5.4.7) of one
// declaration's value: a token, or a function or bracket with everything
// up to its closing token. Whitespace between them is dropped; commas and
// slashes stay as components of their own.
#pragma once

#include <string_view>
#include <vector>

#include "css/tokenizer.h"

namespace style {

struct Component {
  const css::Token* begin;
  const css::Token* end;

  const css::Token& token() const { return *begin; }
  bool is_single() const { return end - begin == 1; }
  bool is_ident(std::string_view name) const { return is_single() && begin->is_ident(name); }
  bool is_comma() const { return is_single() && begin->is(css::TokenType::Comma); }
  bool is_delim(char c) const { return is_single() && begin->is_delim(c); }
};

using Components = std::vector<Component>;

// The components point into `tokens`, which must outlive them.
Components split_components(const std::vector<css::Token>& tokens);

}  // namespace style
