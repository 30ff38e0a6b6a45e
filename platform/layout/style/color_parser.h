// Colour values of CSS Color Module Level 3 (and the space-separated
// rgb()/hsl() forms of Level 4): keywords, #rgb, #rgba, #rrggbb,
// #rrggbbaa, rgb(), rgba(), hsl(), hsla(), transparent, currentColor.
#pragma once

#include <optional>
#include <string_view>

#include "css/tokenizer.h"
#include "style/computed_style.h"

namespace style {

struct ParsedColor {
  Color color;
  bool is_current_color = false;
};

// A colour from one component value: a single token, or a function token
// followed by its arguments and closing parenthesis, in [begin, end).
// `allow_hashless_hex` accepts the quirks-mode form without "#" ("ff0000").
std::optional<ParsedColor> parse_color(const css::Token* begin, const css::Token* end, bool allow_hashless_hex = false);

// A colour from the text of a presentational attribute (bgcolor, color),
// by the HTML Standard's "rules for parsing a legacy colour value".
std::optional<Color> parse_legacy_color(std::string_view text);

std::optional<Color> named_color(std::string_view lower_case_name);

}  // namespace style
