// Pages made on Windows name the fonts every Windows machine has. Where such
// a family is not installed, a free one takes its place: a metric-compatible
// family where one exists (Carlito for Calibri, P052 for Palatino), else the
// one whose widths come closest. Times New Roman, Arial and Courier New are
// not here: fontconfig's own aliases give their Liberation counterparts.
#include "font/windows_fonts.h"

#include <fontconfig/fontconfig.h>
#include <glib.h>

#include <initializer_list>

namespace layout {

namespace {

struct StandIn {
  std::string_view windows;                 // lower case
  std::initializer_list<const char*> free;  // best first
};

const StandIn stand_ins[] = {
    {"arial narrow", {"Liberation Sans Narrow"}},
    {"verdana", {"DejaVu Sans"}},
    {"tahoma", {"DejaVu Sans Condensed", "Liberation Sans"}},
    {"trebuchet ms", {"DejaVu Sans Condensed", "Liberation Sans"}},
    {"segoe ui", {"Selawik", "DejaVu Sans Condensed", "Liberation Sans"}},
    {"lucida sans unicode", {"DejaVu Sans"}},
    {"lucida grande", {"DejaVu Sans"}},
    {"microsoft sans serif", {"Liberation Sans"}},
    {"ms sans serif", {"Liberation Sans"}},
    {"impact", {"Liberation Sans Narrow", "DejaVu Sans Condensed"}},
    {"comic sans ms", {"Comic Neue", "DejaVu Sans"}},
    {"calibri", {"Carlito"}},
    {"cambria", {"Caladea"}},
    {"georgia", {"Gelasio", "DejaVu Serif"}},
    {"palatino linotype", {"P052", "TeX Gyre Pagella"}},
    {"book antiqua", {"P052", "TeX Gyre Pagella"}},
    {"palatino", {"P052", "TeX Gyre Pagella"}},
    {"bookman old style", {"URW Bookman", "TeX Gyre Bonum"}},
    {"century gothic", {"URW Gothic", "TeX Gyre Adventor"}},
    {"century schoolbook", {"C059", "TeX Gyre Schola"}},
    {"ms serif", {"Liberation Serif"}},
    {"lucida console", {"Liberation Mono", "DejaVu Sans Mono"}},
    {"consolas", {"Inconsolata", "DejaVu Sans Mono"}},
};

// fontconfig always answers with some font; the family is installed only
// when one of the names of that font is the family itself.
bool is_installed(const char* family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  bool installed = false;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* name = nullptr;
    for (int i = 0; !installed && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
      installed = g_ascii_strcasecmp(reinterpret_cast<const char*>(name), family) == 0;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return installed;
}

}  // namespace

std::string windows_font_stand_in(std::string_view lowercase_name) {
  for (const StandIn& s : stand_ins) {
    if (s.windows != lowercase_name) continue;
    for (const char* family : s.free) {
      if (is_installed(family)) return family;
    }
  }
  return {};
}

}  // namespace layout
