// text-transform (CSS 2.1 section 16.5) on a text in UTF-8.
#pragma once

#include <string>

#include "style/computed_style.h"

namespace layout {

// The text in capitals, small letters or with each word capitalized; text
// that is not valid UTF-8 stays as it is.
std::string apply_text_transform(const std::string& text, style::TextTransform transform);

}  // namespace layout
