#include "document/text_content.h"

namespace dom {

static void append_text(const Element& element, std::string& out) {
  for (const auto& child : element.children()) {
    if (child->is_text()) out += static_cast<const Text&>(*child).data();
    else if (child->is_element()) append_text(static_cast<const Element&>(*child), out);
  }
}

std::string text_content(const Element& element) {
  std::string out;
  append_text(element, out);
  return out;
}

std::string inner_text(const Element& element) {
  if (element.is_text_control()) return element.control_text();
  return text_content(element);
}

}  // namespace dom
