/*
 * Turns raw page bytes into UTF-8. decode_html drives the rest: it cuts the input at its first
 * zero, has find_meta_charset look for a declared label, and passes the bytes to sanitize_utf8,
 * decode_utf16, decode_with_iconv or decode_ansi. A label that iconv cannot serve is not an error:
 * control falls through to the UTF-8 check and then to the ANSI code page. Nothing is kept between
 * calls.
 */
#include "document/decode.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace dom {

using text::kReplacementCharacter;

// UTF-8 that may be malformed, each bad byte becoming U+FFFD. Runs of
// valid text are copied whole.
static std::string sanitize_utf8(std::string_view bytes) {
  // For the bytes 'a', 0xFF, 'b' the loop stops at i = 1, appends "a" and U+FFFD and sets run to
  // 2; the append after the loop adds "b".
  std::string out;
  out.reserve(bytes.size());
  size_t run = 0;  // where the valid bytes not yet copied start
  for (size_t i = 0; i < bytes.size();) {
    text::Utf8Sequence s = text::decode_utf8(bytes, i);
    if (s.valid) {
      i += s.length;
      continue;
    }
    out.append(bytes.substr(run, i - run));
    append_utf8(out, kReplacementCharacter);
    // Only the one bad byte is skipped, so decoding starts again at the very next byte and a valid
    // character right after it is kept.
    run = ++i;
  }
  out.append(bytes.substr(run));
  return out;
}

// ---------------------------------------------------------------- <meta> prescan

static char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// HTML's whitespace set: a vertical tab does not count, unlike with isspace().
static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The prefix must be given in lower case, since only the text's side is lowered. `at` must not be
// past the end of s, or the subtraction below wraps around.
static bool starts_with_ignoring_case(std::string_view s, size_t at, std::string_view prefix) {
  if (s.size() - at < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (lower_ascii(s[at + i]) != prefix[i]) return false;
  return true;
}

static std::string lower_trimmed(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  std::string out;
  for (char c : s) out += lower_ascii(c);
  return out;
}

// The charset in a Content-Type value: "text/html; charset=windows-1251".
static std::string charset_from_content_type(std::string_view content) {
  // Lowering the whole value also puts the returned label in lower case, which the exact
  // comparisons in is_utf8_label and iconv_name_for need.
  std::string lower = lower_trimmed(content);
  // In "text/html; charset=windows-1251" the word is found at 11, the '=' is at 18, and the label
  // runs from 19 to 31. Only the first "charset" is tried; if no '=' follows it, the result is
  // empty.
  size_t at = lower.find("charset");
  if (at == std::string::npos) return {};
  at += 7;
  while (at < lower.size() && is_space(lower[at])) ++at;
  if (at >= lower.size() || lower[at] != '=') return {};
  ++at;
  while (at < lower.size() && is_space(lower[at])) ++at;
  // Zero stands for an unquoted value, which ends at whitespace or ';'. A quoted one ends at the
  // same quote character, or at the end of the text if it is never closed.
  char quote = at < lower.size() && (lower[at] == '"' || lower[at] == '\'') ? lower[at] : 0;
  if (quote) ++at;
  size_t end = at;
  while (end < lower.size() && (quote ? lower[end] != quote : !is_space(lower[end]) && lower[end] != ';')) ++end;
  return lower.substr(at, end - at);
}

struct PrescanAttribute {
  std::string name;
  std::string value;
};

// Reads one attribute of a tag at s[i]; false at the tag's end.
static bool read_attribute(std::string_view s, size_t& i, PrescanAttribute& attribute) {
  while (i < s.size() && (is_space(s[i]) || s[i] == '/')) ++i;
  // i stays on the '>' rather than past it, so the caller can go on scanning from there.
  if (i >= s.size() || s[i] == '>') return false;
  // The caller passes the same object each time, so the previous attribute's text has to be
  // cleared before appending.
  attribute = {};
  while (i < s.size() && !is_space(s[i]) && s[i] != '=' && s[i] != '>' && s[i] != '/')
    attribute.name += lower_ascii(s[i++]);
  while (i < s.size() && is_space(s[i])) ++i;
  // An attribute without a value. The whitespace after its name is already skipped, so i is at the
  // next name or at the tag's end.
  if (i >= s.size() || s[i] != '=') return true;
  ++i;
  while (i < s.size() && is_space(s[i])) ++i;
  // Inside quotes a '>' is part of the value and does not end the tag.
  if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
    char quote = s[i++];
    while (i < s.size() && s[i] != quote) attribute.value += s[i++];
    if (i < s.size()) ++i;
  } else {
    while (i < s.size() && !is_space(s[i]) && s[i] != '>') attribute.value += s[i++];
  }
  return true;
}

std::string find_meta_charset(std::string_view bytes) {
  // All the searching below works on this shortened view, so its end acts as the end of the page
  // for unclosed tags, quotes and comments.
  std::string_view s = bytes.substr(0, 1024);
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '<') continue;
    // A <meta> inside a comment must not count, so the whole comment is jumped over. If it does
    // not close within the view, the search gives up.
    if (s.substr(i, 4) == "<!--") {
      size_t end = s.find("-->", i + 4);
      if (end == std::string_view::npos) return {};
      // This is the '>' of "-->"; the loop's own ++i then moves past it.
      i = end + 2;
      continue;
    }
    // The character after the name must be a separator, so that "<metadata" is not taken for a
    // <meta>. The length test has to come before s[i + 5] is read.
    if (!starts_with_ignoring_case(s, i + 1, "meta") || i + 5 >= s.size() || !(is_space(s[i + 5]) || s[i + 5] == '/'))
      continue;
    size_t at = i + 5;
    PrescanAttribute attribute;
    std::string charset, content;
    bool content_type = false;
    while (read_attribute(s, at, attribute)) {
      // The first charset attribute with a non-blank value wins; later ones in the tag are
      // ignored.
      if (attribute.name == "charset" && charset.empty()) charset = lower_trimmed(attribute.value);
      if (attribute.name == "http-equiv" && lower_trimmed(attribute.value) == "content-type") content_type = true;
      if (attribute.name == "content" && content.empty()) content = attribute.value;
    }
    // The decision waits until the whole tag is read, so http-equiv and content may come in either
    // order, and a charset attribute wins over both wherever it stands.
    if (!charset.empty()) return charset;
    if (content_type) {
      std::string from_content = charset_from_content_type(content);
      if (!from_content.empty()) return from_content;
    }
    // This tag named no charset. Going on from its end keeps a '<' within its quoted values from
    // being taken for a new tag.
    i = at;
  }
  return {};
}

// ---------------------------------------------------------------- decoders

enum class Utf16Order { LittleEndian, BigEndian };

// The caller has already removed the byte order mark. An odd last byte is dropped, because the
// loop needs two bytes for each unit.
static std::string decode_utf16(std::string_view bytes, Utf16Order order) {
  std::u16string units;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    uint8_t a = uint8_t(bytes[i]), b = uint8_t(bytes[i + 1]);
    // The bytes 41 04 give 0x0441 in little-endian order and 0x4104 in big-endian order.
    char16_t unit = order == Utf16Order::LittleEndian ? char16_t(a | (b << 8)) : char16_t((a << 8) | b);
    if (unit == 0) break;
    units += unit;
  }
  return utf16_to_utf8(units);
}

// Labels are compared exactly with text already lowered and trimmed, so a new entry must be
// written in lower case.
struct EncodingLabel {
  const char* label;
  const char* iconv_name;
};

// The legacy encodings of the WHATWG Encoding standard, by their common
// labels, with the names iconv knows them by. As in browsers, latin1 and
// ASCII mean windows-1252, and a label not listed is ignored.
constexpr EncodingLabel kEncodingLabels[] = {
    {"windows-1250", "WINDOWS-1250"},
    {"cp1250", "WINDOWS-1250"},
    {"x-cp1250", "WINDOWS-1250"},
    {"windows-1251", "WINDOWS-1251"},
    {"cp1251", "WINDOWS-1251"},
    {"x-cp1251", "WINDOWS-1251"},
    {"windows-1252", "WINDOWS-1252"},
    {"cp1252", "WINDOWS-1252"},
    {"x-cp1252", "WINDOWS-1252"},
    {"iso-8859-1", "WINDOWS-1252"},
    {"iso8859-1", "WINDOWS-1252"},
    {"iso_8859-1", "WINDOWS-1252"},
    {"latin1", "WINDOWS-1252"},
    {"l1", "WINDOWS-1252"},
    {"ascii", "WINDOWS-1252"},
    {"us-ascii", "WINDOWS-1252"},
    {"windows-1253", "WINDOWS-1253"},
    {"cp1253", "WINDOWS-1253"},
    {"windows-1254", "WINDOWS-1254"},
    {"cp1254", "WINDOWS-1254"},
    {"iso-8859-9", "WINDOWS-1254"},
    {"latin5", "WINDOWS-1254"},
    {"windows-1255", "WINDOWS-1255"},
    {"cp1255", "WINDOWS-1255"},
    {"windows-1256", "WINDOWS-1256"},
    {"cp1256", "WINDOWS-1256"},
    {"windows-1257", "WINDOWS-1257"},
    {"cp1257", "WINDOWS-1257"},
    {"windows-1258", "WINDOWS-1258"},
    {"cp1258", "WINDOWS-1258"},
    {"windows-874", "WINDOWS-874"},
    {"tis-620", "WINDOWS-874"},
    {"iso-8859-11", "WINDOWS-874"},
    {"iso-8859-2", "ISO-8859-2"},
    {"latin2", "ISO-8859-2"},
    {"iso-8859-3", "ISO-8859-3"},
    {"iso-8859-4", "ISO-8859-4"},
    {"iso-8859-5", "ISO-8859-5"},
    {"cyrillic", "ISO-8859-5"},
    {"iso-8859-6", "ISO-8859-6"},
    {"iso-8859-7", "ISO-8859-7"},
    {"greek", "ISO-8859-7"},
    {"iso-8859-8", "ISO-8859-8"},
    {"iso-8859-8-i", "ISO-8859-8"},
    {"iso-8859-10", "ISO-8859-10"},
    {"iso-8859-13", "ISO-8859-13"},
    {"iso-8859-14", "ISO-8859-14"},
    {"iso-8859-15", "ISO-8859-15"},
    {"latin9", "ISO-8859-15"},
    {"iso-8859-16", "ISO-8859-16"},
    {"koi8-r", "KOI8-R"},
    {"koi8", "KOI8-R"},
    {"koi", "KOI8-R"},
    {"koi8-u", "KOI8-U"},
    {"ibm866", "IBM866"},
    {"cp866", "IBM866"},
    {"866", "IBM866"},
    {"macintosh", "MACINTOSH"},
    {"mac", "MACINTOSH"},
    {"x-mac-cyrillic", "MAC-CYRILLIC"},
    {"gbk", "GBK"},
    {"gb2312", "GBK"},
    {"x-gbk", "GBK"},
    {"gb18030", "GB18030"},
    {"big5", "BIG5-HKSCS"},
    {"big5-hkscs", "BIG5-HKSCS"},
    {"euc-jp", "EUC-JP"},
    {"iso-2022-jp", "ISO-2022-JP"},
    {"shift_jis", "SHIFT_JIS"},
    {"sjis", "SHIFT_JIS"},
    {"windows-31j", "CP932"},
    {"euc-kr", "CP949"},
    {"ks_c_5601-1987", "CP949"},
    {"windows-949", "CP949"},
};

static const char* iconv_name_for(const std::string& label) {
  for (const EncodingLabel& e : kEncodingLabels)
    if (label == e.label) return e.iconv_name;
  return nullptr;
}

// Decodes with iconv; false when the label names no encoding we read.
static bool decode_with_iconv(std::string_view bytes, const std::string& label, std::string& out) {
  const char* name = iconv_name_for(label);
  if (!name) return false;
  // Being in the table is not enough: the iconv library in use may lack the encoding. The false
  // returned then sends decode_html on to its other guesses, with `out` untouched.
  iconv_t cd = iconv_open("UTF-8", name);
  if (cd == iconv_t(-1)) return false;
  out.clear();
  std::vector<char> buffer(4096);
  // iconv's signature wants a non-const pointer, though it only reads the input through it.
  char* in = const_cast<char*>(bytes.data());
  size_t in_left = bytes.size();
  while (in_left > 0) {
    char* o = buffer.data();
    size_t o_left = buffer.size();
    size_t r = iconv(cd, &in, &in_left, &o, &o_left);
    // Output is taken before the result is checked, since iconv may have converted many characters
    // before it stopped.
    out.append(buffer.data(), o - buffer.data());
    // E2BIG only means that the buffer is full. iconv has moved `in` and `in_left` on, so the next
    // round continues from there: 10,000 ASCII bytes take rounds of 4096, 4096 and 1808. Any other
    // error skips one input byte, which keeps the loop moving to its end.
    if (r == size_t(-1) && errno != E2BIG) {
      // A byte this charset has no character for, or a cut-off sequence.
      append_utf8(out, kReplacementCharacter);
      ++in;
      --in_left;
    }
  }
  // A stateful encoding (ISO-2022-JP) may still owe its last characters.
  char* o = buffer.data();
  size_t o_left = buffer.size();
  iconv(cd, nullptr, nullptr, &o, &o_left);
  out.append(buffer.data(), o - buffer.data());
  iconv_close(cd);
  // Keeps the promise of valid UTF-8 whatever iconv wrote; text that is already valid passes
  // through unchanged.
  out = sanitize_utf8(out);
  return true;
}

static std::string decode_ansi(std::string_view bytes) {
  // MultiByteToWideChar takes its length as an int, so a longer input cannot be passed to it.
  if (bytes.size() > size_t(INT32_MAX)) return sanitize_utf8(bytes);
  // With no output buffer the call only returns the number of UTF-16 units needed. The second call
  // must use the same flags and input for that count to fit.
  int count = MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), nullptr, 0);
  if (count <= 0) return sanitize_utf8(bytes);
  std::u16string wide(size_t(count), u'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), reinterpret_cast<LPWSTR>(wide.data()), count);
  return utf16_to_utf8(wide);
}

static bool is_utf8_label(const std::string& label) {
  // A page that says UTF-16 in its own bytes cannot be UTF-16: browsers read it as UTF-8.
  return label == "utf-8" || label == "utf8" || label == "unicode-1-1-utf-8" || label.starts_with("utf-16");
}

std::string decode_html(const BYTE* data, size_t count) {
  // A null pointer gives an empty page, whatever count says.
  std::string_view all(reinterpret_cast<const char*>(data), data ? count : 0);
  // The UTF-16 marks must be tested before the cut at the first zero byte: in UTF-16 every ASCII
  // character contains one, '<' being 3C 00 in little-endian order.
  if (all.starts_with("\xFF\xFE")) return decode_utf16(all.substr(2), Utf16Order::LittleEndian);
  if (all.starts_with("\xFE\xFF")) return decode_utf16(all.substr(2), Utf16Order::BigEndian);

  std::string_view bytes = all.substr(0, all.find('\0'));
  // This mark outranks any charset the page declares, so the prescan is not run.
  if (bytes.starts_with("\xEF\xBB\xBF")) return sanitize_utf8(bytes.substr(3));

  std::string label = find_meta_charset(bytes);
  if (!label.empty()) {
    if (is_utf8_label(label)) return sanitize_utf8(bytes);
    std::string out;
    if (decode_with_iconv(bytes, label, out)) return out;
  }
  // Plain ASCII passes here too. Legacy text with accented letters is seldom valid UTF-8, so the
  // ANSI code page is left for last.
  if (is_valid_utf8(bytes)) return std::string(bytes);
  return decode_ansi(bytes);
}

}  // namespace dom
