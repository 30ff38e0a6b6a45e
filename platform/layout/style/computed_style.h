// The computed style of one element or anonymous box: every property the
// engine knows, each as its computed value (CSS 2.1 section 6.1.2).
//
// What "computed" means here, property by property:
// - lengths are absolute pixels (em, ex, rem, pt, ... are gone); a
//   percentage stays a percentage where CSS keeps it one (widths, margins,
//   padding, offsets, text-indent, background-position), because only
//   layout knows the containing block; `auto` and `none` stay keywords;
//   calc() becomes pixels or a percentage when it holds only one of them,
//   else a Calc length of both;
// - colours are RGBA; `currentColor` is already replaced by `color`;
// - border widths are 0 when the side's style is none or hidden, and are
//   snapped as Chromium snaps them (below 1px gives 1px, above floors);
// - font-size is pixels after keywords, the legacy `size` attribute and the
//   monospace size rule; line-height keeps `normal` and plain numbers (they
//   inherit as numbers) and turns lengths and percentages into pixels;
// - URLs are file paths already resolved against their style sheet or the
//   document's folder.
//
// The record is flat and copyable: an anonymous box copies its parent's
// record and resets the properties that do not inherit.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace layout {
struct Font;
}

namespace style {

struct Color {
  uint8_t r = 0, g = 0, b = 0, a = 0;

  bool is_transparent() const { return a == 0; }
  bool operator==(const Color&) const = default;
};

constexpr Color black{0, 0, 0, 255};
constexpr Color transparent{0, 0, 0, 0};

// A length, percentage or keyword as it stays after computing.
// The largest length, in px, that a box's size or place takes: as large as
// Chromium's layout units reach. Lengths and percentages past it are held
// to it, so that sums of sizes stay finite on any page.
constexpr float kLargestLength = 33554428;

struct Length {
  enum class Type : uint8_t {
    Px,       // value in CSS pixels
    Percent,  // value in percent (50 means 50%)
    Auto,
    None,  // max-width, max-height
    Calc,  // calc() mixing both: value px plus calc_percent percent
    Flex,  // "2*": a share of the free space of weight `value`; turned into other lengths before layout
  };
  Type type = Type::Px;
  float value = 0;
  float calc_percent = 0;  // the percentage part of a Calc

  static constexpr Length px(float v) { return {Type::Px, v}; }
  static constexpr Length percent(float v) { return {Type::Percent, v}; }
  static constexpr Length make_auto() { return {Type::Auto, 0}; }
  static constexpr Length none() { return {Type::None, 0}; }
  static constexpr Length calc(float px, float percent) { return {Type::Calc, px, percent}; }
  static constexpr Length flex(float weight) { return {Type::Flex, weight}; }

  bool is_px() const { return type == Type::Px; }
  bool is_percent() const { return type == Type::Percent; }
  bool is_auto() const { return type == Type::Auto; }
  bool is_none() const { return type == Type::None; }
  bool is_calc() const { return type == Type::Calc; }
  bool is_flex() const { return type == Type::Flex; }
  // Whether the length needs a percentage base (a percentage or a calc()
  // holding one).
  bool has_percent() const { return type == Type::Percent || type == Type::Calc; }
  // A percentage of a base that layout does not know yet (an auto-height
  // containing block) acts as auto for heights (CSS 2.1 section 10.5).
  bool is_definite() const { return type == Type::Px || type == Type::Percent || type == Type::Calc; }

  // Pixels against the base a percentage refers to; auto and none give
  // `fallback`.
  float resolve(float percentage_base, float fallback = 0) const {
    switch (type) {
      case Type::Px:
        return value;
      case Type::Percent:
        return held(value * percentage_base / 100.0f);
      case Type::Calc:
        return held(value + calc_percent * percentage_base / 100.0f);
      default:
        return fallback;
    }
  }
  static float held(float px) { return std::isnan(px) ? 0 : std::clamp(px, -kLargestLength, kLargestLength); }

  bool operator==(const Length&) const = default;
};

// ---------------------------------------------------------------- box

enum class Display : uint8_t {
  None,
  Block,
  Inline,
  InlineBlock,
  ListItem,
  Table,
  InlineTable,
  TableRowGroup,
  TableHeaderGroup,
  TableFooterGroup,
  TableRow,
  TableColumnGroup,
  TableColumn,
  TableCell,
  TableCaption,
};

enum class Position : uint8_t { Static, Relative, Absolute, Fixed };
enum class Float : uint8_t { None, Left, Right };
enum class Clear : uint8_t { None, Left, Right, Both };
enum class Overflow : uint8_t { Visible, Hidden, Scroll, Auto };
enum class Visibility : uint8_t { Visible, Hidden, Collapse };
enum class Direction : uint8_t { Ltr, Rtl };
enum class UnicodeBidi : uint8_t { Normal, Embed, BidiOverride, Isolate, IsolateOverride, Plaintext };
enum class BoxSizing : uint8_t { ContentBox, BorderBox };

// The engine's extensions (style/extensions.h): how a box places its
// children, and the built-in control an element acts as.
enum class Flow : uint8_t { Default, Vertical, Horizontal, HFlow, VFlow };
enum class Behavior : uint8_t { None, Button, Checkbox, Radio, Hyperlink, Edit };

// ---------------------------------------------------------------- text

enum class WhiteSpace : uint8_t { Normal, Pre, Nowrap, PreWrap, PreLine };

enum class TextAlign : uint8_t {
  Left,
  Right,
  Center,
  Justify,
  End,  // start is Start, below
  // What <center>, align=center and friends give (Chromium's
  // -webkit-center and kin): the inline content is aligned like
  // Center/Left/Right, and child blocks narrower than their container are
  // placed the same way, as if their auto margins were honoured. The
  // HTML Standard's rendering section asks for this alignment of
  // descendant blocks.
  WebkitCenter,
  WebkitLeft,
  WebkitRight,
  // The initial value: left, as our text runs left to right. Kept apart
  // from an explicit left because a th centres only under a start.
  Start,
};

enum class VerticalAlignKeyword : uint8_t {
  Baseline,
  Sub,
  Super,
  TextTop,
  TextBottom,
  Middle,
  Top,
  Bottom,
  // Chromium's -webkit-baseline-middle, what <img align=middle> gives: the
  // box's vertical midpoint sits on the parent's baseline.
  WebkitBaselineMiddle,
  Length,  // raise the baseline by `VerticalAlign::length`
};

struct VerticalAlign {
  VerticalAlignKeyword keyword = VerticalAlignKeyword::Baseline;
  Length length;  // px, or percent of the element's own line-height

  bool operator==(const VerticalAlign&) const = default;
};

// Whether the reader may select the text (CSS UI 4, section 6.1); text and
// all select as auto does.
enum class UserSelect : uint8_t { Auto, None };
enum class TextTransform : uint8_t { None, Capitalize, Uppercase, Lowercase };

// Bits of text-decoration-line.
enum TextDecorationLine : uint8_t {
  TextDecorationNone = 0,
  TextDecorationUnderline = 1,
  TextDecorationOverline = 2,
  TextDecorationLineThrough = 4,
};

struct TextDecoration {
  uint8_t line = TextDecorationNone;  // TextDecorationLine bits, this element's own
  Color color = black;                // `color` of the declaring element

  bool operator==(const TextDecoration&) const = default;
};

// ---------------------------------------------------------------- fonts

enum class FontStyle : uint8_t { Normal, Italic, Oblique };
enum class FontVariant : uint8_t { Normal, SmallCaps };

struct FontSize {
  float px = 16;
  // How px came about, for the monospace size rule (style_builder.cpp):
  uint8_t keyword = 4;       // 1 (xx-small) ... 8 (xxx-large) when from a keyword, else 0
  bool is_absolute = false;  // set in absolute units (px, pt, ...), here or by an ancestor

  bool operator==(const FontSize&) const = default;
};

struct LineHeight {
  enum class Type : uint8_t {
    Normal,  // the font's ascent + descent + line gap
    Number,  // value times the element's font-size; inherits as the number
    Px,      // value in pixels
  };
  Type type = Type::Normal;
  float value = 0;

  bool operator==(const LineHeight&) const = default;
};

// ---------------------------------------------------------------- boxes' edges

enum class BorderStyle : uint8_t {
  None,
  Hidden,
  Dotted,
  Dashed,
  Solid,
  Double,
  Groove,
  Ridge,
  Inset,
  Outset,
};

struct BorderSide {
  // px: medium, the initial width, until the style is known; 0 in every
  // computed style whose side's style is none or hidden
  float width = 3;
  BorderStyle style = BorderStyle::None;
  Color color = black;

  bool operator==(const BorderSide&) const = default;
};

// One corner of border-radius: horizontal and vertical radius, px or percent
// of the border box's width and height.
struct CornerRadius {
  Length horizontal;
  Length vertical;

  bool operator==(const CornerRadius&) const = default;
};

// ---------------------------------------------------------------- backgrounds

enum class BackgroundRepeat : uint8_t { Repeat, RepeatX, RepeatY, NoRepeat };
enum class BackgroundAttachment : uint8_t { Scroll, Fixed, Local };

struct BackgroundPosition {
  Length x = Length::percent(0);  // px or percent
  Length y = Length::percent(0);

  bool operator==(const BackgroundPosition&) const = default;
};

// ---------------------------------------------------------------- lists

enum class ListStyleType : uint8_t {
  None,
  Disc,
  Circle,
  Square,
  Decimal,
  DecimalLeadingZero,
  LowerRoman,
  UpperRoman,
  LowerAlpha,  // lower-latin too
  UpperAlpha,  // upper-latin too
  LowerGreek,
  Armenian,
  Georgian,
};

enum class ListStylePosition : uint8_t { Outside, Inside };

// ---------------------------------------------------------------- tables, misc

enum class BorderCollapse : uint8_t { Separate, Collapse };
enum class TableLayout : uint8_t { Auto, Fixed };
enum class CaptionSide : uint8_t { Top, Bottom };
enum class EmptyCells : uint8_t { Show, Hide };

struct BorderSpacing {
  float horizontal = 0;  // px
  float vertical = 0;    // px

  bool operator==(const BorderSpacing&) const = default;
};

enum class Cursor : uint8_t {
  Auto,
  Default,
  None,
  Pointer,
  Text,
  Wait,
  Progress,
  Help,
  Crosshair,
  Move,
  NotAllowed,
  EResize,
  NResize,
  NeResize,
  NwResize,
  SResize,
  SeResize,
  SwResize,
  WResize,
  EwResize,
  NsResize,
};

// One item of the `content` property of ::before and ::after.
struct ContentItem {
  enum class Kind : uint8_t {
    String,
    Attr,
    Counter,
    Counters,
    OpenQuote,
    CloseQuote,
    NoOpenQuote,
    NoCloseQuote,
    Image
  };
  Kind kind = Kind::String;
  std::string text;       // the string; the attribute's or the counter's name; the image's resolved path
  std::string separator;  // counters(): what stands between the levels
  ListStyleType counter_style = ListStyleType::Decimal;

  bool operator==(const ContentItem&) const = default;
};

// One counter of counter-reset or counter-increment with its number.
struct CounterChange {
  std::string name;
  int value = 0;

  bool operator==(const CounterChange&) const = default;
};

// The quotation marks of `quotes: auto` (English): double, then single.
inline const std::vector<std::string> default_quotes = {"\u201C", "\u201D", "\u2018", "\u2019"};

// The four sides in the order CSS shorthands list them.
enum Side : uint8_t { Top = 0, Right = 1, Bottom = 2, Left = 3 };
// The four corners in the order border-radius lists them.
enum Corner : uint8_t { TopLeft = 0, TopRight = 1, BottomRight = 2, BottomLeft = 3 };

// The fields of the properties are those property_table.inc names; their
// initializers are the computed initial values (the property table test
// checks them against the table's initial values).
struct ComputedStyle {
  // ---- inherited properties (CSS 2.1 property index, "Inherited: yes")
  Color color = black;
  std::string font_family = "serif";  // the family list, comma separated, unquoted: "Georgia,serif"
  FontSize font_size;
  uint16_t font_weight = 400;  // 100 ... 900
  FontStyle font_style = FontStyle::Normal;
  FontVariant font_variant = FontVariant::Normal;
  LineHeight line_height;
  TextAlign text_align = TextAlign::Start;
  Direction direction = Direction::Ltr;
  Length text_indent;  // px or percent of the containing block's width
  TextTransform text_transform = TextTransform::None;
  float letter_spacing = 0;  // px; `normal` is 0
  float word_spacing = 0;    // px; `normal` is 0
  WhiteSpace white_space = WhiteSpace::Normal;
  Visibility visibility = Visibility::Visible;
  Cursor cursor = Cursor::Auto;
  UserSelect user_select = UserSelect::Auto;
  ListStyleType list_style_type = ListStyleType::Disc;
  ListStylePosition list_style_position = ListStylePosition::Outside;
  std::string list_style_image;  // resolved path; empty for none
  BorderCollapse border_collapse = BorderCollapse::Separate;
  BorderSpacing border_spacing;
  CaptionSide caption_side = CaptionSide::Top;
  EmptyCells empty_cells = EmptyCells::Show;
  std::vector<std::string> quotes = default_quotes;  // open and close marks by nesting level; empty for none

  // ---- properties that do not inherit
  Display display = Display::Inline;
  Position position = Position::Static;
  Float float_ = Float::None;
  Clear clear = Clear::None;
  Overflow overflow_x = Overflow::Visible;
  Overflow overflow_y = Overflow::Visible;
  BoxSizing box_sizing = BoxSizing::ContentBox;
  TableLayout table_layout = TableLayout::Auto;
  UnicodeBidi unicode_bidi = UnicodeBidi::Normal;

  Length top = Length::make_auto(), right = Length::make_auto();
  Length bottom = Length::make_auto(), left = Length::make_auto();
  std::optional<int> z_index;  // empty for auto

  Length width = Length::make_auto(), height = Length::make_auto();
  Length min_width, min_height;  // 0px initially
  Length max_width = Length::none(), max_height = Length::none();

  Length margin[4];               // px, percent of the containing block's width, or auto; by Side
  Length padding[4];              // px or percent of the containing block's width; by Side
  BorderSide border[4];           // by Side
  BorderSide outline;             // drawn outside the border box; takes no room
  CornerRadius border_radius[4];  // by Corner

  Color background_color = transparent;
  std::string background_image;  // resolved path; empty for none
  BackgroundRepeat background_repeat = BackgroundRepeat::Repeat;
  BackgroundPosition background_position;
  BackgroundAttachment background_attachment = BackgroundAttachment::Scroll;

  VerticalAlign vertical_align;
  TextDecoration text_decoration;
  float opacity = 1;

  std::vector<ContentItem> content;  // of ::before and ::after; empty for normal and none
  std::vector<CounterChange> counter_reset;
  std::vector<CounterChange> counter_increment;

  Flow flow = Flow::Default;
  Behavior behavior = Behavior::None;
  bool had_flex_lengths = false;  // some were shares of free space (style/flow_lowering.h), now lengths

  // The font the font properties pick (font/font.h), resolved once when
  // the style is computed; fonts live as long as the process.
  const layout::Font* font = nullptr;

  // ---- helpers that read several properties

  // The margin or padding at the inline start (or end) by direction.
  Length& margin_inline(bool end) { return margin[inline_side(end)]; }
  Length& padding_inline(bool end) { return padding[inline_side(end)]; }
  const Length& margin_inline(bool end) const { return margin[inline_side(end)]; }
  const Length& padding_inline(bool end) const { return padding[inline_side(end)]; }
  int inline_side(bool end) const { return (direction == Direction::Rtl) != end ? Right : Left; }

  bool is_floating() const { return float_ != Float::None; }
  bool is_out_of_flow_positioned() const { return position == Position::Absolute || position == Position::Fixed; }
  bool is_positioned() const { return position != Position::Static; }
  bool is_inline_level() const {
    return display == Display::Inline || display == Display::InlineBlock || display == Display::InlineTable;
  }
  // The boxes that establish a stacking context in CSS 2.1 Appendix E,
  // plus opacity below 1 (CSS Color Module Level 3, section 3.2).
  bool is_stacking_context() const { return (is_positioned() && z_index.has_value()) || opacity < 1; }
  // CSS 2.1 section 11.1.1: visible means the box does not clip.
  bool is_scroll_container() const { return overflow_x != Overflow::Visible || overflow_y != Overflow::Visible; }
  bool is_monospace_only() const { return font_family == "monospace"; }

  // The families of font_family in order, without the commas.
  std::vector<std::string_view> font_families() const;

  bool operator==(const ComputedStyle&) const = default;
};

// The style of a box that has no element of its own (a text run, an
// anonymous block or table wrapper): the inherited properties of `parent`,
// the initial values of the rest, and the given display.
ComputedStyle anonymous_style(const ComputedStyle& parent, Display display);

}  // namespace style
