#include "accessible_page.h"

#include "accessible_atk.h"
#include "core/backend.h"

namespace gtk_backend {

namespace {

// `count` characters of UTF-8 text from character `start` on.
std::string characters(const std::string& text, int start, int count) {
  const gchar* from = g_utf8_offset_to_pointer(text.c_str(), start);
  const gchar* to = g_utf8_offset_to_pointer(from, count);
  return std::string(from, size_t(to - from));
}

// What changed between two texts: the characters between their common
// start and their common end.
struct TextChange {
  int position = 0, removed = 0, inserted = 0;
};

TextChange text_change(const std::string& was, const std::string& now) {
  std::u32string a, b;
  for (const gchar* p = was.c_str(); *p; p = g_utf8_next_char(p)) a += char32_t(g_utf8_get_char(p));
  for (const gchar* p = now.c_str(); *p; p = g_utf8_next_char(p)) b += char32_t(g_utf8_get_char(p));
  size_t prefix = 0;
  while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix]) prefix++;
  size_t suffix = 0;
  while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
         a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
    suffix++;
  return {int(prefix), int(a.size() - prefix - suffix), int(b.size() - prefix - suffix)};
}

void notify_state(AtkObject* object, uint32_t was, uint32_t now, uint32_t bit, AtkStateType state) {
  if ((was & bit) != (now & bit)) atk_object_notify_state_change(object, state, (now & bit) != 0);
}

void post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg{};
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  win::post_input(msg);
}

LPARAM client_point(POINT p) { return LPARAM((p.x & 0xFFFF) | ((p.y & 0xFFFF) << 16)); }

}  // namespace

AccessiblePage::AccessiblePage(HWND hwnd, GtkWidget* area) : m_hwnd(hwnd), m_area(area) { set_area_page(area, this); }

AccessiblePage::~AccessiblePage() {
  if (m_refresh_source) g_source_remove(m_refresh_source);
  clear();
  set_area_page(m_area, nullptr);
}

AtkObject* AccessiblePage::document() const { return gtk_widget_get_accessible(m_area); }

win::AccessibleContent* AccessiblePage::content() const {
  return reinterpret_cast<win::AccessibleContent*>(SendMessageA(m_hwnd, WM_GETOBJECT, 0, OBJID_CLIENT));
}

const AccessiblePage::Entry& AccessiblePage::entry(int index) {
  static const Entry none;
  return m_live && index >= 0 && size_t(index) < m_entries.size() ? m_entries[size_t(index)] : none;
}

int AccessiblePage::child_count(int index) {
  make_live();
  return int(entry(index).children.size());
}

AtkObject* AccessiblePage::child(int index, int n) {
  make_live();
  if (size_t(index) >= m_entries.size() || n < 0 || size_t(n) >= m_entries[size_t(index)].children.size())
    return nullptr;
  return object_of(m_entries[size_t(index)].children[size_t(n)]);
}

// Objects are made when first asked for, their parents first.
AtkObject* AccessiblePage::object_of(int index) {
  if (index == 0) return document();
  Entry& entry = m_entries[size_t(index)];
  if (!entry.object) {
    AtkObject* parent = object_of(entry.parent);
    m_entries[size_t(index)].object = node_object_new(this, index, m_entries[size_t(index)].node, parent);
  }
  return m_entries[size_t(index)].object;
}

void AccessiblePage::make_live() {
  if (m_live) return;
  m_live = true;
  if (win::AccessibleContent* page = content()) rebuild(page->tree(), Announce::No);
}

void AccessiblePage::add_entries(std::vector<Entry>& entries, win::AccessibleNode node, int parent) {
  int index = int(entries.size());
  std::vector<win::AccessibleNode> children = std::move(node.children);
  node.children.clear();
  entries.push_back({std::move(node), parent, {}, nullptr});
  if (parent >= 0) entries[size_t(parent)].children.push_back(index);
  for (win::AccessibleNode& child : children) add_entries(entries, std::move(child), index);
}

void AccessiblePage::clear() {
  for (Entry& entry : m_entries)
    if (entry.object) {
      node_object_detach(entry.object);
      g_object_unref(entry.object);
    }
  m_entries.clear();
}

// A new page: new objects, and the document tells of a new load.
void AccessiblePage::rebuild(win::AccessibleNode tree, Announce announce) {
  AtkObject* doc = document();
  if (announce == Announce::Yes && !m_entries.empty()) {
    const std::vector<int>& old_children = m_entries[0].children;
    for (size_t i = old_children.size(); i-- > 0;)
      if (AtkObject* child = m_entries[size_t(old_children[i])].object)
        g_signal_emit_by_name(doc, "children-changed::remove", gint(i), child);
  }
  clear();
  m_shape = tree;
  add_entries(m_entries, std::move(tree), -1);
  if (announce == Announce::No) return;
  for (size_t i = 0; i < m_entries[0].children.size(); i++)
    g_signal_emit_by_name(doc, "children-changed::add", gint(i), object_of(m_entries[0].children[i]));
  g_object_notify(G_OBJECT(doc), "accessible-name");
  g_signal_emit_by_name(doc, "reload");
  g_signal_emit_by_name(doc, "load-complete");
  for (size_t i = 0; i < m_entries.size(); i++)
    if (m_entries[i].node.states & win::STATE_FOCUSED)
      atk_object_notify_state_change(object_of(int(i)), ATK_STATE_FOCUSED, TRUE);
}

// The same structure: the objects stay, their changes are told.
void AccessiblePage::update(win::AccessibleNode tree) {
  m_shape = tree;
  std::vector<Entry> fresh;
  add_entries(fresh, std::move(tree), -1);
  for (size_t i = 0; i < m_entries.size(); i++) {
    win::AccessibleNode was = std::move(m_entries[i].node);
    m_entries[i].node = std::move(fresh[i].node);
    announce_changes(int(i), was);
  }
}

void AccessiblePage::announce_changes(int index, const win::AccessibleNode& was) {
  const win::AccessibleNode& now = m_entries[size_t(index)].node;
  bool gains_focus = (now.states & win::STATE_FOCUSED) && !(was.states & win::STATE_FOCUSED);
  // Nobody has seen a node with no object yet, unless it takes the focus.
  if (!m_entries[size_t(index)].object && !gains_focus) return;
  AtkObject* object = object_of(index);
  if (was.text != now.text && ATK_IS_TEXT(object)) {
    TextChange change = text_change(was.text, now.text);
    if (change.removed > 0)
      g_signal_emit_by_name(object, "text-remove", change.position, change.removed,
                            characters(was.text, change.position, change.removed).c_str());
    if (change.inserted > 0)
      g_signal_emit_by_name(object, "text-insert", change.position, change.inserted,
                            characters(now.text, change.position, change.inserted).c_str());
  }
  if (was.name != now.name) g_object_notify(G_OBJECT(object), "accessible-name");
  notify_state(object, was.states, now.states, win::STATE_CHECKED, ATK_STATE_CHECKED);
  notify_state(object, was.states, now.states, win::STATE_FOCUSED, ATK_STATE_FOCUSED);
  if ((was.states ^ now.states) & win::STATE_OFFSCREEN)
    atk_object_notify_state_change(object, ATK_STATE_SHOWING, !(now.states & win::STATE_OFFSCREEN));
  if (now.caret >= 0 && now.caret != was.caret && ATK_IS_TEXT(object))
    g_signal_emit_by_name(object, "text-caret-moved", now.caret);
}

bool AccessiblePage::refresh() {
  if (m_refresh_source) {
    g_source_remove(m_refresh_source);
    m_refresh_source = 0;
  }
  win::AccessibleContent* page = m_live ? content() : nullptr;
  if (!page) return false;
  win::AccessibleNode tree = page->tree();
  if (win::same_structure(tree, m_shape)) {
    update(std::move(tree));
    return true;
  }
  rebuild(std::move(tree), Announce::Yes);
  return false;
}

gboolean AccessiblePage::on_idle(gpointer self) {
  auto* page = static_cast<AccessiblePage*>(self);
  page->m_refresh_source = 0;
  page->refresh();
  return G_SOURCE_REMOVE;
}

void AccessiblePage::changed() {
  if (m_live && !m_refresh_source) m_refresh_source = g_idle_add(on_idle, this);
}

// The click goes where the node is now; a page that changed its structure
// meanwhile has no such node any more.
void AccessiblePage::click(int index) {
  if (!refresh()) return;
  const win::AccessibleNode& node = m_entries[size_t(index)].node;
  if (!node.can_click) return;
  LPARAM at = client_point(node.click_point);
  post(m_hwnd, WM_MOUSEMOVE, 0, at);
  post(m_hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  post(m_hwnd, WM_LBUTTONUP, 0, at);
}

bool AccessiblePage::focus(int index) {
  win::AccessibleContent* page = content();
  return page && page->focus(entry(index).node.id);
}

bool AccessiblePage::select_text(int index, int start, int end) {
  win::AccessibleContent* page = content();
  return page && page->select_text(entry(index).node.id, start, end);
}

// Typed text replaces the selection; Delete removes it.
void AccessiblePage::type_into(int index, int start, int end, const std::string& typed) {
  if (!select_text(index, start, end)) return;
  if (!typed.empty()) {
    win::post_char_input(m_hwnd, typed);
  } else if (start < end) {
    constexpr LPARAM k_released = (LPARAM(1) << 30) | (LPARAM(1) << 31);
    post(m_hwnd, WM_KEYDOWN, VK_DELETE, 1);
    post(m_hwnd, WM_KEYUP, VK_DELETE, 1 | k_released);
  }
}

}  // namespace gtk_backend
