/*
 * Turns the rows of the property table into a constant array, which one lookup reads by index and
 * the other searches by name from the first row on.
 */
#include "style/property_id.h"

#include <array>

namespace style {

namespace {

constexpr std::array<PropertyInfo, property_count> properties = {{
#define PROPERTY(id, name, inherits, change, initial, field, parser, compute, values) \
  {name, Inherits::inherits, Change::change, initial, values},
#include "style/property_table.inc"
#undef PROPERTY
}};

}  // namespace

// The enumerators come from the same rows in the same order, so an id is its own index.
const PropertyInfo& property_info(PropertyId id) { return properties[size_t(id)]; }

std::optional<PropertyId> longhand_by_name(std::string_view lower_case_name) {
  for (size_t i = 0; i < properties.size(); ++i) {
    if (properties[i].name == lower_case_name) return PropertyId(i);
  }
  return std::nullopt;
}

}  // namespace style
