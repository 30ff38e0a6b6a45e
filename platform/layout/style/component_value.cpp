/*
 * Splits a token list into component values, dropping top-level whitespace and keeping a function
 * or bracketed block together as one component.
 */
#include "style/component_value.h"

#include "css/parser.h"

namespace style {

Components split_components(const std::vector<css::Token>& tokens) {
  Components out;
  size_t i = 0, n = tokens.size();
  while (i < n) {
    const css::Token& t = tokens[i];
    if (t.is(css::TokenType::Whitespace)) {
      ++i;
      continue;
    }
    size_t next = i + 1;
    if (t.is(css::TokenType::Function) || t.is(css::TokenType::OpenParen) || t.is(css::TokenType::OpenSquare) ||
        t.is(css::TokenType::OpenCurly))
      next = css::skip_block(tokens, i, n);
    // Components are pointer ranges into the caller's vector, which must outlive them unchanged.
    out.push_back({tokens.data() + i, tokens.data() + next});
    i = next;
  }
  return out;
}

}  // namespace style
