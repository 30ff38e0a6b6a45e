// A window's page as ATK objects, for AT-SPI and the screen readers on it.
//
// The window's client area (the drawing area) is the document; the nodes
// of the tree the window answers WM_GETOBJECT with (accessible.h) are its
// descendants. Nothing is asked of the window until assistive technology
// first asks for the document's children: until then the page is not
// live, and the window's change notices cost nothing.
//
// Once live, each notice schedules a refresh at the next idle moment. A
// refresh fetches the tree again; when its structure is the one shown, the
// objects stay and only their changes are announced (text inserted and
// removed, names, states, the caret), so a reader keeps its place in a
// page that was drawn again the same; a tree of another structure gets new
// objects and the document announces a new load.
//
// Actions go back through the window: a click is the mouse input of a
// click at the node's click point, typing into a field is its typed
// characters, so the game hears exactly what a player's hand would give.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "accessible.h"
#include "winapi.h"

namespace gtk_backend {

class AccessiblePage {
 public:
  // One node of the tree as shown: the node without its children, where it
  // sits, and its ATK object (owned).
  struct Entry {
    win::AccessibleNode node;
    int parent = -1;
    std::vector<int> children;
    AtkObject* object = nullptr;
  };

  AccessiblePage(HWND hwnd, GtkWidget* area);
  ~AccessiblePage();
  AccessiblePage(const AccessiblePage&) = delete;
  AccessiblePage& operator=(const AccessiblePage&) = delete;

  HWND hwnd() const { return m_hwnd; }
  // The drawing area's accessible: the document.
  AtkObject* document() const;

  // ---- for the ATK objects; index 0 is the document
  const Entry& entry(int index);
  int child_count(int index);
  AtkObject* child(int index, int n);

  void click(int index);
  bool focus(int index);
  bool select_text(int index, int start, int end);
  // Typing into a field: its text replaced from start to end by `typed`.
  void type_into(int index, int start, int end, const std::string& typed);

  // ---- from the window (NotifyWinEvent)
  void changed();

 private:
  enum class Announce { No, Yes };

  win::AccessibleContent* content() const;
  void make_live();
  AtkObject* object_of(int index);
  static void add_entries(std::vector<Entry>& entries, win::AccessibleNode node, int parent);
  void rebuild(win::AccessibleNode tree, Announce announce);
  void update(win::AccessibleNode tree);
  void announce_changes(int index, const win::AccessibleNode& was);
  void clear();
  // Fetches the tree again; true when its structure stayed.
  bool refresh();
  static gboolean on_idle(gpointer self);

  HWND m_hwnd;
  GtkWidget* m_area;
  bool m_live = false;
  guint m_refresh_source = 0;
  win::AccessibleNode m_shape;   // the tree shown, for the structure test
  std::vector<Entry> m_entries;  // preorder; 0 is the document
};

}  // namespace gtk_backend
