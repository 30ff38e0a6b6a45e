// The grammar of each longhand: its components in, its specified value
// out, or nothing when the value does not suit the property.
#pragma once

#include <optional>

#include "style/component_value.h"
#include "style/property_parser.h"
#include "style/value.h"

namespace style {

std::optional<Value> parse_longhand(PropertyId id, const Components& components, const ParserContext& context);

// The property's initial value (the property table's), as parsed.
const Value& initial_value(PropertyId id);

}  // namespace style
