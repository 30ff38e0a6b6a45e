#include "font/font.h"
#include "font/windows_fonts.h"

#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace layout {

void GObjectDeleter::operator()(void* object) const {
  // Gives up one reference, so a GObjectPtr must be handed a reference of its own, not a borrowed
  // pointer.
  if (object) g_object_unref(object);
}

size_t FontKeyHash::operator()(const FontKey& key) const {
  size_t h = std::hash<std::string>()(key.families);
  h = h * 31 + std::hash<float>()(key.size);
  h = h * 31 + static_cast<size_t>(key.weight);
  // Doubling leaves the lowest bit free for the style, so the normal and italic forms of one key
  // hash apart.
  return h * 2 + (key.style == FontStyle::Italic ? 1 : 0);
}

FontCache& FontCache::the() {
  static FontCache cache;
  return cache;
}

FontCache::FontCache() {
  m_font_map.reset(pango_cairo_font_map_new());
  pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(m_font_map.get()), 96);
  m_context.reset(pango_font_map_create_context(m_font_map.get()));
  // Keeps fractions of a pixel in the advances; rounded glyph positions would add up to a
  // different line width.
  pango_context_set_round_glyph_positions(m_context.get(), FALSE);
  std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> options(cairo_font_options_create(),
                                                                                       cairo_font_options_destroy);
  // Advances stay unhinted, so that text measures as in Chromium; the
  // outlines are hinted as fontconfig says for each font (slight on Debian),
  // as Chromium draws them.
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_DEFAULT);
  pango_cairo_context_set_font_options(m_context.get(), options.get());
  // Without this Pango takes the language from the process locale, which can change the fallback
  // fonts it picks.
  pango_context_set_language(m_context.get(), pango_language_from_string("en"));
}

static std::string lowercase(std::string_view text) {
  // Changes ASCII letters only and ignores the locale, so the bytes of a UTF-8 family name pass
  // through intact.
  std::string out(text);
  for (char& c : out) c = static_cast<char>(g_ascii_tolower(c));
  return out;
}

// Chromium's names for the generic families on Linux.
static std::string_view generic_family(std::string_view name) {
  if (name == "serif" || name == "cursive" || name == "fantasy") return "Times New Roman";
  if (name == "sans-serif") return "Arial";
  if (name == "monospace") return "Monospace";
  return {};
}

// Fonts that fontconfig offers for a name with the same metrics, which
// Chromium accepts as that font.
static bool is_metric_compatible(std::string_view asked, std::string_view got) {
  static const std::pair<std::string_view, std::string_view> pairs[] = {
      {"arial", "liberation sans"},
      {"helvetica", "liberation sans"},
      {"arial", "arimo"},
      {"times new roman", "liberation serif"},
      {"times", "liberation serif"},
      {"times new roman", "tinos"},
      {"courier new", "liberation mono"},
      {"courier", "liberation mono"},
      {"courier new", "cousine"},
  };
  for (auto& [a, g] : pairs)
    if (a == asked && g == got) return true;
  return false;
}

const std::string& FontCache::resolve_family(std::string_view css_name) {
  std::string key = lowercase(css_name);
  // Failures are stored too, as empty strings, so an unknown name asks fontconfig only once.
  if (auto found = m_families.find(key); found != m_families.end()) return found->second;
  std::string asked = key;
  // For example "sans-serif" becomes "arial"; if fontconfig then offers Liberation Sans, the
  // metric-compatible pairs accept it and that is the family returned.
  if (auto generic = generic_family(key); !generic.empty()) asked = lowercase(generic);
  std::string resolved;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(asked.c_str()));
  // Both substitutions must come before FcFontMatch: the first applies the configured aliases, the
  // second fills in the properties still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
      // The string belongs to the match pattern, so it is copied before that is destroyed.
      std::string got = reinterpret_cast<const char*>(family);
      // fontconfig's own aliases ("Monospace") stand for whatever they match.
      bool is_alias = asked == "monospace" || asked == "sans" || asked == "serif" || asked == "sans-serif";
      if (is_alias || lowercase(got) == asked || is_metric_compatible(asked, lowercase(got))) resolved = got;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  if (resolved.empty()) resolved = windows_font_stand_in(asked);  // a Windows family that is not installed
  return m_families.emplace(key, resolved).first->second;
}

// The first family of the list that resolves, as Chromium uses the first
// available one; characters it lacks fall back through fontconfig.
std::string FontCache::resolve_family_list(std::string_view families) {
  size_t start = 0;
  // In "'Segoe UI', Arial" the first comma is at 10, so the first name is trimmed to Segoe UI and
  // the next search starts at 11. The last name ends at the end of the list, which puts start past
  // the size and stops the loop. Empty names are skipped.
  while (start <= families.size()) {
    size_t comma = families.find(',', start);
    if (comma == std::string_view::npos) comma = families.size();
    std::string_view name = families.substr(start, comma - start);
    while (!name.empty() && (name.front() == ' ' || name.front() == '"' || name.front() == '\'')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '"' || name.back() == '\'')) name.remove_suffix(1);
    if (!name.empty()) {
      const std::string& resolved = resolve_family(name);
      if (!resolved.empty()) return resolved;
    }
    start = comma + 1;
  }
  return resolve_family("serif");
}

float FontCache::measure_space(const PangoFontDescription* description) {
  std::unique_ptr<PangoAttrList, decltype(&pango_attr_list_unref)> attrs(pango_attr_list_new(), pango_attr_list_unref);
  // The attribute copies the description and the list takes over the attribute, so neither needs
  // freeing here.
  pango_attr_list_insert(attrs.get(), pango_attr_font_desc_new(description));
  // Itemizing lets Pango choose the font for the space as it does for real text, fallback
  // included. Without items the width stays 0.
  GList* items = pango_itemize(m_context.get(), " ", 0, 1, attrs.get(), nullptr);
  float width = 0;
  if (items) {
    auto* item = static_cast<PangoItem*>(items->data);
    std::unique_ptr<PangoGlyphString, decltype(&pango_glyph_string_free)> glyphs(pango_glyph_string_new(),
                                                                                 pango_glyph_string_free);
    pango_shape_with_flags(" ", 1, " ", 1, &item->analysis, glyphs.get(), PANGO_SHAPE_NONE);
    width = pango_glyph_string_get_width(glyphs.get()) / float(PANGO_SCALE);
  }
  g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
  return width;
}

// Chromium's largest font size; beyond it glyphs would take more memory
// than any screen shows.
constexpr float kMaximumFontSize = 10000;

static void set_line_metrics(FontMetrics& m, PangoFontMetrics* metrics) {
  float ascent = pango_font_metrics_get_ascent(metrics) / float(PANGO_SCALE);
  float descent = pango_font_metrics_get_descent(metrics) / float(PANGO_SCALE);
  float height = pango_font_metrics_get_height(metrics) / float(PANGO_SCALE);
  m.ascent = std::round(ascent);
  m.descent = std::round(descent);
  // The gap comes from the unrounded values and is never negative, even where Pango reports a
  // height of 0. Ascent 14.6, descent 3.6 and height 18.2 give 15, 4 and 0: a line of 19 px,
  // though 18.2 alone would round to 18.
  m.line_gap = std::max(0.0f, std::round(height - ascent - descent));
}

const FontMetrics& FontCache::line_metrics_of(PangoFont* font) {
  auto found = m_run_fonts.find(font);
  if (found != m_run_fonts.end()) return found->second.second;
  // Only ascent, descent and line gap are filled in; the other fields keep their defaults.
  FontMetrics m;
  std::unique_ptr<PangoFontMetrics, decltype(&pango_font_metrics_unref)> metrics(pango_font_get_metrics(font, nullptr),
                                                                                 pango_font_metrics_unref);
  set_line_metrics(m, metrics.get());
  GObjectPtr<PangoFont> held(PANGO_FONT(g_object_ref(font)));
  return m_run_fonts.emplace(font, std::make_pair(std::move(held), m)).first->second.second;
}

const Font& FontCache::font(const FontKey& asked) {
  FontKey key = asked;
  // NaN, the one value unequal to itself, becomes 16. This must precede the look-up, since a NaN
  // key would never match and each request would add an entry. A size of 20000 becomes 10000, and
  // -3 becomes 0.
  key.size = std::clamp(key.size == key.size ? key.size : 16.0f, 0.0f, kMaximumFontSize);
  if (auto found = m_fonts.find(key); found != m_fonts.end()) return *found->second;
  auto font = std::make_unique<Font>();
  font->key = key;
  font->description.reset(pango_font_description_new());
  PangoFontDescription* description = font->description.get();
  // Glyphs the family lacks come from fontconfig's choice for sans-serif
  // first, as Chromium's fallback asks fontconfig without a family.
  font->family = resolve_family_list(key.families);
  pango_font_description_set_family(description, (font->family + ",sans-serif").c_str());
  // An absolute size is in device units, so the resolution of 96 does not scale it: 16 px is
  // 16384.
  pango_font_description_set_absolute_size(description, key.size * PANGO_SCALE);
  pango_font_description_set_weight(description, static_cast<PangoWeight>(key.weight));
  pango_font_description_set_style(description,
                                   key.style == FontStyle::Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);

  GObjectPtr<PangoFont> primary(pango_context_load_font(m_context.get(), description));
  if (primary) {
    std::unique_ptr<PangoFontMetrics, decltype(&pango_font_metrics_unref)> owned_metrics(
        pango_font_get_metrics(primary.get(), nullptr), pango_font_metrics_unref);
    PangoFontMetrics* metrics = owned_metrics.get();
    FontMetrics& m = font->metrics;
    set_line_metrics(m, metrics);
    // Pango counts upwards from the baseline, so an underline below it is negative; the sign is
    // turned to fit underline_offset.
    m.underline_offset = -pango_font_metrics_get_underline_position(metrics) / float(PANGO_SCALE);
    m.line_thickness = std::max(1.0f, pango_font_metrics_get_underline_thickness(metrics) / float(PANGO_SCALE));
    m.strikethrough_offset = pango_font_metrics_get_strikethrough_position(metrics) / float(PANGO_SCALE);

    hb_font_t* hb = pango_font_get_hb_font(primary.get());
    hb_position_t x_height = 0;
    unsigned upem = hb ? hb_face_get_upem(hb_font_get_face(hb)) : 0;
    if (upem && hb_ot_metrics_get_position(hb, HB_OT_METRICS_TAG_X_HEIGHT, &x_height)) {
      int scale_x = 0, scale_y = 0;
      hb_font_get_scale(hb, &scale_x, &scale_y);
      // HarfBuzz answers in the font's scale: with a scale of 16384 at 16 px, 8192 gives 8 px. A
      // scale of 0 is kept out of the division.
      m.x_height = scale_y ? x_height * key.size / scale_y : 0;
    }
    if (m.x_height <= 0) m.x_height = key.size / 2;
    if (hb && upem) {
      hb_blob_t* os2 = hb_face_reference_table(hb_font_get_face(hb), HB_TAG('O', 'S', '/', '2'));
      unsigned length = 0;
      const char* data = hb_blob_get_data(os2, &length);
      // The value is a big-endian signed number in bytes 2 and 3, in font units: 1024 with 2048
      // units per em gives 8 px at 16 px. A font without the table yields an empty blob, and the
      // width stays 0.
      if (length >= 4) {
        auto average = int16_t((uint8_t(data[2]) << 8) | uint8_t(data[3]));
        m.average_char_width = average * key.size / float(upem);
      }
      hb_blob_destroy(os2);
    }
  } else {
    // With no font loaded the size is split 80 to 20: 16 px gives ascent 13 and descent 3.
    font->metrics.ascent = std::round(key.size * 0.8f);
    font->metrics.descent = std::round(key.size * 0.2f);
    font->metrics.x_height = key.size / 2;
  }
  font->primary = std::move(primary);
  // Measured from the description, not from primary, so it works when primary is null.
  font->space_width = measure_space(description);
  return *m_fonts.emplace(key, std::move(font)).first->second;
}

}  // namespace layout
