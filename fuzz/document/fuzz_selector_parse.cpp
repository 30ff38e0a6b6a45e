// Any text as a selector list: parsed, and when valid matched against a
// small page.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "css/selector.h"
#include "document/parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first input and shared by all later ones.
  static const auto document = dom::parse_html(
      "<div id=a class='x y' lang=en-US><p>1<a href=#>2</a></p><ul><li>a<li>b<li>c</ul>"
      "<input type=checkbox checked><select><option>o</select><custom-tag foo=bar></custom-tag></div>");
  css::SelectorList list = css::parse_selector_list(std::string_view(reinterpret_cast<const char*>(data), size));
  // Traps when a list is both valid and in error, or neither.
  if (list.is_valid() == list.error.has_value()) __builtin_trap();
  // A position equal to size is allowed: the error may lie at the end of the input.
  if (list.error && list.error->position > size) __builtin_trap();
  if (!list.is_valid()) return 0;
  for (const dom::Element* e : document->elements()) {
    css::matches_any(list, *e);
    // Matches again with the root element as the scope.
    css::matches_any(list, *e, &document->root());
  }
  return 0;
}
