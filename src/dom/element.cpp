// The element wrapper and the three text conversions.

#include "dom/element.h"

#include <execinfo.h>

#include <vector>

// References taken by Attach and not yet given back, oldest first. Each open
// ElementReferenceScope owns the tail beyond the length it saw when it opened.
static std::vector<ElementHandle> held_references;

void RaiseDomError(const std::string& message) {
  DomError error;
  error.message = message;
  void* frames[33];
  int count = backtrace(frames, 33);
  // Frame 0 is this function: the report starts at the code that raised.
  error.frame_count = count > 1 ? count - 1 : 0;
  for (int i = 0; i < error.frame_count; i++) error.frames[i] = frames[i + 1];
  throw error;
}

static const char* result_name(int code) {
  switch (code) {
    case HLDOM_INVALID_HWND:
      return "HLDOM_INVALID_HWND";
    case HLDOM_INVALID_HANDLE:
      return "HLDOM_INVALID_HANDLE";
    case HLDOM_PASSIVE_HANDLE:
      return "HLDOM_PASSIVE_HANDLE";
    case HLDOM_INVALID_PARAMETER:
      return "HLDOM_INVALID_PARAMETER";
    case HLDOM_OPERATION_FAILED:
      return "HLDOM_OPERATION_FAILED";
    default:
      return nullptr;
  }
}

void TDomElement::Attach(ElementHandle handle) {
  Handle = handle;
  CheckResult(HTMLayout_UseElement(handle));
  held_references.push_back(handle);
}

void TDomElement::CheckResult(int code) {
  LastResult = code;
  if (const char* name = result_name(code)) RaiseDomError(name);
}

int TDomElement::GetAttributeCount() {
  UINT count = 0;
  CheckResult(HTMLayoutGetAttributeCount(Handle, &count));
  return int(count);
}

std::string TDomElement::GetNthAttributeName(int index) {
  LPCSTR name = nullptr;
  CheckResult(HTMLayoutGetNthAttribute(Handle, UINT(index), &name, nullptr));
  return name ? std::string(name) : std::string();
}

std::string TDomElement::GetAttributeByName(const std::string& name) {
  LPCWSTR value = nullptr;
  CheckResult(HTMLayoutGetAttributeByName(Handle, name.c_str(), &value));
  return value ? WideToAnsi(value) : std::string();
}

std::u16string TDomElement::GetHtml(bool outer) {
  LPCSTR utf8 = nullptr;
  CheckResult(HTMLayoutGetElementHtml(Handle, &utf8, outer ? TRUE : FALSE));
  std::string bytes = utf8 ? utf8 : "";
  // The markup keeps only what the ANSI code page can carry, so that it
  // reads the same as the other texts the script gets.
  return AnsiToWide(WideToAnsi(Utf8ToWide(bytes)));
}

std::string TDomElement::GetInnerText() {
  LPCSTR utf8 = nullptr;
  CheckResult(HTMLayoutGetElementInnerText(Handle, &utf8));
  return WideToAnsi(Utf8ToWide(utf8 ? utf8 : ""));
}

std::string TDomElement::GetValue() {
  if (!IsValid()) return std::string();
  try {
    // Cleared first, so that a value the engine leaves unfilled reads as
    // type 0, the empty text, instead of as stray bytes.
    VALUE value{};
    CheckResult(HTMLayoutControlGetValue(Handle, &value));
    return ControlValueText(value);
  } catch (const DomError& error) {
    RaiseDomError("Exception in TDomElement.GetValue " + error.message);
  }
}

bool TDomElement::IsValid() { return Handle != 0; }

std::string ControlValueText(const VALUE& value) {
  switch (value.t) {
    case T_BOOL:
      return "V_BOOL";
    case T_INT:
      return std::to_string(value.d.i);
    case T_FLOAT:
      return "V_REAL";
    case T_STRING:
      return WideToAnsi(reinterpret_cast<LPCWSTR>(value.d.block + VALUE_STRING_TEXT_OFFSET));
    case T_ARRAY:
      return "V_ARRAY";
    case T_MAP:
      return "V_MAP";
    default:
      return std::string();
  }
}

// ---------------------------------------------------------------- conversions

std::string WideToAnsi(const std::u16string& wide) {
  int count = int(std::char_traits<char16_t>::length(wide.c_str()));
  if (count == 0) return std::string();
  int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), count, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string ansi(size_t(size), '\0');
  size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), count, ansi.data(), size, nullptr, nullptr);
  ansi.resize(size_t(size > 0 ? size : 0));
  return ansi;
}

std::u16string AnsiToWide(const std::string& ansi) {
  int count = int(ansi.size());
  if (count == 0) return std::u16string();
  int size = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, ansi.data(), count, nullptr, 0);
  if (size <= 0) return std::u16string();
  std::u16string wide(size_t(size), u'\0');
  size = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, ansi.data(), count, wide.data(), size);
  wide.resize(size_t(size > 0 ? size : 0));
  return wide;
}

// UTF-8 to UTF-16 by the player's own rules: a lead byte with bit 0x20 set
// starts three bytes, any other byte from 0x80 up starts two; the bytes that
// follow must be continuation bytes inside the input. Nothing else is
// checked, so overlong forms and surrogates pass. A lead byte 0xF0 to 0xF7
// with three continuation bytes is a character outside the Basic
// Multilingual Plane, given as its surrogate pair; one above U+10FFFF or
// below U+10000 is broken. One broken sequence empties the whole result.
std::u16string Utf8ToWide(const std::string& bytes) {
  size_t n = bytes.size();
  std::u16string wide(n, u'\0');  // never more units than bytes
  size_t count = 0;
  for (size_t i = 0; i < n;) {
    unsigned b0 = BYTE(bytes[i]);
    if (b0 < 0x80) {
      wide[count++] = char16_t(b0);
      i++;
      continue;
    }
    size_t length = (b0 & 0xF8) == 0xF0 ? 4 : (b0 & 0x20) ? 3 : 2;
    if (i + length > n) return std::u16string();
    for (size_t k = 1; k < length; k++)
      if ((BYTE(bytes[i + k]) & 0xC0) != 0x80) return std::u16string();
    unsigned b1 = BYTE(bytes[i + 1]);
    if (length == 4) {
      unsigned b2 = BYTE(bytes[i + 2]), b3 = BYTE(bytes[i + 3]);
      char32_t c = ((b0 & 0x07) << 18) | ((b1 & 0x3F) << 12) | ((b2 & 0x3F) << 6) | (b3 & 0x3F);
      if (c < 0x10000 || c > 0x10FFFF) return std::u16string();
      wide[count++] = char16_t(0xD800 + ((c - 0x10000) >> 10));
      wide[count++] = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else if (length == 3) {
      unsigned b2 = BYTE(bytes[i + 2]);
      wide[count++] = char16_t(((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
    } else {
      wide[count++] = char16_t(((b0 & 0x1F) << 6) | (b1 & 0x3F));
    }
    i += length;
  }
  wide.resize(count);
  return wide;
}

// ---------------------------------------------------------------- references

ElementReferenceScope::ElementReferenceScope() : m_mark(held_references.size()) {}

ElementReferenceScope::~ElementReferenceScope() {
  while (held_references.size() > m_mark) {
    HTMLayout_UnuseElement(held_references.back());
    held_references.pop_back();
  }
}
