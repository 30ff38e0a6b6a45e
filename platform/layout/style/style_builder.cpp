// Computing an element's style from its cascaded values (CSS 2.1
// section 6.1, "specified, computed, and actual values").
//
// The style starts as the parent's inherited properties over the initial
// values of the rest. The cascaded values are then applied in the order of
// PropertyId, which is the order their dependencies need: color first
// (currentColor), then font-family before font-size (the monospace size
// rule), font-size before every other length (em). What depends on a later
// property (a border width on its style, display on float and position) is
// settled in a last pass.
#include "style/style_builder.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "font/font.h"
#include "style/longhand_parser.h"

namespace style {

namespace {

// An integer value as an int, clamped to int's range: a float beyond it
// has no int to convert to (z-index: 2147483647 is 2147483648 as a float).
int clamped_int(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return INT_MAX;
  if (value <= -2147483648.0f) return INT_MIN;
  return int(value);
}

// Chromium's font size tables for keywords xx-small ... xxx-large at a
// default size of 16px and, for monospace, 13px. Quirks mode has its own
// row for 13px; the 16px row is the same in both.
constexpr float keyword_sizes_16[8] = {9, 10, 13, 16, 18, 24, 32, 48};
constexpr float keyword_sizes_13[8] = {9, 10, 12, 13, 16, 20, 26, 39};
constexpr float keyword_sizes_13_quirks[8] = {9, 9, 10, 13, 16, 20, 26, 40};
constexpr float default_font_size = 16;
constexpr float default_monospace_font_size = 13;

// The font the font properties of a style pick.
const layout::Font& resolved_font(const ComputedStyle& style) {
  layout::FontKey key;
  key.families = style.font_family;
  key.size = style.font_size.px;
  key.weight = style.font_weight;
  key.style = style.font_style == FontStyle::Normal ? layout::FontStyle::Normal : layout::FontStyle::Italic;
  return layout::FontCache::the().font(key);
}

bool has_same_font(const ComputedStyle& a, const ComputedStyle& b) {
  return a.font_size.px == b.font_size.px && a.font_weight == b.font_weight && a.font_style == b.font_style &&
         a.font_family == b.font_family;
}

const ComputedStyle& initial_style() {
  static const ComputedStyle initial = [] {
    ComputedStyle style;
    style.font = &resolved_font(style);
    return style;
  }();
  return initial;
}

// Copies one property's computed value, for inherit and unset.
void copy_property(PropertyId id, ComputedStyle& to, const ComputedStyle& from) {
  switch (id) {
#define PROPERTY(id, name, inherits, change, initial, field, parser, compute, values) \
  case PropertyId::id:                                                                \
    to.field = from.field;                                                            \
    break;
#include "style/property_table.inc"
#undef PROPERTY
  }
}

// Every inherited property, and the font they pick.
void inherit_properties(ComputedStyle& to, const ComputedStyle& from) {
#define PROPERTY(id, name, inherits, change, initial, field, parser, compute, values) \
  if constexpr (Inherits::inherits == Inherits::Yes) to.field = from.field;
#include "style/property_table.inc"
#undef PROPERTY
  to.font = from.font;
}

// A keyword's computed value is the property's own enum; this converts to
// whichever the field is.
struct KeywordValue {
  uint8_t keyword;
  template <typename Enum>
  operator Enum() const {
    return Enum(keyword);
  }
};

class Builder {
 public:
  Builder(ComputedStyle& style, const ComputeContext& context) : m_style(style), m_context(context) {}

  void apply(PropertyId id, const Value& value) {
    switch (value.type) {
      case Value::Type::Inherit:
        copy_property(id, m_style, parent());
        return;
      case Value::Type::Initial:
        set_initial(id);
        return;
      case Value::Type::Unset:
        if (is_inherited(id))
          copy_property(id, m_style, parent());
        else
          set_initial(id);
        return;
      default:
        apply_specified(id, value);
    }
  }

  // Chromium's size rule for monospace: a font whose family list is only
  // the generic monospace defaults to 13px instead of 16px. When an
  // element switches into or out of monospace and its size is not set in
  // absolute units, the size is taken again from the keyword table, or
  // (for sizes relative to a keyword) scaled by 13/16.
  void adjust_font_size_for_monospace() {
    bool monospace = m_style.is_monospace_only();
    bool parent_monospace = m_context.parent && m_context.parent->is_monospace_only();
    FontSize& size = m_style.font_size;
    if (size.is_absolute || monospace == parent_monospace) return;
    if (size.keyword) {
      size.px = font_size_for_keyword(size.keyword, monospace, m_context.mode);
      return;
    }
    constexpr float scale = default_monospace_font_size / default_font_size;
    size.px = parent_monospace ? size.px / scale : size.px * scale;
  }

  // Once the font properties are computed: the font they pick, the
  // parent's when they are the parent's.
  void resolve_font() {
    const ComputedStyle* p = m_context.parent;
    m_style.font = p && p->font && has_same_font(*p, m_style) ? p->font : &resolved_font(m_style);
  }

  void finish() {
    // CSS 2.1 section 8.5.3: a side whose style is none or hidden has no width.
    for (BorderSide& side : m_style.border) {
      if (side.style == BorderStyle::None || side.style == BorderStyle::Hidden) side.width = 0;
    }
    if (m_style.outline.style == BorderStyle::None) m_style.outline.width = 0;
    // CSS 2.1 section 9.7: floats, absolutely positioned boxes and the
    // root are blockified.
    if (m_style.display != Display::None) {
      if (m_style.is_out_of_flow_positioned()) m_style.float_ = Float::None;
      if (m_style.is_out_of_flow_positioned() || m_style.is_floating() || !m_context.parent)
        m_style.display = blockified(m_style.display);
    }
    // CSS Overflow Module Level 3, section 3: visible pairs with a
    // scrolling value as auto.
    if ((m_style.overflow_x == Overflow::Visible) != (m_style.overflow_y == Overflow::Visible)) {
      if (m_style.overflow_x == Overflow::Visible)
        m_style.overflow_x = Overflow::Auto;
      else
        m_style.overflow_y = Overflow::Auto;
    }
  }

 private:
  const ComputedStyle& parent() const { return m_context.parent ? *m_context.parent : initial_style(); }

  static Display blockified(Display d) {
    switch (d) {
      case Display::InlineTable:
        return Display::Table;
      case Display::Table:
      case Display::ListItem:
      case Display::Block:
        return d;
      default:
        return Display::Block;
    }
  }

  // The initial value is applied as if it were written, so that one that
  // depends on the element (currentColor, medium in a monospace font)
  // follows it.
  void set_initial(PropertyId id) { apply_specified(id, initial_value(id)); }

  float root_font_size() const { return m_context.root ? m_context.root->font_size.px : m_style.font_size.px; }

  // An absolute or font-relative length in px; em and ex refer to this
  // element's font (so font-size must be computed first).
  float to_px(Dimension d) const {
    switch (d.unit) {
      case Unit::Number:
      case Unit::Percent:
      case Unit::Flex:
      case Unit::Px:
        return d.value;
      case Unit::Pt:
        return d.value * 96 / 72;
      case Unit::Pc:
        return d.value * 16;
      case Unit::In:
        return d.value * 96;
      case Unit::Cm:
        return d.value * 96 / 2.54f;
      case Unit::Mm:
        return d.value * 96 / 25.4f;
      case Unit::Q:
        return d.value * 96 / 101.6f;
      case Unit::Em:
        return d.value * m_style.font_size.px;
      case Unit::Ex:
        return d.value * m_style.font->metrics.x_height;
      case Unit::Rem:
        return d.value * root_font_size();
      // The width of "0" is half an em in the fonts we default to
      // (Liberation Serif); other fonts come close enough for a rare unit.
      case Unit::Ch:
        return d.value * m_style.font_size.px / 2;
    }
    return d.value;
  }

  Length to_length(Dimension d) const {
    if (d.unit == Unit::Percent) return Length::percent(d.value);
    if (d.unit == Unit::Flex) return Length::flex(d.value);
    return Length::px(Length::held(to_px(d)));
  }

  // A length that may also be auto, none or calc().
  Length to_length(const Value& v) const {
    if (v.type == Value::Type::Keyword) return v.keyword == KeywordNone ? Length::none() : Length::make_auto();
    if (v.type != Value::Type::Calc) return to_length(v.first);
    float px = 0, percent = 0;
    for (const Dimension& term : v.terms) {
      if (term.unit == Unit::Percent)
        percent += term.value;
      else
        px += to_px(term);
    }
    bool clamps = v.keyword == 1;
    px = Length::held(px);
    if (percent == 0) return Length::px(clamps ? std::max(px, 0.0f) : px);
    if (px == 0) return Length::percent(clamps ? std::max(percent, 0.0f) : percent);
    return Length::calc(px, percent);
  }

  // A length without percentages, perhaps from calc().
  float to_px(const Value& v) const { return v.type == Value::Type::Calc ? to_length(v).value : to_px(v.first); }

  Color to_color(const Value& v) const { return v.type == Value::Type::CurrentColor ? m_style.color : v.color; }

  // Chromium draws borders in whole pixels: a width under 1px shows as
  // 1px, a larger one is floored.
  static float snapped_border_width(float w) {
    if (w <= 0) return 0;
    return w < 1 ? 1 : std::floor(w);
  }

  FontSize compute_font_size(const Value& v) const {
    const FontSize& p = parent().font_size;
    if (v.type == Value::Type::Keyword) {
      if (v.keyword == FontSizeLarger) return {p.px * 1.2f, 0, p.is_absolute};
      if (v.keyword == FontSizeSmaller) return {p.px / 1.2f, 0, p.is_absolute};
      return {font_size_for_keyword(v.keyword, m_style.is_monospace_only(), m_context.mode), v.keyword, false};
    }
    Dimension d = v.first;
    switch (d.unit) {
      case Unit::Percent:
        return {p.px * d.value / 100, 0, p.is_absolute};
      case Unit::Em:
        return {p.px * d.value, 0, p.is_absolute};
      case Unit::Ch:
        return {p.px * d.value * 0.5f, 0, p.is_absolute};
      case Unit::Ex:  // ex of the parent's font
        return {d.value * parent().font->metrics.x_height, 0, p.is_absolute};
      case Unit::Rem:
        return {d.value * (m_context.root ? m_context.root->font_size.px : default_font_size), 0, p.is_absolute};
      default:
        return {to_px(d), 0, true};
    }
  }

  // CSS Fonts Module Level 4, section 2.2, relative weights.
  uint16_t relative_weight(uint8_t keyword) const {
    uint16_t w = parent().font_weight;
    if (keyword == FontWeightBolder) return w < 350 ? 400 : w < 550 ? 700 : 900;
    return w < 550 ? 100 : w < 750 ? 400 : 700;
  }

  void apply_specified(PropertyId id, const Value& v) {
    switch (id) {
#define PROPERTY(id, name, inherits, change, initial, field, parser, compute, values) \
  case PropertyId::id:                                                                \
    m_style.field = compute(v);                                                       \
    break;
#include "style/property_table.inc"
#undef PROPERTY
    }
  }

  // ---- the compute column of the property table

  static KeywordValue compute_keyword(const Value& v) { return {v.keyword}; }
  static const std::string& compute_text(const Value& v) { return v.text; }
  static float compute_number(const Value& v) { return v.first.value; }
  static const std::vector<ContentItem>& compute_content(const Value& v) { return v.content; }
  static const std::vector<CounterChange>& compute_counters(const Value& v) { return v.counters; }
  static std::vector<std::string> compute_quotes(const Value& v) {
    std::vector<std::string> marks;
    for (const ContentItem& item : v.content) marks.push_back(item.text);
    return marks;
  }

  Color compute_color(const Value& v) const { return v.type == Value::Type::CurrentColor ? parent().color : v.color; }
  // currentColor of a property other than color is this element's colour.
  Color compute_color_of_element(const Value& v) const { return to_color(v); }

  uint16_t compute_font_weight(const Value& v) const {
    return v.type == Value::Type::Keyword ? relative_weight(v.keyword) : uint16_t(v.first.value);
  }

  LineHeight compute_line_height(const Value& v) const {
    if (v.type == Value::Type::Keyword) return {LineHeight::Type::Normal, 0};
    if (v.first.unit == Unit::Number) return {LineHeight::Type::Number, v.first.value};
    if (v.first.unit == Unit::Percent) return {LineHeight::Type::Px, m_style.font_size.px * v.first.value / 100};
    return {LineHeight::Type::Px, to_px(v.first)};
  }

  TextAlign compute_text_align(const Value& v) const {
    if (v.keyword != TextAlignInternalCenter) return TextAlign(v.keyword);
    return parent().text_align == TextAlign::Start ? TextAlign::Center : parent().text_align;
  }

  BorderSpacing compute_border_spacing(const Value& v) const { return {to_px(v.first), to_px(v.second)}; }

  std::optional<int> compute_z_index(const Value& v) const {
    if (v.type == Value::Type::Keyword) return std::nullopt;
    return clamped_int(v.first.value);
  }

  // min-width: auto is 0 for every box this engine lays out.
  Length compute_min_size(const Value& v) const {
    return v.type == Value::Type::Keyword ? Length::px(0) : to_length(v);
  }

  float compute_border_width(const Value& v) const { return snapped_border_width(to_px(v)); }

  CornerRadius compute_radius(const Value& v) const { return {to_length(v.first), to_length(v.second)}; }

  BackgroundPosition compute_background_position(const Value& v) const {
    return {to_length(v.first), to_length(v.second)};
  }

  VerticalAlign compute_vertical_align(const Value& v) const {
    if (v.type == Value::Type::Keyword) return {VerticalAlignKeyword(v.keyword), {}};
    return {VerticalAlignKeyword::Length, to_length(v.first)};
  }

  // The lines take the colour of the element that declares them.
  TextDecoration compute_text_decoration(const Value& v) const {
    return {v.keyword, v.keyword ? m_style.color : black};
  }

  ComputedStyle& m_style;
  const ComputeContext& m_context;
};

}  // namespace

float font_size_for_keyword(int keyword, bool monospace, ParsingMode mode) {
  int i = std::clamp(keyword, 1, 8) - 1;
  if (!monospace) return keyword_sizes_16[i];
  return mode == ParsingMode::Quirks ? keyword_sizes_13_quirks[i] : keyword_sizes_13[i];
}

// The font properties come first in the property table, so that the
// lengths after them may take the font's x-height.
constexpr PropertyId last_font_property = PropertyId::FontVariant;

// A logical margin or padding and the physical side it stands for share one
// value: the one the cascade wrote later wins. The logical ones come after
// the physical ones in the table, so only they may lose.
bool logical_pair_loses(PropertyId id, const CascadedValues& cascaded, const ComputedStyle& style) {
  PropertyId physical;
  switch (id) {
    case PropertyId::MarginInlineStart:
    case PropertyId::MarginInlineEnd:
      physical = PropertyId(int(PropertyId::MarginTop) + style.inline_side(id == PropertyId::MarginInlineEnd));
      break;
    case PropertyId::PaddingInlineStart:
    case PropertyId::PaddingInlineEnd:
      physical = PropertyId(int(PropertyId::PaddingTop) + style.inline_side(id == PropertyId::PaddingInlineEnd));
      break;
    default:
      return false;
  }
  return cascaded[physical] && cascaded.order[size_t(physical)] > cascaded.order[size_t(id)];
}

ComputedStyle compute_style(const CascadedValues& cascaded, const ComputeContext& context) {
  ComputedStyle style;
  if (context.parent) inherit_properties(style, *context.parent);
  Builder builder(style, context);
  for (int i = 0; i < property_count; ++i) {
    PropertyId id = PropertyId(i);
    if (const Value* v = cascaded[id]) {
      if (logical_pair_loses(id, cascaded, style)) continue;
      builder.apply(id, *v);
    } else if (id >= PropertyId::BorderTopColor && id <= PropertyId::BorderLeftColor) {
      style.border[i - int(PropertyId::BorderTopColor)].color = style.color;  // initial: currentColor
    } else if (id == PropertyId::OutlineColor) {
      style.outline.color = style.color;
    }
    if (id == PropertyId::FontSize) builder.adjust_font_size_for_monospace();
    if (id == last_font_property) builder.resolve_font();
  }
  builder.finish();
  return style;
}

ComputedStyle anonymous_style(const ComputedStyle& parent, Display display) {
  ComputedStyle style;
  inherit_properties(style, parent);
  for (BorderSide& side : style.border) {
    side.width = 0;  // its style is none
    side.color = style.color;
  }
  style.display = display;
  return style;
}

std::vector<std::string_view> ComputedStyle::font_families() const {
  std::vector<std::string_view> families;
  std::string_view rest = font_family;
  while (!rest.empty()) {
    size_t comma = rest.find(',');
    families.push_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return families;
}

}  // namespace style
