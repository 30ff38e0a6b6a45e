// Each grammar reads the components of one declaration. A grammar that
// does not use every component, or meets one it cannot read, rejects the
// declaration.
#include "style/longhand_parser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "style/calc_parser.h"
#include "style/color_parser.h"
#include "style/extensions.h"

namespace style {

namespace {

using css::Token;
using css::TokenType;

// One spelling of a keyword and the number it stands for. Several names may share a number, as
// "overlay" and "auto" do for overflow, so the number does not lead back to the text that was
// written. What the number means depends on the table: most hold an enum's value, font sizes hold
// a step, border widths hold pixels.
struct Keyword {
  std::string_view name;
  uint8_t value;
};

// Looks the component up in `table`, ignoring case, and gives the first match. 0 is a real answer
// (Display::None, TextDecorationNone), so callers have to test the optional and not the number
// inside it. Functions, strings and numbers give nullopt just as an unlisted word does, which lets
// a caller try its next grammar.
std::optional<uint8_t> keyword(const Component& c, std::span<const Keyword> table) {
  if (!c.is_single() || !c.token().is(TokenType::Ident)) return std::nullopt;
  for (const Keyword& k : table) {
    if (css::equals_ignoring_ascii_case(c.token().value, k.name)) return k.value;
  }
  return std::nullopt;
}

// The number carries no type of its own: 1 is Display::Block for display but xx-small for
// font-size. Whoever reads the Value needs the property's id beside it.
Value keyword_value(uint8_t k) {
  Value v;
  v.type = Value::Type::Keyword;
  v.keyword = k;
  return v;
}

Value dimension_value(Dimension d) {
  Value v;
  v.type = Value::Type::Dimension;
  v.first = d;
  return v;
}

// ---------------------------------------------------------------- keyword tables

#define K(name, value) \
  { name, uint8_t(value) }

const Keyword display_keywords[] = {
    K("none", Display::None),
    K("block", Display::Block),
    K("inline", Display::Inline),
    K("inline-block", Display::InlineBlock),
    K("list-item", Display::ListItem),
    K("table", Display::Table),
    K("inline-table", Display::InlineTable),
    K("table-row-group", Display::TableRowGroup),
    K("table-header-group", Display::TableHeaderGroup),
    K("table-footer-group", Display::TableFooterGroup),
    K("table-row", Display::TableRow),
    K("table-column-group", Display::TableColumnGroup),
    K("table-column", Display::TableColumn),
    K("table-cell", Display::TableCell),
    K("table-caption", Display::TableCaption),
    // Until the engine has flex and grid layout their boxes are laid out
    // as blocks, which keeps their children in flow, one under another.
    K("flow-root", Display::Block),
    K("flex", Display::Block),
    K("grid", Display::Block),
    K("inline-flex", Display::InlineBlock),
    K("inline-grid", Display::InlineBlock),
};
const Keyword position_keywords[] = {K("static", Position::Static), K("relative", Position::Relative),
                                     K("absolute", Position::Absolute), K("fixed", Position::Fixed)};
const Keyword float_keywords[] = {K("none", Float::None), K("left", Float::Left), K("right", Float::Right)};
const Keyword clear_keywords[] = {K("none", Clear::None), K("left", Clear::Left), K("right", Clear::Right),
                                  K("both", Clear::Both)};
// overlay and clip have no value of their own in Overflow, so they take the nearest one: overlay
// scrolls as auto does, clip cuts off as hidden does.
const Keyword overflow_keywords[] = {K("visible", Overflow::Visible), K("hidden", Overflow::Hidden),
                                     K("scroll", Overflow::Scroll),   K("auto", Overflow::Auto),
                                     K("overlay", Overflow::Auto),    K("clip", Overflow::Hidden)};
const Keyword visibility_keywords[] = {K("visible", Visibility::Visible), K("hidden", Visibility::Hidden),
                                       K("collapse", Visibility::Collapse)};
const Keyword direction_keywords[] = {K("ltr", Direction::Ltr), K("rtl", Direction::Rtl)};
const Keyword unicode_bidi_keywords[] = {K("normal", UnicodeBidi::Normal),
                                         K("embed", UnicodeBidi::Embed),
                                         K("bidi-override", UnicodeBidi::BidiOverride),
                                         K("isolate", UnicodeBidi::Isolate),
                                         K("isolate-override", UnicodeBidi::IsolateOverride),
                                         K("plaintext", UnicodeBidi::Plaintext)};
const Keyword box_sizing_keywords[] = {K("content-box", BoxSizing::ContentBox), K("border-box", BoxSizing::BorderBox)};
// break-spaces shares PreWrap, so nothing after parsing can tell the two apart.
const Keyword white_space_keywords[] = {K("normal", WhiteSpace::Normal),    K("pre", WhiteSpace::Pre),
                                        K("nowrap", WhiteSpace::Nowrap),    K("pre-wrap", WhiteSpace::PreWrap),
                                        K("pre-line", WhiteSpace::PreLine), K("break-spaces", WhiteSpace::PreWrap)};
// TextAlignInternalCenter is no member of TextAlign, so the number parsed here cannot be cast to
// that enum blindly; the internal keyword has to be replaced by a real alignment before it lands
// in a ComputedStyle.
const Keyword text_align_keywords[] = {K("left", TextAlign::Left),
                                       K("right", TextAlign::Right),
                                       K("center", TextAlign::Center),
                                       K("justify", TextAlign::Justify),
                                       K("start", TextAlign::Start),
                                       K("end", TextAlign::End),
                                       K("-webkit-center", TextAlign::WebkitCenter),
                                       K("-webkit-left", TextAlign::WebkitLeft),
                                       K("-webkit-right", TextAlign::WebkitRight),
                                       K("-internal-center", TextAlignInternalCenter)};
const Keyword text_transform_keywords[] = {K("none", TextTransform::None), K("capitalize", TextTransform::Capitalize),
                                           K("uppercase", TextTransform::Uppercase),
                                           K("lowercase", TextTransform::Lowercase)};
const Keyword user_select_keywords[] = {K("auto", UserSelect::Auto), K("text", UserSelect::Auto),
                                        K("all", UserSelect::Auto), K("none", UserSelect::None)};
const Keyword font_style_keywords[] = {K("normal", FontStyle::Normal), K("italic", FontStyle::Italic),
                                       K("oblique", FontStyle::Oblique)};
const Keyword font_variant_keywords[] = {K("normal", FontVariant::Normal), K("small-caps", FontVariant::SmallCaps)};
// The numbers 1 to 8 are the steps that FontSize::keyword records, not pixels. larger and smaller
// depend on the parent's size, so they have constants of their own, which must stay apart from 1
// to 8.
const Keyword font_size_keywords[] = {K("xx-small", 1),
                                      K("x-small", 2),
                                      K("small", 3),
                                      K("medium", 4),
                                      K("large", 5),
                                      K("x-large", 6),
                                      K("xx-large", 7),
                                      K("xxx-large", 8),
                                      K("-webkit-xxx-large", 8),
                                      K("larger", FontSizeLarger),
                                      K("smaller", FontSizeSmaller)};
const Keyword border_style_keywords[] = {K("none", BorderStyle::None),     K("hidden", BorderStyle::Hidden),
                                         K("dotted", BorderStyle::Dotted), K("dashed", BorderStyle::Dashed),
                                         K("solid", BorderStyle::Solid),   K("double", BorderStyle::Double),
                                         K("groove", BorderStyle::Groove), K("ridge", BorderStyle::Ridge),
                                         K("inset", BorderStyle::Inset),   K("outset", BorderStyle::Outset)};
// counter_item searches this table too, so a style added here also becomes usable in counter() and
// counters(). The latin and upper-armenian names are second spellings of values already listed.
const Keyword list_style_type_keywords[] = {K("none", ListStyleType::None),
                                            K("disc", ListStyleType::Disc),
                                            K("circle", ListStyleType::Circle),
                                            K("square", ListStyleType::Square),
                                            K("decimal", ListStyleType::Decimal),
                                            K("decimal-leading-zero", ListStyleType::DecimalLeadingZero),
                                            K("lower-roman", ListStyleType::LowerRoman),
                                            K("upper-roman", ListStyleType::UpperRoman),
                                            K("lower-alpha", ListStyleType::LowerAlpha),
                                            K("lower-latin", ListStyleType::LowerAlpha),
                                            K("upper-alpha", ListStyleType::UpperAlpha),
                                            K("upper-latin", ListStyleType::UpperAlpha),
                                            K("lower-greek", ListStyleType::LowerGreek),
                                            K("armenian", ListStyleType::Armenian),
                                            K("upper-armenian", ListStyleType::Armenian),
                                            K("georgian", ListStyleType::Georgian)};
const Keyword list_style_position_keywords[] = {K("outside", ListStylePosition::Outside),
                                                K("inside", ListStylePosition::Inside)};
const Keyword border_collapse_keywords[] = {K("separate", BorderCollapse::Separate),
                                            K("collapse", BorderCollapse::Collapse)};
const Keyword table_layout_keywords[] = {K("auto", TableLayout::Auto), K("fixed", TableLayout::Fixed)};
const Keyword caption_side_keywords[] = {K("top", CaptionSide::Top), K("bottom", CaptionSide::Bottom)};
const Keyword empty_cells_keywords[] = {K("show", EmptyCells::Show), K("hide", EmptyCells::Hide)};
const Keyword background_repeat_keywords[] = {
    K("repeat", BackgroundRepeat::Repeat), K("repeat-x", BackgroundRepeat::RepeatX),
    K("repeat-y", BackgroundRepeat::RepeatY), K("no-repeat", BackgroundRepeat::NoRepeat),
    // space and round are drawn as repeat
    K("space", BackgroundRepeat::Repeat), K("round", BackgroundRepeat::Repeat)};
const Keyword background_attachment_keywords[] = {K("scroll", BackgroundAttachment::Scroll),
                                                  K("fixed", BackgroundAttachment::Fixed),
                                                  K("local", BackgroundAttachment::Local)};
const Keyword vertical_align_keywords[] = {K("baseline", VerticalAlignKeyword::Baseline),
                                           K("sub", VerticalAlignKeyword::Sub),
                                           K("super", VerticalAlignKeyword::Super),
                                           K("text-top", VerticalAlignKeyword::TextTop),
                                           K("text-bottom", VerticalAlignKeyword::TextBottom),
                                           K("middle", VerticalAlignKeyword::Middle),
                                           K("top", VerticalAlignKeyword::Top),
                                           K("bottom", VerticalAlignKeyword::Bottom),
                                           K("-webkit-baseline-middle", VerticalAlignKeyword::WebkitBaselineMiddle)};
// These are bits that parse_text_decoration joins with "or". blink is a valid line that draws
// nothing, hence the value 0. none is missing on purpose of the grammar: it may only stand alone
// and is handled before this table is searched.
const Keyword text_decoration_keywords[] = {
    K("underline", TextDecorationUnderline), K("overline", TextDecorationOverline),
    K("line-through", TextDecorationLineThrough), K("blink", TextDecorationNone)};
// The numbers are all 0 because the caller asks merely whether the word is in the table; the style
// itself is not kept.
const Keyword text_decoration_style_keywords[] = {K("solid", 0), K("double", 0), K("dotted", 0), K("dashed", 0),
                                                  K("wavy", 0)};
const Keyword cursor_keywords[] = {K("auto", Cursor::Auto),
                                   K("default", Cursor::Default),
                                   K("none", Cursor::None),
                                   K("pointer", Cursor::Pointer),
                                   K("text", Cursor::Text),
                                   K("wait", Cursor::Wait),
                                   K("progress", Cursor::Progress),
                                   K("help", Cursor::Help),
                                   K("crosshair", Cursor::Crosshair),
                                   K("move", Cursor::Move),
                                   K("not-allowed", Cursor::NotAllowed),
                                   K("e-resize", Cursor::EResize),
                                   K("n-resize", Cursor::NResize),
                                   K("ne-resize", Cursor::NeResize),
                                   K("nw-resize", Cursor::NwResize),
                                   K("s-resize", Cursor::SResize),
                                   K("se-resize", Cursor::SeResize),
                                   K("sw-resize", Cursor::SwResize),
                                   K("w-resize", Cursor::WResize),
                                   K("ew-resize", Cursor::EwResize),
                                   K("ns-resize", Cursor::NsResize)};
// Outlines have no hidden; auto (the focus ring) is drawn solid.
const Keyword outline_style_keywords[] = {K("none", BorderStyle::None),     K("auto", BorderStyle::Solid),
                                          K("dotted", BorderStyle::Dotted), K("dashed", BorderStyle::Dashed),
                                          K("solid", BorderStyle::Solid),   K("double", BorderStyle::Double),
                                          K("groove", BorderStyle::Groove), K("ridge", BorderStyle::Ridge),
                                          K("inset", BorderStyle::Inset),   K("outset", BorderStyle::Outset)};
// Pixels, not enum values: border_width turns them into a px dimension. medium is the same 3px
// that BorderSide::width starts with.
const Keyword border_width_keywords[] = {K("thin", 1), K("medium", 3), K("thick", 5)};

#undef K

// ---------------------------------------------------------------- lengths and numbers

enum LengthFlags : unsigned {
  // Bits to be joined with "or"; a form of length whose bit is missing makes the declaration
  // invalid. AllowUnitlessQuirk has an effect in quirks mode alone, and AllowCalc is looked at by
  // length_value, not by parse_length.
  AllowPercent = 1,
  AllowNegative = 2,
  AllowUnitlessQuirk = 4,
  AllowCalc = 8,
};

// Numbers are kept as floats; CSS values beyond a float's range are
// clamped rather than turned into infinities.
float to_float(double v) { return float(std::clamp(v, -1e30, 1e30)); }

// Reads a length written as one token. It never accepts calc(), whatever the flags say, so a
// grammar that wants calc() has to go through length_value.
std::optional<Dimension> parse_length(const Component& c, unsigned flags, const ParserContext& context) {
  if (!c.is_single()) return std::nullopt;
  const Token& t = c.token();
  // The sign is tested ahead of the token's type, so that it holds for dimensions, percentages and
  // bare numbers alike: without AllowNegative, -5px, -5% and a quirky -5 all fail here.
  if (t.number < 0 && !(flags & AllowNegative)) return std::nullopt;
  switch (t.type) {
    case TokenType::Dimension:
      // An unknown unit rejects the length instead of falling back to pixels.
      if (auto unit = length_unit(t.value)) return Dimension{to_float(t.number), *unit};
      return std::nullopt;
    case TokenType::Percentage:
      if (flags & AllowPercent) return Dimension{to_float(t.number), Unit::Percent};
      return std::nullopt;
    case TokenType::Number:
      // Zero needs no unit in either mode and becomes 0px. Grammars in which a bare number has its
      // own meaning, such as line-height, must therefore catch numbers before they ask for a
      // length.
      if (t.number == 0) return Dimension{0, Unit::Px};
      // Old pages write "width: 100" for 100px. With the flag that gives 100px in quirks mode and
      // nullopt in any other mode.
      if ((flags & AllowUnitlessQuirk) && context.mode == ParsingMode::Quirks)
        return Dimension{to_float(t.number), Unit::Px};
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// calc() where the property takes it. A negative result is valid even
// where negative lengths are not: it computes to 0 (CSS Values and Units
// Level 3, section 8.1.4, range checking).
std::optional<Value> calc_value(const Component& c, unsigned flags) {
  // The calc() has already been reduced to a list of terms here, and what is left to decide is
  // whether this property may use them and in which form to store them.
  auto terms = parse_calc_length(c);
  if (!terms) return std::nullopt;
  for (const Dimension& term : *terms) {
    // One percentage term is enough to refuse the whole calc() where percentages are not allowed,
    // as for a border width.
    if (term.unit == Unit::Percent && !(flags & AllowPercent)) return std::nullopt;
  }
  // A sum of one term that is within range is stored as a plain dimension, so calc(10px) and 10px
  // give the same Value. A single negative term where negatives are not allowed is kept out of
  // this branch, because a plain dimension has no way to say that it must be raised to 0.
  if (terms->size() == 1 && ((flags & AllowNegative) || terms->front().value >= 0))
    return dimension_value(terms->front());
  Value v;
  v.type = Value::Type::Calc;
  // For a Calc value `keyword` is a flag: 1 means that a negative result has to be held to 0 once
  // it is known. A width of calc(-5px) arrives here and is stored with 1; calc(100% - 20px) is
  // too, since its sign depends on the base.
  v.keyword = (flags & AllowNegative) ? 0 : 1;
  // The terms are moved out, so `terms` must not be read after this line.
  v.terms = std::move(*terms);
  return v;
}

// With AllowCalc every function goes to calc_value and its answer is final. Without the flag a
// function falls through to parse_length, which refuses it.
std::optional<Value> length_value(const Component& c, unsigned flags, const ParserContext& context) {
  if ((flags & AllowCalc) && c.token().is(TokenType::Function)) return calc_value(c, flags);
  if (auto d = parse_length(c, flags, context)) return dimension_value(*d);
  return std::nullopt;
}

// For properties that take a length or exactly one keyword. The keyword is stored as `k`, so
// callers choose the constant that the computing step will compare with.
std::optional<Value> length_or_keyword(const Component& c, unsigned flags, std::string_view name, uint8_t k,
                                       const ParserContext& context) {
  if (c.is_ident(name)) return keyword_value(k);
  return length_value(c, flags, context);
}

// Quirks mode also lets colours be written without "#". The type tells whether the colour is fixed
// or has to wait for the element's own `color`; for CurrentColor the `color` field is not the
// answer.
std::optional<Value> color_value(const Component& c, const ParserContext& context) {
  auto parsed = parse_color(c.begin, c.end, context.mode == ParsingMode::Quirks);
  if (!parsed) return std::nullopt;
  Value v;
  v.type = parsed->is_current_color ? Value::Type::CurrentColor : Value::Type::Color;
  v.color = parsed->color;
  return v;
}

// invert, which browsers no longer draw, is the element's colour.
std::optional<Value> outline_color_value(const Component& c, const ParserContext& context) {
  if (!c.is_ident("invert")) return color_value(c, context);
  Value v;
  v.type = Value::Type::CurrentColor;
  return v;
}

// url(...) as a url token, or the url() function with a string.
std::optional<std::string> url_of(const Component& c) {
  const Token& t = c.token();
  // An unquoted address arrives as one Url token, while a quoted one arrives as a function with a
  // String inside; both forms are read here so that callers see just the text.
  if (t.is(TokenType::Url) && c.is_single()) return t.value;
  if (t.is(TokenType::Function) && css::equals_ignoring_ascii_case(t.value, "url")) {
    std::optional<std::string> url;
    for (const Token* p = c.begin + 1; p < c.end; ++p) {
      // Exactly one string may stand between the parentheses. A second string fails this test
      // because `url` is already set, then falls into the branch below and rejects the component.
      // With no string at all `url` stays empty and the result is nullopt.
      if (p->is(TokenType::String) && !url)
        url = p->value;
      else if (!p->is(TokenType::Whitespace) && !p->is(TokenType::CloseParen))
        return std::nullopt;
    }
    return url;
  }
  return std::nullopt;
}

bool is_gradient(const Component& c) {
  if (!c.token().is(TokenType::Function)) return false;
  std::string name = css::to_ascii_lowercase(c.token().value);
  // Matching a part of the name covers linear-gradient, repeating-radial-gradient and prefixed
  // forms in one test. The arguments are not examined.
  return name.find("gradient") != std::string::npos;
}

// An image: url(...), none, or a gradient. Gradients are not painted yet;
// they count as none so that the rest of a background declaration holds.
std::optional<Value> image_value(const Component& c, const ParserContext& context) {
  // A Url value with empty text stands for "no image". none and gradients return it as it is,
  // which keeps it different from nullopt, the answer that would drop the whole declaration.
  Value v;
  v.type = Value::Type::Url;
  if (c.is_ident("none") || is_gradient(c)) return v;
  auto url = url_of(c);
  if (!url) return std::nullopt;
  // An empty address is not resolved against the folder; its text stays empty and so reads the
  // same as none.
  v.text = url->empty() ? std::string() : resolve_url(*url, context.base_folder);
  return v;
}

// Takes any number, negative ones too; a caller with a range, such as line_height, has to check it
// first.
std::optional<Value> number_value(const Component& c) {
  if (!c.is_single() || !c.token().is(TokenType::Number)) return std::nullopt;
  return dimension_value({to_float(c.token().number), Unit::Number});
}

// ---------------------------------------------------------------- multi-component longhands

// font-family: a comma-separated list of strings or ident sequences.
std::optional<Value> font_family(const Components& cs, size_t begin, size_t end) {
  // `list` holds the finished names and `family` the one being read. `expect_family` is true at
  // the start and after a comma, `family_done` once a string has closed the current name. For
  // example "Times New Roman", Georgia, SERIF becomes Times New Roman,Georgia,serif.
  std::string list;
  std::string family;
  bool family_done = false, expect_family = true;
  auto finish_family = [&]() {
    if (!list.empty()) list += ',';
    list += family;
    family.clear();
  };
  for (size_t i = begin; i < end; ++i) {
    const Component& c = cs[i];
    if (c.is_comma()) {
      // A comma with no name before it, at the start or after another comma, makes the list
      // invalid.
      if (expect_family) return std::nullopt;
      finish_family();
      family_done = false;
      expect_family = true;
      continue;
    }
    if (!c.is_single()) return std::nullopt;
    const Token& t = c.token();
    if (t.is(TokenType::String)) {
      // A string is a whole name by itself, so it may not follow a word or another string without
      // a comma.
      if (!expect_family) return std::nullopt;
      family = t.value;
      family_done = true;
      expect_family = false;
    } else if (t.is(TokenType::Ident)) {
      // Words after words join into one name, but a word after a string does not: "Arial" Black is
      // invalid.
      if (family_done) return std::nullopt;
      // These words may not appear unquoted anywhere in a name. In quotes they are ordinary names,
      // since strings never reach this branch.
      static const std::string_view reserved[] = {"inherit", "initial", "unset", "default"};
      for (std::string_view r : reserved) {
        if (t.is_ident(r)) return std::nullopt;
      }
      static const std::string_view generics[] = {"serif",   "sans-serif", "monospace",
                                                  "cursive", "fantasy",    "system-ui"};
      bool generic = false;
      for (std::string_view g : generics) {
        // A generic name counts as such just when it is the first word, so the Serif of "Foo
        // Serif" keeps its capital. Lower case matters because ComputedStyle::is_monospace_only
        // compares the text exactly: MONOSPACE has to be stored as monospace.
        if (t.is_ident(g) && family.empty()) generic = true;
      }
      // The whitespace between the words was dropped when the components were split, so one space
      // is put back, however many were written.
      if (!family.empty()) family += ' ';
      family += generic ? css::to_ascii_lowercase(t.value) : t.value;
      expect_family = false;
    } else {
      return std::nullopt;
    }
  }
  // Catches both a trailing comma and an empty range; in either case a name is still owed. The
  // last name has no comma after it, which is why finish_family runs once more below.
  if (expect_family) return std::nullopt;
  finish_family();
  Value v;
  v.type = Value::Type::FamilyList;
  v.text = std::move(list);
  return v;
}

// One length serves for both halves: "2px" gives 2px and 2px, "2px 4px" gives 2px and 4px. As it
// reads with parse_length, calc() is refused here.
std::optional<Value> parse_pair(const Components& cs, unsigned flags, const ParserContext& context) {
  if (cs.empty() || cs.size() > 2) return std::nullopt;
  auto a = parse_length(cs[0], flags, context);
  if (!a) return std::nullopt;
  auto b = cs.size() == 2 ? parse_length(cs[1], flags, context) : a;
  if (!b) return std::nullopt;
  Value v;
  v.type = Value::Type::Pair;
  v.first = *a;
  v.second = *b;
  return v;
}

// background-position with one or two components (CSS 2.1 section 14.2.1).
std::optional<Value> background_position(const Component* cs, size_t count, const ParserContext& context) {
  if (count == 0 || count > 2) return std::nullopt;
  // Either marks what fits both axes: center, lengths and percentages. Their axis follows from
  // their place, while left, right, top and bottom bring their own.
  enum Axis { Either, Horizontal, Vertical };
  struct Item {
    Dimension d;
    Axis axis;
    bool is_keyword;
  };
  auto item = [&](const Component& c) -> std::optional<Item> {
    // Keywords become percentages at once, so a pair holds nothing but dimensions and "right"
    // cannot be told from 100% later on.
    if (c.is_ident("left")) return Item{{0, Unit::Percent}, Horizontal, true};
    if (c.is_ident("right")) return Item{{100, Unit::Percent}, Horizontal, true};
    if (c.is_ident("top")) return Item{{0, Unit::Percent}, Vertical, true};
    if (c.is_ident("bottom")) return Item{{100, Unit::Percent}, Vertical, true};
    if (c.is_ident("center")) return Item{{50, Unit::Percent}, Either, true};
    if (auto d = parse_length(c, AllowPercent | AllowNegative | AllowUnitlessQuirk, context))
      return Item{*d, Either, false};
    return std::nullopt;
  };
  auto first = item(cs[0]);
  if (!first) return std::nullopt;
  Item a = *first;
  // A missing second component means center. It is marked as a keyword on the Either axis, so it
  // never clashes with the first one.
  Item b{{50, Unit::Percent}, Either, true};
  if (count == 2) {
    auto second = item(cs[1]);
    if (!second) return std::nullopt;
    b = *second;
  } else if (a.axis == Vertical) {
    // A lone top or bottom names the vertical position, so the assumed center moves to the
    // horizontal place: "top" gives 50% 0%.
    std::swap(a, b);
  }
  // Horizontal then vertical; two keywords may come the other way round.
  if (a.axis == Vertical || b.axis == Horizontal) {
    // Swapping is allowed if both are keywords and they do not claim the same axis. "top left"
    // becomes left top and "top center" becomes center top; "left right", "top bottom" and "top
    // 10px" are rejected.
    if (a.axis == Horizontal || b.axis == Vertical || !a.is_keyword || !b.is_keyword) return std::nullopt;
    std::swap(a, b);
  }
  Value v;
  v.type = Value::Type::Pair;
  v.first = a.d;
  v.second = b.d;
  return v;
}

// background-repeat with one or two keywords.
std::optional<Value> background_repeat(const Component* cs, size_t count) {
  if (count == 0 || count > 2) return std::nullopt;
  auto a = keyword(cs[0], background_repeat_keywords);
  if (!a) return std::nullopt;
  if (count == 1) return keyword_value(*a);
  auto b = keyword(cs[1], background_repeat_keywords);
  // repeat-x and repeat-y already speak for both axes, so they are valid alone but not as one of
  // two keywords.
  if (!b || *a == uint8_t(BackgroundRepeat::RepeatX) || *a == uint8_t(BackgroundRepeat::RepeatY) ||
      *b == uint8_t(BackgroundRepeat::RepeatX) || *b == uint8_t(BackgroundRepeat::RepeatY))
    return std::nullopt;
  // From here `a` is the horizontal and `b` the vertical behaviour, and each is either repeat or
  // no-repeat. "repeat no-repeat" therefore becomes RepeatX. space and round were turned into
  // repeat by the table, so "round no-repeat" gives RepeatX as well.
  bool x = *a == uint8_t(BackgroundRepeat::Repeat), y = *b == uint8_t(BackgroundRepeat::Repeat);
  if (x && y) return keyword_value(uint8_t(BackgroundRepeat::Repeat));
  if (x) return keyword_value(uint8_t(BackgroundRepeat::RepeatX));
  if (y) return keyword_value(uint8_t(BackgroundRepeat::RepeatY));
  return keyword_value(uint8_t(BackgroundRepeat::NoRepeat));
}

// text-decoration: none, or any of the lines; a style keyword and a colour
// of the CSS Text Decoration Level 3 shorthand are accepted and not drawn.
std::optional<Value> parse_text_decoration(const Components& cs, const ParserContext& context) {
  // none is valid by itself only; in a longer list it matches no table below and rejects the
  // declaration.
  if (cs.size() == 1 && cs[0].is_ident("none")) return keyword_value(TextDecorationNone);
  uint8_t lines = 0;
  // `has_line` is kept apart from `lines` because blink is a line whose bits are 0: "blink" alone
  // must pass although `lines` is still 0 at the end.
  bool has_line = false, has_style = false, has_color = false;
  for (const Component& c : cs) {
    if (auto line = keyword(c, text_decoration_keywords)) {
      // A line already set may not be named twice, so "underline underline" is invalid while
      // "underline overline" gives 1 | 2 = 3.
      if (*line & lines) return std::nullopt;
      lines |= *line;
      has_line = true;
    } else if (!has_style && keyword(c, text_decoration_style_keywords)) {
      has_style = true;
    } else if (!has_color && color_value(c, context)) {
      has_color = true;
    } else {
      return std::nullopt;
    }
  }
  if (!has_line) return std::nullopt;
  return keyword_value(lines);
}

// cursor: [url(...) ,]* keyword. Cursor images are not loaded; the
// keyword after them is what shows.
std::optional<Value> cursor(const Components& cs) {
  if (cs.empty()) return std::nullopt;
  // Every component but the last has to alternate between an address at even places and a comma at
  // odd ones. The addresses are checked for form and then forgotten.
  for (size_t i = 0; i + 1 < cs.size(); ++i) {
    bool expect_url = i % 2 == 0;
    if (expect_url ? !url_of(cs[i]) : !cs[i].is_comma()) return std::nullopt;
  }
  // A valid list has an odd length, n addresses with n commas plus the keyword. "url(a.cur)
  // pointer", with two components, passes the loop and is stopped here for its missing comma.
  if (cs.size() % 2 == 0) return std::nullopt;
  if (auto k = keyword(cs.back(), cursor_keywords)) return keyword_value(*k);
  return std::nullopt;
}

std::optional<Value> font_weight(const Component& c, const ParserContext&) {
  // normal and bold are fixed numbers and are stored as such, so just bolder and lighter, which
  // depend on the parent's weight, remain keywords.
  if (c.is_ident("normal")) return dimension_value({400, Unit::Number});
  if (c.is_ident("bold")) return dimension_value({700, Unit::Number});
  if (c.is_ident("bolder")) return keyword_value(FontWeightBolder);
  if (c.is_ident("lighter")) return keyword_value(FontWeightLighter);
  // Whole hundreds are not required: any number from 1 to 1000 is accepted, and 0 or 1001 is
  // rejected, not clamped.
  if (c.is_single() && c.token().is(TokenType::Number) && c.token().number >= 1 && c.token().number <= 1000)
    return dimension_value({to_float(c.token().number), Unit::Number});
  return std::nullopt;
}

std::optional<Value> line_height(const Component& c, const ParserContext& context) {
  if (c.is_ident("normal")) return keyword_value(KeywordNormal);
  // Bare numbers are taken before lengths because a number is a factor of the font size and
  // inherits as one. If length_value ran first, 0 would turn into 0px and 1.5 would be refused.
  if (c.is_single() && c.token().is(TokenType::Number)) return c.token().number >= 0 ? number_value(c) : std::nullopt;
  return length_value(c, AllowPercent, context);
}

std::optional<Value> font_size(const Component& c, const ParserContext& context) {
  // The words are tried first; a length or percentage follows. A unitless size is accepted in
  // quirks mode alone, apart from 0.
  if (auto k = keyword(c, font_size_keywords)) return keyword_value(*k);
  return length_value(c, AllowPercent | AllowUnitlessQuirk, context);
}

std::optional<Value> border_width(const Component& c, const ParserContext& context) {
  // thin, medium and thick become 1px, 3px and 5px here, so later steps see no border width
  // keywords. Percentages are refused, also inside calc().
  if (auto k = keyword(c, border_width_keywords)) return dimension_value({float(*k), Unit::Px});
  return length_value(c, AllowUnitlessQuirk | AllowCalc, context);
}

std::optional<Value> opacity(const Component& c, const ParserContext&) {
  if (!c.is_single()) return std::nullopt;
  const Token& t = c.token();
  // Values outside 0 to 1 are valid and are clamped: 1.5 gives 1 and -2 gives 0. Percentages take
  // the same path after the division, so 50% is stored as the number 0.5.
  if (t.is(TokenType::Number)) return dimension_value({std::clamp(to_float(t.number), 0.0f, 1.0f), Unit::Number});
  if (t.is(TokenType::Percentage))
    return dimension_value({std::clamp(to_float(t.number / 100), 0.0f, 1.0f), Unit::Number});
  return std::nullopt;
}

std::optional<Value> z_index(const Component& c, const ParserContext&) {
  if (c.is_ident("auto")) return keyword_value(KeywordAuto);
  // A number that the tokenizer does not mark as an integer, such as 1.5, rejects the declaration;
  // a huge integer is valid and is held to the limits instead.
  if (c.is_single() && c.token().is(TokenType::Number) && c.token().is_integer)
    return dimension_value({to_float(std::clamp(c.token().number, -2147483647.0, 2147483647.0)), Unit::Number});
  return std::nullopt;
}

std::optional<Value> spacing(const Component& c, const ParserContext& context) {
  // normal is stored as 0px, so for letter-spacing and word-spacing it cannot be told from a
  // written 0.
  if (c.is_ident("normal")) return dimension_value({0, Unit::Px});
  return length_value(c, AllowNegative | AllowUnitlessQuirk | AllowCalc, context);
}

// ---------------------------------------------------------------- the parser column of the property table
//
// Each reads all the components of one declaration.

using Parser = std::optional<Value> (*)(const Components&, const ParserContext&);

// The table is a template argument, so each keyword property gets a plain function with the Parser
// signature that can stand in the `parsers` array, without a closure to carry the table.
template <const auto& table>
std::optional<Value> parse_keyword(const Components& cs, const ParserContext&) {
  if (cs.size() != 1) return std::nullopt;
  if (auto k = keyword(cs[0], table)) return keyword_value(*k);
  return std::nullopt;
}

// A grammar of one component.
template <std::optional<Value> (*parse)(const Component&, const ParserContext&)>
std::optional<Value> single(const Components& cs, const ParserContext& context) {
  // The size test also protects cs[0] from an empty list. Two components are refused even when the
  // first would parse, as in "width: 10px 20px".
  return cs.size() == 1 ? parse(cs[0], context) : std::nullopt;
}

// The two sets differ by AllowNegative alone: offsets, margins' kind of length and text-indent may
// go below zero, sizes and paddings may not.
constexpr unsigned offset_flags = AllowPercent | AllowNegative | AllowUnitlessQuirk | AllowCalc;
constexpr unsigned size_flags = AllowPercent | AllowUnitlessQuirk | AllowCalc;

std::optional<Value> offset(const Component& c, const ParserContext& context) {
  return length_or_keyword(c, offset_flags, "auto", KeywordAuto, context);
}
// min-width: auto (CSS Sizing Level 3) computes to 0 for the boxes we lay out.
std::optional<Value> size(const Component& c, const ParserContext& context) {
  return length_or_keyword(c, size_flags, "auto", KeywordAuto, context);
}
// none is the one keyword here; auto, which `size` accepts, is refused.
std::optional<Value> max_size(const Component& c, const ParserContext& context) {
  return length_or_keyword(c, size_flags, "none", KeywordNone, context);
}
// Takes no keyword at all, so auto rejects the declaration.
std::optional<Value> padding(const Component& c, const ParserContext& context) {
  return length_value(c, size_flags, context);
}
std::optional<Value> text_indent(const Component& c, const ParserContext& context) {
  return length_value(c, offset_flags, context);
}
std::optional<Value> vertical_align(const Component& c, const ParserContext& context) {
  if (auto k = keyword(c, vertical_align_keywords)) return keyword_value(*k);
  // Percentages and negative lengths are kept, since a box may also be lowered, but calc() is
  // masked out of the shared flags.
  return length_value(c, offset_flags & ~AllowCalc, context);
}

// ---------------------------------------------------------------- generated content

// The arguments of a function component, split at commas, whitespace
// dropped: counters(item, ".", lower-roman) gives {item}, {"."}, {lower-roman}.
std::vector<std::vector<const Token*>> function_arguments(const Component& c) {
  // Starts with one empty argument, so the result always has one entry more than there are commas,
  // and "counter()" gives a single empty argument that the callers must refuse. The pointers lead
  // into the token list and are valid as long as it is.
  std::vector<std::vector<const Token*>> arguments(1);
  for (const Token* p = c.begin + 1; p < c.end; ++p) {
    if (p->is(TokenType::Comma))
      arguments.emplace_back();
    else if (!p->is(TokenType::Whitespace) && !(p + 1 == c.end && p->is(TokenType::CloseParen)))
      arguments.back().push_back(p);
  }
  return arguments;
}

ContentItem make_item(ContentItem::Kind kind, std::string text = {}) {
  ContentItem item;
  item.kind = kind;
  item.text = std::move(text);
  return item;
}

bool is_single_of(const std::vector<const Token*>& argument, TokenType type) {
  // The size is tested first, so an empty argument, as left by two commas in a row, is never
  // indexed.
  return argument.size() == 1 && argument[0]->is(type);
}

// counter(name, style?) and counters(name, separator, style?).
std::optional<ContentItem> counter_item(const Component& c, bool nested) {
  std::vector<std::vector<const Token*>> arguments = function_arguments(c);
  // The place of the optional style, which is also the number of required arguments: 1 for
  // counter(name), 2 for counters(name, separator). One more is allowed, so counter() takes 1 or 2
  // arguments and counters() 2 or 3.
  size_t style_at = nested ? 2 : 1;
  if (arguments.size() < style_at || arguments.size() > style_at + 1) return std::nullopt;
  if (!is_single_of(arguments[0], TokenType::Ident)) return std::nullopt;
  ContentItem item;
  item.kind = nested ? ContentItem::Kind::Counters : ContentItem::Kind::Counter;
  item.text = arguments[0][0]->value;
  if (nested) {
    if (!is_single_of(arguments[1], TokenType::String)) return std::nullopt;
    item.separator = arguments[1][0]->value;
  }
  if (arguments.size() > style_at) {
    // An unknown name is forgiven further down, but a style that is no identifier, such as a
    // string, still rejects the item.
    if (!is_single_of(arguments[style_at], TokenType::Ident)) return std::nullopt;
    // A style name the engine does not know counts in decimal (CSS Counter
    // Styles Level 3, section 3.1), as Chromium counts it.
    item.counter_style = ListStyleType::Decimal;
    for (const Keyword& k : list_style_type_keywords)
      if (css::equals_ignoring_ascii_case(arguments[style_at][0]->value, k.name))
        item.counter_style = ListStyleType(k.value);
  }
  return item;
}

std::optional<ContentItem> content_item(const Component& c, const ParserContext& context) {
  using Kind = ContentItem::Kind;
  const Token& t = c.token();
  if (c.is_single() && t.is(TokenType::String)) return make_item(Kind::String, t.value);
  // Tried before the function names, because a quoted url("a.png") is a function token as well.
  if (auto url = url_of(c)) return make_item(Kind::Image, resolve_url(*url, context.base_folder));
  static constexpr std::pair<std::string_view, Kind> quotes[] = {{"open-quote", Kind::OpenQuote},
                                                                 {"close-quote", Kind::CloseQuote},
                                                                 {"no-open-quote", Kind::NoOpenQuote},
                                                                 {"no-close-quote", Kind::NoCloseQuote}};
  for (auto [name, kind] : quotes)
    if (c.is_ident(name)) return make_item(kind);
  if (!t.is(TokenType::Function)) return std::nullopt;
  if (css::equals_ignoring_ascii_case(t.value, "attr")) {
    std::vector<std::vector<const Token*>> arguments = function_arguments(c);
    // Takes the attribute's name alone; a type or a fallback after it rejects the item.
    if (arguments.size() != 1 || !is_single_of(arguments[0], TokenType::Ident)) return std::nullopt;
    // HTML attribute names are lower case.
    return make_item(Kind::Attr, css::to_ascii_lowercase(arguments[0][0]->value));
  }
  if (css::equals_ignoring_ascii_case(t.value, "counter")) return counter_item(c, false);
  if (css::equals_ignoring_ascii_case(t.value, "counters")) return counter_item(c, true);
  return std::nullopt;
}

std::optional<Value> parse_content(const Components& cs, const ParserContext& context) {
  Value v;
  v.type = Value::Type::Content;
  // Both words give an empty list, the state ComputedStyle describes for normal and none. Next to
  // other items they are refused, as content_item does not know them.
  if (cs.size() == 1 && (cs[0].is_ident("normal") || cs[0].is_ident("none"))) return v;
  for (const Component& c : cs) {
    std::optional<ContentItem> item = content_item(c, context);
    // One unreadable item rejects the whole declaration; the items read before it are thrown away
    // with `v`.
    if (!item) return std::nullopt;
    v.content.push_back(std::move(*item));
  }
  return v;
}

// counter-reset and counter-increment: none, or names each with an
// optional integer (`fallback` when left out).
std::optional<Value> counter_changes(const Components& cs, int fallback) {
  Value v;
  v.type = Value::Type::Counters;
  if (cs.size() == 1 && cs[0].is_ident("none")) return v;
  for (size_t i = 0; i < cs.size(); ++i) {
    const Token& name = cs[i].token();
    // These words are refused as counter names. none is valid above as the only component, and the
    // others have a meaning for every property.
    if (!cs[i].is_single() || !name.is(TokenType::Ident) || name.is_ident("none") || name.is_ident("inherit") ||
        name.is_ident("initial") || name.is_ident("unset"))
      return std::nullopt;
    CounterChange change{name.value, fallback};
    // Looks one component ahead for the number and steps over it with ++i, so the loop goes on at
    // the next name. With a fallback of 1, "chapter 2 section" gives chapter 2 and section 1. A
    // number with no name before it fails the test for an identifier.
    if (i + 1 < cs.size() && cs[i + 1].is_single() && cs[i + 1].token().is(TokenType::Number)) {
      const Token& number = cs[++i].token();
      if (!number.is_integer) return std::nullopt;
      // Clamped while still a double, because converting a value outside the range of int is
      // undefined in C++.
      change.value = int(std::clamp(number.number, -2147483647.0, 2147483647.0));
    }
    v.counters.push_back(std::move(change));
  }
  return v;
}

std::optional<Value> parse_quotes(const Components& cs, const ParserContext&) {
  Value v;
  // The marks travel as String items of a Content value, so quotes needs no value type of its own.
  // An empty list means none.
  v.type = Value::Type::Content;
  if (cs.size() == 1 && cs[0].is_ident("none")) return v;
  if (cs.size() == 1 && cs[0].is_ident("auto")) {
    for (const std::string& mark : default_quotes) v.content.push_back(make_item(ContentItem::Kind::String, mark));
    return v;
  }
  // Marks come in pairs of open and close, one pair for each nesting level, so an odd count is
  // invalid.
  if (cs.size() % 2 != 0) return std::nullopt;
  for (const Component& c : cs) {
    if (!c.is_single() || !c.token().is(TokenType::String)) return std::nullopt;
    v.content.push_back(make_item(ContentItem::Kind::String, c.token().value));
  }
  return v;
}

// These constants give the grammars the names that the property table's parser column uses. Below
// this line `parse_color` means this constant, which hides the function of color_parser.h within
// this namespace, so color_value, which calls that function, has to stay above.
constexpr Parser parse_color = single<color_value>;
constexpr Parser parse_outline_color = single<outline_color_value>;
constexpr Parser parse_image = single<image_value>;
constexpr Parser parse_offset = single<offset>;
constexpr Parser parse_size = single<size>;
constexpr Parser parse_max_size = single<max_size>;
constexpr Parser parse_padding = single<padding>;
constexpr Parser parse_text_indent = single<text_indent>;
constexpr Parser parse_vertical_align = single<vertical_align>;
constexpr Parser parse_spacing = single<spacing>;
constexpr Parser parse_line_height = single<line_height>;
constexpr Parser parse_font_size = single<font_size>;
constexpr Parser parse_border_width = single<border_width>;
constexpr Parser parse_font_weight = single<font_weight>;
constexpr Parser parse_opacity = single<opacity>;
constexpr Parser parse_z_index = single<z_index>;

// The same for properties that take one keyword of a table; such a property needs no function of
// its own, just a table and a line here.
constexpr Parser parse_font_style = parse_keyword<font_style_keywords>;
constexpr Parser parse_font_variant = parse_keyword<font_variant_keywords>;
constexpr Parser parse_text_align = parse_keyword<text_align_keywords>;
constexpr Parser parse_text_transform = parse_keyword<text_transform_keywords>;
constexpr Parser parse_user_select = parse_keyword<user_select_keywords>;
constexpr Parser parse_white_space = parse_keyword<white_space_keywords>;
constexpr Parser parse_visibility = parse_keyword<visibility_keywords>;
constexpr Parser parse_direction = parse_keyword<direction_keywords>;
constexpr Parser parse_unicode_bidi = parse_keyword<unicode_bidi_keywords>;
constexpr Parser parse_list_style_type = parse_keyword<list_style_type_keywords>;
constexpr Parser parse_list_style_position = parse_keyword<list_style_position_keywords>;
constexpr Parser parse_border_collapse = parse_keyword<border_collapse_keywords>;
constexpr Parser parse_caption_side = parse_keyword<caption_side_keywords>;
constexpr Parser parse_empty_cells = parse_keyword<empty_cells_keywords>;
constexpr Parser parse_display = parse_keyword<display_keywords>;
constexpr Parser parse_position = parse_keyword<position_keywords>;
constexpr Parser parse_float = parse_keyword<float_keywords>;
constexpr Parser parse_clear = parse_keyword<clear_keywords>;
constexpr Parser parse_overflow = parse_keyword<overflow_keywords>;
constexpr Parser parse_box_sizing = parse_keyword<box_sizing_keywords>;
constexpr Parser parse_table_layout = parse_keyword<table_layout_keywords>;
constexpr Parser parse_border_style = parse_keyword<border_style_keywords>;
constexpr Parser parse_outline_style = parse_keyword<outline_style_keywords>;
constexpr Parser parse_background_attachment = parse_keyword<background_attachment_keywords>;

std::optional<Value> parse_font_family(const Components& cs, const ParserContext&) {
  return font_family(cs, 0, cs.size());
}
std::optional<Value> parse_border_spacing(const Components& cs, const ParserContext& context) {
  return parse_pair(cs, AllowUnitlessQuirk, context);
}
std::optional<Value> parse_radius(const Components& cs, const ParserContext& context) {
  // One corner: the horizontal radius, then the vertical one, which repeats the first when left
  // out. Negative radii are refused.
  return parse_pair(cs, AllowPercent, context);
}
std::optional<Value> parse_background_repeat(const Components& cs, const ParserContext&) {
  return background_repeat(cs.data(), cs.size());
}
std::optional<Value> parse_background_position(const Components& cs, const ParserContext& context) {
  return background_position(cs.data(), cs.size(), context);
}
std::optional<Value> parse_cursor(const Components& cs, const ParserContext&) { return cursor(cs); }
// The two counter properties differ in the number a bare name gets: "counter-reset: item" sets 0,
// "counter-increment: item" adds 1.
std::optional<Value> parse_counter_reset(const Components& cs, const ParserContext&) { return counter_changes(cs, 0); }
std::optional<Value> parse_counter_increment(const Components& cs, const ParserContext&) {
  return counter_changes(cs, 1);
}
std::optional<Value> parse_flow(const Components& cs, const ParserContext&) {
  return parse_extension_keyword(PropertyId::Flow, cs);
}
std::optional<Value> parse_behavior(const Components& cs, const ParserContext&) {
  return parse_extension_keyword(PropertyId::Behavior, cs);
}

// Indexed by PropertyId, so the rows of property_table.inc must stand in the order of that enum;
// otherwise a property would be read by another one's grammar.
constexpr Parser parsers[] = {
#define PROPERTY(id, name, inherits, change, initial, field, parser, compute, values) parser,
#include "style/property_table.inc"
#undef PROPERTY
};

// The initial values of the property table, parsed once.
struct InitialValues {
  Value values[property_count];

  InitialValues() {
    for (int i = 0; i < property_count; ++i) {
      // The components point into `tokens`, so the list is a named variable that lives until the
      // parser has returned.
      std::vector<css::Token> tokens = css::tokenize(css::preprocess(property_info(PropertyId(i)).initial));
      // Initial values go through the same grammars as style sheets, with a default context. A
      // grammar made stricter can therefore break an initial value in the table.
      std::optional<Value> v = parsers[i](split_components(tokens), ParserContext{});
      // A failure here is a mistake in the table, not in a page, so the process stops and names
      // the property instead of running on without a value.
      if (!v) {
        std::fprintf(stderr, "the initial value of %s does not parse\n", property_info(PropertyId(i)).name.data());
        std::abort();
      }
      values[i] = std::move(*v);
    }
  }
};

}  // namespace

std::optional<Value> parse_longhand(PropertyId id, const Components& cs, const ParserContext& context) {
  // Rejects an empty value for all properties at once. parse_content, counter_changes and
  // parse_quotes rely on it, since their loops would take an empty list for a valid, empty result.
  // `id` is used as an index unchecked and must belong to a row of the table.
  if (cs.empty()) return std::nullopt;
  return parsers[size_t(id)](cs, context);
}

const Value& initial_value(PropertyId id) {
  // Built on the first call and kept for the life of the process, so the returned reference stays
  // valid. A grammar must not call this function: while the values are being built that would
  // enter the same initialization again, which C++ leaves undefined.
  static const InitialValues initial;
  return initial.values[size_t(id)];
}

}  // namespace style
