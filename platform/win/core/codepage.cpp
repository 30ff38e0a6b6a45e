// Code pages: the ANSI code page from the locale, and conversions between
// UTF-16 and multibyte texts.
//
// UTF-8 is converted here by hand, with Win32's rules: an invalid byte
// sequence becomes U+FFFD (or fails with MB_ERR_INVALID_CHARS). Other code
// pages go through iconv, one character at a time towards the code page so
// that a character it lacks becomes the default character, and with a
// resync after each invalid byte the other way. Every code page that can be
// the ANSI one here is ASCII-compatible, so ASCII takes a short cut.
//
// Best-fit mapping (Win32 without WC_NO_BEST_FIT_CHARS turns a missing 'é'
// into 'e') is not done: a missing character always becomes the default one.
#include <iconv.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>

#include "internal.h"
#include "text/utf.h"

namespace win {

// iconv is asked for UTF-32LE: the code points as this machine stores them.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_NO_UNICODE_TRANSLATION = 1113;

// "ru_RU.CP1251@euro" -> "cp1251"; lower case, '-' and '_' dropped.
std::string codeset_of_locale(const char* locale) {
  const char* dot = std::strchr(locale, '.');
  if (!dot) return {};
  std::string codeset;
  for (const char* p = dot + 1; *p && *p != '@'; ++p) {
    if (*p == '-' || *p == '_') continue;
    codeset += char(std::tolower(static_cast<unsigned char>(*p)));
  }
  return codeset;
}

UINT code_page_of_codeset(const std::string& codeset) {
  auto number_after = [&](const char* prefix) -> UINT {
    size_t n = std::strlen(prefix);
    if (codeset.compare(0, n, prefix) != 0 || codeset.size() == n) return 0;
    for (size_t i = n; i < codeset.size(); ++i)
      if (!std::isdigit(static_cast<unsigned char>(codeset[i]))) return 0;
    return UINT(std::strtoul(codeset.c_str() + n, nullptr, 10));
  };
  if (codeset == "koi8r") return 20866;
  if (codeset == "koi8u") return 21866;
  if (UINT n = number_after("iso8859")) return 28590 + n;
  if (UINT n = number_after("windows")) return n;
  if (UINT n = number_after("cp")) return n;
  if (UINT n = number_after("ibm")) return n;
  return CP_UTF8;  // UTF-8, no codeset, or one we do not know
}

std::string iconv_name(UINT code_page) {
  if (code_page == 20866) return "KOI8-R";
  if (code_page == 21866) return "KOI8-U";
  if (code_page > 28590 && code_page < 28606) return "ISO-8859-" + std::to_string(code_page - 28590);
  return "CP" + std::to_string(code_page);
}

struct Converter {
  iconv_t cd = iconv_t(-1);  // -1: iconv does not know the code page
  ~Converter() {
    if (cd != iconv_t(-1)) iconv_close(cd);
  }
};

// One iconv descriptor per direction and code page, opened on first use.
iconv_t converter(UINT code_page, bool to_code_page) {
  static std::map<std::pair<UINT, bool>, Converter> converters;
  auto key = std::make_pair(code_page, to_code_page);
  auto it = converters.find(key);
  if (it == converters.end()) {
    std::string name = iconv_name(code_page);
    it = converters.try_emplace(key).first;
    it->second.cd = to_code_page ? iconv_open(name.c_str(), "UTF-32LE") : iconv_open("UTF-32LE", name.c_str());
  }
  return it->second.cd;
}

UINT resolve_code_page(UINT code_page) { return code_page == CP_ACP ? GetACP() : code_page; }

// Decodes UTF-16 into code points; a lone surrogate comes out as -1.
template <typename Fn>
void for_each_code_point(std::u16string_view wide, Fn&& fn) {
  for (size_t i = 0; i < wide.size();) {
    char32_t c = text::next_code_point(wide, i);
    fn(text::is_surrogate(c) ? char32_t(-1) : c);
  }
}

// Wide to multibyte; `used_default` reports a substitution.
std::optional<std::string> encode(UINT code_page, std::u16string_view wide, char default_char, bool* used_default) {
  std::string out;
  if (code_page == CP_UTF8) {
    for (size_t i = 0; i < wide.size();)
      if (text::is_surrogate(text::next_code_point(wide, i))) *used_default = true;
    return text::utf16_to_utf8(wide, char32_t(uint8_t(default_char)));
  }
  iconv_t cd = converter(code_page, true);
  if (cd == iconv_t(-1)) return std::nullopt;
  // What iconv made of each character, kept: texts repeat their letters.
  // An empty entry means the code page lacks the character.
  static std::map<UINT, std::unordered_map<char32_t, std::string>> known;
  auto& encodings = known[code_page];
  for_each_code_point(wide, [&](char32_t c) {
    if (c < 0x80) {
      out += char(c);
      return;
    }
    auto it = encodings.find(c);
    if (it == encodings.end()) {
      char encoded[8];
      char32_t code_point = c;
      char* in = reinterpret_cast<char*>(&code_point);
      size_t in_left = sizeof code_point;
      char* dst = encoded;
      size_t out_left = sizeof encoded;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      bool ok = c != char32_t(-1) && iconv(cd, &in, &in_left, &dst, &out_left) != size_t(-1);
      it = encodings.emplace(c, ok ? std::string(encoded, dst - encoded) : std::string()).first;
    }
    if (it->second.empty()) {
      out += default_char;
      *used_default = true;
    } else {
      out += it->second;
    }
  });
  return out;
}

// Multibyte to wide; nullopt when the code page is unknown, or when
// `strict` and the bytes are invalid.
std::optional<std::u16string> decode(UINT code_page, std::string_view multi, bool strict) {
  std::u16string out;
  if (code_page == CP_UTF8) {
    // Win32's reading: an invalid sequence gives one U+FFFD for its longest
    // valid beginning, then reading goes on at the first byte that breaks it.
    if (strict && !text::is_valid_utf8(multi)) return std::nullopt;
    return text::utf8_to_utf16(multi);
  }
  iconv_t cd = converter(code_page, false);
  if (cd == iconv_t(-1)) return std::nullopt;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(multi.data());
  size_t in_left = multi.size();
  while (in_left > 0) {
    char32_t buffer[256];
    char* dst = reinterpret_cast<char*>(buffer);
    size_t out_left = sizeof buffer;
    size_t result = iconv(cd, &in, &in_left, &dst, &out_left);
    for (char32_t* p = buffer; reinterpret_cast<char*>(p) < dst; ++p) text::append_utf16(out, *p);
    if (result == size_t(-1) && errno != E2BIG) {
      // An invalid or truncated sequence: one byte becomes '?', then resync.
      if (strict) return std::nullopt;
      out += u'?';
      ++in;
      --in_left;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

}  // namespace
}  // namespace win

using namespace win;

UINT GetACP() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return code_page_of_codeset(codeset_of_locale(value));
  }
  return CP_UTF8;
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount, LPSTR multi, int multiSize,
                        LPCSTR defaultChar, BOOL* usedDefaultChar) {
  (void)flags;  // WC_NO_BEST_FIT_CHARS is how every conversion here works
  UINT cp = resolve_code_page(codePage);
  if (!wide || wideCount == 0 || wideCount < -1 || multiSize < 0 || (multiSize > 0 && !multi)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t count = wideCount == -1 ? std::char_traits<char16_t>::length(wide) + 1 : size_t(wideCount);
  bool used_default = false;
  // UTF-8 has no default character of its own choosing (Win32 refuses one
  // for it); a lone surrogate becomes '?'.
  char default_char = cp != CP_UTF8 && defaultChar ? *defaultChar : '?';
  auto text = encode(cp, std::u16string_view(wide, count), default_char, &used_default);
  if (!text) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (usedDefaultChar) *usedDefaultChar = used_default;
  if (multiSize == 0) return int(text->size());
  if (text->size() > size_t(multiSize)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(multi, text->data(), text->size());
  return int(text->size());
}

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multi, int multiCount, LPWSTR wide, int wideSize) {
  UINT cp = resolve_code_page(codePage);
  if (!multi || multiCount == 0 || multiCount < -1 || wideSize < 0 || (wideSize > 0 && !wide)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t count = multiCount == -1 ? std::strlen(multi) + 1 : size_t(multiCount);
  auto text = decode(cp, std::string_view(multi, count), flags & MB_ERR_INVALID_CHARS);
  if (!text) {
    SetLastError(flags & MB_ERR_INVALID_CHARS ? ERROR_NO_UNICODE_TRANSLATION : ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (wideSize == 0) return int(text->size());
  if (text->size() > size_t(wideSize)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(wide, text->data(), text->size() * sizeof(char16_t));
  return int(text->size());
}

namespace win {

std::string ansi_to_utf8(std::string_view ansi) {
  UINT cp = GetACP();
  if (cp == CP_UTF8) return std::string(ansi);
  return text::utf16_to_utf8(decode(cp, ansi, false).value_or(u""), U'?');
}

std::string utf8_to_ansi(std::string_view utf8) {
  UINT cp = GetACP();
  if (cp == CP_UTF8) return std::string(utf8);
  bool used_default = false;
  return encode(cp, text::utf8_to_utf16(utf8), '?', &used_default).value_or("");
}

}  // namespace win
