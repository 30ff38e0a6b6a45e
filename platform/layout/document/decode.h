// Turning the bytes of a page into UTF-8 text for the parser.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/utf.h"
#include "winapi.h"

namespace dom {

// Decides the page's encoding and decodes it, in this order: a byte order
// mark; a charset named by <meta charset> or <meta http-equiv=Content-Type>
// near the start; UTF-8 when the bytes are valid UTF-8; else the ANSI code
// page. The input ends at the first zero byte within count (for a UTF-16
// page, the first zero code unit). Bytes that do not decode become U+FFFD,
// so the result is always valid UTF-8.
std::string decode_html(const BYTE* bytes, size_t count);

// The charset label a <meta> near the start of the page declares, lower
// case; empty when none does. Looks at the first 1024 bytes, as browsers do.
std::string find_meta_charset(std::string_view bytes);

// The document's text is UTF-8; the engine converts it with the text
// module's functions (a lone surrogate becomes U+FFFD).
using text::append_utf8;
using text::is_valid_utf8;
using text::utf16_to_utf8;
using text::utf8_to_utf16;

}  // namespace dom
