// Shorthands: margin, padding, border and its parts, border-radius,
// background, font, list-style and overflow, expanded into their
// longhands. A longhand a shorthand leaves out is set to its initial
// value (CSS 2.1 section 1.4.3, "shorthand properties").
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "style/component_value.h"
#include "style/property_parser.h"
#include "style/value.h"

namespace style {

using Longhands = std::vector<std::pair<PropertyId, Value>>;

// Appends the longhands of shorthand `name`; false when `name` is not a
// shorthand or the value does not suit it (then `out` may hold a part).
bool expand_shorthand(std::string_view name, const Components& components, const ParserContext& context,
                      Longhands& out);

// The longhands a shorthand sets, for inherit, initial and unset on it;
// empty when `name` is not a shorthand.
std::vector<PropertyId> shorthand_longhands(std::string_view name);

// The names of the shorthands, in the order doc/css.md lists them.
std::vector<std::string_view> shorthand_names();

// Quirks mode's unitless lengths and hashless colours reach the longhands
// and the four-sided shorthands, but not border, border-<side>,
// background, font or list-style, as in Chromium: the context to parse
// shorthand `name` in.
ParserContext quirks_context_for_shorthand(std::string_view name, const ParserContext& context);

}  // namespace style
