#include "style/property_id.h"

#include <array>

namespace style {

namespace {

constexpr std::array<std::string_view, property_count> names = {
    "color",
    "font-family",
    "font-size",
    "font-weight",
    "font-style",
    "font-variant",
    "line-height",
    "text-align",
    "text-indent",
    "text-transform",
    "letter-spacing",
    "word-spacing",
    "white-space",
    "visibility",
    "cursor",
    "list-style-type",
    "list-style-position",
    "list-style-image",
    "border-collapse",
    "border-spacing",
    "caption-side",
    "display",
    "position",
    "float",
    "clear",
    "overflow-x",
    "overflow-y",
    "box-sizing",
    "table-layout",
    "top",
    "right",
    "bottom",
    "left",
    "z-index",
    "width",
    "height",
    "min-width",
    "min-height",
    "max-width",
    "max-height",
    "margin-top",
    "margin-right",
    "margin-bottom",
    "margin-left",
    "padding-top",
    "padding-right",
    "padding-bottom",
    "padding-left",
    "border-top-width",
    "border-right-width",
    "border-bottom-width",
    "border-left-width",
    "border-top-style",
    "border-right-style",
    "border-bottom-style",
    "border-left-style",
    "border-top-color",
    "border-right-color",
    "border-bottom-color",
    "border-left-color",
    "border-top-left-radius",
    "border-top-right-radius",
    "border-bottom-right-radius",
    "border-bottom-left-radius",
    "background-color",
    "background-image",
    "background-repeat",
    "background-position",
    "background-attachment",
    "vertical-align",
    "text-decoration",
    "opacity",
    "flow",
    "behavior",
};

}  // namespace

std::string_view property_name(PropertyId id) { return names[size_t(id)]; }

std::optional<PropertyId> longhand_by_name(std::string_view lower_case_name) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == lower_case_name) return PropertyId(i);
  }
  return std::nullopt;
}

}  // namespace style
