#include "text/utf.h"

#include <cstdint>

namespace text {

// The first continuation byte's range is what rules out overlong forms,
// surrogates and values past U+10FFFF; the others take 0x80..0xBF.
Utf8Sequence decode_utf8(std::string_view bytes, size_t i) {
  uint8_t b = uint8_t(bytes[i]);
  if (b < 0x80) return {b, 1, true};
  int extra;
  uint8_t low = 0x80, high = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    extra = 1;
  } else if (b >= 0xE0 && b <= 0xEF) {
    extra = 2, low = b == 0xE0 ? 0xA0 : 0x80, high = b == 0xED ? 0x9F : 0xBF;
  } else if (b >= 0xF0 && b <= 0xF4) {
    extra = 3, low = b == 0xF0 ? 0x90 : 0x80, high = b == 0xF4 ? 0x8F : 0xBF;
  } else {
    return {0, 1, false};
  }
  char32_t c = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    uint8_t next = i + k < bytes.size() ? uint8_t(bytes[i + k]) : 0;
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return {0, size_t(k), false};
    c = (c << 6) | (next & 0x3F);
  }
  return {c, size_t(extra) + 1, true};
}

// Writes one code point as UTF-8 at `out`, which has room for 4 bytes, and
// answers the bytes written.
static size_t encode_utf8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = char(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = char(0xC0 | (c >> 6));
    out[1] = char(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = char(0xE0 | (c >> 12));
    out[1] = char(0x80 | ((c >> 6) & 0x3F));
    out[2] = char(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = char(0xF0 | (c >> 18));
  out[1] = char(0x80 | ((c >> 12) & 0x3F));
  out[2] = char(0x80 | ((c >> 6) & 0x3F));
  out[3] = char(0x80 | (c & 0x3F));
  return 4;
}

void append_utf8(std::string& out, char32_t c) {
  char bytes[4];
  out.append(bytes, encode_utf8(c, bytes));
}

bool is_valid_utf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    Utf8Sequence s = decode_utf8(bytes, i);
    if (!s.valid) return false;
    i += s.length;
  }
  return true;
}

// A byte of UTF-8 gives at most one UTF-16 unit (four bytes give a pair).
std::u16string utf8_to_utf16(std::string_view utf8) {
  std::u16string out(utf8.size(), u'\0');
  size_t n = 0;
  for (size_t i = 0; i < utf8.size();) {
    Utf8Sequence s = decode_utf8(utf8, i);
    char32_t c = s.valid ? s.code_point : kReplacementCharacter;
    if (c < 0x10000) {
      out[n++] = char16_t(c);
    } else {
      out[n++] = char16_t(0xD800 + ((c - 0x10000) >> 10));
      out[n++] = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
    i += s.length;
  }
  out.resize(n);
  return out;
}

// A UTF-16 unit gives at most three bytes of UTF-8 (a pair gives four), and
// so does the replacement of a lone one, a character of the first plane.
std::string utf16_to_utf8(std::u16string_view utf16, char32_t lone_surrogate) {
  std::string out(utf16.size() * 3, '\0');
  size_t n = 0;
  for (size_t i = 0; i < utf16.size();) {
    char32_t c = next_code_point(utf16, i);
    n += encode_utf8(is_surrogate(c) ? lone_surrogate : c, out.data() + n);
  }
  out.resize(n);
  return out;
}

size_t utf8_offset_of_utf16(std::string_view utf8, size_t utf16_offset) {
  size_t i = 0, units = 0;
  while (i < utf8.size() && units < utf16_offset) {
    Utf8Sequence s = decode_utf8(utf8, i);
    units += s.valid && s.code_point >= 0x10000 ? 2 : 1;
    i += s.length;
  }
  return i;
}

}  // namespace text
