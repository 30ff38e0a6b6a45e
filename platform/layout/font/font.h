// Fonts as Chromium picks them on Linux, so that our text measures as its
// text does: the generic families map to the names Chromium asks for
// ("Times New Roman", "Arial", "Monospace"), every name is resolved through
// fontconfig, and a name fontconfig only substitutes (not the font asked for
// nor a metric-compatible stand-in) is skipped, as Chromium skips it.
//
// One Pango context for the process: resolution 96, glyph positions not
// rounded, metric hinting off. Line metrics are rounded the way Chromium
// rounds them: ascent, descent and line gap each to whole pixels.
#pragma once

#include <pango/pango.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace layout {

struct GObjectDeleter {
  void operator()(void* object) const;
};
struct FontDescriptionDeleter {
  void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter>;
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, FontDescriptionDeleter>;

enum class FontStyle { Normal, Italic };

struct FontKey {
  std::string families;  // the CSS font-family list as written (comma separated)
  float size = 16;       // px
  int weight = 400;
  FontStyle style = FontStyle::Normal;
  bool operator==(const FontKey&) const = default;
};

struct FontKeyHash {
  size_t operator()(const FontKey& key) const;
};

// Used line metrics of a font, in px.
struct FontMetrics {
  float ascent = 0;    // rounded
  float descent = 0;   // rounded
  float line_gap = 0;  // rounded
  float x_height = 0;
  float underline_offset = 0;  // below the baseline
  float line_thickness = 1;
  float strikethrough_offset = 0;  // above the baseline
  float average_char_width = 0;    // OS/2 xAvgCharWidth, for sizing text controls
  float line_spacing() const { return ascent + descent + line_gap; }
};

struct Font {
  FontKey key;                     // what it was asked as, size clamped
  std::string family;              // the fontconfig family the CSS family list resolved to
  FontDescriptionPtr description;  // that family, then sans-serif for missing glyphs; size in Pango units of px
  GObjectPtr<PangoFont> primary;   // the font of the family itself, null when none loads
  FontMetrics metrics;
  float space_width = 0;  // advance of U+0020
};

class FontCache {
 public:
  static FontCache& the();

  PangoContext* context() const { return m_context.get(); }
  const Font& font(const FontKey& key);
  // The rounded ascent, descent and line gap of a font Pango chose for a
  // run of text (a fallback for glyphs the asked font lacks, say).
  const FontMetrics& line_metrics_of(PangoFont* font);

  // The fontconfig family a CSS family name stands for, or empty when
  // Chromium would not use it (fontconfig only offers an unrelated font).
  const std::string& resolve_family(std::string_view css_name);

 private:
  FontCache();
  std::string resolve_family_list(std::string_view families);
  float measure_space(const PangoFontDescription*);

  GObjectPtr<PangoFontMap> m_font_map;
  GObjectPtr<PangoContext> m_context;
  std::unordered_map<FontKey, std::unique_ptr<Font>, FontKeyHash> m_fonts;
  std::unordered_map<std::string, std::string> m_families;
  // By font; each entry holds a reference, so an address names one font.
  std::unordered_map<PangoFont*, std::pair<GObjectPtr<PangoFont>, FontMetrics>> m_run_fonts;
};

// Pango units (1/1024 px) of a length, saturated: hostile pages ask for
// spacing and sizes far beyond any screen.
inline int to_pango_units(float px) {
  double units = double(px) * PANGO_SCALE;
  return units > 1e9 ? 1000000000 : units < -1e9 ? -1000000000 : int(units);
}

}  // namespace layout
