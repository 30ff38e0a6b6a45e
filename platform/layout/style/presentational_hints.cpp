// The HTML Standard, section 15 "Rendering", maps each presentational
// attribute to CSS; where Chromium differs (the -webkit-* alignments, the
// body margins, hr's size) we follow Chromium, measured with
// getComputedStyle on the same markup.
#include "style/presentational_hints.h"

#include <algorithm>
#include <array>

#include "css/tokenizer.h"
#include "document/dom.h"
#include "document/html_integer.h"
#include "style/color_parser.h"
#include "style/property_parser.h"

namespace style {

namespace {

// The whitespace HTML itself knows: vertical tab is left out and the locale plays no part, which
// is why std::isspace would not do here.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// Returns a view into the caller's characters, not a copy, so the result must not outlive them. A
// string of nothing but spaces comes back empty, which then matches none of the keyword tables
// below.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  // Spaces inside the value stay, so "to p" does not match "top".
  return s;
}

// HTML Standard, "rules for parsing dimension values": digits, an
// optional fraction, then "%" for a percentage; anything after is ignored.
std::optional<Dimension> parse_dimension(std::string_view s, bool nonzero) {
  // The index i moves through the string once, and each stage starts where the one before stopped.
  // "12.5%" reads 12, then adds 5 * 0.1, then sees the sign and gives 12.5 percent.
  size_t i = 0;
  while (i < s.size() && is_space(s[i])) ++i;
  // A plus is skipped, but a minus is left in place and fails the digit test on the next line, so
  // no negative length comes out of here.
  if (i < s.size() && s[i] == '+') ++i;
  // A digit must come before any point: ".5" gives nothing, while "5." gives 5.
  if (i == s.size() || s[i] < '0' || s[i] > '9') return std::nullopt;
  // The cap of 1e9 is applied at each digit, so a very long run of digits stays a finite number.
  double value = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') value = std::min(value * 10 + (s[i++] - '0'), 1e9);
  if (i < s.size() && s[i] == '.') {
    // The weight of the next decimal place: 0.1, then 0.01 and so on, so ".25" adds 2 * 0.1 and 5
    // * 0.01.
    double scale = 0.1;
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, scale /= 10) value += (s[i] - '0') * scale;
  }
  // Tested after the fraction has been added, so with nonzero set "0.5" is kept while "0", "0.0"
  // and "0%" count as no value.
  if (nonzero && value == 0) return std::nullopt;
  // The sign must touch the number: "50%" is a percentage, but "50 %" stops at the space and
  // becomes 50px.
  bool percent = i < s.size() && s[i] == '%';
  return Dimension{float(value), percent ? Unit::Percent : Unit::Px};
}

// HTML Standard, "rules for parsing non-negative integers", capped: larger
// values mean nothing more on a page.
std::optional<int> parse_non_negative_integer(std::string_view s) {
  std::optional<long> value = dom::parse_html_integer(s);
  // A negative number is treated like no number at all, not as zero, so each caller's handling of
  // a missing value applies to it.
  if (!value || *value < 0) return std::nullopt;
  // The cap is taken while the value is still a long, before the narrowing to int: 250000 becomes
  // 100000.
  return int(std::min(*value, 100000L));
}

// Turns typed values into declarations at the end of the caller's block. It appends and never
// looks for an earlier entry, so setting a property twice leaves two declarations, in the order of
// the calls; code that must have the last word has to run last. It holds a reference, so the block
// must outlive it.
class Hints {
 public:
  explicit Hints(DeclarationBlock& out) : m_out(out) {}

  void add(PropertyId id, Value v) { m_out.push_back({id, false, std::move(v)}); }

  // Leaves the value's type at its default and stores just the number. Callers cast from the enum
  // that belongs to the property, and nothing here checks that the two match.
  void keyword(PropertyId id, uint8_t k) {
    Value v;
    v.keyword = k;
    add(id, v);
  }
  void length(PropertyId id, Dimension d) {
    Value v;
    v.type = Value::Type::Dimension;
    v.first = d;
    add(id, v);
  }
  void px(PropertyId id, float value) { length(id, {value, Unit::Px}); }
  void auto_length(PropertyId id) { keyword(id, KeywordAuto); }
  void color(PropertyId id, Color c) {
    Value v;
    v.type = Value::Type::Color;
    v.color = c;
    add(id, v);
  }
  void current_color(PropertyId id) {
    Value v;
    v.type = Value::Type::CurrentColor;
    add(id, v);
  }
  void image(PropertyId id, std::string path) {
    Value v;
    v.type = Value::Type::Url;
    v.text = std::move(path);
    add(id, v);
  }

  // One side's border, by Side; a missing width or colour is left alone.
  void border_side(int side, std::optional<float> width, BorderStyle style, std::optional<Color> c) {
    // These three tables are indexed by Side, so their order (top, right, bottom, left) has to
    // stay in step with that enum and with the arrays in frame_sides.
    static constexpr PropertyId widths[] = {PropertyId::BorderTopWidth, PropertyId::BorderRightWidth,
                                            PropertyId::BorderBottomWidth, PropertyId::BorderLeftWidth};
    static constexpr PropertyId styles[] = {PropertyId::BorderTopStyle, PropertyId::BorderRightStyle,
                                            PropertyId::BorderBottomStyle, PropertyId::BorderLeftStyle};
    static constexpr PropertyId colors[] = {PropertyId::BorderTopColor, PropertyId::BorderRightColor,
                                            PropertyId::BorderBottomColor, PropertyId::BorderLeftColor};
    // A width of 0 is still a width and is written; an empty optional is what leaves the property
    // untouched.
    if (width) px(widths[side], *width);
    keyword(styles[side], uint8_t(style));
    if (c) color(colors[side], *c);
  }
  void border_sides(float width, BorderStyle style, std::optional<Color> c) {
    for (int side : {Top, Right, Bottom, Left}) border_side(side, width, style, c);
  }
  // Sets widths without styles. In CSS a border whose style is none takes no space, so a table
  // given widths here still needs the styles that add_table_border_style or its frame attribute
  // adds.
  void border_widths(float width) {
    for (PropertyId id : {PropertyId::BorderTopWidth, PropertyId::BorderRightWidth, PropertyId::BorderBottomWidth,
                          PropertyId::BorderLeftWidth})
      px(id, width);
  }
  void border_colors(Color c) {
    for (PropertyId id : {PropertyId::BorderTopColor, PropertyId::BorderRightColor, PropertyId::BorderBottomColor,
                          PropertyId::BorderLeftColor})
      color(id, c);
  }
  void padding(float value) {
    for (PropertyId id :
         {PropertyId::PaddingTop, PropertyId::PaddingRight, PropertyId::PaddingBottom, PropertyId::PaddingLeft})
      px(id, value);
  }

 private:
  DeclarationBlock& m_out;
};

bool equals(std::string_view a, std::string_view b) { return css::equals_ignoring_ascii_case(a, b); }

// align on div, p, headings and table parts: Chromium's -webkit-*
// alignments, which also place child blocks.
std::optional<TextAlign> block_alignment(std::string_view value) {
  // Justify maps to the ordinary CSS value; the other three use the -webkit- forms. An unknown
  // word gives nothing, so the callers add no declaration and the alignment comes from elsewhere
  // in the cascade.
  value = trimmed(value);
  if (equals(value, "left")) return TextAlign::WebkitLeft;
  if (equals(value, "right")) return TextAlign::WebkitRight;
  if (equals(value, "center") || equals(value, "middle")) return TextAlign::WebkitCenter;
  if (equals(value, "justify")) return TextAlign::Justify;
  return std::nullopt;
}

// For table parts "center" and "middle" both mean the plain Middle. Images read the same words
// differently, so this mapping and the table in add_image_alignment can't be merged.
std::optional<VerticalAlignKeyword> cell_vertical_alignment(std::string_view value) {
  value = trimmed(value);
  if (equals(value, "top")) return VerticalAlignKeyword::Top;
  if (equals(value, "middle") || equals(value, "center")) return VerticalAlignKeyword::Middle;
  if (equals(value, "bottom")) return VerticalAlignKeyword::Bottom;
  if (equals(value, "baseline")) return VerticalAlignKeyword::Baseline;
  return std::nullopt;
}

bool is_table_section(const dom::Element& e) { return e.has_tag("tbody") || e.has_tag("thead") || e.has_tag("tfoot"); }

// The table a cell belongs to: cell, row, optional section, table.
const dom::Element* table_of_cell(const dom::Element& cell) {
  // Walks direct parents only, so any other element between cell, row and table gives null, and
  // the cell then takes nothing from a table.
  const dom::Element* row = cell.parent();
  if (!row || !row->has_tag("tr")) return nullptr;
  const dom::Element* up = row->parent();
  // Steps over one section at most; a row directly inside the table skips this step.
  if (up && is_table_section(*up)) up = up->parent();
  return up && up->has_tag("table") ? up : nullptr;
}

// The border width a table's border attribute gives: its integer, or 1
// when present without one.
int table_border(const dom::Element& table) {
  const std::string* border = table.attribute("border");
  // Zero stands both for a missing attribute and for border="0". A negative number fails the parse
  // and so ends up as 1, like any value without a usable integer.
  if (!border) return 0;
  return parse_non_negative_integer(*border).value_or(1);
}

// Empty both when the attribute is missing and when its colour does not parse, so a bad
// bordercolor behaves as if it were not there.
std::optional<Color> attribute_color(const dom::Element& e, std::string_view name) {
  const std::string* value = e.attribute(name);
  return value ? parse_legacy_color(*value) : std::nullopt;
}

// A table's rules attribute: which lines between cells it draws.
enum class TableRules : uint8_t { Unset, None, Groups, Rows, Cols, All };

// Unset covers a missing attribute and an unknown word alike. It differs from None: rules="none"
// takes away the cell lines that a border attribute would otherwise draw, while Unset lets them
// through.
TableRules table_rules(const dom::Element& table) {
  const std::string* value = table.attribute("rules");
  if (!value) return TableRules::Unset;
  static const std::pair<std::string_view, TableRules> names[] = {{"none", TableRules::None},
                                                                  {"groups", TableRules::Groups},
                                                                  {"rows", TableRules::Rows},
                                                                  {"cols", TableRules::Cols},
                                                                  {"all", TableRules::All}};
  for (auto& [name, rules] : names)
    if (equals(trimmed(*value), name)) return rules;
  return TableRules::Unset;
}

// A table's frame attribute: which of its outer sides show, by Side.
std::optional<std::array<bool, 4>> frame_sides(std::string_view value) {
  // The flags run top, right, bottom, left, so "hsides" with its first and third set means top and
  // bottom.
  static const std::pair<std::string_view, std::array<bool, 4>> names[] = {
      {"void", {false, false, false, false}}, {"above", {true, false, false, false}},
      {"below", {false, false, true, false}}, {"hsides", {true, false, true, false}},
      {"vsides", {false, true, false, true}}, {"lhs", {false, false, false, true}},
      {"rhs", {false, true, false, false}},   {"box", {true, true, true, true}},
      {"border", {true, true, true, true}}};
  for (auto& [name, sides] : names)
    if (equals(trimmed(value), name)) return sides;
  // An unknown word is not the same as "void": void is a valid answer with all four sides off,
  // whereas this lets the caller fall back to the border and rules attributes.
  return std::nullopt;
}

// The cell borders a table's border and rules attributes give, as
// Chromium draws them: rules picks the lines; without it a border draws
// them all, inset unless the table sets a border colour.
void add_table_cell_borders(const dom::Element& table, Hints& hints) {
  // May be empty; border_side then writes no colour.
  std::optional<Color> border_color = attribute_color(table, "bordercolor");
  switch (table_rules(table)) {
    // No cell lines in either case, even when the table has a border. For Groups the lines come
    // from the sections and column groups, through add_table_group_borders.
    case TableRules::None:
    case TableRules::Groups:
      return;
    case TableRules::All:
      hints.border_sides(1, BorderStyle::Solid, border_color);
      return;
    case TableRules::Cols:
      for (int side : {Left, Right}) hints.border_side(side, 1, BorderStyle::Solid, border_color);
      return;
    case TableRules::Rows:
      for (int side : {Top, Bottom}) hints.border_side(side, 1, BorderStyle::Solid, border_color);
      return;
    case TableRules::Unset:
      // The number in the border attribute decides only whether cells get lines, not how thick
      // they are: border="5" makes the table's own border 5px wide but each cell's 1px.
      if (table_border(table) > 0)
        hints.border_sides(1, border_color ? BorderStyle::Solid : BorderStyle::Inset, border_color);
      return;
  }
}

// rules=groups draws lines between row groups and between column groups.
void add_table_group_borders(const dom::Element& group, Hints& hints) {
  // Called for every element that gets past the early return in collect_presentational_hints, so
  // it does its own filtering and leaves other tags alone.
  bool is_row_group = is_table_section(group);
  if (!is_row_group && !group.has_tag("colgroup")) return;
  const dom::Element* table = group.parent();
  // The group must be a direct child of the table.
  if (!table || !table->has_tag("table") || table_rules(*table) != TableRules::Groups) return;
  // Row groups get lines above and below, column groups left and right. Both branches name
  // std::array because a conditional expression can't choose between bare brace lists.
  for (int side : is_row_group ? std::array<int, 2>{Top, Bottom} : std::array<int, 2>{Left, Right})
    hints.border_side(side, 1, BorderStyle::Solid, std::nullopt);
}

// The style of a table's own border, after its attributes: frame has
// given it already; a border draws it outset, or solid in its bordercolor; rules
// alone hide it, so that it wins over the cells' borders in the
// collapsing model.
void add_table_border_style(const dom::Element& table, Hints& hints) {
  // A recognised frame, void included, has already set a style on all four sides, and adding
  // another here would come after it in the block. An unknown frame word falls through to the
  // rules below.
  if (table.attribute("frame") && frame_sides(*table.attribute("frame"))) return;
  // Stays empty when the table has neither a positive border nor a recognised rules value; nothing
  // is added then. With rules="all" and no border it becomes Hidden, and so it does with
  // rules="none".
  std::optional<BorderStyle> style;
  if (table_border(table) > 0)
    style = attribute_color(table, "bordercolor") ? BorderStyle::Solid : BorderStyle::Outset;
  else if (table_rules(table) != TableRules::Unset)
    style = BorderStyle::Hidden;
  // Width and colour are passed empty because the border and bordercolor attributes have already
  // written them.
  if (style)
    for (int side : {Top, Right, Bottom, Left}) hints.border_side(side, std::nullopt, *style, std::nullopt);
}

// Reads the table's attributes from the cell's side, since borders and padding don't inherit in
// CSS. cellpadding="5" puts 5px on all four sides of the cell; a negative or unreadable number
// leaves the padding alone.
void add_table_cell_hints_from_table(const dom::Element& cell, Hints& hints) {
  const dom::Element* table = table_of_cell(cell);
  if (!table) return;
  add_table_cell_borders(*table, hints);
  if (const std::string* cellpadding = table->attribute("cellpadding")) {
    if (auto padding = parse_non_negative_integer(*cellpadding)) hints.padding(float(*padding));
  }
}

void add_image_alignment(std::string_view value, Hints& hints) {
  value = trimmed(value);
  // These two words move the image out of the line as a float; the rest only set its vertical
  // alignment within the line.
  if (equals(value, "left") || equals(value, "right")) {
    hints.keyword(PropertyId::Float, uint8_t(equals(value, "left") ? Float::Left : Float::Right));
    hints.keyword(PropertyId::VerticalAlign, uint8_t(VerticalAlignKeyword::Top));
    return;
  }
  // "middle" and "absmiddle" are different alignments, and "bottom" means the baseline while
  // "absbottom" means the real bottom.
  static const std::pair<std::string_view, VerticalAlignKeyword> table[] = {
      {"top", VerticalAlignKeyword::Top},
      {"middle", VerticalAlignKeyword::WebkitBaselineMiddle},
      {"center", VerticalAlignKeyword::WebkitBaselineMiddle},
      {"absmiddle", VerticalAlignKeyword::Middle},
      {"texttop", VerticalAlignKeyword::TextTop},
      {"bottom", VerticalAlignKeyword::Baseline},
      {"baseline", VerticalAlignKeyword::Baseline},
      {"absbottom", VerticalAlignKeyword::Bottom},
  };
  // The names are distinct, so at most one keyword is added although the loop runs on after a
  // match; an unknown word adds none.
  for (auto& [name, keyword] : table) {
    if (equals(value, name)) hints.keyword(PropertyId::VerticalAlign, uint8_t(keyword));
  }
}

bool is_replaced_with_dimensions(const dom::Element& e) {
  // An input counts as an image only with type="image"; without a type attribute, or with another
  // type, width, height and border on it give no hints.
  if (e.has_tag("input")) {
    const std::string* type = e.attribute("type");
    return type && equals(trimmed(*type), "image");
  }
  return e.has_tag("img") || e.has_tag("object") || e.has_tag("embed") || e.has_tag("iframe") || e.has_tag("video") ||
         e.has_tag("canvas");
}

std::optional<ListStyleType> list_type(const dom::Element& e, std::string_view value) {
  value = trimmed(value);
  // ul's types ignore case; ol's are case-sensitive (a is not A).
  if (equals(value, "disc")) return ListStyleType::Disc;
  if (equals(value, "circle")) return ListStyleType::Circle;
  if (equals(value, "square")) return ListStyleType::Square;
  // A ul stops here, so type="a" on it gives nothing. An ol or li goes on to the numbering types,
  // having also been offered the bullet words above.
  if (e.has_tag("ul")) return std::nullopt;
  if (value == "1") return ListStyleType::Decimal;
  if (value == "a") return ListStyleType::LowerAlpha;
  if (value == "A") return ListStyleType::UpperAlpha;
  if (value == "i") return ListStyleType::LowerRoman;
  if (value == "I") return ListStyleType::UpperRoman;
  return std::nullopt;
}

// What an element is, as far as its attributes' meaning goes; worked out
// once per element rather than once per attribute.
struct ElementKind {
  // These flags are separate tests of the tag name, and an element such as a div has none of them
  // set.
  bool is_cell;
  bool is_table;
  bool is_row_or_section;
  bool is_replaced;  // img and friends, with width, height, hspace, border ...

  explicit ElementKind(const dom::Element& e)
      : is_cell(e.has_tag("td") || e.has_tag("th")),
        is_table(e.has_tag("table")),
        is_row_or_section(e.has_tag("tr") || is_table_section(e)),
        is_replaced(is_replaced_with_dimensions(e)) {}
};

// A new attribute needs a name here, an entry in hint_attribute's table and a branch in
// add_attribute_hint. cellpadding is absent because it acts on the cells, which read it from their
// table.
enum class HintAttribute : uint8_t {
  Align,
  Background,
  Bgcolor,
  Border,
  Bordercolor,
  Cellspacing,
  Clear,
  Color,
  Face,
  Frame,
  Height,
  Hspace,
  Leftmargin,
  Marginheight,
  Marginwidth,
  Noshade,
  Nowrap,
  Rules,
  Size,
  Text,
  Topmargin,
  Type,
  Valign,
  Vspace,
  Width,
  Wrap,
};

// The attributes that carry presentation, found by name ignoring case.
std::optional<HintAttribute> hint_attribute(std::string_view name) {
  static const std::pair<std::string_view, HintAttribute> names[] = {
      {"align", HintAttribute::Align},
      {"background", HintAttribute::Background},
      {"bgcolor", HintAttribute::Bgcolor},
      {"border", HintAttribute::Border},
      {"bordercolor", HintAttribute::Bordercolor},
      {"cellspacing", HintAttribute::Cellspacing},
      {"clear", HintAttribute::Clear},
      {"color", HintAttribute::Color},
      {"face", HintAttribute::Face},
      {"frame", HintAttribute::Frame},
      {"height", HintAttribute::Height},
      {"hspace", HintAttribute::Hspace},
      {"leftmargin", HintAttribute::Leftmargin},
      {"marginheight", HintAttribute::Marginheight},
      {"marginwidth", HintAttribute::Marginwidth},
      {"noshade", HintAttribute::Noshade},
      {"nowrap", HintAttribute::Nowrap},
      {"rules", HintAttribute::Rules},
      {"size", HintAttribute::Size},
      {"text", HintAttribute::Text},
      {"topmargin", HintAttribute::Topmargin},
      {"type", HintAttribute::Type},
      {"valign", HintAttribute::Valign},
      {"vspace", HintAttribute::Vspace},
      {"width", HintAttribute::Width},
      {"wrap", HintAttribute::Wrap},
  };
  // A quick way out before the search. The longest known name, "marginheight", has exactly 12
  // letters, so adding a longer one means raising this limit.
  if (name.size() > 12) return std::nullopt;
  for (const auto& [known, attribute] : names) {
    if (css::equals_ignoring_ascii_case(name, known)) return attribute;
  }
  return std::nullopt;
}

// One attribute of the element.
void add_attribute_hint(const dom::Element& e, const ElementKind& kind, const dom::Attribute& attribute,
                        const HintContext& context, Hints& hints) {
  // Attributes without a presentational meaning end here. For the others, each branch below checks
  // that the element is one the attribute applies to, and a value that does not parse adds no
  // declaration.
  std::optional<HintAttribute> known = hint_attribute(attribute.name);
  if (!known) return;
  HintAttribute attribute_name = *known;
  std::string_view value = attribute.value;
  bool is_cell = kind.is_cell;
  bool is_table = kind.is_table;
  bool is_row_or_section = kind.is_row_or_section;

  if (attribute_name == HintAttribute::Bgcolor) {
    if (is_cell || is_table || is_row_or_section || e.has_tag("body")) {
      if (auto c = parse_legacy_color(value)) hints.color(PropertyId::BackgroundColor, *c);
    }
  } else if (attribute_name == HintAttribute::Background) {
    if (is_cell || is_table || is_row_or_section || e.has_tag("body")) {
      // A value of nothing but spaces adds no image. Anything else is resolved against the
      // document's base folder now, so the declaration holds the resolved path.
      std::string_view url = trimmed(value);
      if (!url.empty()) hints.image(PropertyId::BackgroundImage, resolve_url(url, context.base_folder));
    }
  } else if (attribute_name == HintAttribute::Text) {
    if (e.has_tag("body")) {
      if (auto c = parse_legacy_color(value)) hints.color(PropertyId::Color, *c);
    }
  } else if (attribute_name == HintAttribute::Color) {
    if (e.has_tag("font")) {
      if (auto c = parse_legacy_color(value)) hints.color(PropertyId::Color, *c);
    } else if (e.has_tag("hr")) {
      if (auto c = parse_legacy_color(value)) {
        // The border and the background take the same colour, so the rule shows as one solid bar.
        hints.border_sides(1, BorderStyle::Solid, c);
        hints.color(PropertyId::BackgroundColor, *c);
      }
    }
  } else if (attribute_name == HintAttribute::Face) {
    if (e.has_tag("font")) {
      // The face value is a font list in CSS syntax, so it is run through the CSS parser as a
      // font-family declaration into a scratch block, and the parsed value is lifted out. front()
      // may be read only because the parse succeeded.
      css::Declaration declaration{"font-family", css::tokenize(css::preprocess(value)), false};
      DeclarationBlock block;
      if (parse_declaration(declaration, {}, block)) hints.add(PropertyId::FontFamily, block.front().value);
    }
  } else if (attribute_name == HintAttribute::Size) {
    if (e.has_tag("font")) {
      if (auto k = legacy_font_size_keyword(value)) hints.keyword(PropertyId::FontSize, uint8_t(*k));
    } else if (e.has_tag("hr")) {
      if (auto size = parse_non_negative_integer(value)) {
        // The 2 taken off are the rule's top and bottom borders of 1px each: size="10" gives a
        // height of 8 and 10 in all, and size="2" a height of 0. For 0 or 1 both borders would
        // already be too much, so the bottom one is dropped instead.
        if (*size > 1)
          hints.px(PropertyId::Height, float(*size - 2));
        else
          hints.px(PropertyId::BorderBottomWidth, 0);
      }
    }
  } else if (attribute_name == HintAttribute::Noshade) {
    // The mere presence of color switches noshade off, whatever order the two attributes come in.
    if (e.has_tag("hr") && !e.has_attribute("color")) {
      Color gray{128, 128, 128, 255};
      hints.border_sides(1, BorderStyle::Solid, gray);
      hints.color(PropertyId::BackgroundColor, gray);
    }
  } else if (attribute_name == HintAttribute::Align) {
    // On a table align places the table itself, by floating it or by auto margins on both sides;
    // it does not touch the text inside.
    if (is_table) {
      std::string_view v = trimmed(value);
      if (equals(v, "left") || equals(v, "right")) {
        hints.keyword(PropertyId::Float, uint8_t(equals(v, "left") ? Float::Left : Float::Right));
      } else if (equals(v, "center")) {
        hints.auto_length(PropertyId::MarginLeft);
        hints.auto_length(PropertyId::MarginRight);
      }
    } else if (e.has_tag("hr")) {
      std::string_view v = trimmed(value);
      // The zero margin holds the rule to its side, and the auto margin on the other side takes up
      // the free space.
      if (equals(v, "left")) {
        hints.px(PropertyId::MarginLeft, 0);
        hints.auto_length(PropertyId::MarginRight);
      } else if (equals(v, "right")) {
        hints.auto_length(PropertyId::MarginLeft);
        hints.px(PropertyId::MarginRight, 0);
      } else if (equals(v, "center")) {
        hints.auto_length(PropertyId::MarginLeft);
        hints.auto_length(PropertyId::MarginRight);
      }
    } else if (e.has_tag("caption")) {
      std::string_view v = trimmed(value);
      // On a caption the attribute has two meanings: top and bottom pick the side of the table,
      // and other words are tried as a text alignment.
      if (equals(v, "top") || equals(v, "bottom"))
        hints.keyword(PropertyId::CaptionSide, uint8_t(equals(v, "top") ? CaptionSide::Top : CaptionSide::Bottom));
      else if (auto a = block_alignment(v))
        hints.keyword(PropertyId::TextAlign, uint8_t(*a));
    } else if (kind.is_replaced) {
      add_image_alignment(value, hints);
    } else if (is_cell || is_row_or_section || e.has_tag("div") || e.has_tag("p") || e.has_tag("h1") ||
               e.has_tag("h2") || e.has_tag("h3") || e.has_tag("h4") || e.has_tag("h5") || e.has_tag("h6") ||
               e.has_tag("legend")) {
      if (auto a = block_alignment(value)) hints.keyword(PropertyId::TextAlign, uint8_t(*a));
    }
  } else if (attribute_name == HintAttribute::Valign) {
    if (is_cell || is_row_or_section || e.has_tag("col") || e.has_tag("colgroup")) {
      if (auto a = cell_vertical_alignment(value)) hints.keyword(PropertyId::VerticalAlign, uint8_t(*a));
    }
  } else if (attribute_name == HintAttribute::Width || attribute_name == HintAttribute::Height) {
    PropertyId id = attribute_name == HintAttribute::Width ? PropertyId::Width : PropertyId::Height;
    // Zero is kept here, so an image with width="0" gets a width of 0px. Table parts in the next
    // branch drop it, as if the attribute were not there.
    if (kind.is_replaced || e.has_tag("hr")) {
      if (auto d = parse_dimension(value, false)) hints.length(id, *d);
    } else if (is_table || is_cell || (e.has_tag("tr") && id == PropertyId::Height) ||
               ((e.has_tag("col") || e.has_tag("colgroup")) && id == PropertyId::Width)) {
      if (auto d = parse_dimension(value, true)) hints.length(id, *d);
    }
  } else if (attribute_name == HintAttribute::Border) {
    if (is_table) {
      // Goes through table_border rather than the value itself, so that a border attribute without
      // a number counts as 1 here as well as in the cell and style decisions. border="0" writes
      // widths of 0.
      hints.border_widths(float(table_border(e)));
    } else if (kind.is_replaced) {
      // Unlike on a table, a border without a usable number adds nothing to an image.
      if (auto width = parse_non_negative_integer(value))
        hints.border_sides(float(*width), BorderStyle::Solid, std::nullopt);
    }
  } else if (attribute_name == HintAttribute::Bordercolor) {
    if (is_table) {
      if (auto c = parse_legacy_color(value)) hints.border_colors(*c);
    }
  } else if (attribute_name == HintAttribute::Frame) {
    if (is_table) {
      if (auto sides = frame_sides(value)) {
        // All four sides get the width, and the style then decides which show: "above" makes the
        // top solid and the other three hidden. Hidden rather than none, because in the collapsing
        // model hidden also suppresses the cells' borders on that edge.
        hints.border_widths(1);
        for (int side : {Top, Right, Bottom, Left})
          hints.border_side(side, std::nullopt, (*sides)[side] ? BorderStyle::Solid : BorderStyle::Hidden,
                            std::nullopt);
      }
    }
  } else if (attribute_name == HintAttribute::Rules) {
    // Any recognised value collapses the borders, "none" included; an unknown word does not.
    if (is_table && table_rules(e) != TableRules::Unset)
      hints.keyword(PropertyId::BorderCollapse, uint8_t(BorderCollapse::Collapse));
  } else if (attribute_name == HintAttribute::Cellspacing) {
    if (is_table) {
      if (auto spacing = parse_non_negative_integer(value)) {
        // border-spacing takes a horizontal and a vertical length; cellspacing="4" sets both to
        // 4px.
        Value v;
        v.type = Value::Type::Pair;
        v.first = v.second = {float(*spacing), Unit::Px};
        hints.add(PropertyId::BorderSpacing, v);
      }
    }
  } else if (attribute_name == HintAttribute::Nowrap) {
    // The attribute's presence is enough; its value is not read. The same holds for wrap on pre.
    if (is_cell) hints.keyword(PropertyId::WhiteSpace, uint8_t(WhiteSpace::Nowrap));
  } else if (attribute_name == HintAttribute::Wrap) {
    if (e.has_tag("pre")) hints.keyword(PropertyId::WhiteSpace, uint8_t(WhiteSpace::PreWrap));
  } else if (attribute_name == HintAttribute::Hspace || attribute_name == HintAttribute::Vspace) {
    if (kind.is_replaced) {
      if (auto d = parse_dimension(value, false)) {
        // One attribute sets both margins of its axis, so hspace="10" means 10px on the left and
        // 10px on the right. Zero and percentages are accepted too.
        bool horizontal = attribute_name == HintAttribute::Hspace;
        hints.length(horizontal ? PropertyId::MarginLeft : PropertyId::MarginTop, *d);
        hints.length(horizontal ? PropertyId::MarginRight : PropertyId::MarginBottom, *d);
      }
    }
  } else if (attribute_name == HintAttribute::Type) {
    if (e.has_tag("ul") || e.has_tag("ol") || e.has_tag("li")) {
      if (auto t = list_type(e, value)) hints.keyword(PropertyId::ListStyleType, uint8_t(*t));
    }
  } else if (attribute_name == HintAttribute::Clear) {
    if (e.has_tag("br")) {
      std::string_view v = trimmed(value);
      if (equals(v, "left"))
        hints.keyword(PropertyId::Clear, uint8_t(Clear::Left));
      else if (equals(v, "right"))
        hints.keyword(PropertyId::Clear, uint8_t(Clear::Right));
      else if (equals(v, "all") || equals(v, "both"))
        hints.keyword(PropertyId::Clear, uint8_t(Clear::Both));
    }
  } else if (attribute_name == HintAttribute::Marginwidth || attribute_name == HintAttribute::Leftmargin ||
             attribute_name == HintAttribute::Marginheight || attribute_name == HintAttribute::Topmargin) {
    // Chromium reads leftmargin as marginwidth and topmargin as
    // marginheight: each sets both margins of its axis.
    if (e.has_tag("body")) {
      // Zero must be kept, since topmargin="0" is how a page removes the body's top and bottom
      // margins.
      if (auto d = parse_dimension(value, false)) {
        bool horizontal = attribute_name == HintAttribute::Marginwidth || attribute_name == HintAttribute::Leftmargin;
        hints.length(horizontal ? PropertyId::MarginLeft : PropertyId::MarginTop, *d);
        hints.length(horizontal ? PropertyId::MarginRight : PropertyId::MarginBottom, *d);
      }
    }
  }
}

}  // namespace

// Gives a font-size keyword number from 2 to 8, or nothing when no digit follows the spaces and
// sign. Text after the digits is ignored.
std::optional<int> legacy_font_size_keyword(std::string_view value) {
  size_t i = 0;
  while (i < value.size() && is_space(value[i])) ++i;
  // Zero means an absolute size, otherwise the size counts up or down from 3.
  int sign = 0;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) sign = value[i++] == '+' ? 1 : -1;
  if (i == value.size() || value[i] < '0' || value[i] > '9') return std::nullopt;
  // The cap of 100 keeps a long run of digits from overflowing the int. It loses nothing, because
  // any size above 7 is clamped anyway.
  int n = 0;
  while (i < value.size() && value[i] >= '0' && value[i] <= '9') n = std::min(n * 10 + (value[i++] - '0'), 100);
  // "+1" gives 4 and so keyword 5; "-2" gives 1 and so keyword 2; a plain "0" is raised to 1 on
  // the next line, and "+9" comes down from 12 to 7.
  int size = sign > 0 ? 3 + n : sign < 0 ? 3 - n : n;
  size = std::clamp(size, 1, 7);
  return size + 1;  // size 1 is x-small (keyword 2) ... size 7 is xxx-large (keyword 8)
}

// The entry point: appends the element's hints to out and does not clear what is there. Hints
// drawn from the table and the link colour come first, then the element's own attributes in their
// stored order, and last the borders that depend on several attributes together.
void collect_presentational_hints(const dom::Element& element, const HintContext& context, DeclarationBlock& out) {
  // Cells, row groups and column groups take hints from their table too.
  if (element.attributes().empty() && !element.has_tag("td") && !element.has_tag("th") && !is_table_section(element) &&
      !element.has_tag("colgroup"))
    return;
  Hints hints(out);
  ElementKind kind(element);
  if (kind.is_cell) add_table_cell_hints_from_table(element, hints);
  // An anchor without href is not a link and keeps its normal colour; so does a link when the
  // context carries no link colour.
  if (context.link_color && element.has_tag("a") && element.has_attribute("href"))
    hints.color(PropertyId::Color, *context.link_color);
  for (const dom::Attribute& attribute : element.attributes())
    add_attribute_hint(element, kind, attribute, context, hints);
  // Has to follow the loop: it weighs frame, border, bordercolor and rules together, so the style
  // it picks does not depend on the order in which they were written.
  if (kind.is_table) add_table_border_style(element, hints);
  add_table_group_borders(element, hints);
}

}  // namespace style
