// The GObject side of AccessiblePage: the drawing area whose accessible is
// the page's document, and one ATK object for each node, with the ATK
// interfaces its role needs (text, editable text, the click action, the
// component's extents).
#pragma once

#include <gtk/gtk.h>

#include "accessible.h"

namespace gtk_backend {

class AccessiblePage;

// A drawing area whose accessible is the document of the page set on it.
GtkWidget* page_area_new();
void set_area_page(GtkWidget* area, AccessiblePage* page);

// A node's object, its parent set; the caller owns the reference.
AtkObject* node_object_new(AccessiblePage* page, int index, const win::AccessibleNode& node, AtkObject* parent);
// The node went away: the object answers as a defunct one from now on.
void node_object_detach(AtkObject* object);

}  // namespace gtk_backend
