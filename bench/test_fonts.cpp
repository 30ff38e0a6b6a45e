// Every benchmark lays text out under the tests' font configuration
// (tests/fonts.conf), so that its figures do not depend on the fonts a
// machine happens to have. Set while the program starts, before anything
// can ask fontconfig for a font: fontconfig reads FONTCONFIG_FILE when it
// first loads its configuration.
#include <cstdlib>

namespace {

[[maybe_unused]] const bool test_fonts_set = setenv("FONTCONFIG_FILE", KESTRO_TEST_FONTS_CONF, 1) == 0;

}  // namespace
