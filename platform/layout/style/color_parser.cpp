/*
 * Turns CSS tokens, or the text of an old presentational attribute, into 8-bit RGBA colours.
 * parse_color picks a path by the first token: hash digits, a keyword, a function, or the hashless
 * quirk when the caller allows it. Functions go through function_arguments, which checks the
 * separators and returns only the values; parse_rgb or parse_hsl then checks their number and
 * types and leaves the alpha to with_alpha. parse_legacy_color works on raw text instead, sharing
 * only the keyword table and the hex parser, and turns nearly any string into some colour. Failure
 * is an empty optional throughout.
 */
#include "style/color_parser.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace style {

namespace {

// A keyword in lower case with its colour as 0xRRGGBB. named_color searches the table by binary
// search, so a new row must go in at its sorted place or lookups may miss it and its neighbours.
struct NamedColor {
  std::string_view name;
  uint32_t rgb;
};

// CSS Color Module Level 3, section 4.3, extended colour keywords (sorted
// for binary search).
constexpr NamedColor named_colors[] = {
    {"aliceblue", 0xf0f8ff},
    {"antiquewhite", 0xfaebd7},
    {"aqua", 0x00ffff},
    {"aquamarine", 0x7fffd4},
    {"azure", 0xf0ffff},
    {"beige", 0xf5f5dc},
    {"bisque", 0xffe4c4},
    {"black", 0x000000},
    {"blanchedalmond", 0xffebcd},
    {"blue", 0x0000ff},
    {"blueviolet", 0x8a2be2},
    {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887},
    {"cadetblue", 0x5f9ea0},
    {"chartreuse", 0x7fff00},
    {"chocolate", 0xd2691e},
    {"coral", 0xff7f50},
    {"cornflowerblue", 0x6495ed},
    {"cornsilk", 0xfff8dc},
    {"crimson", 0xdc143c},
    {"cyan", 0x00ffff},
    {"darkblue", 0x00008b},
    {"darkcyan", 0x008b8b},
    {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xa9a9a9},
    {"darkkhaki", 0xbdb76b},
    {"darkmagenta", 0x8b008b},
    {"darkolivegreen", 0x556b2f},
    {"darkorange", 0xff8c00},
    {"darkorchid", 0x9932cc},
    {"darkred", 0x8b0000},
    {"darksalmon", 0xe9967a},
    {"darkseagreen", 0x8fbc8f},
    {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f},
    {"darkslategrey", 0x2f4f4f},
    {"darkturquoise", 0x00ced1},
    {"darkviolet", 0x9400d3},
    {"deeppink", 0xff1493},
    {"deepskyblue", 0x00bfff},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1e90ff},
    {"firebrick", 0xb22222},
    {"floralwhite", 0xfffaf0},
    {"forestgreen", 0x228b22},
    {"fuchsia", 0xff00ff},
    {"gainsboro", 0xdcdcdc},
    {"ghostwhite", 0xf8f8ff},
    {"gold", 0xffd700},
    {"goldenrod", 0xdaa520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xadff2f},
    {"grey", 0x808080},
    {"honeydew", 0xf0fff0},
    {"hotpink", 0xff69b4},
    {"indianred", 0xcd5c5c},
    {"indigo", 0x4b0082},
    {"ivory", 0xfffff0},
    {"khaki", 0xf0e68c},
    {"lavender", 0xe6e6fa},
    {"lavenderblush", 0xfff0f5},
    {"lawngreen", 0x7cfc00},
    {"lemonchiffon", 0xfffacd},
    {"lightblue", 0xadd8e6},
    {"lightcoral", 0xf08080},
    {"lightcyan", 0xe0ffff},
    {"lightgoldenrodyellow", 0xfafad2},
    {"lightgray", 0xd3d3d3},
    {"lightgreen", 0x90ee90},
    {"lightgrey", 0xd3d3d3},
    {"lightpink", 0xffb6c1},
    {"lightsalmon", 0xffa07a},
    {"lightseagreen", 0x20b2aa},
    {"lightskyblue", 0x87cefa},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xb0c4de},
    {"lightyellow", 0xffffe0},
    {"lime", 0x00ff00},
    {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6},
    {"magenta", 0xff00ff},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66cdaa},
    {"mediumblue", 0x0000cd},
    {"mediumorchid", 0xba55d3},
    {"mediumpurple", 0x9370db},
    {"mediumseagreen", 0x3cb371},
    {"mediumslateblue", 0x7b68ee},
    {"mediumspringgreen", 0x00fa9a},
    {"mediumturquoise", 0x48d1cc},
    {"mediumvioletred", 0xc71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xf5fffa},
    {"mistyrose", 0xffe4e1},
    {"moccasin", 0xffe4b5},
    {"navajowhite", 0xffdead},
    {"navy", 0x000080},
    {"oldlace", 0xfdf5e6},
    {"olive", 0x808000},
    {"olivedrab", 0x6b8e23},
    {"orange", 0xffa500},
    {"orangered", 0xff4500},
    {"orchid", 0xda70d6},
    {"palegoldenrod", 0xeee8aa},
    {"palegreen", 0x98fb98},
    {"paleturquoise", 0xafeeee},
    {"palevioletred", 0xdb7093},
    {"papayawhip", 0xffefd5},
    {"peachpuff", 0xffdab9},
    {"peru", 0xcd853f},
    {"pink", 0xffc0cb},
    {"plum", 0xdda0dd},
    {"powderblue", 0xb0e0e6},
    {"purple", 0x800080},
    {"rebeccapurple", 0x663399},
    {"red", 0xff0000},
    {"rosybrown", 0xbc8f8f},
    {"royalblue", 0x4169e1},
    {"saddlebrown", 0x8b4513},
    {"salmon", 0xfa8072},
    {"sandybrown", 0xf4a460},
    {"seagreen", 0x2e8b57},
    {"seashell", 0xfff5ee},
    {"sienna", 0xa0522d},
    {"silver", 0xc0c0c0},
    {"skyblue", 0x87ceeb},
    {"slateblue", 0x6a5acd},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xfffafa},
    {"springgreen", 0x00ff7f},
    {"steelblue", 0x4682b4},
    {"tan", 0xd2b48c},
    {"teal", 0x008080},
    {"thistle", 0xd8bfd8},
    {"tomato", 0xff6347},
    {"turquoise", 0x40e0d0},
    {"violet", 0xee82ee},
    {"wheat", 0xf5deb3},
    {"white", 0xffffff},
    {"whitesmoke", 0xf5f5f5},
    {"yellow", 0xffff00},
    {"yellowgreen", 0x9acd32},
};

// The casts keep the low byte of each shift: 0xff6347 gives 255, 99, 71, fully opaque.
Color from_rgb(uint32_t rgb) { return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255}; }

// #rgb, #rgba, #rrggbb, #rrggbbaa without the "#".
std::optional<Color> parse_hex(std::string_view digits) {
  // Checking every digit first means that the lambda below never converts a negative hex_digit
  // result.
  for (char c : digits) {
    if (css::hex_digit(c) < 0) return std::nullopt;
  }
  auto at = [&](size_t i) { return uint8_t(css::hex_digit(digits[i])); };
  switch (digits.size()) {
    case 3:
    case 4: {
      // Multiplying by 17 doubles a digit: "f" is 15 * 17 = 255 and "8" is 8 * 17 = 136, so "f80"
      // equals "ff8800".
      Color c{uint8_t(at(0) * 17), uint8_t(at(1) * 17), uint8_t(at(2) * 17), 255};
      if (digits.size() == 4) c.a = uint8_t(at(3) * 17);
      return c;
    }
    case 6:
    case 8: {
      Color c{uint8_t(at(0) * 16 + at(1)), uint8_t(at(2) * 16 + at(3)), uint8_t(at(4) * 16 + at(5)), 255};
      if (digits.size() == 8) c.a = uint8_t(at(6) * 16 + at(7));
      return c;
    }
    default:
      return std::nullopt;
  }
}

// Clamps before rounding so that the result fits a byte; halves round up, so 127.5 becomes 128.
uint8_t clamp_to_byte(double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 255.0))); }

// The arguments of a colour function: numbers, percentages and angles,
// separated by commas (legacy syntax) or by whitespace with "/" before
// the alpha (CSS Color Module Level 4).
std::optional<std::vector<css::Token>> function_arguments(const css::Token* begin, const css::Token* end) {
  std::vector<css::Token> args;
  // expect_value is true while a value must come next: at the start, after a comma and after the
  // slash.
  bool commas = false, slash = false, expect_value = true;
  for (const css::Token* t = begin + 1; t < end; ++t) {
    switch (t->type) {
      case css::TokenType::Whitespace:
        break;
      case css::TokenType::CloseParen:
        // A closing parenthesis may only be the last token. A range that ends without one is
        // accepted as well.
        if (t + 1 != end) return std::nullopt;
        break;
      case css::TokenType::Comma:
        // Refuses a leading or doubled comma, a comma after the slash, and a first comma once two
        // values were separated by whitespace alone, as in "1 2, 3".
        if (expect_value || slash || (!commas && args.size() > 1)) return std::nullopt;
        commas = true;
        expect_value = true;
        break;
      case css::TokenType::Number:
      case css::TokenType::Percentage:
      case css::TokenType::Dimension:
        // Once commas are in use, each further value needs one before it: "1, 2 3" fails at the 3.
        if (commas && !expect_value) return std::nullopt;
        args.push_back(*t);
        expect_value = false;
        break;
      default:
        // The slash is taken once, after exactly three values and without commas, as in "1 2 3 /
        // 0.5".
        if (t->is_delim('/') && !commas && args.size() == 3 && !slash) {
          slash = true;
          expect_value = true;
          break;
        }
        return std::nullopt;
    }
  }
  // A value still expected here means an empty list or a trailing comma or slash. Too many values
  // can still pass, and the callers refuse them by count.
  if (expect_value || (commas && args.size() < 3)) return std::nullopt;
  if (!commas && !slash && args.size() == 4) return std::nullopt;  // the space-separated form needs "/" before alpha
  return args;
}

std::optional<uint8_t> parse_alpha(const css::Token& t) {
  // Both forms land on the same scale: 0.5 and 50% each give 127.5, rounded to 128.
  if (t.is(css::TokenType::Number)) return clamp_to_byte(t.number * 255);
  if (t.is(css::TokenType::Percentage)) return clamp_to_byte(t.number * 255 / 100);
  return std::nullopt;
}

// rgb() and hsl() take an optional fourth argument, the alpha.
std::optional<Color> with_alpha(Color c, const std::vector<css::Token>& args) {
  // With three arguments the alpha already in the colour, 255 from both callers, stays.
  if (args.size() == 4) {
    auto a = parse_alpha(args[3]);
    if (!a) return std::nullopt;
    c.a = *a;
  }
  return c;
}

std::optional<Color> parse_rgb(const std::vector<css::Token>& args) {
  if (args.size() != 3 && args.size() != 4) return std::nullopt;
  Color c{0, 0, 0, 255};
  uint8_t* channels[3] = {&c.r, &c.g, &c.b};
  for (int i = 0; i < 3; ++i) {
    const css::Token& t = args[size_t(i)];
    // Each channel is judged by itself, so numbers and percentages may be mixed. Out-of-range
    // values are clamped, not refused: 300 becomes 255.
    if (t.is(css::TokenType::Number))
      *channels[i] = clamp_to_byte(t.number);
    else if (t.is(css::TokenType::Percentage))
      *channels[i] = clamp_to_byte(t.number * 255 / 100);
    else
      return std::nullopt;
  }
  return with_alpha(c, args);
}

// A plain number counts as degrees. Other units are scaled to degrees, so 100grad is 90 and
// 0.5turn is 180; the result is not yet reduced to one turn.
std::optional<double> parse_hue_degrees(const css::Token& t) {
  if (t.is(css::TokenType::Number)) return t.number;
  if (!t.is(css::TokenType::Dimension)) return std::nullopt;
  std::string unit = css::to_ascii_lowercase(t.value);
  if (unit == "deg") return t.number;
  if (unit == "rad") return t.number * 180 / M_PI;
  if (unit == "grad") return t.number * 0.9;
  if (unit == "turn") return t.number * 360;
  return std::nullopt;
}

// CSS Color Module Level 3, section 4.2.4, HSL to RGB.
double hue_to_rgb(double m1, double m2, double h) {
  // The caller passes a hue in turns from 0 to 1, shifted by at most a third, so a single
  // correction brings it back into range.
  if (h < 0) h += 1;
  if (h > 1) h -= 1;
  // Over one turn the channel climbs from m1 to m2 in the first sixth, stays at m2 until one half,
  // falls back until two thirds and then rests at m1.
  if (h * 6 < 1) return m1 + (m2 - m1) * h * 6;
  if (h * 2 < 1) return m2;
  if (h * 3 < 2) return m1 + (m2 - m1) * (2.0 / 3 - h) * 6;
  return m1;
}

std::optional<Color> parse_hsl(const std::vector<css::Token>& args) {
  if (args.size() != 3 && args.size() != 4) return std::nullopt;
  auto hue = parse_hue_degrees(args[0]);
  auto fraction = [](const css::Token& t) -> std::optional<double> {
    // A plain number is read like a percentage, so 50 and 50% both give 0.5.
    if (t.is(css::TokenType::Percentage) || t.is(css::TokenType::Number)) return std::clamp(t.number / 100, 0.0, 1.0);
    return std::nullopt;
  };
  auto s = fraction(args[1]), l = fraction(args[2]);
  if (!hue || !s || !l) return std::nullopt;
  // fmod keeps the sign of the hue, so -120 gives -1/3, which the next line turns into 2/3, the
  // same as 240 degrees.
  double h = std::fmod(*hue, 360.0) / 360.0;
  if (h < 0) h += 1;
  // m2 is the highest channel value and m1 the lowest. For hsl(120, 100%, 50%) they are 1 and 0,
  // and the three calls below give 0, 1, 0: pure green. With zero saturation both equal the
  // lightness, which makes a grey.
  double m2 = *l <= 0.5 ? *l * (*s + 1) : *l + *s - *l * *s;
  double m1 = *l * 2 - m2;
  Color c{clamp_to_byte(hue_to_rgb(m1, m2, h + 1.0 / 3) * 255), clamp_to_byte(hue_to_rgb(m1, m2, h) * 255),
          clamp_to_byte(hue_to_rgb(m1, m2, h - 1.0 / 3) * 255), 255};
  return with_alpha(c, args);
}

// Quirks mode takes "ff0000" for "#ff0000" (HTML Standard, quirks mode's
// "hashless hex colour quirk"): an ident, or an integer written in digits
// (its leading zeros are gone from the token, so it is padded to six).
std::optional<Color> parse_hashless_hex(const css::Token& t) {
  if (t.is(css::TokenType::Ident))
    return t.value.size() == 3 || t.value.size() == 6 ? parse_hex(t.value) : std::nullopt;
  // Six decimal digits are the most that can form a colour, so larger integers stop here, as do
  // signed negatives and fractions.
  if (!t.is_integer || t.number < 0 || t.number > 999999) return std::nullopt;
  std::string digits = std::to_string(long(t.number));
  // Digits followed by letters arrive as a number with a unit: "00ff00" is 0 with unit "ff00",
  // joined to "0ff00" and padded below to "00ff00". A plain "000080" arrives as 80 and is padded
  // likewise.
  if (t.is(css::TokenType::Dimension))
    digits += t.value;
  else if (!t.is(css::TokenType::Number))
    return std::nullopt;
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  return digits.size() == 6 ? parse_hex(digits) : std::nullopt;
}

}  // namespace

std::optional<Color> named_color(std::string_view lower_case_name) {
  auto it = std::lower_bound(std::begin(named_colors), std::end(named_colors), lower_case_name,
                             [](const NamedColor& c, std::string_view name) { return c.name < name; });
  // lower_bound gives the first name not less than the one sought, so equality still has to be
  // checked. The comparison is case-sensitive, hence the lower-case precondition.
  if (it == std::end(named_colors) || it->name != lower_case_name) return std::nullopt;
  return from_rgb(it->rgb);
}

std::optional<ParsedColor> parse_color(const css::Token* begin, const css::Token* end, bool allow_hashless_hex) {
  if (begin == end) return std::nullopt;
  const css::Token& t = *begin;
  if (t.is(css::TokenType::Hash)) {
    if (end - begin != 1) return std::nullopt;
    if (auto c = parse_hex(t.value)) return ParsedColor{*c};
    return std::nullopt;
  }
  if (t.is(css::TokenType::Ident) && end - begin == 1) {
    std::string name = css::to_ascii_lowercase(t.value);
    // The flag is what marks currentColor; black merely fills the colour field.
    if (name == "currentcolor") return ParsedColor{black, true};
    if (name == "transparent") return ParsedColor{transparent};
    if (auto c = named_color(name)) return ParsedColor{*c};
    if (allow_hashless_hex) {
      if (auto c = parse_hashless_hex(t)) return ParsedColor{*c};
    }
    return std::nullopt;
  }
  if (t.is(css::TokenType::Function)) {
    // The separators are checked before the name is looked at. An unknown function name leaves c
    // empty and fails below.
    auto args = function_arguments(begin, end);
    if (!args) return std::nullopt;
    std::string name = css::to_ascii_lowercase(t.value);
    std::optional<Color> c;
    if (name == "rgb" || name == "rgba")
      c = parse_rgb(*args);
    else if (name == "hsl" || name == "hsla")
      c = parse_hsl(*args);
    if (c) return ParsedColor{*c};
    return std::nullopt;
  }
  // Reached by number and dimension tokens, the form a hashless colour takes when it starts with a
  // digit.
  if (allow_hashless_hex && end - begin == 1) {
    if (auto c = parse_hashless_hex(t)) return ParsedColor{*c};
  }
  return std::nullopt;
}

// HTML Standard, section 2.3.6, "rules for parsing a legacy colour value".
std::optional<Color> parse_legacy_color(std::string_view text) {
  auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; };
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  std::string lower = css::to_ascii_lowercase(text);
  // This keyword yields no colour here, although parse_color accepts it.
  if (lower == "transparent") return std::nullopt;
  if (auto c = named_color(lower)) return c;
  // Only a valid "#rgb" takes this short cut, with its digits doubled. Without the "#", "abc" goes
  // through the steps below and becomes 10, 11, 12 rather than 170, 187, 204.
  if (text.size() == 4 && text[0] == '#') {
    if (auto c = parse_hex(text.substr(1))) return c;
  }
  // Each code point becomes one character; one outside the BMP becomes "00".
  std::string s;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = (unsigned char)text[i];
    // The lead byte gives the length of the UTF-8 sequence. Two- and three-byte characters can't
    // be hex digits, so they are written as "0" right away.
    size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (length == 4)
      s += "00";
    else
      s += length == 1 ? char(c) : '0';
    i += length;
  }
  // The cut comes before the "#" is removed, so a leading "#" counts towards the 128.
  if (s.size() > 128) s.resize(128);
  if (!s.empty() && s[0] == '#') s.erase(0, 1);
  // Together with the padding below this makes any text usable: "chucknorris" becomes
  // "c00c00000000", splits into "c00c", "0000", "0000" and ends as 192, 0, 0. A lone "#" becomes
  // "000", black.
  for (char& c : s) {
    if (css::hex_digit(c) < 0) c = '0';
  }
  while (s.empty() || s.size() % 3 != 0) s += '0';
  size_t length = s.size() / 3;
  std::string parts[3] = {s.substr(0, length), s.substr(length, length), s.substr(2 * length, length)};
  if (length > 8) {
    // Keeps the last eight digits of each part.
    for (auto& p : parts) p.erase(0, length - 8);
    length = 8;
  }
  // Leading zeros go only while all three parts have one, so the channels keep their relative
  // size, and at least two digits remain.
  while (length > 2 && parts[0][0] == '0' && parts[1][0] == '0' && parts[2][0] == '0') {
    for (auto& p : parts) p.erase(0, 1);
    --length;
  }
  if (length > 2) {
    // Keeps the two leading, most significant digits, so the value computed below fits a byte.
    for (auto& p : parts) p.resize(2);
  }
  auto value = [](const std::string& p) {
    int v = 0;
    for (char c : p) v = v * 16 + css::hex_digit(c);
    return uint8_t(v);
  };
  return Color{value(parts[0]), value(parts[1]), value(parts[2]), 255};
}

}  // namespace style
