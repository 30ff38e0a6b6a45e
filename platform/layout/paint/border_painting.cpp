#include "paint/border_painting.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace paint {

using layout::Rect;
using style::BorderStyle;
using style::Color;

Rect inset(const Rect& r, const layout::Edges& e) {
  return {r.x + e.left, r.y + e.top, std::max(0.0f, r.width - e.left - e.right),
          std::max(0.0f, r.height - e.top - e.bottom)};
}

namespace {

void set_color(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0); }

// The relative luminance of sRGB (WCAG 2).
float luminance(Color c) {
  auto linear = [](uint8_t channel) {
    float f = channel / 255.0f;
    return f <= 0.04045f ? f / 12.92f : std::pow((f + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// The colour with its brightest channel moved by `by` of full intensity
// (kept within it), the other channels keeping their proportion; black
// lightens to a grey.
Color shifted(Color c, float by) {
  float v = float(std::max({c.r, c.g, c.b})) / 255.0f;
  if (v == 0) return by > 0 ? Color{0x54, 0x54, 0x54, c.a} : c;
  float multiplier = std::clamp(v + by, 0.0f, 1.0f) / v;
  auto f = [multiplier](uint8_t channel) { return uint8_t(std::min(255.0f, std::round(channel * multiplier))); };
  return {f(c.r), f(c.g), f(c.b), c.a};
}

constexpr float kShade = 0.33f;

// Colours too dark to darken further show lightened on their dark sides
// and lightened twice on their light sides; colours too light keep their
// light sides. The bounds are #202020 and #ebebeb, by luminance, as
// measured in Chromium.
bool too_dark(Color c) { return luminance(c) <= luminance({0x20, 0x20, 0x20, 255}); }
bool too_light(Color c) { return luminance(c) > luminance({0xeb, 0xeb, 0xeb, 255}); }

// The trapezoid of one side between two nested rectangles, clockwise.
void side_path(cairo_t* cr, const Rect& outer, const Rect& inner, int side) {
  switch (side) {
    case style::Top:
      cairo_move_to(cr, outer.x, outer.y);
      cairo_line_to(cr, outer.right(), outer.y);
      cairo_line_to(cr, inner.right(), inner.y);
      cairo_line_to(cr, inner.x, inner.y);
      break;
    case style::Right:
      cairo_move_to(cr, outer.right(), outer.y);
      cairo_line_to(cr, outer.right(), outer.bottom());
      cairo_line_to(cr, inner.right(), inner.bottom());
      cairo_line_to(cr, inner.right(), inner.y);
      break;
    case style::Bottom:
      cairo_move_to(cr, outer.right(), outer.bottom());
      cairo_line_to(cr, outer.x, outer.bottom());
      cairo_line_to(cr, inner.x, inner.bottom());
      cairo_line_to(cr, inner.right(), inner.bottom());
      break;
    default:
      cairo_move_to(cr, outer.x, outer.bottom());
      cairo_line_to(cr, outer.x, outer.y);
      cairo_line_to(cr, inner.x, inner.y);
      cairo_line_to(cr, inner.x, inner.bottom());
      break;
  }
  cairo_close_path(cr);
}

float edge_of(const layout::Edges& e, int side) {
  switch (side) {
    case style::Top:
      return e.top;
    case style::Right:
      return e.right;
    case style::Bottom:
      return e.bottom;
    default:
      return e.left;
  }
}

layout::Edges scaled(const layout::Edges& e, float (*f)(float)) {
  return {f(e.top), f(e.right), f(e.bottom), f(e.left)};
}

// A band of one side between two nested rectangles, in one colour.
struct Band {
  Rect outer, inner;
  int side;
  Color color;
};

// The bands of a side whose style fills it (all but dotted and dashed).
void add_bands(std::vector<Band>& bands, const Rect& outer, const layout::Edges& widths, int side,
               const style::BorderSide& border) {
  Rect inner = inset(outer, widths);
  bool top_left = side == style::Top || side == style::Left;
  Color dark = dark_side_color(border.color), light = light_side_color(border.color);
  switch (border.style) {
    case BorderStyle::Double:
      // Two lines of a third of the width each, rounded to pixels, and
      // the gap between them.
      if (edge_of(widths, side) >= 3) {
        layout::Edges third = scaled(widths, [](float w) { return std::round(w / 3); });
        layout::Edges rest{widths.top - third.top, widths.right - third.right, widths.bottom - third.bottom,
                           widths.left - third.left};
        bands.push_back({outer, inset(outer, third), side, border.color});
        bands.push_back({inset(outer, rest), inner, side, border.color});
        return;
      }
      break;
    case BorderStyle::Inset:
    case BorderStyle::Outset:
      bands.push_back({outer, inner, side, (border.style == BorderStyle::Inset) == top_left ? dark : light});
      return;
    case BorderStyle::Groove:
    case BorderStyle::Ridge: {
      // The outer half as inset (groove) or outset (ridge), the inner
      // half the other way.
      bool dark_outside = (border.style == BorderStyle::Groove) == top_left;
      Rect middle = inset(outer, scaled(widths, [](float w) { return w / 2; }));
      bands.push_back({outer, middle, side, dark_outside ? dark : light});
      bands.push_back({middle, inner, side, dark_outside ? light : dark});
      return;
    }
    default:
      break;
  }
  bands.push_back({outer, inner, side, border.color});
}

// The gap between dashes of `dash` along `length` nearest to `gap` that
// puts a whole dash at both ends.
float best_gap(float length, float dash, float gap) {
  float fewer = std::floor((length + gap) / (dash + gap)), more = fewer + 1;
  float more_gap = (length - more * dash) / (more - 1);
  if (fewer < 2) return more_gap > 0 ? more_gap : length;
  float fewer_gap = (length - fewer * dash) / (fewer - 1);
  return more_gap <= 0 || std::fabs(fewer_gap - gap) < std::fabs(more_gap - gap) ? fewer_gap : more_gap;
}

// A dotted or dashed side: a line along its middle from corner to corner,
// clipped to the sides in `clip` (a bit for each side: the dotted and
// dashed sides of its colour, so that a dot at a corner stays whole). Dots wider than 3 px are round; thinner ones, and
// dashes, are squares. Dashes are twice the width with a gap of the width
// (three times and two times below 3 px); the gaps stretch so that a dot
// or dash ends each side at its corner.
void paint_dashes(cairo_t* cr, const Rect& outer, const Rect& inner, int side, float width,
                  const style::BorderSide& border, unsigned clip) {
  bool horizontal = side == style::Top || side == style::Bottom;
  float length = horizontal ? outer.width : outer.height;
  float half = width / 2;
  float x0 = outer.x, y0 = outer.y;
  if (side == style::Top) y0 += half;
  if (side == style::Bottom) y0 = outer.bottom() - half;
  if (side == style::Left) x0 += half;
  if (side == style::Right) x0 = outer.right() - half;
  auto line = [&](float from, float to) {
    if (horizontal) {
      cairo_move_to(cr, x0 + from, y0);
      cairo_line_to(cr, x0 + to, y0);
    } else {
      cairo_move_to(cr, x0, y0 + from);
      cairo_line_to(cr, x0, y0 + to);
    }
  };
  cairo_save(cr);
  for (int other = 0; other < 4; ++other)
    if (clip & (1u << other)) side_path(cr, outer, inner, other);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_clip(cr);
  set_color(cr, border.color);
  cairo_set_line_width(cr, width);
  if (border.style == BorderStyle::Dotted && width > 3) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    double pattern[] = {0, length < 2 * width ? 2.0 * length : width + best_gap(length, width, width)};
    cairo_set_dash(cr, pattern, 2, 0);
    line(half, std::max(half, length - half) + 0.01f);  // the end dot too
  } else {
    // Square dashes fall on whole pixels, as Chromium draws them.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    bool dotted = border.style == BorderStyle::Dotted;
    float dash = dotted ? width : width * (width >= 3 ? 2 : 3);
    float gap = dotted ? width : width * (width >= 3 ? 1 : 2);
    if (length > 2 * dash) {
      double pattern[] = {dash, best_gap(length, dash, gap)};
      cairo_set_dash(cr, pattern, 2, 0);
    }
    line(0, length);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

Color dark_side_color(Color c) { return too_dark(c) ? shifted(c, kShade) : shifted(c, -kShade); }

Color light_side_color(Color c) {
  if (too_dark(c)) return shifted(shifted(c, kShade), kShade);
  return too_light(c) ? c : shifted(c, kShade);
}

void paint_border(cairo_t* cr, const Rect& outer, const layout::Edges& widths, const style::BorderSide sides[4]) {
  Rect inner = inset(outer, widths);
  auto shows = [&](int side) {
    const style::BorderSide& border = sides[side];
    return edge_of(widths, side) > 0 && !border.color.is_transparent() && border.style != BorderStyle::None &&
           border.style != BorderStyle::Hidden;
  };
  auto is_dashed = [&](int side) {
    return sides[side].style == BorderStyle::Dotted || sides[side].style == BorderStyle::Dashed;
  };
  std::vector<Band> bands;
  for (int side = 0; side < 4; ++side) {
    if (!shows(side)) continue;
    if (!is_dashed(side)) {
      add_bands(bands, outer, widths, side, sides[side]);
      continue;
    }
    unsigned clip = 0;
    for (int other = 0; other < 4; ++other)
      if (shows(other) && is_dashed(other) && sides[other].color == sides[side].color) clip |= 1u << other;
    paint_dashes(cr, outer, inner, side, edge_of(widths, side), sides[side], clip);
  }
  // One fill for each colour: the clockwise trapezoids of neighbouring
  // sides join along their shared diagonal.
  std::vector<bool> done(bands.size(), false);
  for (size_t i = 0; i < bands.size(); ++i) {
    if (done[i]) continue;
    for (size_t j = i; j < bands.size(); ++j) {
      if (done[j] || !(bands[j].color == bands[i].color)) continue;
      side_path(cr, bands[j].outer, bands[j].inner, bands[j].side);
      done[j] = true;
    }
    set_color(cr, bands[i].color);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
  }
}

}  // namespace paint
