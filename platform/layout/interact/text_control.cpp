/*
 * Converts a control's text between the DOM's UTF-8 and the editor's UTF-16, and reads from the
 * element the limits that editing obeys. control_text16 gives a converted copy, so an edit reaches
 * the element only through set_control_text16.
 */
#include "interact/text_control.h"

#include "document/html_integer.h"
#include "text/utf.h"

namespace interact {

std::u16string control_text16(const dom::Element& element) { return text::utf8_to_utf16(element.control_text()); }

void set_control_text16(dom::Element& element, const std::u16string& text) {
  // A lone surrogate becomes '?', as WideCharToMultiByte makes it.
  element.set_control_text(text::utf16_to_utf8(text, U'?'));
}

Lines lines_of(const dom::Element& element) {
  return element.control_kind() == dom::ControlKind::TextArea ? Lines::Multiple : Lines::Single;
}

// "10" gives 10 and "-1" gives no limit. "0" is a real limit that lets nothing in, so callers must
// not treat it as none.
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

// The attribute's presence decides, not its value: readonly="false" still makes the control
// read-only.
bool is_read_only(const dom::Element& element) {
  return (element.has_tag("input") || element.has_tag("textarea")) && element.has_attribute("readonly");
}

}  // namespace interact
