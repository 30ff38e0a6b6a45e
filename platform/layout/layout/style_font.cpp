#include "layout/style_font.h"

#include <string>
#include <unordered_map>

namespace layout {

// Layout asks for the font of the same few styles over and over; the
// record's address with its font fields checked again skips building and
// hashing a key. Style records change in place on restyle, hence the check.
const Font& font_of(const style::ComputedStyle& style) {
  struct Entry {
    std::string family;
    float size;
    uint16_t weight;
    style::FontStyle font_style;
    const Font* font;
  };
  static std::unordered_map<const style::ComputedStyle*, Entry> recent;
  auto found = recent.find(&style);
  if (found != recent.end()) {
    const Entry& e = found->second;
    if (e.size == style.font_size.px && e.weight == style.font_weight && e.font_style == style.font_style &&
        e.family == style.font_family)
      return *e.font;
  }
  FontKey key{style.font_family, style.font_size.px, style.font_weight,
              style.font_style == style::FontStyle::Normal ? FontStyle::Normal : FontStyle::Italic};
  const Font& font = FontCache::the().font(key);
  if (recent.size() > 65536) recent.clear();
  recent[&style] = {style.font_family, style.font_size.px, style.font_weight, style.font_style, &font};
  return font;
}

}  // namespace layout
