// A specified value: what a declaration says for one longhand after
// parsing, before the cascade picks a winner and before computing.
//
// Keywords are stored as the property's own enum value (a Display, a
// BorderStyle, ...) so that computing a keyword is a cast; properties with
// keywords of their own beyond those enums (font-size's `larger`, line-
// height's `normal`, ...) use the constants below.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "style/computed_style.h"
#include "style/property_id.h"

namespace style {

enum class Unit : uint8_t {
  Number,  // no unit
  Percent,
  Px,
  Pt,
  Pc,
  In,
  Cm,
  Mm,
  Q,
  Em,
  Ex,
  Rem,
  Ch,
  Flex,  // "2*", the engine's share of free space
};

struct Dimension {
  float value = 0;
  Unit unit = Unit::Number;

  bool operator==(const Dimension&) const = default;
};

struct Value {
  enum class Type : uint8_t {
    Keyword,    // `keyword`
    Dimension,  // `first`
    Pair,       // `first` and `second` (border-spacing, background-position, radii)
    Calc,       // `terms`: a calc() sum, one term per unit; `keyword` 1 when a negative result clamps to 0
    Color,      // `color`
    CurrentColor,
    Url,         // `text`: the resolved path; empty for none
    FamilyList,  // `text`: font families, comma separated, unquoted
    Content,     // `content`: the items of content, or the marks of quotes as strings
    Counters,    // `counters`: the names and numbers of counter-reset or counter-increment
    Inherit,
    Initial,
    Unset,
  };
  Type type = Type::Keyword;
  uint8_t keyword = 0;
  Dimension first, second;
  Color color;
  std::string text;
  std::vector<Dimension> terms;
  std::vector<ContentItem> content;
  std::vector<CounterChange> counters;

  bool operator==(const Value&) const = default;
};

// Keywords of properties whose computed values are not plain enums.
enum FontSizeKeyword : uint8_t {
  // xx-small ... xxx-large are 1 ... 8 (0 means "not a keyword")
  FontSizeXXSmall = 1,
  FontSizeMedium = 4,
  FontSizeXXXLarge = 8,
  FontSizeLarger = 9,
  FontSizeSmaller = 10,
};
enum FontWeightKeyword : uint8_t { FontWeightBolder = 1, FontWeightLighter = 2 };
// th's alignment (HTML Standard, "tables" rendering): center under a
// parent aligned to start, else the parent's alignment.
constexpr uint8_t TextAlignInternalCenter = 0xFE;
enum AutoKeyword : uint8_t { KeywordAuto = 1, KeywordNone = 2, KeywordNormal = 3 };

struct PropertyDeclaration {
  PropertyId id;
  bool important = false;
  Value value;

  bool operator==(const PropertyDeclaration&) const = default;
};

using DeclarationBlock = std::vector<PropertyDeclaration>;

}  // namespace style
