// Presentational attributes: the attributes older pages style with
// (bgcolor, align, <font color>, cellpadding, ...), turned into
// declarations as the HTML Standard's rendering section maps them. They
// take part in the cascade as author declarations of specificity zero that
// come before every author style sheet.
#pragma once

#include <optional>
#include <string>

#include "style/value.h"

namespace dom {
class Element;
}

namespace style {

struct HintContext {
  std::string base_folder;          // background="..." resolves against it
  std::optional<Color> link_color;  // <body link=...>: the colour of links
};

void collect_presentational_hints(const dom::Element& element, const HintContext& context, DeclarationBlock& out);

// HTML Standard, "rules for parsing a legacy font size": the font-size
// keyword (1 = xx-small ... 8 = xxx-large) for a <font size> value.
std::optional<int> legacy_font_size_keyword(std::string_view value);

}  // namespace style
