/*
 * Turns the engine's own syntax into ordinary declaration values. A declaration goes through
 * parse_flex_declaration, which cuts its value into parts, checks whether one of them is a flex
 * length and, if so, appends finished longhands to the caller's block; a nullopt answer hands the
 * declaration back to the normal grammars. Parts without a star are still read by parse_longhand,
 * so a shorthand can mix both kinds. The keywords of flow and behavior take a separate path
 * through parse_extension_keyword.
 */
#include "style/extensions.h"

#include <array>

#include "style/longhand_parser.h"

namespace style {

namespace {

struct ExtensionKeyword {
  std::string_view name;
  uint8_t value;
};

const ExtensionKeyword flow_keywords[] = {
    {"vertical", uint8_t(Flow::Vertical)}, {"horizontal", uint8_t(Flow::Horizontal)}, {"h-flow", uint8_t(Flow::HFlow)},
    {"v-flow", uint8_t(Flow::VFlow)},      {"default", uint8_t(Flow::Default)},
};

const ExtensionKeyword behavior_keywords[] = {
    {"none", uint8_t(Behavior::None)},           {"button", uint8_t(Behavior::Button)},
    {"checkbox", uint8_t(Behavior::Checkbox)},   {"radio", uint8_t(Behavior::Radio)},
    {"hyperlink", uint8_t(Behavior::Hyperlink)}, {"edit", uint8_t(Behavior::Edit)},
};

// Properties that take flex lengths, and the longhands of the two
// shorthands that do, in the order top, right, bottom, left.
constexpr std::array<PropertyId, 4> margins = {PropertyId::MarginTop, PropertyId::MarginRight, PropertyId::MarginBottom,
                                               PropertyId::MarginLeft};
constexpr std::array<PropertyId, 4> paddings = {PropertyId::PaddingTop, PropertyId::PaddingRight,
                                                PropertyId::PaddingBottom, PropertyId::PaddingLeft};

bool takes_flex(PropertyId id) {
  if (id == PropertyId::Width || id == PropertyId::Height) return true;
  for (size_t i = 0; i < 4; ++i) {
    if (id == margins[i] || id == paddings[i]) return true;
  }
  return false;
}

// One value of a declaration: a flex length (a number then "*", or a lone
// "*" of weight 1) or one ordinary component.
struct Part {
  std::optional<float> flex;
  Component component;
};

std::vector<Part> split_flex_parts(const Components& cs) {
  std::vector<Part> parts;
  for (size_t i = 0; i < cs.size(); ++i) {
    const Component& c = cs[i];
    // The number and its star are two components, so they are read together and the extra step
    // below passes the star; otherwise 2* would give a weight of 2 followed by a lone * of weight
    // 1. A star inside calc() is part of the function's component and is not seen here.
    if (c.is_single() && c.token().is(css::TokenType::Number) && i + 1 < cs.size() && cs[i + 1].is_delim('*')) {
      parts.push_back({float(c.token().number), c});
      ++i;
    } else if (c.is_delim('*')) {
      parts.push_back({1.0f, c});
    } else {
      parts.push_back({std::nullopt, c});
    }
  }
  return parts;
}

std::optional<Value> part_value(PropertyId id, const Part& part, const ParserContext& context) {
  if (!part.flex) return parse_longhand(id, Components{part.component}, context);
  // A negative weight such as -1* fails here, and with it the whole declaration.
  if (*part.flex < 0) return std::nullopt;
  Value v;
  v.type = Value::Type::Dimension;
  v.first = {*part.flex, Unit::Flex};
  return v;
}

}  // namespace

std::optional<Value> parse_extension_keyword(PropertyId id, const Components& cs) {
  if (cs.size() != 1 || !cs[0].is_single() || !cs[0].token().is(css::TokenType::Ident)) return std::nullopt;
  auto match = [&](const auto& table) -> std::optional<Value> {
    for (const ExtensionKeyword& k : table) {
      if (cs[0].token().is_ident(k.name)) {
        Value v;
        v.keyword = k.value;
        return v;
      }
    }
    return std::nullopt;
  };
  // An id other than Flow reads the behavior table, so callers must pass just these two.
  return id == PropertyId::Flow ? match(flow_keywords) : match(behavior_keywords);
}

std::optional<bool> parse_flex_declaration(const css::Declaration& declaration, const ParserContext& context,
                                           DeclarationBlock& out) {
  std::vector<Part> parts = split_flex_parts(split_components(declaration.value));
  bool has_flex = false;
  for (const Part& p : parts) has_flex = has_flex || p.flex;
  if (!has_flex) return std::nullopt;

  std::vector<PropertyId> ids;
  std::vector<const Part*> chosen;
  std::optional<PropertyId> longhand = longhand_by_name(declaration.name);
  if (longhand && takes_flex(*longhand) && parts.size() == 1) {
    ids = {*longhand};
    chosen = {&parts[0]};
  } else if ((declaration.name == "margin" || declaration.name == "padding") && parts.size() <= 4) {
    // One to four values, as CSS 2.1 section 8.3 reads them.
    static constexpr size_t side_of[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
    const std::array<PropertyId, 4>& sides = declaration.name == "margin" ? margins : paddings;
    for (size_t side = 0; side < 4; ++side) {
      ids.push_back(sides[side]);
      // The row is picked by the number of parts and the column by the side: with margin: 1* 10px,
      // row 1 is {0, 1, 0, 1}, so top and bottom get the weight 1 and right and left get 10px.
      chosen.push_back(&parts[side_of[parts.size() - 1][side]]);
    }
  } else {
    return false;  // a flex length where none is allowed drops the declaration
  }
  // Gathered apart from out, so that a bad part on a later side leaves the caller's block as it
  // was.
  DeclarationBlock longhands;
  for (size_t i = 0; i < ids.size(); ++i) {
    std::optional<Value> v = part_value(ids[i], *chosen[i], context);
    if (!v) return false;
    longhands.push_back({ids[i], declaration.important, std::move(*v)});
  }
  out.insert(out.end(), longhands.begin(), longhands.end());
  return true;
}

}  // namespace style
