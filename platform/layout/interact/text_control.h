// The text of a text control (input, password, textarea) as the editor
// works on it: UTF-16, while the DOM keeps it as UTF-8.
#pragma once

#include <optional>
#include <string>

#include "document/dom.h"
#include "interact/text_editing.h"

namespace interact {

std::u16string control_text16(const dom::Element& element);
void set_control_text16(dom::Element& element, const std::u16string& text);

Lines lines_of(const dom::Element& element);
// The maxlength attribute when it is a valid non-negative integer.
std::optional<size_t> max_length(const dom::Element& element);
// Password text is never copied out.
bool is_password(const dom::Element& element);
// A readonly input or textarea keeps its text: it still takes the focus,
// shows a caret and lets its text be selected and copied.
bool is_read_only(const dom::Element& element);

TextSelection caret_at_end(const dom::Element& element);

}  // namespace interact
