#include "layout/line_reordering.h"

#include <pango/pango.h>

namespace layout {

void reorder_line(std::vector<LineAtom>& atoms) {
  // Pango reorders its items by their analysis' level; each atom stands in
  // as an item whose offset is its index.
  GList* logical = nullptr;
  for (size_t i = atoms.size(); i-- > 0;) {
    PangoItem* item = pango_item_new();
    item->offset = int(i);
    item->analysis.level = atoms[i].level;
    logical = g_list_prepend(logical, item);
  }
  GList* visual = pango_reorder_items(logical);
  float x = 0;
  int spaces = 0;
  for (GList* link = visual; link; link = link->next) {
    LineAtom& atom = atoms[size_t(static_cast<PangoItem*>(link->data)->offset)];
    atom.x = x;
    atom.spaces_before = spaces;
    x += atom.width;
    spaces += atom.spaces;
  }
  g_list_free(visual);
  g_list_free_full(logical, reinterpret_cast<GDestroyNotify>(pango_item_free));
}

}  // namespace layout
