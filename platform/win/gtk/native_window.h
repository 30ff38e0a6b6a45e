// One platform window as a GTK toplevel.
//
// The toplevel (never GTK_WINDOW_POPUP, which takes no keyboard focus)
// holds one drawing area that is the window's client area: pointer events
// and painting happen on the area, keys and focus on the toplevel. Each
// GTK signal is translated into what the core expects (an input MSG, a
// paint, a close request, a geometry report); nothing here decides what the
// window does with it.
//
// The core keeps the window rectangle; GTK positions a toplevel by its
// frame's top-left corner and sizes it by its client area. The frame a
// decorated window gets is known only once the window manager has framed
// it, so frame_insets() starts from the last frame seen and corrects itself:
// when a frame turns out different, the client is resized so that the
// window keeps the rectangle the core gave it.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <set>
#include <string>

#include "accessible_page.h"
#include "core/backend.h"
#include "handles.h"

namespace gtk_backend {

class NativeWindowGtk {
 public:
  explicit NativeWindowGtk(const win::NativeWindow& window, NativeWindowGtk* owner);
  ~NativeWindowGtk();
  NativeWindowGtk(const NativeWindowGtk&) = delete;
  NativeWindowGtk& operator=(const NativeWindowGtk&) = delete;

  HWND owner() const { return m_owner; }
  GtkWindow* gtk_window() const { return GTK_WINDOW(m_toplevel.get()); }
  GdkWindow* gdk_window() const { return gtk_widget_get_window(m_toplevel.get()); }
  GdkWindow* client_gdk_window() const { return gtk_widget_get_window(m_area); }

  void place(const RECT& outer);
  void set_show_state(win::ShowState state, bool activate);
  void set_style(DWORD style);
  void set_title(const std::string& title);
  void set_min_track_size(SIZE size);
  void activate();
  void queue_repaint(const RECT& client_area);
  void repaint_now();
  // The window's content changed (NotifyWinEvent).
  void accessible_changed() { m_page->changed(); }

  // The frame of a decorated window as last seen on any window.
  static win::Insets decorated_frame();
  // WS_CAPTION is two bits, WS_BORDER among them: a popup with a thin
  // border has no caption.
  static bool is_decorated_style(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

 private:
  bool is_decorated() const { return is_decorated_style(m_style); }
  win::Insets insets() const;
  bool is_maximized_natively() const;
  void apply_decorations();
  void apply_size_hints();
  void resize_client_to(const RECT& outer);
  void report_geometry();
  void post_key(GdkEventKey* event, const std::string& typed);

  static gboolean on_delete(GtkWidget*, GdkEvent*, NativeWindowGtk* self);
  static gboolean on_recheck(gpointer self);
  static gboolean on_configure(GtkWidget*, GdkEventConfigure*, NativeWindowGtk* self);
  static gboolean on_window_state(GtkWidget*, GdkEventWindowState*, NativeWindowGtk* self);
  static gboolean on_property(GtkWidget*, GdkEventProperty* event, NativeWindowGtk* self);
  static gboolean on_focus_in(GtkWidget*, GdkEventFocus*, NativeWindowGtk* self);
  static gboolean on_focus_out(GtkWidget*, GdkEventFocus*, NativeWindowGtk* self);
  static gboolean on_key(GtkWidget*, GdkEventKey* event, NativeWindowGtk* self);
  static void on_commit(GtkIMContext*, const char* text, NativeWindowGtk* self);
  static gboolean on_button(GtkWidget*, GdkEventButton* event, NativeWindowGtk* self);
  static gboolean on_motion(GtkWidget*, GdkEventMotion* event, NativeWindowGtk* self);
  static gboolean on_scroll(GtkWidget*, GdkEventScroll* event, NativeWindowGtk* self);
  static gboolean on_crossing(GtkWidget*, GdkEventCrossing* event, NativeWindowGtk* self);
  static gboolean on_draw(GtkWidget*, cairo_t* cr, NativeWindowGtk* self);
  static void on_realize(GtkWidget*, NativeWindowGtk* self);

  HWND m_hwnd;
  HWND m_owner;
  DWORD m_style;
  RECT m_outer;                            // the window rectangle as the core last knows it
  bool m_zoomed = false;                   // as last reported to the core
  bool m_maximized = false;                // asked to be maximized
  gint64 m_placing_until = 0;              // monotonic time; 0: no placement under way
  guint m_recheck_source = 0;              // the timeout that looks again once that time is over
  SIZE m_min_track{0, 0};                  // outer size, from WM_GETMINMAXINFO
  WidgetPtr m_toplevel;                    // owned; destroyed last in the destructor
  GtkWidget* m_area;                       // the client area; owned by m_toplevel
  ObjectPtr<GtkIMContext> m_im;            // typed text, through the input method
  bool m_filtering_key = false;            // inside the IM's filter of a key press
  std::string m_key_text;                  // what the IM committed for that key
  std::set<guint16> m_keys_down;           // hardware keycodes, for the repeat bit
  std::unique_ptr<AccessiblePage> m_page;  // the area's document; goes before the widgets
};

}  // namespace gtk_backend
