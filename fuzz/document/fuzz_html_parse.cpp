// Any bytes as a page: decoded and parsed once, then read back the ways the
// player reads a page (markup, text, handles, a few queries).
#include <cstddef>
#include <cstdint>

#include "css/selector.h"
#include "document/decode.h"
#include "document/parser.h"
#include "document/serialize.h"
#include "document/text_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = dom::decode_html(data, size);
  if (!dom::is_valid_utf8(text)) __builtin_trap();
  auto document = dom::parse_html(text);
  if (!document) return 0;
  static const css::SelectorList selectors = css::parse_selector_list("p > a:first-child, :empty, [href^=x] ~ *");
  size_t matched = 0;
  for (const dom::Element* e : document->elements()) {
    matched += css::matches_any(selectors, *e);
    if (document->element_by_handle(e->handle()) != e) __builtin_trap();
  }
  if (matched > document->elements().size()) __builtin_trap();
  std::string outer = dom::outer_html(document->root());
  std::string inner = dom::inner_text(document->root());
  if (!dom::is_valid_utf8(outer) || !dom::is_valid_utf8(inner)) __builtin_trap();
  return 0;
}
