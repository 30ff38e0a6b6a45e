// calc() of CSS Values and Units Module Level 3, section 8, for lengths
// and percentages: sums, differences, products and quotients with
// numbers, nested parentheses and nested calc().
#pragma once

#include <optional>
#include <vector>

#include "style/component_value.h"
#include "style/value.h"

namespace style {

// The value of a calc() component as a sum of terms, one per unit
// (px, em, %, ...), each unit at most once; empty when the component is
// not calc() or the expression is invalid or not a length. A length unit
// the engine does not know makes it invalid.
std::optional<std::vector<Dimension>> parse_calc_length(const Component& component);

// The length unit a dimension token names, ignoring ASCII case.
std::optional<Unit> length_unit(std::string_view name);

}  // namespace style
