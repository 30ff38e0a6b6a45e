#include "paint/glyphs.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

namespace paint {

namespace {

// Positions across are kept to a quarter of a pixel, as Skia keeps them.
constexpr int kPhases = 4;
// The most glyph masks kept (a few hundred bytes each at text sizes); past
// it the cache starts again, so that pages in ever new sizes and scripts
// do not grow it without end.
constexpr size_t kMostMasks = 8192;

// One glyph rasterised at one phase: its coverage and where its top left
// pixel lies from the glyph's whole-pixel origin. No surface: nothing to
// paint (a space).
struct GlyphMask {
  cairo_surface_t* coverage = nullptr;
  int left = 0, top = 0;
  bool made = false;
};

// How fontconfig has this font drawn, asked as Chromium asks it: the
// font's own pattern without the options the engine's layout context set.
struct Rendering {
  FT_Int32 load_flags = FT_LOAD_NO_BITMAP;
  bool embolden = false;
  bool usable = true;  // false: not anti-aliased, or not a FreeType font
};

struct FontMasks {
  cairo_scaled_font_t* font = nullptr;  // held, so that the key stays that font's
  Rendering rendering;
  std::unordered_map<uint64_t, GlyphMask> masks;
};

class MaskCache {
 public:
  ~MaskCache() { clear(); }
  // Called before a string is placed, so that no placed mask goes away.
  void keep_within_budget() {
    if (m_masks > kMostMasks) clear();
  }
  void count_mask() { ++m_masks; }
  FontMasks& font(cairo_scaled_font_t* scaled, PangoFont* pango_font) {
    auto found = m_fonts.find(scaled);
    if (found != m_fonts.end()) return found->second;
    FontMasks& masks = m_fonts[scaled];
    masks.font = cairo_scaled_font_reference(scaled);
    masks.rendering = rendering_of(pango_font);
    return masks;
  }

 private:
  void clear() {
    for (auto& [key, font] : m_fonts) {
      for (auto& [glyph, mask] : font.masks)
        if (mask.coverage) cairo_surface_destroy(mask.coverage);
      cairo_scaled_font_destroy(font.font);
    }
    m_fonts.clear();
    m_masks = 0;
  }

  static Rendering rendering_of(PangoFont* font) {
    Rendering rendering;
    if (!PANGO_IS_FC_FONT(font)) {
      rendering.usable = false;
      return rendering;
    }
    FcPattern* own = pango_fc_font_get_pattern(PANGO_FC_FONT(font));
    FcBool embolden = FcFalse;
    if (FcPatternGetBool(own, FC_EMBOLDEN, 0, &embolden) == FcResultMatch) rendering.embolden = embolden;
    FcPattern* query = FcPatternDuplicate(own);
    for (const char* option : {FC_HINTING, FC_HINT_STYLE, FC_ANTIALIAS, FC_AUTOHINT, FC_RGBA, FC_LCD_FILTER})
      FcPatternDel(query, option);
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result;
    FcPattern* matched = FcFontMatch(nullptr, query, &result);
    FcPatternDestroy(query);
    if (!matched) return rendering;
    FcBool hinting = FcTrue, antialias = FcTrue;
    int style = FC_HINT_SLIGHT;
    FcPatternGetBool(matched, FC_HINTING, 0, &hinting);
    FcPatternGetBool(matched, FC_ANTIALIAS, 0, &antialias);
    FcPatternGetInteger(matched, FC_HINT_STYLE, 0, &style);
    FcPatternDestroy(matched);
    if (!hinting || style == FC_HINT_NONE)
      rendering.load_flags |= FT_LOAD_NO_HINTING;
    else if (style == FC_HINT_SLIGHT)
      rendering.load_flags |= FT_LOAD_TARGET_LIGHT;
    else
      rendering.load_flags |= FT_LOAD_TARGET_NORMAL;
    rendering.usable = antialias;
    return rendering;
  }

  std::map<cairo_scaled_font_t*, FontMasks> m_fonts;
  size_t m_masks = 0;
};

MaskCache& cache() {
  static MaskCache masks;
  return masks;
}

// The glyph's outline, moved right by `phase` quarters of a pixel, filled
// by FreeType's anti-aliasing rasteriser.
GlyphMask rasterise(FT_Face face, const Rendering& rendering, PangoGlyph glyph, int phase) {
  GlyphMask mask;
  if (FT_Load_Glyph(face, glyph, rendering.load_flags) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return mask;
  FT_Outline* outline = &face->glyph->outline;
  if (rendering.embolden) FT_Outline_Embolden(outline, FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24);
  FT_Outline_Translate(outline, phase * 64 / kPhases, 0);
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return mask;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  mask.made = true;
  if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return mask;
  mask.left = face->glyph->bitmap_left;
  mask.top = -face->glyph->bitmap_top;
  mask.coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, int(bitmap.width), int(bitmap.rows));
  unsigned char* data = cairo_image_surface_get_data(mask.coverage);
  int stride = cairo_image_surface_get_stride(mask.coverage);
  for (unsigned row = 0; row < bitmap.rows; ++row)
    std::memcpy(data + row * stride, bitmap.buffer + int(row) * bitmap.pitch, bitmap.width);
  cairo_surface_mark_dirty(mask.coverage);
  return mask;
}

// A glyph's mask and its whole-pixel origin in device space.
struct PlacedGlyph {
  const GlyphMask* mask;
  int x, y;
};

// The masks of every glyph of the string at its phase, or false when one
// of them cannot be made here.
bool place_glyphs(cairo_scaled_font_t* scaled, PangoFont* pango_font, const PangoGlyphString& glyphs, double x,
                  double y, std::vector<PlacedGlyph>& placed) {
  MaskCache& masks = cache();
  FontMasks& font = masks.font(scaled, pango_font);
  if (!font.rendering.usable) return false;
  FT_Face face = nullptr;
  double pen = x;
  bool complete = true;
  for (int i = 0; i < glyphs.num_glyphs && complete; ++i) {
    const PangoGlyphInfo& info = glyphs.glyphs[i];
    double gx = pen + double(info.geometry.x_offset) / PANGO_SCALE;
    double gy = y + double(info.geometry.y_offset) / PANGO_SCALE;
    pen += double(info.geometry.width) / PANGO_SCALE;
    if (info.glyph == PANGO_GLYPH_EMPTY) continue;
    if (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) {
      complete = false;
      break;
    }
    // Skia's rounding: to the nearest quarter across, the nearest pixel down.
    double across = std::floor((gx + 0.5 / kPhases) * kPhases);
    int phase = int(across - std::floor(across / kPhases) * kPhases);
    int whole = int(std::floor(across / kPhases));
    uint64_t key = uint64_t(info.glyph) * kPhases + uint64_t(phase);
    auto found = font.masks.find(key);
    if (found == font.masks.end()) {
      if (!face) face = cairo_ft_scaled_font_lock_face(scaled);
      if (!face) {
        complete = false;
        break;
      }
      found = font.masks.emplace(key, rasterise(face, font.rendering, info.glyph, phase)).first;
      masks.count_mask();
    }
    if (!found->second.made) complete = false;
    placed.push_back({&found->second, whole, int(std::floor(gy + 0.5))});
  }
  if (face) cairo_ft_scaled_font_unlock_face(scaled);
  return complete;
}

// True when user space is device space moved by a translation only.
bool unscaled(cairo_t* cr) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  double sx = 1, sy = 1;
  cairo_surface_get_device_scale(cairo_get_group_target(cr), &sx, &sy);
  return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && sx == 1 && sy == 1;
}

}  // namespace

void show_glyphs(cairo_t* cr, PangoFont* font, const PangoGlyphString& glyphs, double x, double baseline) {
  cairo_scaled_font_t* scaled =
      font && PANGO_IS_CAIRO_FONT(font) ? pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font)) : nullptr;
  bool ours = scaled && cairo_scaled_font_get_type(scaled) == CAIRO_FONT_TYPE_FT && unscaled(cr);
  if (ours) {
    double dx = x, dy = baseline;
    cairo_user_to_device(cr, &dx, &dy);
    std::vector<PlacedGlyph> placed;
    cache().keep_within_budget();
    if (place_glyphs(scaled, font, glyphs, dx, dy, placed)) {
      cairo_save(cr);
      cairo_identity_matrix(cr);
      for (const PlacedGlyph& glyph : placed)
        if (glyph.mask->coverage)
          cairo_mask_surface(cr, glyph.mask->coverage, glyph.x + glyph.mask->left, glyph.y + glyph.mask->top);
      cairo_restore(cr);
      return;
    }
  }
  cairo_move_to(cr, x, baseline);
  pango_cairo_show_glyph_string(cr, font, const_cast<PangoGlyphString*>(&glyphs));
}

void show_layout(cairo_t* cr, PangoLayout* layout) {
  double left = 0, top = 0;
  cairo_get_current_point(cr, &left, &top);
  PangoLayoutIter* runs = pango_layout_get_iter(layout);
  do {
    PangoLayoutRun* run = pango_layout_iter_get_run_readonly(runs);
    if (!run) continue;
    PangoRectangle logical;
    pango_layout_iter_get_run_extents(runs, nullptr, &logical);
    double baseline = top + double(pango_layout_iter_get_baseline(runs)) / PANGO_SCALE;
    show_glyphs(cr, run->item->analysis.font, *run->glyphs, left + double(logical.x) / PANGO_SCALE, baseline);
  } while (pango_layout_iter_next_run(runs));
  pango_layout_iter_free(runs);
}

}  // namespace paint
