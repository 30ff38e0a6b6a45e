// Any text as a style sheet, a style attribute and a media list: parsed,
// and as the sheet of a small page, cascaded and computed in standards and
// quirks mode.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "css/parser.h"
#include "document/parser.h"
#include "style/property_parser.h"
#include "style/style_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  style::ParserContext context{style::ParsingMode::Quirks, "/"};
  style::parse_declarations(css::parse_declaration_list(text), context);
  css::media_list_matches(text);

  std::string page = "<style>" + std::string(text) +
                     "</style><div id=a class='x y'><p>1<a href=#>2</a></p><table border=1><tr><td>c</td></tr></table>"
                     "<pre>p</pre><font size=+1 color=red>f</font><input type=checkbox></div>";
  for (const char* prefix : {"<!DOCTYPE html>", ""}) {
    auto document = dom::parse_html(prefix + page);
    if (!document) continue;
    style::StyleEngine styles(*document);
    for (const dom::Element* e : document->elements()) {
      const style::ComputedStyle& s = styles.style_of(*e);
      if (s.font_size.px < 0 || s.opacity < 0 || s.opacity > 1) __builtin_trap();
    }
  }
  return 0;
}
