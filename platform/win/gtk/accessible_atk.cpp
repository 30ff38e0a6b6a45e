// Every node object is a KestroNode: the page it belongs to and its index
// there. It reads everything from the page's entry at each call, so an
// update of the page in place is seen at once; a detached object has no
// page and answers as defunct. The four node types differ only in the ATK
// interfaces they add, each type deriving from the one before:
//   node         AtkComponent                      sections, images, lists
//   text node    + AtkText                         headings, paragraphs ...
//   action node  + AtkAction "click"               links, buttons, boxes
//   field node   + AtkEditableText                 text fields
#include "accessible_atk.h"

#include <gtk/gtk-a11y.h>

#include <algorithm>
#include <vector>

#include "accessible_page.h"

using gtk_backend::AccessiblePage;
using win::AccessibleRole;

namespace {

// The area holds the page under this key as a bare pointer. set_area_page writes it and
// page_of_document reads it back, so both must use the same name.
constexpr const char* kPageKey = "kestro-accessible-page";

// ---------------------------------------------------------------- types

struct KestroNode {
  // The parent instance has to be the first member: GObject and the casts in as_node treat a
  // pointer to the node and a pointer to its AtkObject as the same address.
  AtkObject parent;
  // Null until node_object_new fills it in and again after node_object_detach. Nothing here frees
  // it, and a method has to test it before using the page.
  AccessiblePage* page;
  // Position among the page's entries. Entry 0 is the document itself, which the page_ functions
  // below answer for.
  int index;
};
struct KestroNodeClass {
  AtkObjectClass parent_class;
};
using KestroTextNode = KestroNode;
using KestroTextNodeClass = KestroNodeClass;
using KestroActionNode = KestroNode;
using KestroActionNodeClass = KestroNodeClass;
using KestroFieldNode = KestroNode;
using KestroFieldNodeClass = KestroNodeClass;

// The accessible of the drawing area. It keeps no page of its own but asks its widget for one at
// each call.
struct KestroPageAccessible {
  GtkWidgetAccessible parent;
};
struct KestroPageAccessibleClass {
  GtkWidgetAccessibleClass parent_class;
};

// A plain drawing area that is a type of its own only so that its class can name
// KestroPageAccessible as its accessible.
struct KestroPageArea {
  GtkDrawingArea parent;
};
struct KestroPageAreaClass {
  GtkDrawingAreaClass parent_class;
};

// Declared ahead because the type macros below name these functions in the code they generate.
void component_init(AtkComponentIface* iface);
void text_init(AtkTextIface* iface);
void action_init(AtkActionIface* iface);
void editable_init(AtkEditableTextIface* iface);
// Nothing is filled in: the interface only marks the object as a document for clients that look
// for one.
void document_init(AtkDocumentIface*) {}

// All four node types share one instance struct, so as_node works on an object of whichever type.
// Instance init runs from the base type down, so kestro_node_init clears the page for derived
// types as well.
G_DEFINE_TYPE_WITH_CODE(KestroNode, kestro_node, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, component_init))
G_DEFINE_TYPE_WITH_CODE(KestroTextNode, kestro_text_node, kestro_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, text_init))
G_DEFINE_TYPE_WITH_CODE(KestroActionNode, kestro_action_node, kestro_text_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, action_init))
G_DEFINE_TYPE_WITH_CODE(KestroFieldNode, kestro_field_node, kestro_action_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_EDITABLE_TEXT, editable_init))
G_DEFINE_TYPE_WITH_CODE(KestroPageAccessible, kestro_page_accessible, GTK_TYPE_WIDGET_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_DOCUMENT, document_init))
G_DEFINE_TYPE(KestroPageArea, kestro_page_area, GTK_TYPE_DRAWING_AREA)

KestroNode* as_node(gpointer object) { return reinterpret_cast<KestroNode*>(object); }

// The entry of a live node object, or null.
const AccessiblePage::Entry* entry_of(gpointer object) {
  // Callers fetch the entry anew in each call and do not keep it, which is how changes to the page
  // show through.
  KestroNode* node = as_node(object);
  return node->page ? &node->page->entry(node->index) : nullptr;
}

AccessiblePage* page_of_document(AtkObject* document) {
  // GTK gives no widget once the area is destroyed. Clients may still hold the document then, and
  // it answers as one without a page.
  GtkWidget* area = gtk_accessible_get_widget(GTK_ACCESSIBLE(document));
  return area ? static_cast<AccessiblePage*>(g_object_get_data(G_OBJECT(area), kPageKey)) : nullptr;
}

// node_object_new stores the result in the object when it makes it; the other methods here do not
// work it out again.
AtkRole atk_role_of(const win::AccessibleNode& node) {
  switch (node.role) {
    case AccessibleRole::Document:
      return ATK_ROLE_DOCUMENT_WEB;
    case AccessibleRole::Heading:
      return ATK_ROLE_HEADING;
    case AccessibleRole::Paragraph:
      return ATK_ROLE_PARAGRAPH;
    case AccessibleRole::Section:
      return ATK_ROLE_SECTION;
    case AccessibleRole::Link:
      return ATK_ROLE_LINK;
    case AccessibleRole::Button:
      return ATK_ROLE_PUSH_BUTTON;
    case AccessibleRole::TextField:
      // The one role that depends on a state as well: a protected field is announced as a password
      // entry, so that clients can treat its text accordingly.
      return (node.states & win::STATE_PROTECTED) ? ATK_ROLE_PASSWORD_TEXT : ATK_ROLE_ENTRY;
    case AccessibleRole::CheckBox:
      return ATK_ROLE_CHECK_BOX;
    case AccessibleRole::RadioButton:
      return ATK_ROLE_RADIO_BUTTON;
    case AccessibleRole::ComboBox:
      return ATK_ROLE_COMBO_BOX;
    case AccessibleRole::Image:
      return ATK_ROLE_IMAGE;
    case AccessibleRole::List:
      return ATK_ROLE_LIST;
    case AccessibleRole::ListItem:
      return ATK_ROLE_LIST_ITEM;
    case AccessibleRole::Table:
      return ATK_ROLE_TABLE;
    case AccessibleRole::Row:
      return ATK_ROLE_TABLE_ROW;
    case AccessibleRole::Cell:
      return ATK_ROLE_TABLE_CELL;
    case AccessibleRole::HeaderCell:
      return ATK_ROLE_COLUMN_HEADER;
  }
  return ATK_ROLE_UNKNOWN;
}

// ---------------------------------------------------------------- AtkObject

const gchar* node_get_name(AtkObject* object) {
  const AccessiblePage::Entry* entry = entry_of(object);
  // An empty name is given as null, which in ATK means that no name is set. Otherwise the string
  // still belongs to the page and the caller must not free it.
  if (!entry || entry->node.name.empty()) return nullptr;
  return entry->node.name.c_str();
}

gint node_get_n_children(AtkObject* object) {
  KestroNode* node = as_node(object);
  return node->page ? node->page->child_count(node->index) : 0;
}

AtkObject* node_ref_child(AtkObject* object, gint n) {
  KestroNode* node = as_node(object);
  // The page's child pointer is borrowed, while ref_child must hand its caller a reference to
  // release, hence the g_object_ref. The index is passed on as it came, and a null answer is
  // passed back.
  AtkObject* child = node->page ? node->page->child(node->index, n) : nullptr;
  return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

gint node_get_index_in_parent(AtkObject* object) {
  KestroNode* node = as_node(object);
  if (!node->page) return -1;
  const AccessiblePage::Entry& entry = node->page->entry(node->index);
  // Entries know their parent but not their place in it, so the place is searched for. If the
  // parent's children are 4, 7 and 9, node 7 gets 1. The entry's parent must itself be a valid
  // index.
  const std::vector<int>& siblings = node->page->entry(entry.parent).children;
  auto it = std::find(siblings.begin(), siblings.end(), node->index);
  return it == siblings.end() ? -1 : gint(it - siblings.begin());
}

AtkStateSet* node_ref_state_set(AtkObject* object) {
  // The set is built afresh for each call and its one reference goes to the caller. A detached
  // node reports DEFUNCT and nothing else.
  AtkStateSet* set = atk_state_set_new();
  const AccessiblePage::Entry* entry = entry_of(object);
  if (!entry) {
    atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  uint32_t states = entry->node.states;
  // VISIBLE and SHOWING differ: a node that is scrolled out of view is still visible, but not
  // showing.
  atk_state_set_add_state(set, ATK_STATE_VISIBLE);
  if (!(states & win::STATE_OFFSCREEN)) atk_state_set_add_state(set, ATK_STATE_SHOWING);
  // This flag is a negative one, so its absence sets states. ATK has two for a usable control, and
  // both are set together.
  if (!(states & win::STATE_UNAVAILABLE)) {
    atk_state_set_add_state(set, ATK_STATE_ENABLED);
    atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
  }
  if (states & win::STATE_FOCUSABLE) atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
  if (states & win::STATE_FOCUSED) atk_state_set_add_state(set, ATK_STATE_FOCUSED);
  if (states & win::STATE_CHECKED) atk_state_set_add_state(set, ATK_STATE_CHECKED);
  if (states & win::STATE_EDITABLE) atk_state_set_add_state(set, ATK_STATE_EDITABLE);
  if (states & win::STATE_READ_ONLY) atk_state_set_add_state(set, ATK_STATE_READ_ONLY);
  // A text field gets exactly one of the two line states; other roles get neither.
  if (entry->node.role == AccessibleRole::TextField)
    atk_state_set_add_state(set, (states & win::STATE_MULTI_LINE) ? ATK_STATE_MULTI_LINE : ATK_STATE_SINGLE_LINE);
  // Comes from the role, not from a flag, so that a client can tell an unchecked box from
  // something that cannot be checked at all.
  if (entry->node.role == AccessibleRole::CheckBox || entry->node.role == AccessibleRole::RadioButton)
    atk_state_set_add_state(set, ATK_STATE_CHECKABLE);
  return set;
}

AtkAttributeSet* node_get_attributes(AtkObject* object) {
  const AccessiblePage::Entry* entry = entry_of(object);
  if (!entry || entry->node.level == 0) return nullptr;
  // The caller releases the list with atk_attribute_set_free, which frees the struct and both
  // strings with g_free. So even the constant name has to be a heap copy. A level of 2 becomes the
  // pair "level", "2"; level 0 means there is none.
  auto* level = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
  level->name = g_strdup("level");
  level->value = g_strdup_printf("%d", entry->node.level);
  return g_slist_append(nullptr, level);
}

// The derived node types inherit these methods through GObject's copy of the class struct. The
// role needs no method here, as ATK's default returns the object's role field.
void kestro_node_class_init(KestroNodeClass* klass) {
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->get_name = node_get_name;
  atk->get_n_children = node_get_n_children;
  atk->ref_child = node_ref_child;
  atk->get_index_in_parent = node_get_index_in_parent;
  atk->ref_state_set = node_ref_state_set;
  atk->get_attributes = node_get_attributes;
}
void kestro_node_init(KestroNode* node) {
  // Between g_object_new and the assignments in node_object_new the object behaves like a detached
  // one.
  node->page = nullptr;
  node->index = 0;
}
// The derived types add only interfaces, but G_DEFINE_TYPE_WITH_CODE needs a class init and an
// instance init for each.
void kestro_text_node_class_init(KestroNodeClass*) {}
void kestro_text_node_init(KestroNode*) {}
void kestro_action_node_class_init(KestroNodeClass*) {}
void kestro_action_node_init(KestroNode*) {}
void kestro_field_node_class_init(KestroNodeClass*) {}
void kestro_field_node_init(KestroNode*) {}

// ---------------------------------------------------------------- AtkComponent

// Where client coordinates start: the client area fills the toplevel, so
// window coordinates are client ones.
POINT window_origin(gpointer object, AtkCoordType coords) {
  POINT origin{0, 0};
  // Reads the page without a test, so callers must have found a live entry first. Coordinate types
  // other than screen keep the origin at 0,0.
  if (coords == ATK_XY_SCREEN) ClientToScreen(as_node(object)->page->hwnd(), &origin);
  return origin;
}

void component_get_extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
  *x = *y = *width = *height = 0;
  // The outputs are zeroed before this, so a detached node reports an empty box. With the window
  // at x 300, a box from 10 to 110 gives x 310 on the screen and width 100.
  const AccessiblePage::Entry* entry = entry_of(component);
  if (!entry) return;
  const RECT& box = entry->node.extents;
  POINT origin = window_origin(component, coords);
  *x = origin.x + box.left;
  *y = origin.y + box.top;
  *width = box.right - box.left;
  *height = box.bottom - box.top;
}

gboolean component_grab_focus(AtkComponent* component) {
  KestroNode* node = as_node(component);
  return node->page && node->page->focus(node->index);
}

// The defaults that ATK installs for hit testing, position and size are built on get_extents, so
// these two methods are enough.
void component_init(AtkComponentIface* iface) {
  iface->get_extents = component_get_extents;
  iface->grab_focus = component_grab_focus;
}

// ---------------------------------------------------------------- AtkText

const std::string& text_of(gpointer object) {
  // The function returns a reference, so the empty text for a detached node has to outlive the
  // call.
  static const std::string none;
  const AccessiblePage::Entry* entry = entry_of(object);
  return entry ? entry->node.text : none;
}

// Offsets in ATK count characters while the text is UTF-8 bytes: "né" has three bytes but two
// characters.
gint character_count(const std::string& text) { return gint(g_utf8_strlen(text.c_str(), gssize(text.size()))); }

gchar* characters(const std::string& text, gint start, gint end) {
  gint count = character_count(text);
  // A negative end means the end of the text. End is settled first because it is the upper limit
  // for start in the next line. In a text of 5 characters, 3 and -1 give the last two, and 7 and 9
  // give an empty string.
  if (end < 0 || end > count) end = count;
  start = std::clamp(start, 0, end);
  const gchar* from = g_utf8_offset_to_pointer(text.c_str(), start);
  const gchar* to = g_utf8_offset_to_pointer(text.c_str(), end);
  // The pointers are bytes apart, so their difference is the length to copy. The caller frees the
  // copy.
  return g_strndup(from, gsize(to - from));
}

gchar* text_get_text(AtkText* text, gint start, gint end) { return characters(text_of(text), start, end); }

gint text_get_character_count(AtkText* text) { return character_count(text_of(text)); }

gunichar text_get_character_at_offset(AtkText* text, gint offset) {
  const std::string& s = text_of(text);
  // The offset just past the last character is valid for a caret but has no character, so it gives
  // 0 too. g_utf8_offset_to_pointer checks no bounds itself.
  if (offset < 0 || offset >= character_count(s)) return 0;
  return g_utf8_get_char(g_utf8_offset_to_pointer(s.c_str(), offset));
}

gint text_get_caret_offset(AtkText* text) {
  const AccessiblePage::Entry* entry = entry_of(text);
  // A negative caret in the entry means there is none; it is reported as 0, the same as a caret at
  // the start.
  return entry && entry->node.caret >= 0 ? entry->node.caret : 0;
}

gboolean text_set_caret_offset(AtkText* text, gint offset) {
  KestroNode* node = as_node(text);
  // A caret is set as a selection that starts and ends at the same offset.
  return node->page && node->page->select_text(node->index, offset, offset);
}

// The piece of text around an offset: [start, end) in characters.
struct Span {
  gint start = 0, end = 0;
};

// Relies on line_starts being in ascending order. With starts 0, 12 and 30 in a text of 40
// characters, offset 15 gives 12 to 30 and offset 35 gives 30 to 40. Without any starts the whole
// text is one line.
Span line_at(const win::AccessibleNode& node, gint offset, gint count) {
  Span span{0, count};
  for (int start : node.line_starts) {
    if (start <= offset) span.start = start;
    if (start > offset) {
      span.end = start;
      break;
    }
  }
  return span;
}

// Words and sentences as Pango's text boundaries (Unicode's) find them.
Span unit_at(const std::string& text, gint offset, gint count, bool words) {
  // Pango describes the positions between characters, one more than there are characters. The
  // extra one also lets an offset equal to the count be looked up.
  std::vector<PangoLogAttr> attrs(size_t(count) + 1);
  // The text length is in bytes but the attributes are per character. A level of -1 tells Pango
  // that the text direction level is not known.
  pango_get_log_attrs(text.c_str(), int(text.size()), -1, pango_language_get_default(), attrs.data(),
                      int(attrs.size()));
  auto starts = [&](gint i) { return words ? attrs[i].is_word_start : attrs[i].is_sentence_start; };
  auto ends = [&](gint i) { return words ? attrs[i].is_word_end : attrs[i].is_sentence_end; };
  Span span{offset, offset};
  while (span.start > 0 && !starts(span.start)) span.start--;
  // The search for the end begins after the character at the offset, so the span holds at least
  // that character unless the offset is at the text's end. In "one two", offset 5 walks back to 4
  // and forward from 6 to 7, which gives "two".
  span.end = std::min(count, offset + 1);
  while (span.end < count && !ends(span.end)) span.end++;
  return span;
}

gchar* text_get_string_at_offset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start_offset,
                                 gint* end_offset) {
  const AccessiblePage::Entry* entry = entry_of(text);
  *start_offset = *end_offset = 0;
  if (!entry) return g_strdup("");
  const std::string& s = entry->node.text;
  gint count = character_count(s);
  // The count itself is allowed, for a caret at the very end; asking for a character there gives
  // an empty span.
  offset = std::clamp(offset, 0, count);
  // Starts as 0 to 0, so a granularity that no case handles yields an empty string.
  Span span;
  switch (granularity) {
    case ATK_TEXT_GRANULARITY_CHAR:
      span = {offset, std::min(count, offset + 1)};
      break;
    case ATK_TEXT_GRANULARITY_WORD:
      span = unit_at(s, offset, count, true);
      break;
    case ATK_TEXT_GRANULARITY_SENTENCE:
      span = unit_at(s, offset, count, false);
      break;
    case ATK_TEXT_GRANULARITY_LINE:
      span = line_at(entry->node, offset, count);
      break;
    case ATK_TEXT_GRANULARITY_PARAGRAPH:
      // A node's text is treated as a single paragraph.
      span = {0, count};
      break;
  }
  *start_offset = span.start;
  *end_offset = span.end;
  return characters(s, span.start, span.end);
}

gchar* text_get_text_at_offset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start_offset,
                               gint* end_offset) {
  // The older boundary query is answered through the newer granularity one. The START and END
  // variants of a unit give the same span.
  AtkTextGranularity granularity = ATK_TEXT_GRANULARITY_CHAR;
  switch (boundary) {
    case ATK_TEXT_BOUNDARY_CHAR:
      break;
    case ATK_TEXT_BOUNDARY_WORD_START:
    case ATK_TEXT_BOUNDARY_WORD_END:
      granularity = ATK_TEXT_GRANULARITY_WORD;
      break;
    case ATK_TEXT_BOUNDARY_SENTENCE_START:
    case ATK_TEXT_BOUNDARY_SENTENCE_END:
      granularity = ATK_TEXT_GRANULARITY_SENTENCE;
      break;
    case ATK_TEXT_BOUNDARY_LINE_START:
    case ATK_TEXT_BOUNDARY_LINE_END:
      granularity = ATK_TEXT_GRANULARITY_LINE;
      break;
  }
  return text_get_string_at_offset(text, offset, granularity, start_offset, end_offset);
}

// Characters are placed along their line evenly: the engine tells where
// each line's text lies, not each glyph. A node without lines of its own
// (a field) puts every character on its extents.
struct LinePlace {
  RECT box{};
  // The count is used as a divisor, so it must never drop below 1.
  gint start = 0, count = 1;
};

LinePlace line_place(const win::AccessibleNode& node, size_t line) {
  LinePlace place;
  gint count = character_count(node.text);
  // Both vectors must have the line; if either is too short, the whole text is spread over the
  // node's extents.
  if (line >= node.line_extents.size() || line >= node.line_starts.size()) {
    place.box = node.extents;
    place.count = std::max(1, count);
    return place;
  }
  place.box = node.line_extents[line];
  place.start = node.line_starts[line];
  gint end = line + 1 < node.line_starts.size() ? node.line_starts[line + 1] - 1 : count;
  place.count = std::max(1, end - place.start);
  return place;
}

size_t line_of_offset(const win::AccessibleNode& node, gint offset) {
  size_t line = 0;
  while (line + 1 < node.line_starts.size() && node.line_starts[line + 1] <= offset) line++;
  return line;
}

void text_get_character_extents(AtkText* text, gint offset, gint* x, gint* y, gint* width, gint* height,
                                AtkCoordType coords) {
  *x = *y = *width = *height = 0;
  const AccessiblePage::Entry* entry = entry_of(text);
  if (!entry) return;
  LinePlace place = line_place(entry->node, line_of_offset(entry->node, offset));
  // Kept as a double so that rounding does not add up along the line: 30 characters in 100 pixels
  // put the last one at 96, where a whole step of 3 would put it at 87. Offsets outside the line
  // are clamped to its first or last character.
  double step = double(place.box.right - place.box.left) / place.count;
  POINT origin = window_origin(text, coords);
  *x = origin.x + place.box.left + gint(step * std::clamp(offset - place.start, 0, place.count - 1));
  *y = origin.y + place.box.top;
  *width = std::max(1, gint(step));
  *height = place.box.bottom - place.box.top;
}

gint text_get_offset_at_point(AtkText* text, gint x, gint y, AtkCoordType coords) {
  const AccessiblePage::Entry* entry = entry_of(text);
  if (!entry) return -1;
  const win::AccessibleNode& node = entry->node;
  POINT origin = window_origin(text, coords);
  // At least one round, so that a node without line boxes is tested against its extents through
  // the fallback in line_place.
  size_t lines = std::max<size_t>(1, node.line_extents.size());
  for (size_t line = 0; line < lines; line++) {
    LinePlace place = line_place(node, line);
    const RECT& box = place.box;
    // Left and top are inside, right and bottom are not, so of two lines that touch only one
    // claims the point.
    if (x < origin.x + box.left || x >= origin.x + box.right || y < origin.y + box.top || y >= origin.y + box.bottom)
      continue;
    // A point that got here lies in a box wider than 0, so the step is not 0. With a step of 10
    // and the box at 20, x 57 is character 3 of the line. The minimum keeps rounding at the right
    // edge from going past the last character.
    double step = double(box.right - box.left) / place.count;
    return place.start + std::min(place.count - 1, gint((x - origin.x - box.left) / step));
  }
  return -1;
}

gint text_get_n_selections(AtkText* text) {
  const AccessiblePage::Entry* entry = entry_of(text);
  // A negative start means no selection, and equal ends are just a caret. The result is 0 or 1, so
  // the only selection number that can exist is 0.
  return entry && entry->node.selection_start >= 0 && entry->node.selection_start != entry->node.selection_end;
}

gchar* text_get_selection(AtkText* text, gint n, gint* start_offset, gint* end_offset) {
  *start_offset = *end_offset = 0;
  const AccessiblePage::Entry* entry = entry_of(text);
  // This also covers a detached node: it has no selections, so the entry is not null after this
  // line.
  if (n != 0 || !text_get_n_selections(text)) return nullptr;
  *start_offset = entry->node.selection_start;
  *end_offset = entry->node.selection_end;
  return characters(entry->node.text, *start_offset, *end_offset);
}

gboolean text_set_selection(AtkText* text, gint n, gint start_offset, gint end_offset) {
  KestroNode* node = as_node(text);
  // A number other than 0 is refused before the page is asked.
  return n == 0 && node->page && node->page->select_text(node->index, start_offset, end_offset);
}

gboolean text_add_selection(AtkText* text, gint start_offset, gint end_offset) {
  // As a node has at most one selection, adding one is the same as setting number 0.
  return text_set_selection(text, 0, start_offset, end_offset);
}

gboolean text_remove_selection(AtkText* text, gint n) {
  // Removing collapses the selection onto the caret, so the caret stays where it is. Without a
  // caret it collapses to offset 0.
  gint caret = text_get_caret_offset(text);
  return text_set_selection(text, n, caret, caret);
}

void text_init(AtkTextIface* iface) {
  iface->get_text = text_get_text;
  iface->get_character_count = text_get_character_count;
  iface->get_character_at_offset = text_get_character_at_offset;
  iface->get_caret_offset = text_get_caret_offset;
  iface->set_caret_offset = text_set_caret_offset;
  iface->get_string_at_offset = text_get_string_at_offset;
  iface->get_text_at_offset = text_get_text_at_offset;
  iface->get_character_extents = text_get_character_extents;
  iface->get_offset_at_point = text_get_offset_at_point;
  iface->get_n_selections = text_get_n_selections;
  iface->get_selection = text_get_selection;
  iface->set_selection = text_set_selection;
  iface->add_selection = text_add_selection;
  iface->remove_selection = text_remove_selection;
}

// ---------------------------------------------------------------- AtkAction

gint action_get_n_actions(AtkAction*) { return 1; }

const gchar* action_get_name(AtkAction*, gint i) { return i == 0 ? "click" : nullptr; }

gboolean action_do_action(AtkAction* action, gint i) {
  KestroNode* node = as_node(action);
  // TRUE only says that the click was passed to the page, not what came of it.
  if (i != 0 || !node->page) return FALSE;
  node->page->click(node->index);
  return TRUE;
}

void action_init(AtkActionIface* iface) {
  iface->get_n_actions = action_get_n_actions;
  iface->get_name = action_get_name;
  iface->do_action = action_do_action;
}

// ---------------------------------------------------------------- AtkEditableText

void editable_set_text_contents(AtkEditableText* text, const gchar* contents) {
  KestroNode* node = as_node(text);
  // The range from 0 to the character count covers all of the old text. Null contents count as
  // empty and so clear the field.
  if (node->page) node->page->type_into(node->index, 0, character_count(text_of(text)), contents ? contents : "");
}

void editable_insert_text(AtkEditableText* text, const gchar* string, gint length, gint* position) {
  KestroNode* node = as_node(text);
  if (!node->page || !string) return;
  // The length is in bytes, and a negative one means the string ends at its NUL.
  std::string typed = length < 0 ? std::string(string) : std::string(string, size_t(length));
  // Start and end are equal, so nothing is replaced. The position then moves on by characters, not
  // bytes: "né" inserted at 4 leaves it at 6.
  node->page->type_into(node->index, *position, *position, typed);
  *position += character_count(typed);
}

void editable_delete_text(AtkEditableText* text, gint start, gint end) {
  KestroNode* node = as_node(text);
  // An empty or reversed range is dropped before it reaches the page.
  if (node->page && start < end) node->page->type_into(node->index, start, end, "");
}

void editable_init(AtkEditableTextIface* iface) {
  iface->set_text_contents = editable_set_text_contents;
  iface->insert_text = editable_insert_text;
  iface->delete_text = editable_delete_text;
}

// ---------------------------------------------------------------- the document

void page_initialize(AtkObject* object, gpointer data) {
  // The base class runs first, so that the role set afterwards is the one that stays.
  ATK_OBJECT_CLASS(kestro_page_accessible_parent_class)->initialize(object, data);
  object->role = ATK_ROLE_DOCUMENT_WEB;
}

const gchar* page_get_name(AtkObject* object) {
  AccessiblePage* page = page_of_document(object);
  // A page with no title of its own, like an area with no page, falls back to the name GTK would
  // give the widget.
  if (page && !page->entry(0).node.name.empty()) return page->entry(0).node.name.c_str();
  return ATK_OBJECT_CLASS(kestro_page_accessible_parent_class)->get_name(object);
}

gint page_get_n_children(AtkObject* object) {
  AccessiblePage* page = page_of_document(object);
  // The children of entry 0 hang directly below the document, which stands in for that entry.
  return page ? page->child_count(0) : 0;
}

AtkObject* page_ref_child(AtkObject* object, gint n) {
  AccessiblePage* page = page_of_document(object);
  AtkObject* child = page ? page->child(0, n) : nullptr;
  return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

// What is not set here, such as the states and the place in the parent, comes from GTK's widget
// accessible.
void kestro_page_accessible_class_init(KestroPageAccessibleClass* klass) {
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->initialize = page_initialize;
  atk->get_name = page_get_name;
  atk->get_n_children = page_get_n_children;
  atk->ref_child = page_ref_child;
}
void kestro_page_accessible_init(KestroPageAccessible*) {}

void kestro_page_area_class_init(KestroPageAreaClass* klass) {
  // This links the two types: GTK creates a KestroPageAccessible when the accessible of an area is
  // asked for.
  gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), kestro_page_accessible_get_type());
}
void kestro_page_area_init(KestroPageArea*) {}

// The type that has the interfaces a node's role needs.
GType node_type_for(const win::AccessibleNode& node) {
  // An object's type is fixed when it is made, so a node whose role comes to need other interfaces
  // needs a new object.
  switch (node.role) {
    case AccessibleRole::TextField:
      return kestro_field_node_get_type();
    case AccessibleRole::Link:
    case AccessibleRole::Button:
    case AccessibleRole::CheckBox:
    case AccessibleRole::RadioButton:
    case AccessibleRole::ComboBox:
      return kestro_action_node_get_type();
    case AccessibleRole::Image:
    case AccessibleRole::List:
    case AccessibleRole::Table:
    case AccessibleRole::Row:
      return kestro_node_get_type();
    // Roles not listed get the text interface, among them sections, list items and table cells.
    default:
      return kestro_text_node_get_type();
  }
}

}  // namespace

namespace gtk_backend {

GtkWidget* page_area_new() { return GTK_WIDGET(g_object_new(kestro_page_area_get_type(), nullptr)); }

// The area does not own the page and is not told when it goes away. If the area outlives the page,
// it has to be given null here first.
void set_area_page(GtkWidget* area, AccessiblePage* page) { g_object_set_data(G_OBJECT(area), kPageKey, page); }

AtkObject* node_object_new(AccessiblePage* page, int index, const win::AccessibleNode& node, AtkObject* parent) {
  auto* object = ATK_OBJECT(g_object_new(node_type_for(node), nullptr));
  // Page and index are set before ATK is involved, because setting the parent sends a notification
  // and a listener may query the node at once. The new reference belongs to the caller.
  as_node(object)->page = page;
  as_node(object)->index = index;
  atk_object_initialize(object, nullptr);
  object->role = atk_role_of(node);
  atk_object_set_parent(object, parent);
  return object;
}

void node_object_detach(AtkObject* object) {
  // Cleared before the notification, so that a listener that reads the state in its handler
  // already gets DEFUNCT. No reference is dropped here; clients may keep the object, and it goes
  // on answering without a page.
  as_node(object)->page = nullptr;
  atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
}

}  // namespace gtk_backend
