// The first letter of a block (CSS 2.1 section 5.12.2): where it is and
// how long it is, as Chromium finds it.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "layout/box.h"

namespace layout {

// The bytes of `text` that make its first letter: white space before it,
// punctuation (Unicode Ps, Pe, Pi, Pf and Po) before it, the letter's
// grapheme, and punctuation right after it. 0 when the text has no letter
// before a space or its end ("( T" and "..." have none).
size_t first_letter_length(std::string_view text);

// The text box that holds the first letter of `block`, a block container
// whose first letter is styled, or null. The search goes into inline
// boxes, generated content and in-flow block children, passing by list
// markers, floats, positioned boxes and text without a letter, and stops
// at a line break, an atomic inline (inline-block, image, control,
// inline table), a table, and a block child that `styles_own_letter`
// says styles its own first letter.
Box* first_letter_text(Box& block, const std::function<bool(const Box&)>& styles_own_letter);

}  // namespace layout
