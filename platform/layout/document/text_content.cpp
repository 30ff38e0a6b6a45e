#include "document/text_content.h"

namespace dom {

// Whether an element that behavior: edit made a text field gives the text
// of its children or the text it shows, which is typed over them.
enum class EditText { AsWritten, AsShown };

static void append_text(const Element& element, std::string& out, EditText edits) {
  for (const auto& child : element.children()) {
    if (child->is_text()) {
      out += static_cast<const Text&>(*child).data();
    } else if (child->is_element()) {
      const Element& inner = static_cast<const Element&>(*child);
      if (edits == EditText::AsShown && inner.control_kind() == ControlKind::Edit)
        out += inner.control_text();
      else
        append_text(inner, out, edits);
    }
  }
}

std::string text_content(const Element& element) {
  std::string out;
  append_text(element, out, EditText::AsWritten);
  return out;
}

std::string collapsed_text_content(const Element& element) {
  std::string text;
  for (char c : text_content(element)) {
    bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
    if (!space)
      text += c;
    else if (!text.empty() && text.back() != ' ')
      text += ' ';
  }
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string inner_text(const Element& element) {
  if (element.is_text_control()) return element.control_text();
  std::string out;
  append_text(element, out, EditText::AsShown);
  return out;
}

}  // namespace dom
