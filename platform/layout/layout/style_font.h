// The font of a computed style, for layout, painting and input.
#pragma once

#include "font/font.h"
#include "style/computed_style.h"

namespace layout {

// The font a computed style asks for.
const Font& font_of(const style::ComputedStyle&);

}  // namespace layout
