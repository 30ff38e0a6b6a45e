// UTF-8 and UTF-16, for the engine and the Win32-style layer alike: the
// encoders, a strict UTF-8 decoder, whole-text conversion both ways, and
// offsets in one form of a text mapped to the other.
//
// The decoder is strict: no overlong forms, no surrogates, nothing past
// U+10FFFF. An invalid sequence is reported with the length of its longest
// valid beginning (at least one byte), which is how Win32's UTF-8 reading
// resynchronizes; a caller that replaces each bad byte on its own reads one
// byte on instead.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

inline bool is_high_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool is_low_surrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
inline bool is_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

struct Utf8Sequence {
  char32_t code_point;  // valid sequences only
  size_t length;        // bytes taken: the sequence, or the longest valid beginning of a bad one
  bool valid;
};

// The sequence that starts at bytes[i] (i < bytes.size()).
Utf8Sequence decode_utf8(std::string_view bytes, size_t i);
bool is_valid_utf8(std::string_view bytes);

// Appends one code point (no surrogate) in each form. The UTF-16 one and
// next_code_point are inline: the core's conversion loops call them for
// every character.
void append_utf8(std::string& out, char32_t code_point);
inline void append_utf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += char16_t(c);
  } else {
    c -= 0x10000;
    out += char16_t(0xD800 + (c >> 10));
    out += char16_t(0xDC00 + (c & 0x3FF));
  }
}

// The code point at text[i], a surrogate pair read as one, and i moved past
// it. A lone surrogate comes back as itself.
inline char32_t next_code_point(std::u16string_view text, size_t& i) {
  char32_t c = text[i++];
  if (is_high_surrogate(c) && i < text.size() && is_low_surrogate(text[i]))
    c = 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
  return c;
}

// Each invalid sequence becomes one U+FFFD.
std::u16string utf8_to_utf16(std::string_view utf8);
// A lone surrogate becomes `lone_surrogate`, a character of the first plane.
std::string utf16_to_utf8(std::u16string_view utf16, char32_t lone_surrogate = kReplacementCharacter);

// The byte offset in UTF-8 text of the position `utf16_offset` UTF-16 units
// in; the end of the text when the offset lies past it.
size_t utf8_offset_of_utf16(std::string_view utf8, size_t utf16_offset);

}  // namespace text
