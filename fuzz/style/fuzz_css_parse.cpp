// Any text as the style sheet of a small page: parsed once, cascaded and
// computed for every element. An input of even length is styled in
// standards mode, one of odd length in quirks mode (unitless lengths,
// hashless colours), so mutations cover both.
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/parser.h"
#include "style/style_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto document = dom::parse_html(
      "<!DOCTYPE html><style>" + std::string(reinterpret_cast<const char*>(data), size) +
      "</style><div id=a class='x y' style='margin:1px'><p>1<a href=#>2</a></p><table border=1><tr><td>c</td></tr>"
      "</table><pre>p</pre><font size=+1 color=red>f</font><input type=checkbox></div>");
  if (!document) return 0;
  style::StyleEngine styles(*document, size % 2 ? style::ParsingMode::Quirks : style::ParsingMode::Standards);
  for (const dom::Element* e : document->elements()) {
    const style::ComputedStyle& s = styles.style_of(*e);
    if (s.font_size.px < 0 || s.opacity < 0 || s.opacity > 1) __builtin_trap();
  }
  return 0;
}
