// The longhand properties the engine knows, with their names and whether
// they inherit (the "Inherited" line of CSS 2.1's property index).
// Shorthands are not here: the property parser expands them into these.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace style {

enum class PropertyId : uint8_t {
  // inherited
  Color,
  FontFamily,
  FontSize,
  FontWeight,
  FontStyle,
  FontVariant,
  LineHeight,
  TextAlign,
  TextIndent,
  TextTransform,
  LetterSpacing,
  WordSpacing,
  WhiteSpace,
  Visibility,
  Cursor,
  ListStyleType,
  ListStylePosition,
  ListStyleImage,
  BorderCollapse,
  BorderSpacing,
  CaptionSide,
  // not inherited
  Display,
  Position,
  Float,
  Clear,
  OverflowX,
  OverflowY,
  BoxSizing,
  TableLayout,
  Top,
  Right,
  Bottom,
  Left,
  ZIndex,
  Width,
  Height,
  MinWidth,
  MinHeight,
  MaxWidth,
  MaxHeight,
  MarginTop,
  MarginRight,
  MarginBottom,
  MarginLeft,
  PaddingTop,
  PaddingRight,
  PaddingBottom,
  PaddingLeft,
  BorderTopWidth,
  BorderRightWidth,
  BorderBottomWidth,
  BorderLeftWidth,
  BorderTopStyle,
  BorderRightStyle,
  BorderBottomStyle,
  BorderLeftStyle,
  BorderTopColor,
  BorderRightColor,
  BorderBottomColor,
  BorderLeftColor,
  BorderTopLeftRadius,
  BorderTopRightRadius,
  BorderBottomRightRadius,
  BorderBottomLeftRadius,
  BackgroundColor,
  BackgroundImage,
  BackgroundRepeat,
  BackgroundPosition,
  BackgroundAttachment,
  VerticalAlign,
  TextDecoration,
  Opacity,
  Flow,  // the engine's extensions
  Behavior,
};

constexpr int property_count = int(PropertyId::Behavior) + 1;

inline bool is_inherited(PropertyId id) { return id <= PropertyId::CaptionSide; }

std::string_view property_name(PropertyId id);
// The longhand of a lower-case name; empty for shorthands and unknown names.
std::optional<PropertyId> longhand_by_name(std::string_view lower_case_name);

}  // namespace style
