// Each shorthand reads its components with the grammars of its own
// longhands, so a shorthand accepts exactly what its longhands accept.
#include "style/shorthand_parser.h"

#include <span>

#include "style/longhand_parser.h"

namespace style {

namespace {

// Turns the components of one shorthand declaration into pairs of longhand and value.
// expand_shorthand finds the name in a fixed table and calls that row's expander, which hands
// components, one or two at a time or a whole tail, to parse_longhand and keeps what it accepts. A
// longhand that was not given is still appended, as an Initial marker, so an earlier declaration
// of it cannot show through. Each expander appends only after the entire value has been read, so a
// refused value leaves the output as it was. The same table answers which longhands a shorthand
// sets and whether quirks mode reaches them.
constexpr PropertyId margin_sides[] = {PropertyId::MarginTop, PropertyId::MarginRight, PropertyId::MarginBottom,
                                       PropertyId::MarginLeft};
constexpr PropertyId padding_sides[] = {PropertyId::PaddingTop, PropertyId::PaddingRight, PropertyId::PaddingBottom,
                                        PropertyId::PaddingLeft};
// The three border lists must keep the same side order, because expand_border picks a side's
// width, style and colour with one index.
constexpr PropertyId border_width_sides[] = {PropertyId::BorderTopWidth, PropertyId::BorderRightWidth,
                                             PropertyId::BorderBottomWidth, PropertyId::BorderLeftWidth};
constexpr PropertyId border_style_sides[] = {PropertyId::BorderTopStyle, PropertyId::BorderRightStyle,
                                             PropertyId::BorderBottomStyle, PropertyId::BorderLeftStyle};
constexpr PropertyId border_color_sides[] = {PropertyId::BorderTopColor, PropertyId::BorderRightColor,
                                             PropertyId::BorderBottomColor, PropertyId::BorderLeftColor};
// Clockwise from the top left, the order in which radii are written. The opposite of a corner is
// thus two places on, as with sides.
constexpr PropertyId radius_corners[] = {PropertyId::BorderTopLeftRadius, PropertyId::BorderTopRightRadius,
                                         PropertyId::BorderBottomRightRadius, PropertyId::BorderBottomLeftRadius};

// Only a marker: the property's real initial value is looked up when the style is computed, so one
// that depends on the element, such as currentColor, follows that element.
Value initial_value() {
  Value v;
  v.type = Value::Type::Initial;
  return v;
}

// Lets an expander try a grammar on one or two components without building a list itself. An empty
// result means the grammar refused them, which callers often take as a cue to try another.
std::optional<Value> longhand(PropertyId id, std::initializer_list<Component> components,
                              const ParserContext& context) {
  return parse_longhand(id, Components(components), context);
}

// The 1-4 value form of margin, padding, border-width and friends: top,
// right, bottom, left, with the missing ones copied from their opposite.
bool expand_sides(const PropertyId (&sides)[4], const Components& cs, const ParserContext& context, Longhands& out) {
  // The upper bound also protects the four-element array below.
  if (cs.empty() || cs.size() > 4) return false;
  Value values[4];
  for (size_t i = 0; i < cs.size(); ++i) {
    auto v = longhand(sides[i], {cs[i]}, context);
    if (!v) return false;
    values[i] = *v;
  }
  // The order of these copies matters: left is taken from right, which may itself have just been
  // filled from top. "1px 2px" becomes 1px 2px 1px 2px, and a single value reaches all four sides.
  if (cs.size() < 2) values[1] = values[0];
  if (cs.size() < 3) values[2] = values[0];
  if (cs.size() < 4) values[3] = values[1];
  for (int i = 0; i < 4; ++i) out.push_back({sides[i], values[i]});
  return true;
}

// width || style || color, each at most once and in any order, as border
// and outline write them; the longhands named check each part.
struct LineParts {
  // An empty part was not written; the callers turn it into the Initial marker.
  std::optional<Value> width, style, color;
};
std::optional<LineParts> line_parts(const Components& cs, const ParserContext& context, PropertyId width_id,
                                    PropertyId style_id, PropertyId color_id) {
  if (cs.empty() || cs.size() > 3) return std::nullopt;
  LineParts parts;
  for (const Component& c : cs) {
    // A refused component leaves the part empty, so it stays open for a later one. With "solid
    // 1px", the first component fails as a width and becomes the style, then the second fills the
    // width. A component whose only matching part is already taken falls through to the refusal
    // below.
    if (!parts.width && (parts.width = longhand(width_id, {c}, context))) continue;
    if (!parts.style && (parts.style = longhand(style_id, {c}, context))) continue;
    if (!parts.color && (parts.color = longhand(color_id, {c}, context))) continue;
    return std::nullopt;
  }
  return parts;
}

// border and border-<side>: width || style || color, for every side
// (side < 0) or one.
bool expand_border(const Components& cs, const ParserContext& context, int side, Longhands& out) {
  // The top side's grammars check the value for whichever side is set, so the four sides have to
  // accept the same values.
  std::optional<LineParts> parts =
      line_parts(cs, context, PropertyId::BorderTopWidth, PropertyId::BorderTopStyle, PropertyId::BorderTopColor);
  if (!parts) return false;
  for (int i = 0; i < 4; ++i) {
    // The index follows the order of the side lists, and a negative side lets all four through.
    if (side >= 0 && i != side) continue;
    // "border: solid" appends twelve pairs: each side gets the style solid, with width and colour
    // reset.
    out.push_back({border_width_sides[i], parts->width.value_or(initial_value())});
    out.push_back({border_style_sides[i], parts->style.value_or(initial_value())});
    out.push_back({border_color_sides[i], parts->color.value_or(initial_value())});
  }
  return true;
}

// outline: width, style and colour in any order.
bool expand_outline(const Components& cs, const ParserContext& context, Longhands& out) {
  std::optional<LineParts> parts =
      line_parts(cs, context, PropertyId::OutlineWidth, PropertyId::OutlineStyle, PropertyId::OutlineColor);
  if (!parts) return false;
  out.push_back({PropertyId::OutlineWidth, parts->width.value_or(initial_value())});
  out.push_back({PropertyId::OutlineStyle, parts->style.value_or(initial_value())});
  out.push_back({PropertyId::OutlineColor, parts->color.value_or(initial_value())});
  return true;
}

// border-radius: 1-4 horizontal radii, optionally "/" and 1-4 vertical.
bool expand_border_radius(const Components& cs, const ParserContext& context, Longhands& out) {
  Components horizontal, vertical;
  bool after_slash = false;
  for (const Component& c : cs) {
    if (c.is_delim('/')) {
      // A second slash refuses the value.
      if (after_slash) return false;
      after_slash = true;
      continue;
    }
    (after_slash ? vertical : horizontal).push_back(c);
  }
  // Reads the radii of one axis. Each component is parsed alone, so only the first half of the
  // resulting pair is used.
  auto corners = [&](const Components& list, Dimension(&radii)[4]) {
    if (list.empty() || list.size() > 4) return false;
    for (size_t i = 0; i < list.size(); ++i) {
      auto v = longhand(PropertyId::BorderTopLeftRadius, {list[i]}, context);
      if (!v) return false;
      radii[i] = v->first;
    }
    // Fills in the same order as expand_sides: "10px 20px" gives 10px to the top left and bottom
    // right, 20px to the other two.
    if (list.size() < 2) radii[1] = radii[0];
    if (list.size() < 3) radii[2] = radii[0];
    if (list.size() < 4) radii[3] = radii[1];
    return true;
  };
  Dimension h[4], v[4];
  // The vertical list is required once a slash was seen, so "10px /" is refused, as is a value
  // that starts with the slash.
  if (!corners(horizontal, h) || (after_slash && !corners(vertical, v))) return false;
  for (int i = 0; i < 4; ++i) {
    Value value;
    value.type = Value::Type::Pair;
    value.first = h[i];
    // Without a slash both axes share the radius. "10px 20px / 5px" gives 10px by 5px at the top
    // left and 20px by 5px at the top right.
    value.second = after_slash ? v[i] : h[i];
    out.push_back({radius_corners[i], value});
  }
  return true;
}

// background: [color || image || repeat || attachment || position] for
// one layer. With several layers (commas) only the last, which holds the
// colour, is used.
bool expand_background(const Components& all, const ParserContext& context, Longhands& out) {
  // Ends up just past the last comma, or at 0 without one. Components of earlier layers are
  // skipped unchecked, so a mistake there does not refuse the value.
  size_t layer_begin = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].is_comma()) layer_begin = i + 1;
  }
  Components cs(all.begin() + long(layer_begin), all.end());
  // Catches an empty value and one that ends in a comma.
  if (cs.empty()) return false;
  std::optional<Value> color, image, repeat, attachment, position;
  // The index advances inside the body because a step may use up one component or two.
  for (size_t i = 0; i < cs.size();) {
    const Component& c = cs[i];
    bool has_next = i + 1 < cs.size();
    if (!image && (image = longhand(PropertyId::BackgroundImage, {c}, context))) {
      ++i;
      continue;
    }
    // repeat and position take two components where both read as theirs.
    if (!repeat) {
      // The pair has to be tried before the single component: in "no-repeat no-repeat" the first
      // word alone would fill repeat and leave the second with no place. A failed pair leaves
      // repeat empty for the single try.
      if (has_next && (repeat = longhand(PropertyId::BackgroundRepeat, {c, cs[i + 1]}, context))) {
        i += 2;
        continue;
      }
      if ((repeat = longhand(PropertyId::BackgroundRepeat, {c}, context))) {
        ++i;
        continue;
      }
    }
    if (!attachment && (attachment = longhand(PropertyId::BackgroundAttachment, {c}, context))) {
      ++i;
      continue;
    }
    if (!position) {
      // Pair first here too, so that "left top" is read as one position instead of "left" followed
      // by a stray "top".
      if (has_next && (position = longhand(PropertyId::BackgroundPosition, {c, cs[i + 1]}, context))) {
        i += 2;
        continue;
      }
      if ((position = longhand(PropertyId::BackgroundPosition, {c}, context))) {
        ++i;
        continue;
      }
    }
    if (!color && (color = longhand(PropertyId::BackgroundColor, {c}, context))) {
      ++i;
      continue;
    }
    // No part still open accepts this component, for example the second colour in "red blue".
    return false;
  }
  // All five are written, so "background: red" also removes an image set earlier.
  out.push_back({PropertyId::BackgroundColor, color.value_or(initial_value())});
  out.push_back({PropertyId::BackgroundImage, image.value_or(initial_value())});
  out.push_back({PropertyId::BackgroundRepeat, repeat.value_or(initial_value())});
  out.push_back({PropertyId::BackgroundAttachment, attachment.value_or(initial_value())});
  out.push_back({PropertyId::BackgroundPosition, position.value_or(initial_value())});
  return true;
}

// font: [style || variant || weight]? size [/ line-height]? family
// (CSS 2.1 section 15.8). System font keywords are not supported.
bool expand_font(const Components& cs, const ParserContext& context, Longhands& out) {
  std::optional<Value> style_value, variant, weight;
  size_t i = 0;
  // At most three components can precede the size, and each "normal" counts as one of them.
  for (; i < cs.size() && i < 3; ++i) {
    const Component& c = cs[i];
    // "normal" could belong to any of the three, so it fills none; those left empty are reset,
    // which means normal for each.
    if (c.is_ident("normal")) continue;
    if (!style_value && (style_value = longhand(PropertyId::FontStyle, {c}, context))) continue;
    if (!variant && (variant = longhand(PropertyId::FontVariant, {c}, context))) continue;
    // A bare number here is a weight; a size needs a unit.
    if (!weight && (weight = longhand(PropertyId::FontWeight, {c}, context))) continue;
    // The first component that fits nothing here is taken to be the size. In "italic 12px/1.5
    // serif" the loop stops at index 1, the slash is at 2, the line height at 3 and the family
    // starts at 4.
    break;
  }
  if (i >= cs.size()) return false;
  auto size = longhand(PropertyId::FontSize, {cs[i]}, context);
  if (!size) return false;
  ++i;
  std::optional<Value> line_height;
  if (i < cs.size() && cs[i].is_delim('/')) {
    // A slash must be followed by a valid line height.
    if (i + 1 >= cs.size() || !(line_height = longhand(PropertyId::LineHeight, {cs[i + 1]}, context))) return false;
    i += 2;
  }
  // Everything left goes to the family grammar in one piece, since a family list can span several
  // components.
  auto family = parse_longhand(PropertyId::FontFamily, Components(cs.begin() + long(i), cs.end()), context);
  if (!family) return false;
  out.push_back({PropertyId::FontStyle, style_value.value_or(initial_value())});
  out.push_back({PropertyId::FontVariant, variant.value_or(initial_value())});
  out.push_back({PropertyId::FontWeight, weight.value_or(initial_value())});
  out.push_back({PropertyId::FontSize, *size});
  // Reset when absent, so a line-height meant to survive must be declared after font.
  out.push_back({PropertyId::LineHeight, line_height.value_or(initial_value())});
  out.push_back({PropertyId::FontFamily, *family});
  return true;
}

// list-style: type || position || image; "none" sets whichever of type
// and image is not otherwise given.
bool expand_list_style(const Components& cs, const ParserContext& context, Longhands& out) {
  if (cs.empty() || cs.size() > 3) return false;
  std::optional<Value> type, position, image;
  // "none" suits both type and image, so it is only counted here and assigned once the other
  // components are known.
  int nones = 0;
  for (const Component& c : cs) {
    if (c.is_ident("none")) {
      ++nones;
      continue;
    }
    if (!type && (type = longhand(PropertyId::ListStyleType, {c}, context))) continue;
    if (!position && (position = longhand(PropertyId::ListStylePosition, {c}, context))) continue;
    if (!image && (image = longhand(PropertyId::ListStyleImage, {c}, context))) continue;
    return false;
  }
  // Refuses a "none" with no place left: a third one, two beside a given type or image, or one
  // beside both.
  if (nones > 2 || (nones == 2 && (type || image)) || (nones == 1 && type && image)) return false;
  Value none_type;
  none_type.keyword = uint8_t(ListStyleType::None);
  Value none_image;
  none_image.type = Value::Type::Url;
  if (nones == 2) {
    type = none_type;
    image = none_image;
  } else if (nones == 1) {
    // A single "none" goes to the type if that is free: "none inside" sets the type and resets the
    // image, while "square none" sets the image.
    if (!type)
      type = none_type;
    else
      image = none_image;
  }
  out.push_back({PropertyId::ListStyleType, type.value_or(initial_value())});
  out.push_back({PropertyId::ListStylePosition, position.value_or(initial_value())});
  out.push_back({PropertyId::ListStyleImage, image.value_or(initial_value())});
  return true;
}

bool expand_overflow(const Components& cs, const ParserContext& context, Longhands& out) {
  if (cs.empty() || cs.size() > 2) return false;
  auto x = longhand(PropertyId::OverflowX, {cs[0]}, context);
  // One value serves both axes. A mix of visible and a scrolling value is kept as written and
  // settled when the style is computed.
  auto y = cs.size() == 2 ? longhand(PropertyId::OverflowY, {cs[1]}, context) : x;
  if (!x || !y) return false;
  out.push_back({PropertyId::OverflowX, *x});
  out.push_back({PropertyId::OverflowY, *y});
  return true;
}

using Expand = bool (*)(const Components&, const ParserContext&, Longhands&);

// Binds a side list at compile time, giving the function the plain signature the table stores.
template <const PropertyId (&sides)[4]>
bool expand_four(const Components& cs, const ParserContext& context, Longhands& out) {
  return expand_sides(sides, cs, context, out);
}

// Binds the side the same way; -1 stands for all four.
template <int side>
bool expand_border_side(const Components& cs, const ParserContext& context, Longhands& out) {
  return expand_border(cs, context, side, out);
}

// Whether quirks mode's unitless lengths and hashless colours reach the
// shorthand's longhands.
enum class Quirks : uint8_t { No, Yes };

// One row per shorthand. The longhands listed must match what the expander appends, or inherit and
// the like would cover a different set than an ordinary value.
struct Shorthand {
  std::string_view name;
  std::vector<PropertyId> longhands;  // the ones it sets, for inherit, initial and unset on it
  Expand expand;
  Quirks quirks;
};

// Joins the lists in the order given, copying the ids into a vector the row owns.
std::vector<PropertyId> joined(std::initializer_list<std::span<const PropertyId>> lists) {
  std::vector<PropertyId> ids;
  for (std::span<const PropertyId> list : lists) ids.insert(ids.end(), list.begin(), list.end());
  return ids;
}

// Built on first use and kept for the rest of the program, so pointers to its rows stay valid. Row
// order is also the order shorthand_names reports.
const std::vector<Shorthand>& shorthands() {
  using enum PropertyId;
  static const std::vector<Shorthand> table = {
      {"margin", joined({margin_sides}), expand_four<margin_sides>, Quirks::Yes},
      {"padding", joined({padding_sides}), expand_four<padding_sides>, Quirks::Yes},
      {"border-width", joined({border_width_sides}), expand_four<border_width_sides>, Quirks::Yes},
      {"border-style", joined({border_style_sides}), expand_four<border_style_sides>, Quirks::No},
      {"border-color", joined({border_color_sides}), expand_four<border_color_sides>, Quirks::Yes},
      {"border", joined({border_width_sides, border_style_sides, border_color_sides}), expand_border_side<-1>,
       Quirks::No},
      {"border-top", {BorderTopWidth, BorderTopStyle, BorderTopColor}, expand_border_side<Side::Top>, Quirks::No},
      {"border-right",
       {BorderRightWidth, BorderRightStyle, BorderRightColor},
       expand_border_side<Side::Right>,
       Quirks::No},
      {"border-bottom",
       {BorderBottomWidth, BorderBottomStyle, BorderBottomColor},
       expand_border_side<Side::Bottom>,
       Quirks::No},
      {"border-left", {BorderLeftWidth, BorderLeftStyle, BorderLeftColor}, expand_border_side<Side::Left>, Quirks::No},
      {"border-radius", joined({radius_corners}), expand_border_radius, Quirks::No},
      {"outline", {OutlineWidth, OutlineStyle, OutlineColor}, expand_outline, Quirks::No},
      {"background",
       {BackgroundColor, BackgroundImage, BackgroundRepeat, BackgroundAttachment, BackgroundPosition},
       expand_background,
       Quirks::No},
      {"font", {FontStyle, FontVariant, FontWeight, FontSize, LineHeight, FontFamily}, expand_font, Quirks::No},
      {"list-style", {ListStyleType, ListStylePosition, ListStyleImage}, expand_list_style, Quirks::No},
      {"overflow", {OverflowX, OverflowY}, expand_overflow, Quirks::No},
  };
  return table;
}

// Compares exactly, so the name must be in lower case; null for longhands and unknown names.
const Shorthand* shorthand_by_name(std::string_view name) {
  for (const Shorthand& s : shorthands()) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

}  // namespace

std::vector<PropertyId> shorthand_longhands(std::string_view name) {
  const Shorthand* s = shorthand_by_name(name);
  return s ? s->longhands : std::vector<PropertyId>{};
}

bool expand_shorthand(std::string_view name, const Components& cs, const ParserContext& context, Longhands& out) {
  const Shorthand* s = shorthand_by_name(name);
  return s && s->expand(cs, context, out);
}

// Only ever turns quirks off. An unknown name, longhands included, gets the context back
// unchanged, and the base folder is kept in either case.
ParserContext quirks_context_for_shorthand(std::string_view name, const ParserContext& context) {
  const Shorthand* s = shorthand_by_name(name);
  if (context.mode != ParsingMode::Quirks || !s || s->quirks == Quirks::Yes) return context;
  ParserContext standards = context;
  standards.mode = ParsingMode::Standards;
  return standards;
}

std::vector<std::string_view> shorthand_names() {
  std::vector<std::string_view> names;
  for (const Shorthand& s : shorthands()) names.push_back(s.name);
  return names;
}

}  // namespace style
