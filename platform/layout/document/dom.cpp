/*
 * Answers lookups on the finished tree. Sibling queries use the position stored in each element to
 * index the parent's element list, and a handle becomes an element by subtracting the document's
 * first handle, so neither has to search. The destructor gives the document's handles back to the
 * table in handles.cpp.
 */
#include "document/dom.h"

#include "document/handles.h"

namespace dom {

// Only A to Z are folded, so the bytes of non-ASCII UTF-8 characters must match exactly.
static bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// If a name occurs twice, the first one is found.
const Attribute* Element::find_attribute(std::string_view name) const {
  for (const Attribute& a : m_attributes)
    if (equals_ignoring_ascii_case(a.name, name)) return &a;
  return nullptr;
}

const std::string* Element::attribute(std::string_view name) const {
  const Attribute* a = find_attribute(name);
  return a ? &a->value : nullptr;
}

bool Element::has_class(std::string_view name) const {
  for (const std::string& c : m_class_names)
    if (c == name) return true;
  return false;
}

Element* Element::previous_element_sibling() const {
  // The root has no parent, and index 0 has nothing before it; without this test the subtraction
  // would wrap.
  if (!parent() || m_element_index == 0) return nullptr;
  return parent()->m_element_children[m_element_index - 1];
}

Element* Element::next_element_sibling() const {
  if (!parent()) return nullptr;
  const auto& siblings = parent()->m_element_children;
  return m_element_index + 1 < siblings.size() ? siblings[m_element_index + 1] : nullptr;
}

uint32_t Element::element_sibling_count() const { return parent() ? uint32_t(parent()->m_element_children.size()) : 1; }

bool Element::is_text_control() const {
  return m_control_kind == ControlKind::TextInput || m_control_kind == ControlKind::Password ||
         m_control_kind == ControlKind::TextArea || m_control_kind == ControlKind::Edit;
}

void Element::make_edit_control(std::string text) {
  // Makes a repeated call harmless: text already typed into an Edit is not overwritten.
  if (m_control_kind != ControlKind::None) return;
  m_control_kind = ControlKind::Edit;
  m_control_text = std::move(text);
}

HandedOutTexts& Element::handed_out() const {
  if (!m_handed_out) m_handed_out = std::make_unique<HandedOutTexts>();
  return *m_handed_out;
}

Document::Document() = default;

Document::~Document() {
  // Zero means that no handles were registered, so there is nothing to give back.
  if (m_first_handle != 0) unregister_handle_block(*this);
}

Element* Document::element_by_handle(HELEMENT handle) const {
  if (m_first_handle == 0 || handle < m_first_handle) return nullptr;
  // With first handle 100 and five elements, 102 gives order 2, while 105 gives order 5 and so
  // null.
  uint32_t order = handle - m_first_handle;
  return order < m_elements.size() ? m_elements[order] : nullptr;
}

}  // namespace dom
