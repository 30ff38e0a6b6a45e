#include "interact/text_control.h"

#include "document/html_integer.h"

namespace interact {

std::u16string utf8_to_utf16(const std::string& text) {
  if (text.empty()) return {};
  int count = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::u16string result(size_t(count > 0 ? count : 0), u'\0');
  if (count > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), result.data(), count);
  return result;
}

std::string utf16_to_utf8(const std::u16string& text) {
  if (text.empty()) return {};
  int count = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string result(size_t(count > 0 ? count : 0), '\0');
  if (count > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), result.data(), count, nullptr, nullptr);
  return result;
}

std::u16string control_text16(const dom::Element& element) { return utf8_to_utf16(element.control_text()); }

void set_control_text16(dom::Element& element, const std::u16string& text) {
  element.set_control_text(utf16_to_utf8(text));
}

Lines lines_of(const dom::Element& element) {
  return element.control_kind() == dom::ControlKind::TextArea ? Lines::Multiple : Lines::Single;
}

std::optional<size_t> max_length(const dom::Element& element) {
  const std::string* value = element.attribute("maxlength");
  std::optional<long> length = value ? dom::parse_html_integer(*value) : std::nullopt;
  if (!length || *length < 0) return std::nullopt;
  return size_t(*length);
}

bool is_password(const dom::Element& element) { return element.control_kind() == dom::ControlKind::Password; }

TextSelection caret_at_end(const dom::Element& element) {
  size_t end = control_text16(element).size();
  return {end, end};
}

}  // namespace interact
