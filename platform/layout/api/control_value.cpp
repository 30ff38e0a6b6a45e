// HTMLayoutControlGetValue: a form control's value in the engine's record.
#include <cstring>

#include "api/element_lookup.h"
#include "document/decode.h"
#include "document/text_content.h"
#include "htmlayout.h"

// A string value's block: bytes 0-3 hold the text's length in UTF-16
// units, bytes 4-11 are zero, the zero-terminated UTF-16 text starts at
// byte 12. It stays on the element until the next value call on it.
static void set_string_value(const dom::Element& element, std::string_view utf8, VALUE* value) {
  std::u16string text = dom::utf8_to_utf16(utf8);
  std::vector<BYTE>& block = element.handed_out().value_block;
  block.assign(VALUE_STRING_TEXT_OFFSET + (text.size() + 1) * sizeof(char16_t), 0);
  uint32_t length = uint32_t(text.size());
  std::memcpy(block.data(), &length, sizeof length);
  std::memcpy(block.data() + VALUE_STRING_TEXT_OFFSET, text.data(), text.size() * sizeof(char16_t));
  value->t = T_STRING;
  value->d.block = block.data();
}

// An option's value: its value attribute, else its text with white space
// stripped and collapsed, as HTML defines it.
static std::string option_value(const dom::Element& option) {
  if (const std::string* value = option.attribute("value")) return *value;
  return dom::collapsed_text_content(option);
}

int HTMLayoutControlGetValue(HELEMENT he, VALUE* value) {
  if (!value) return HLDOM_INVALID_PARAMETER;
  value->t = T_UNDEFINED;
  value->d.i = 0;
  auto [result, element] = api::lookup_element(he);
  if (!element) return result;
  switch (element->control_kind()) {
    case dom::ControlKind::TextInput:
    case dom::ControlKind::Password:
    case dom::ControlKind::TextArea:
    case dom::ControlKind::Edit:
      set_string_value(*element, element->control_text(), value);
      break;
    case dom::ControlKind::Checkbox:
    case dom::ControlKind::Radio:
      value->t = T_BOOL;
      value->d.i = element->has_state(dom::State::Checked) ? 1 : 0;
      break;
    case dom::ControlKind::Select:
      if (const dom::Element* option = element->selected_option())
        set_string_value(*element, option_value(*option), value);
      break;
    case dom::ControlKind::Button:
    case dom::ControlKind::None:
      break;
  }
  return HLDOM_OK;
}
