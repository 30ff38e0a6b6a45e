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

#include "layout/font.h"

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

const ComputedStyle& initial_style() {
  static const ComputedStyle initial;
  return initial;
}

// Copies one property's computed value(s), for inherit and initial.
void copy_property(PropertyId id, ComputedStyle& to, const ComputedStyle& from) {
  switch (id) {
    case PropertyId::Color:
      to.color = from.color;
      break;
    case PropertyId::FontFamily:
      to.font_family = from.font_family;
      break;
    case PropertyId::FontSize:
      to.font_size = from.font_size;
      to.font_size_keyword = from.font_size_keyword;
      to.font_size_is_absolute = from.font_size_is_absolute;
      break;
    case PropertyId::FontWeight:
      to.font_weight = from.font_weight;
      break;
    case PropertyId::FontStyle:
      to.font_style = from.font_style;
      break;
    case PropertyId::FontVariant:
      to.font_variant = from.font_variant;
      break;
    case PropertyId::LineHeight:
      to.line_height = from.line_height;
      break;
    case PropertyId::TextAlign:
      to.text_align = from.text_align;
      break;
    case PropertyId::TextIndent:
      to.text_indent = from.text_indent;
      break;
    case PropertyId::TextTransform:
      to.text_transform = from.text_transform;
      break;
    case PropertyId::LetterSpacing:
      to.letter_spacing = from.letter_spacing;
      break;
    case PropertyId::WordSpacing:
      to.word_spacing = from.word_spacing;
      break;
    case PropertyId::WhiteSpace:
      to.white_space = from.white_space;
      break;
    case PropertyId::Visibility:
      to.visibility = from.visibility;
      break;
    case PropertyId::Cursor:
      to.cursor = from.cursor;
      break;
    case PropertyId::ListStyleType:
      to.list_style_type = from.list_style_type;
      break;
    case PropertyId::ListStylePosition:
      to.list_style_position = from.list_style_position;
      break;
    case PropertyId::ListStyleImage:
      to.list_style_image = from.list_style_image;
      break;
    case PropertyId::BorderCollapse:
      to.border_collapse = from.border_collapse;
      break;
    case PropertyId::BorderSpacing:
      to.border_spacing_horizontal = from.border_spacing_horizontal;
      to.border_spacing_vertical = from.border_spacing_vertical;
      break;
    case PropertyId::CaptionSide:
      to.caption_side = from.caption_side;
      break;
    case PropertyId::Display:
      to.display = from.display;
      break;
    case PropertyId::Position:
      to.position = from.position;
      break;
    case PropertyId::Float:
      to.float_ = from.float_;
      break;
    case PropertyId::Clear:
      to.clear = from.clear;
      break;
    case PropertyId::OverflowX:
      to.overflow_x = from.overflow_x;
      break;
    case PropertyId::OverflowY:
      to.overflow_y = from.overflow_y;
      break;
    case PropertyId::BoxSizing:
      to.box_sizing = from.box_sizing;
      break;
    case PropertyId::TableLayout:
      to.table_layout = from.table_layout;
      break;
    case PropertyId::Top:
      to.top = from.top;
      break;
    case PropertyId::Right:
      to.right = from.right;
      break;
    case PropertyId::Bottom:
      to.bottom = from.bottom;
      break;
    case PropertyId::Left:
      to.left = from.left;
      break;
    case PropertyId::ZIndex:
      to.z_index = from.z_index;
      break;
    case PropertyId::Width:
      to.width = from.width;
      break;
    case PropertyId::Height:
      to.height = from.height;
      break;
    case PropertyId::MinWidth:
      to.min_width = from.min_width;
      break;
    case PropertyId::MinHeight:
      to.min_height = from.min_height;
      break;
    case PropertyId::MaxWidth:
      to.max_width = from.max_width;
      break;
    case PropertyId::MaxHeight:
      to.max_height = from.max_height;
      break;
    case PropertyId::MarginTop:
      to.margin[Top] = from.margin[Top];
      break;
    case PropertyId::MarginRight:
      to.margin[Right] = from.margin[Right];
      break;
    case PropertyId::MarginBottom:
      to.margin[Bottom] = from.margin[Bottom];
      break;
    case PropertyId::MarginLeft:
      to.margin[Left] = from.margin[Left];
      break;
    case PropertyId::PaddingTop:
      to.padding[Top] = from.padding[Top];
      break;
    case PropertyId::PaddingRight:
      to.padding[Right] = from.padding[Right];
      break;
    case PropertyId::PaddingBottom:
      to.padding[Bottom] = from.padding[Bottom];
      break;
    case PropertyId::PaddingLeft:
      to.padding[Left] = from.padding[Left];
      break;
    case PropertyId::BorderTopWidth:
      to.border[Top].width = from.border[Top].width;
      break;
    case PropertyId::BorderRightWidth:
      to.border[Right].width = from.border[Right].width;
      break;
    case PropertyId::BorderBottomWidth:
      to.border[Bottom].width = from.border[Bottom].width;
      break;
    case PropertyId::BorderLeftWidth:
      to.border[Left].width = from.border[Left].width;
      break;
    case PropertyId::BorderTopStyle:
      to.border[Top].style = from.border[Top].style;
      break;
    case PropertyId::BorderRightStyle:
      to.border[Right].style = from.border[Right].style;
      break;
    case PropertyId::BorderBottomStyle:
      to.border[Bottom].style = from.border[Bottom].style;
      break;
    case PropertyId::BorderLeftStyle:
      to.border[Left].style = from.border[Left].style;
      break;
    case PropertyId::BorderTopColor:
      to.border[Top].color = from.border[Top].color;
      break;
    case PropertyId::BorderRightColor:
      to.border[Right].color = from.border[Right].color;
      break;
    case PropertyId::BorderBottomColor:
      to.border[Bottom].color = from.border[Bottom].color;
      break;
    case PropertyId::BorderLeftColor:
      to.border[Left].color = from.border[Left].color;
      break;
    case PropertyId::BorderTopLeftRadius:
      to.border_radius[TopLeft] = from.border_radius[TopLeft];
      break;
    case PropertyId::BorderTopRightRadius:
      to.border_radius[TopRight] = from.border_radius[TopRight];
      break;
    case PropertyId::BorderBottomRightRadius:
      to.border_radius[BottomRight] = from.border_radius[BottomRight];
      break;
    case PropertyId::BorderBottomLeftRadius:
      to.border_radius[BottomLeft] = from.border_radius[BottomLeft];
      break;
    case PropertyId::BackgroundColor:
      to.background_color = from.background_color;
      break;
    case PropertyId::BackgroundImage:
      to.background_image = from.background_image;
      break;
    case PropertyId::BackgroundRepeat:
      to.background_repeat = from.background_repeat;
      break;
    case PropertyId::BackgroundPosition:
      to.background_position_x = from.background_position_x;
      to.background_position_y = from.background_position_y;
      break;
    case PropertyId::BackgroundAttachment:
      to.background_attachment = from.background_attachment;
      break;
    case PropertyId::VerticalAlign:
      to.vertical_align = from.vertical_align;
      break;
    case PropertyId::TextDecoration:
      to.text_decoration_line = from.text_decoration_line;
      to.text_decoration_color = from.text_decoration_color;
      break;
    case PropertyId::Opacity:
      to.opacity = from.opacity;
      break;
    case PropertyId::Flow:
      to.flow = from.flow;
      break;
    case PropertyId::Behavior:
      to.behavior = from.behavior;
      break;
  }
}

// Every inherited property, from Color to CaptionSide in PropertyId.
void inherit_properties(ComputedStyle& to, const ComputedStyle& from) {
  to.color = from.color;
  to.font_family = from.font_family;
  to.font_size = from.font_size;
  to.font_size_keyword = from.font_size_keyword;
  to.font_size_is_absolute = from.font_size_is_absolute;
  to.font_weight = from.font_weight;
  to.font_style = from.font_style;
  to.font_variant = from.font_variant;
  to.line_height = from.line_height;
  to.text_align = from.text_align;
  to.text_indent = from.text_indent;
  to.text_transform = from.text_transform;
  to.letter_spacing = from.letter_spacing;
  to.word_spacing = from.word_spacing;
  to.white_space = from.white_space;
  to.visibility = from.visibility;
  to.cursor = from.cursor;
  to.list_style_type = from.list_style_type;
  to.list_style_position = from.list_style_position;
  to.list_style_image = from.list_style_image;
  to.border_collapse = from.border_collapse;
  to.border_spacing_horizontal = from.border_spacing_horizontal;
  to.border_spacing_vertical = from.border_spacing_vertical;
  to.caption_side = from.caption_side;
}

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
    if (m_style.font_size_is_absolute || monospace == parent_monospace) return;
    if (m_style.font_size_keyword) {
      m_style.font_size = font_size_for_keyword(m_style.font_size_keyword, monospace, m_context.mode);
      return;
    }
    constexpr float scale = default_monospace_font_size / default_font_size;
    m_style.font_size = parent_monospace ? m_style.font_size / scale : m_style.font_size * scale;
  }

  void finish() {
    // CSS 2.1 section 8.5.3: a side whose style is none or hidden has no width.
    for (BorderSide& side : m_style.border) {
      if (side.style == BorderStyle::None || side.style == BorderStyle::Hidden) side.width = 0;
    }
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

  void set_initial(PropertyId id) {
    copy_property(id, m_style, initial_style());
    // The initial border colour is currentColor; the initial font size is
    // medium, which depends on the family.
    switch (id) {
      case PropertyId::BorderTopColor:
        m_style.border[Top].color = m_style.color;
        break;
      case PropertyId::BorderRightColor:
        m_style.border[Right].color = m_style.color;
        break;
      case PropertyId::BorderBottomColor:
        m_style.border[Bottom].color = m_style.color;
        break;
      case PropertyId::BorderLeftColor:
        m_style.border[Left].color = m_style.color;
        break;
      case PropertyId::TextDecoration:
        m_style.text_decoration_color = m_style.color;
        break;
      case PropertyId::FontSize:
        m_style.font_size = font_size_for_keyword(FontSizeMedium, m_style.is_monospace_only(), m_context.mode);
        break;
      default:
        break;
    }
  }

  float x_height() const {
    layout::FontKey key;
    key.families = m_style.font_family;
    key.size = m_style.font_size;
    key.weight = m_style.font_weight;
    key.style = m_style.font_style == FontStyle::Normal ? layout::FontStyle::Normal : layout::FontStyle::Italic;
    return layout::FontCache::the().font(key).metrics.x_height;
  }

  float root_font_size() const { return m_context.root ? m_context.root->font_size : m_style.font_size; }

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
        return d.value * m_style.font_size;
      case Unit::Ex:
        return d.value * x_height();
      case Unit::Rem:
        return d.value * root_font_size();
      // The width of "0" is half an em in the fonts we default to
      // (Liberation Serif); other fonts come close enough for a rare unit.
      case Unit::Ch:
        return d.value * m_style.font_size / 2;
    }
    return d.value;
  }

  Length to_length(Dimension d) const {
    if (d.unit == Unit::Percent) return Length::percent(d.value);
    if (d.unit == Unit::Flex) return Length::flex(d.value);
    return Length::px(to_px(d));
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

  void apply_font_size(const Value& v) {
    const ComputedStyle& p = parent();
    if (v.type == Value::Type::Keyword) {
      if (v.keyword == FontSizeLarger || v.keyword == FontSizeSmaller) {
        m_style.font_size = v.keyword == FontSizeLarger ? p.font_size * 1.2f : p.font_size / 1.2f;
        m_style.font_size_keyword = 0;
        m_style.font_size_is_absolute = p.font_size_is_absolute;
        return;
      }
      m_style.font_size_keyword = v.keyword;
      m_style.font_size_is_absolute = false;
      m_style.font_size = font_size_for_keyword(v.keyword, m_style.is_monospace_only(), m_context.mode);
      return;
    }
    Dimension d = v.first;
    m_style.font_size_keyword = 0;
    switch (d.unit) {
      case Unit::Percent:
        m_style.font_size = p.font_size * d.value / 100;
        m_style.font_size_is_absolute = p.font_size_is_absolute;
        break;
      case Unit::Em:
      case Unit::Ch:
        m_style.font_size = p.font_size * d.value * (d.unit == Unit::Ch ? 0.5f : 1.0f);
        m_style.font_size_is_absolute = p.font_size_is_absolute;
        break;
      case Unit::Ex: {
        // ex of the parent's font: measure with the parent's size.
        m_style.font_size = p.font_size;
        m_style.font_size = d.value * x_height();
        m_style.font_size_is_absolute = p.font_size_is_absolute;
        break;
      }
      case Unit::Rem:
        m_style.font_size = d.value * (m_context.root ? m_context.root->font_size : default_font_size);
        m_style.font_size_is_absolute = p.font_size_is_absolute;
        break;
      default:
        m_style.font_size = to_px(d);
        m_style.font_size_is_absolute = true;
    }
  }

  // CSS Fonts Module Level 4, section 2.2, relative weights.
  uint16_t relative_weight(uint8_t keyword) const {
    uint16_t w = parent().font_weight;
    if (keyword == FontWeightBolder) return w < 350 ? 400 : w < 550 ? 700 : 900;
    return w < 550 ? 100 : w < 750 ? 400 : 700;
  }

  void apply_specified(PropertyId id, const Value& v) {
    auto kw = [&]() { return v.keyword; };
    switch (id) {
      case PropertyId::Color:
        m_style.color = v.type == Value::Type::CurrentColor ? parent().color : v.color;
        break;
      case PropertyId::FontFamily:
        m_style.font_family = v.text;
        break;
      case PropertyId::FontSize:
        apply_font_size(v);
        break;
      case PropertyId::FontWeight:
        m_style.font_weight = v.type == Value::Type::Keyword ? relative_weight(kw()) : uint16_t(v.first.value);
        break;
      case PropertyId::FontStyle:
        m_style.font_style = FontStyle(kw());
        break;
      case PropertyId::FontVariant:
        m_style.font_variant = FontVariant(kw());
        break;
      case PropertyId::LineHeight:
        if (v.type == Value::Type::Keyword)
          m_style.line_height = {LineHeight::Type::Normal, 0};
        else if (v.first.unit == Unit::Number)
          m_style.line_height = {LineHeight::Type::Number, v.first.value};
        else if (v.first.unit == Unit::Percent)
          m_style.line_height = {LineHeight::Type::Px, m_style.font_size * v.first.value / 100};
        else
          m_style.line_height = {LineHeight::Type::Px, to_px(v.first)};
        break;
      case PropertyId::TextAlign:
        if (kw() == TextAlignInternalCenter)
          m_style.text_align = parent().text_align == TextAlign::Start ? TextAlign::Center : parent().text_align;
        else
          m_style.text_align = TextAlign(kw());
        break;
      case PropertyId::TextIndent:
        m_style.text_indent = to_length(v);
        break;
      case PropertyId::TextTransform:
        m_style.text_transform = TextTransform(kw());
        break;
      case PropertyId::LetterSpacing:
        m_style.letter_spacing = to_px(v);
        break;
      case PropertyId::WordSpacing:
        m_style.word_spacing = to_px(v);
        break;
      case PropertyId::WhiteSpace:
        m_style.white_space = WhiteSpace(kw());
        break;
      case PropertyId::Visibility:
        m_style.visibility = Visibility(kw());
        break;
      case PropertyId::Cursor:
        m_style.cursor = Cursor(kw());
        break;
      case PropertyId::ListStyleType:
        m_style.list_style_type = ListStyleType(kw());
        break;
      case PropertyId::ListStylePosition:
        m_style.list_style_position = ListStylePosition(kw());
        break;
      case PropertyId::ListStyleImage:
        m_style.list_style_image = v.text;
        break;
      case PropertyId::BorderCollapse:
        m_style.border_collapse = BorderCollapse(kw());
        break;
      case PropertyId::BorderSpacing:
        m_style.border_spacing_horizontal = to_px(v.first);
        m_style.border_spacing_vertical = to_px(v.second);
        break;
      case PropertyId::CaptionSide:
        m_style.caption_side = CaptionSide(kw());
        break;
      case PropertyId::Display:
        m_style.display = Display(kw());
        break;
      case PropertyId::Position:
        m_style.position = Position(kw());
        break;
      case PropertyId::Float:
        m_style.float_ = Float(kw());
        break;
      case PropertyId::Clear:
        m_style.clear = Clear(kw());
        break;
      case PropertyId::OverflowX:
        m_style.overflow_x = Overflow(kw());
        break;
      case PropertyId::OverflowY:
        m_style.overflow_y = Overflow(kw());
        break;
      case PropertyId::BoxSizing:
        m_style.box_sizing = BoxSizing(kw());
        break;
      case PropertyId::TableLayout:
        m_style.table_layout = TableLayout(kw());
        break;
      case PropertyId::Top:
        m_style.top = to_length(v);
        break;
      case PropertyId::Right:
        m_style.right = to_length(v);
        break;
      case PropertyId::Bottom:
        m_style.bottom = to_length(v);
        break;
      case PropertyId::Left:
        m_style.left = to_length(v);
        break;
      case PropertyId::ZIndex:
        if (v.type == Value::Type::Keyword)
          m_style.z_index.reset();
        else
          m_style.z_index = clamped_int(v.first.value);
        break;
      case PropertyId::Width:
        m_style.width = to_length(v);
        break;
      case PropertyId::Height:
        m_style.height = to_length(v);
        break;
      // min-width: auto is 0 for every box this engine lays out.
      case PropertyId::MinWidth:
        m_style.min_width = v.type == Value::Type::Keyword ? Length::px(0) : to_length(v);
        break;
      case PropertyId::MinHeight:
        m_style.min_height = v.type == Value::Type::Keyword ? Length::px(0) : to_length(v);
        break;
      case PropertyId::MaxWidth:
        m_style.max_width = to_length(v);
        break;
      case PropertyId::MaxHeight:
        m_style.max_height = to_length(v);
        break;
      case PropertyId::MarginTop:
        m_style.margin[Top] = to_length(v);
        break;
      case PropertyId::MarginRight:
        m_style.margin[Right] = to_length(v);
        break;
      case PropertyId::MarginBottom:
        m_style.margin[Bottom] = to_length(v);
        break;
      case PropertyId::MarginLeft:
        m_style.margin[Left] = to_length(v);
        break;
      case PropertyId::PaddingTop:
        m_style.padding[Top] = to_length(v);
        break;
      case PropertyId::PaddingRight:
        m_style.padding[Right] = to_length(v);
        break;
      case PropertyId::PaddingBottom:
        m_style.padding[Bottom] = to_length(v);
        break;
      case PropertyId::PaddingLeft:
        m_style.padding[Left] = to_length(v);
        break;
      case PropertyId::BorderTopWidth:
        m_style.border[Top].width = snapped_border_width(to_px(v));
        break;
      case PropertyId::BorderRightWidth:
        m_style.border[Right].width = snapped_border_width(to_px(v));
        break;
      case PropertyId::BorderBottomWidth:
        m_style.border[Bottom].width = snapped_border_width(to_px(v));
        break;
      case PropertyId::BorderLeftWidth:
        m_style.border[Left].width = snapped_border_width(to_px(v));
        break;
      case PropertyId::BorderTopStyle:
        m_style.border[Top].style = BorderStyle(kw());
        break;
      case PropertyId::BorderRightStyle:
        m_style.border[Right].style = BorderStyle(kw());
        break;
      case PropertyId::BorderBottomStyle:
        m_style.border[Bottom].style = BorderStyle(kw());
        break;
      case PropertyId::BorderLeftStyle:
        m_style.border[Left].style = BorderStyle(kw());
        break;
      case PropertyId::BorderTopColor:
        m_style.border[Top].color = to_color(v);
        break;
      case PropertyId::BorderRightColor:
        m_style.border[Right].color = to_color(v);
        break;
      case PropertyId::BorderBottomColor:
        m_style.border[Bottom].color = to_color(v);
        break;
      case PropertyId::BorderLeftColor:
        m_style.border[Left].color = to_color(v);
        break;
      case PropertyId::BorderTopLeftRadius:
      case PropertyId::BorderTopRightRadius:
      case PropertyId::BorderBottomRightRadius:
      case PropertyId::BorderBottomLeftRadius:
        m_style.border_radius[int(id) - int(PropertyId::BorderTopLeftRadius)] = {to_length(v.first),
                                                                                 to_length(v.second)};
        break;
      case PropertyId::BackgroundColor:
        m_style.background_color = to_color(v);
        break;
      case PropertyId::BackgroundImage:
        m_style.background_image = v.text;
        break;
      case PropertyId::BackgroundRepeat:
        m_style.background_repeat = BackgroundRepeat(kw());
        break;
      case PropertyId::BackgroundPosition:
        m_style.background_position_x = to_length(v.first);
        m_style.background_position_y = to_length(v.second);
        break;
      case PropertyId::BackgroundAttachment:
        m_style.background_attachment = BackgroundAttachment(kw());
        break;
      case PropertyId::VerticalAlign:
        if (v.type == Value::Type::Keyword)
          m_style.vertical_align = {VerticalAlignKeyword(kw()), {}};
        else
          m_style.vertical_align = {VerticalAlignKeyword::Length, to_length(v.first)};
        break;
      case PropertyId::TextDecoration:
        m_style.text_decoration_line = kw();
        m_style.text_decoration_color = m_style.color;
        break;
      case PropertyId::Opacity:
        m_style.opacity = v.first.value;
        break;
      case PropertyId::Flow:
        m_style.flow = Flow(kw());
        break;
      case PropertyId::Behavior:
        m_style.behavior = Behavior(kw());
        break;
    }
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

ComputedStyle compute_style(const CascadedValues& cascaded, const ComputeContext& context) {
  ComputedStyle style;
  if (context.parent) inherit_properties(style, *context.parent);
  Builder builder(style, context);
  for (int i = 0; i < property_count; ++i) {
    PropertyId id = PropertyId(i);
    if (const Value* v = cascaded[id]) {
      builder.apply(id, *v);
    } else if (id >= PropertyId::BorderTopColor && id <= PropertyId::BorderLeftColor) {
      style.border[i - int(PropertyId::BorderTopColor)].color = style.color;  // initial: currentColor
    }
    if (id == PropertyId::FontSize) builder.adjust_font_size_for_monospace();
  }
  builder.finish();
  return style;
}

ComputedStyle anonymous_style(const ComputedStyle& parent, Display display) {
  ComputedStyle style;
  inherit_properties(style, parent);
  for (BorderSide& side : style.border) side.color = style.color;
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
