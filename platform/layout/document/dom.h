// The document tree: elements, text and comments, as the parser built them.
//
// A Document owns its root element; every element owns its children
// through unique_ptr, and each node keeps a plain pointer to its parent.
// The structure never changes after parsing (the engine offers no DOM
// mutation), so the caches below stay true for the document's life:
//   - an element's index among its element siblings, and among the
//     siblings of its own tag, with the counts of both, so that
//     :nth-child() and friends cost nothing per test;
//   - a dense document-order number (0 for the root, then preorder), so
//     that other passes keep side vectors indexed by it;
//   - the element's handle, which is the document's first handle plus
//     that number.
// What does change is the state the player's input drives: the
// interaction flags (hover, focus, ...) and the form controls' state; and,
// once, when the document is first styled, the control kind of elements
// whose style says behavior: edit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "htmlayout.h"

namespace dom {

class Document;
class Element;
class TreeBuilder;

// Texts the engine handed out about an element. The player reads them
// after the call returns, so each stays valid until the next call of its
// kind on the same element, or while the element lives.
struct HandedOutTexts {
  std::string utf8;               // inner text or markup
  std::u16string attribute;       // an attribute value, UTF-16
  std::vector<BYTE> value_block;  // a control's string value: header, then UTF-16 at byte 12
};

enum class NodeKind : uint8_t { Element, Text, Comment };

class Node {
 public:
  virtual ~Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  NodeKind kind() const { return m_kind; }
  bool is_element() const { return m_kind == NodeKind::Element; }
  bool is_text() const { return m_kind == NodeKind::Text; }
  Element* parent() const { return m_parent; }

 protected:
  explicit Node(NodeKind kind) : m_kind(kind) {}

 private:
  friend class TreeBuilder;
  NodeKind m_kind;
  Element* m_parent = nullptr;  // null for the root
};

// Character data of a text node or a comment, UTF-8, entities resolved.
class CharacterData : public Node {
 public:
  const std::string& data() const { return m_data; }

 protected:
  CharacterData(NodeKind kind, std::string data) : Node(kind), m_data(std::move(data)) {}

 private:
  std::string m_data;
};

class Text : public CharacterData {
 public:
  explicit Text(std::string data) : CharacterData(NodeKind::Text, std::move(data)) {}
};

class Comment : public CharacterData {
 public:
  explicit Comment(std::string data) : CharacterData(NodeKind::Comment, std::move(data)) {}
};

struct Attribute {
  std::string name;   // as written in the source
  std::string value;  // UTF-8, entities resolved
};

// Interaction state, one bit each, set by the player's input.
enum class State : uint32_t {
  Hover = 1u << 0,
  Active = 1u << 1,
  Focus = 1u << 2,
  Checked = 1u << 3,   // starts from the checked attribute
  Disabled = 1u << 4,  // starts from the disabled attribute
  Visited = 1u << 5,
};

// What kind of form control an element is, decided from its tag and type
// attribute when it is parsed; any other element becomes an Edit when its
// style says behavior: edit, once its document is styled.
enum class ControlKind : uint8_t {
  None,
  TextInput,  // input with no type, type=text or any type we do not know
  Password,
  TextArea,
  Checkbox,
  Radio,
  Button,  // button, input type=button/submit/reset/image
  Select,
  Edit,  // a single-line text control made by the engine's behavior: edit
};

class Element : public Node {
 public:
  explicit Element(std::string tag_name) : Node(NodeKind::Element), m_tag_name(std::move(tag_name)) {}

  // Lower case for HTML tags; unknown tags as the parser normalised them.
  const std::string& tag_name() const { return m_tag_name; }
  bool has_tag(std::string_view lower_case_name) const { return m_tag_name == lower_case_name; }

  // Attributes in source order and spelling.
  const std::vector<Attribute>& attributes() const { return m_attributes; }
  // Looks a name up ignoring ASCII case, as HTML does; null when absent.
  const Attribute* find_attribute(std::string_view name) const;
  const std::string* attribute(std::string_view name) const;
  bool has_attribute(std::string_view name) const { return find_attribute(name) != nullptr; }
  // The id attribute ("" when absent) and the words of the class attribute.
  const std::string& id() const { return m_id; }
  const std::vector<std::string>& class_names() const { return m_class_names; }
  bool has_class(std::string_view name) const;

  // Every child node, in order, and the elements among them.
  const std::vector<std::unique_ptr<Node>>& children() const { return m_children; }
  const std::vector<Element*>& element_children() const { return m_element_children; }
  Element* previous_element_sibling() const;
  Element* next_element_sibling() const;

  // Position among element siblings, from 0, and their number (1 for the root).
  uint32_t element_index() const { return m_element_index; }
  uint32_t element_sibling_count() const;
  // The same among the siblings that have this element's tag.
  uint32_t index_of_type() const { return m_index_of_type; }
  uint32_t count_of_type() const { return m_count_of_type; }

  Document& document() const { return *m_document; }
  uint32_t document_order() const { return m_document_order; }
  HELEMENT handle() const;
  // The unique id the engine reports. Handles are never reused in a
  // process, so the handle serves as the id too.
  UINT uid() const { return handle(); }

  // Interaction state.
  bool has_state(State s) const { return (m_state & uint32_t(s)) != 0; }
  void set_state(State s, bool on) { m_state = on ? (m_state | uint32_t(s)) : (m_state & ~uint32_t(s)); }

  // Form control state. The text of a text control starts as its value
  // attribute (a textarea's as its text content); a select's chosen option
  // starts as the first option marked selected, else its first option.
  ControlKind control_kind() const { return m_control_kind; }
  bool is_text_control() const;
  // Turns an element that is no form control into an Edit whose text
  // starts as `text`; its children stay in the tree but no longer show.
  // A form control keeps its own kind.
  void make_edit_control(std::string text);
  const std::string& control_text() const { return m_control_text; }
  void set_control_text(std::string text) { m_control_text = std::move(text); }
  Element* selected_option() const { return m_selected_option; }
  void set_selected_option(Element* option) { m_selected_option = option; }
  // The first row a list box shows, as it is scrolled.
  size_t list_top_row() const { return m_list_top_row; }
  void set_list_top_row(size_t row) { m_list_top_row = row; }

  // Made on first use.
  HandedOutTexts& handed_out() const;

 private:
  friend class TreeBuilder;

  std::string m_tag_name;
  std::vector<Attribute> m_attributes;
  std::string m_id;
  std::vector<std::string> m_class_names;
  std::vector<std::unique_ptr<Node>> m_children;
  std::vector<Element*> m_element_children;
  Document* m_document = nullptr;
  uint32_t m_document_order = 0;
  uint32_t m_element_index = 0;
  uint32_t m_index_of_type = 0;
  uint32_t m_count_of_type = 1;
  uint32_t m_state = 0;
  ControlKind m_control_kind = ControlKind::None;
  std::string m_control_text;
  Element* m_selected_option = nullptr;
  size_t m_list_top_row = 0;
  mutable std::unique_ptr<HandedOutTexts> m_handed_out;
};

class Document {
 public:
  Document();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // The html element; the parser always makes one.
  Element& root() const { return *m_root; }
  // Every element in document order: elements()[e.document_order()] == &e.
  const std::vector<Element*>& elements() const { return m_elements; }
  // The element with this handle, or null when it is not one of ours.
  Element* element_by_handle(HELEMENT handle) const;
  HELEMENT first_handle() const { return m_first_handle; }
  // The current folder when the document was loaded: relative URLs of
  // images and style sheets resolve against it.
  const std::string& base_folder() const { return m_base_folder; }
  // Whether the page's doctype (or its lack) puts it in quirks mode
  // (HTML Standard, "quirks mode"); style follows Chromium's quirks then.
  bool is_quirks_mode() const { return m_quirks_mode; }

 private:
  friend class TreeBuilder;
  bool m_quirks_mode = false;
  std::unique_ptr<Element> m_root;
  std::vector<Element*> m_elements;
  HELEMENT m_first_handle = 0;
  std::string m_base_folder;
};

inline HELEMENT Element::handle() const { return m_document->first_handle() + m_document_order; }

}  // namespace dom
