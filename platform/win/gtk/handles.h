// Owning pointers for GTK, GDK and GLib handles, each freed in its deleter.
#pragma once

#include <gtk/gtk.h>

#include <memory>

namespace gtk_backend {

struct WidgetDestroy {
  void operator()(GtkWidget* widget) const { gtk_widget_destroy(widget); }
};
// A toplevel widget; GTK keeps it alive until it is destroyed.
using WidgetPtr = std::unique_ptr<GtkWidget, WidgetDestroy>;

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using ObjectPtr = std::unique_ptr<T, ObjectUnref>;

struct RegionDestroy {
  void operator()(cairo_region_t* region) const { cairo_region_destroy(region); }
};
using RegionPtr = std::unique_ptr<cairo_region_t, RegionDestroy>;

struct GFree {
  void operator()(gpointer p) const { g_free(p); }
};
using GCharPtr = std::unique_ptr<char, GFree>;

}  // namespace gtk_backend
