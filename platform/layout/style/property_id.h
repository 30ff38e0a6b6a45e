// The longhand properties the engine knows (the rows of
// property_table.inc), with their names and whether they inherit.
// Shorthands are not here: the property parser expands them into these.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace style {

enum class PropertyId : uint8_t {
#define PROPERTY(id, ...) id,
#include "style/property_table.inc"
#undef PROPERTY
};

constexpr int property_count = 0
#define PROPERTY(...) +1
#include "style/property_table.inc"
#undef PROPERTY
    ;

enum class Inherits : uint8_t { No, Yes };
// Whether a change of the property's value can move or resize boxes.
enum class Change : uint8_t { Paint, Layout };

struct PropertyInfo {
  std::string_view name;
  Inherits inherits;
  Change change;
  std::string_view initial;  // as written in CSS
  std::string_view values;   // what authors may write, for doc/css.md
};

const PropertyInfo& property_info(PropertyId id);

inline bool is_inherited(PropertyId id) { return property_info(id).inherits == Inherits::Yes; }
inline std::string_view property_name(PropertyId id) { return property_info(id).name; }
// The longhand of a lower-case name; empty for shorthands and unknown names.
std::optional<PropertyId> longhand_by_name(std::string_view lower_case_name);

}  // namespace style
