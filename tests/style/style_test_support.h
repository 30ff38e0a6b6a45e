// A parsed page and its styles, for the style tests.
#pragma once

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "document/dom.h"
#include "document/parser.h"
#include "style/style_engine.h"

// Parses a page and builds its style engine in one step, so a test can look up an element's
// computed style by id; the PrintTo overloads let GoogleTest print colours and lengths legibly
// when a comparison fails.
struct StyledPage {
  explicit StyledPage(std::string_view html, style::ParsingMode mode = style::ParsingMode::Standards,
                      std::string base_folder = {})
      : document(dom::parse_html(html, std::move(base_folder))), styles(*document, mode) {}

  const dom::Element& element(std::string_view id) const {
    for (const dom::Element* e : document->elements()) {
      if (e->id() == id) return *e;
    }
    throw std::runtime_error("no element #" + std::string(id));
  }
  const style::ComputedStyle& style(std::string_view id) const { return styles.style_of(element(id)); }

  // Declared before styles, since members are built in this order and the engine is constructed
  // from *document.
  std::unique_ptr<dom::Document> document;
  style::StyleEngine styles;
};

inline style::Color rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return {r, g, b, a}; }

namespace style {
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
inline void PrintTo(const Length& l, std::ostream* os) {
  // Indexed by the length's type, so the order must match that enum. A calc of 10px and 50% prints
  // as "10px + 50%".
  static const char* types[] = {"px", "%", "auto", "none", "px + "};
  *os << l.value << types[int(l.type)];
  if (l.is_calc()) *os << l.calc_percent << "%";
}
}  // namespace style
