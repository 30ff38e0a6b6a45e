#include "native_window.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>

#include "accessible_atk.h"
#include "display_mode.h"

namespace gtk_backend {
namespace {

// The frame of the last decorated window the window manager framed. New
// decorated windows start from it; see the header.
win::Insets g_decorated_frame;

// How long configure events may lag behind a placement we asked for.
constexpr gint64 k_placing_time_us = 1000 * 1000;

int scale_of(GdkWindow* window) { return window ? std::max(1, gdk_window_get_scale_factor(window)) : 1; }

// _NET_FRAME_EXTENTS: left, right, top, bottom, in device pixels.
std::optional<win::Insets> frame_extents(GdkWindow* window) {
  GdkDisplay* display = gdk_window_get_display(window);
  Display* dpy = gdk_x11_display_get_xdisplay(display);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  gdk_x11_display_error_trap_push(display);
  int status = XGetWindowProperty(dpy, gdk_x11_window_get_xid(window),
                                  gdk_x11_get_xatom_by_name_for_display(display, "_NET_FRAME_EXTENTS"), 0, 4, False,
                                  XA_CARDINAL, &type, &format, &count, &after, &data);
  gdk_x11_display_error_trap_pop_ignored(display);
  std::optional<win::Insets> insets;
  if (status == Success && data && format == 32 && count == 4) {
    auto* v = reinterpret_cast<long*>(data);
    int scale = scale_of(window);
    insets = win::Insets{int(v[0]) / scale, int(v[2]) / scale, int(v[1]) / scale, int(v[3]) / scale};
  }
  if (data) XFree(data);
  return insets;
}

bool same_insets(const win::Insets& a, const win::Insets& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool same_rect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Asks the window manager to set _NET_FRAME_EXTENTS on a window it has not
// framed yet, so that the frame is known before the window is shown.
void request_frame_extents(GdkWindow* window) {
  GdkDisplay* display = gdk_window_get_display(window);
  Display* dpy = gdk_x11_display_get_xdisplay(display);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = gdk_x11_window_get_xid(window);
  event.xclient.message_type = gdk_x11_get_xatom_by_name_for_display(display, "_NET_REQUEST_FRAME_EXTENTS");
  event.xclient.format = 32;
  XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace

win::Insets NativeWindowGtk::decorated_frame() { return g_decorated_frame; }

NativeWindowGtk::NativeWindowGtk(const win::NativeWindow& window, NativeWindowGtk* owner)
    : m_hwnd(window.hwnd),
      m_owner(window.owner),
      m_style(window.style),
      m_outer(window.outer),
      m_toplevel(gtk_window_new(GTK_WINDOW_TOPLEVEL)),
      m_area(page_area_new()),
      m_im(gtk_im_multicontext_new()) {
  GtkWidget* top = m_toplevel.get();
  gtk_window_set_title(gtk_window(), window.title.c_str());
  if (owner) {
    // Kept above its owner by the window manager; like an owned window on
    // Win32 it has no taskbar entry of its own.
    gtk_window_set_transient_for(gtk_window(), owner->gtk_window());
    gtk_window_set_skip_taskbar_hint(gtk_window(), TRUE);
    gtk_window_set_skip_pager_hint(gtk_window(), TRUE);
    // An owned window is a message popup or the like: a reader announces
    // it as a dialog, by its title.
    atk_object_set_role(gtk_widget_get_accessible(top), ATK_ROLE_DIALOG);
  }
  gtk_widget_add_events(top, GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK | GDK_STRUCTURE_MASK |
                                 GDK_PROPERTY_CHANGE_MASK);
  gtk_widget_add_events(m_area, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                    GDK_SCROLL_MASK | GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
  gtk_widget_set_can_focus(m_area, TRUE);
  gtk_container_add(GTK_CONTAINER(top), m_area);
  gtk_widget_show(m_area);
  m_page = std::make_unique<AccessiblePage>(m_hwnd, m_area);

  g_signal_connect(top, "realize", G_CALLBACK(on_realize), this);
  g_signal_connect(top, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(top, "configure-event", G_CALLBACK(on_configure), this);
  g_signal_connect(top, "window-state-event", G_CALLBACK(on_window_state), this);
  g_signal_connect(top, "property-notify-event", G_CALLBACK(on_property), this);
  g_signal_connect(top, "focus-in-event", G_CALLBACK(on_focus_in), this);
  g_signal_connect(top, "focus-out-event", G_CALLBACK(on_focus_out), this);
  g_signal_connect(top, "key-press-event", G_CALLBACK(on_key), this);
  g_signal_connect(top, "key-release-event", G_CALLBACK(on_key), this);
  g_signal_connect(m_im.get(), "commit", G_CALLBACK(on_commit), this);
  g_signal_connect(m_area, "button-press-event", G_CALLBACK(on_button), this);
  g_signal_connect(m_area, "button-release-event", G_CALLBACK(on_button), this);
  g_signal_connect(m_area, "motion-notify-event", G_CALLBACK(on_motion), this);
  g_signal_connect(m_area, "scroll-event", G_CALLBACK(on_scroll), this);
  g_signal_connect(m_area, "enter-notify-event", G_CALLBACK(on_crossing), this);
  g_signal_connect(m_area, "leave-notify-event", G_CALLBACK(on_crossing), this);
  g_signal_connect(m_area, "draw", G_CALLBACK(on_draw), this);

  set_style(m_style);
  place(m_outer);
  gtk_widget_realize(top);
}

NativeWindowGtk::~NativeWindowGtk() {
  // Destroying the toplevel emits focus and crossing signals; none of them
  // may reach this half-gone object.
  g_signal_handlers_disconnect_by_data(m_toplevel.get(), this);
  g_signal_handlers_disconnect_by_data(m_area, this);
  g_signal_handlers_disconnect_by_data(m_im.get(), this);
  gtk_im_context_set_client_window(m_im.get(), nullptr);
  if (m_recheck_source) g_source_remove(m_recheck_source);
}

bool NativeWindowGtk::is_maximized_natively() const {
  GdkWindow* window = gdk_window();
  return window && (gdk_window_get_state(window) & GDK_WINDOW_STATE_MAXIMIZED);
}

win::Insets NativeWindowGtk::insets() const { return is_decorated() ? g_decorated_frame : win::Insets{}; }

void NativeWindowGtk::place(const RECT& outer) {
  m_outer = outer;
  // The window manager places a maximized window itself; what it chose
  // comes back through report_geometry.
  if (m_maximized || is_maximized_natively()) return;
  m_placing_until = g_get_monotonic_time() + k_placing_time_us;
  GdkRectangle screen = primary_monitor_rect(gtk_widget_get_display(m_toplevel.get()));
  // GTK places a toplevel by its frame's top-left corner (north-west gravity).
  gtk_window_move(gtk_window(), screen.x + outer.left, screen.y + outer.top);
  resize_client_to(outer);
}

void NativeWindowGtk::resize_client_to(const RECT& outer) {
  win::Insets in = insets();
  // GTK takes no empty window; a window of no size shows one pixel.
  int width = std::max(1, int(outer.right - outer.left) - in.left - in.right);
  int height = std::max(1, int(outer.bottom - outer.top) - in.top - in.bottom);
  // A window that is not resizable takes its child's size request as its
  // size, whatever gtk_window_resize asks; a resizable one must be free to
  // shrink below its current size.
  if (m_style & WS_THICKFRAME)
    gtk_widget_set_size_request(m_area, -1, -1);
  else
    gtk_widget_set_size_request(m_area, width, height);
  gtk_window_resize(gtk_window(), width, height);
  apply_size_hints();
}

void NativeWindowGtk::set_show_state(win::ShowState state, bool activate) {
  GtkWindow* w = gtk_window();
  switch (state) {
    case win::ShowState::Hidden:
      gtk_widget_hide(m_toplevel.get());
      return;
    case win::ShowState::Normal:
      m_maximized = false;  // the core places the restored window next
      gtk_window_unmaximize(w);
      gtk_window_deiconify(w);
      break;
    case win::ShowState::Maximized:
      m_maximized = true;
      gtk_window_maximize(w);
      break;
    case win::ShowState::Minimized:
      gtk_window_iconify(w);
      break;
  }
  gtk_window_set_focus_on_map(w, activate);
  gtk_widget_show(m_toplevel.get());
  gtk_window_set_focus_on_map(w, TRUE);
  if (activate) this->activate();
}

void NativeWindowGtk::set_style(DWORD style) {
  m_style = style;
  gtk_window_set_decorated(gtk_window(), is_decorated());
  gtk_window_set_resizable(gtk_window(), (style & WS_THICKFRAME) != 0);
  apply_decorations();
  if (m_maximized || is_maximized_natively())
    apply_size_hints();
  else
    resize_client_to(m_outer);
}

void NativeWindowGtk::apply_decorations() {
  GdkWindow* window = gdk_window();
  if (!window) return;  // on_realize applies them
  if (!is_decorated()) {
    gdk_window_set_decorations(window, GdkWMDecoration(0));
    return;
  }
  // Only the buttons the style asks for: the framed style of a game has a
  // minimize button and no maximize button.
  int decorations = GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU;
  int functions = GDK_FUNC_MOVE;
  if (m_style & WS_THICKFRAME) decorations |= GDK_DECOR_RESIZEH, functions |= GDK_FUNC_RESIZE;
  if (m_style & WS_MINIMIZEBOX) decorations |= GDK_DECOR_MINIMIZE, functions |= GDK_FUNC_MINIMIZE;
  if (m_style & WS_MAXIMIZEBOX) decorations |= GDK_DECOR_MAXIMIZE, functions |= GDK_FUNC_MAXIMIZE;
  if (m_style & WS_SYSMENU) functions |= GDK_FUNC_CLOSE;
  gdk_window_set_decorations(window, GdkWMDecoration(decorations));
  gdk_window_set_functions(window, GdkWMFunction(functions));
}

void NativeWindowGtk::apply_size_hints() {
  // Only a sizing frame has a minimum; a popup keeps exactly its size.
  if (!(m_style & WS_THICKFRAME) || m_min_track.cx <= 0 || m_min_track.cy <= 0) {
    gtk_window_set_geometry_hints(gtk_window(), nullptr, nullptr, GdkWindowHints(0));
    return;
  }
  win::Insets in = insets();
  GdkGeometry geometry{};
  geometry.min_width = std::max(1, int(m_min_track.cx) - in.left - in.right);
  geometry.min_height = std::max(1, int(m_min_track.cy) - in.top - in.bottom);
  gtk_window_set_geometry_hints(gtk_window(), nullptr, &geometry, GDK_HINT_MIN_SIZE);
}

void NativeWindowGtk::set_title(const std::string& title) { gtk_window_set_title(gtk_window(), title.c_str()); }

void NativeWindowGtk::set_min_track_size(SIZE size) {
  m_min_track = size;
  apply_size_hints();
}

void NativeWindowGtk::activate() {
  // Activation comes from a queued message, after GTK's event is gone: the
  // time of the player's last input tells the window manager that the
  // player asked for it, so that it does not refuse it as focus stealing.
  guint32 time = gtk_get_current_event_time();
  if (!time) time = gdk_x11_display_get_user_time(gtk_widget_get_display(m_toplevel.get()));
  gtk_window_present_with_time(gtk_window(), time);
  gtk_widget_grab_focus(m_area);
}

void NativeWindowGtk::queue_repaint(const RECT& area) {
  gtk_widget_queue_draw_area(m_area, area.left, area.top, area.right - area.left, area.bottom - area.top);
}

void NativeWindowGtk::repaint_now() {
  GdkWindow* client = client_gdk_window();
  if (!client || !gtk_widget_is_drawable(m_area)) return;
  // Take the pending area from GTK and paint it now, outside the frame
  // clock; the client area sits at the toplevel's origin.
  RegionPtr region(gdk_window_get_update_area(client));
  if (!region) return;
  GdkDrawingContext* context = gdk_window_begin_draw_frame(gdk_window(), region.get());
  win::paint_window(m_hwnd, gdk_drawing_context_get_cairo_context(context));
  gdk_window_end_draw_frame(gdk_window(), context);
}

// The window rectangle from where the window manager put the client area.
void NativeWindowGtk::report_geometry() {
  GdkWindow* window = gdk_window();
  if (!window || !gtk_widget_get_mapped(m_toplevel.get())) return;
  GdkRectangle screen = primary_monitor_rect(gdk_window_get_display(window));
  int x, y;
  gdk_window_get_origin(window, &x, &y);
  win::Insets in = insets();
  RECT outer{x - screen.x - in.left, y - screen.y - in.top, x - screen.x + gdk_window_get_width(window) + in.right,
             y - screen.y + gdk_window_get_height(window) + in.bottom};
  bool zoomed = (gdk_window_get_state(window) & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  if (m_placing_until) {
    // Until the window manager has carried out the last placement, the
    // configure events it sends describe earlier states: they are not news.
    // Should it never carry it out, what it did instead is reported once
    // the wait is over.
    gint64 now = g_get_monotonic_time();
    if (same_rect(outer, m_outer) || now >= m_placing_until) {
      m_placing_until = 0;
    } else if (zoomed == m_zoomed) {
      if (!m_recheck_source)
        m_recheck_source = g_timeout_add(guint((m_placing_until - now) / 1000 + 1), on_recheck, this);
      return;
    }
  }
  if (!same_rect(outer, m_outer) || zoomed != m_zoomed) {
    m_outer = outer;
    m_zoomed = zoomed;
    win::native_geometry_changed(m_hwnd, outer, zoomed);
  }
}

void NativeWindowGtk::on_realize(GtkWidget*, NativeWindowGtk* self) {
  gtk_im_context_set_client_window(self->m_im.get(), self->gdk_window());
  self->apply_decorations();
  if (self->is_decorated()) request_frame_extents(self->gdk_window());
}

gboolean NativeWindowGtk::on_delete(GtkWidget*, GdkEvent*, NativeWindowGtk* self) {
  // The window manager's close button (and its Alt+F4): the window decides
  // itself, through WM_CLOSE.
  win::native_close_requested(self->m_hwnd);
  return TRUE;
}

gboolean NativeWindowGtk::on_recheck(gpointer self) {
  auto* window = static_cast<NativeWindowGtk*>(self);
  window->m_recheck_source = 0;
  window->report_geometry();
  return G_SOURCE_REMOVE;
}

gboolean NativeWindowGtk::on_configure(GtkWidget*, GdkEventConfigure*, NativeWindowGtk* self) {
  self->report_geometry();
  return FALSE;
}

gboolean NativeWindowGtk::on_window_state(GtkWidget*, GdkEventWindowState*, NativeWindowGtk* self) {
  self->report_geometry();
  return FALSE;
}

gboolean NativeWindowGtk::on_property(GtkWidget*, GdkEventProperty* event, NativeWindowGtk* self) {
  // A maximized window's frame is the window manager's own affair (often
  // no borders), not the frame of decorated windows.
  if (!self->is_decorated() || self->is_maximized_natively() ||
      event->atom != gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"))
    return FALSE;
  std::optional<win::Insets> frame = frame_extents(self->gdk_window());
  if (!frame || same_insets(*frame, g_decorated_frame)) return FALSE;
  // The frame differs from the one the core reckoned with: keep the window
  // rectangle the core gave and fit the client area into it.
  g_decorated_frame = *frame;
  self->resize_client_to(self->m_outer);
  win::native_geometry_changed(self->m_hwnd, self->m_outer, self->m_zoomed);
  return FALSE;
}

gboolean NativeWindowGtk::on_focus_in(GtkWidget*, GdkEventFocus*, NativeWindowGtk* self) {
  gtk_im_context_focus_in(self->m_im.get());
  win::native_activated(self->m_hwnd);
  return FALSE;
}

gboolean NativeWindowGtk::on_focus_out(GtkWidget*, GdkEventFocus*, NativeWindowGtk* self) {
  gtk_im_context_focus_out(self->m_im.get());
  self->m_keys_down.clear();
  return FALSE;
}

gboolean NativeWindowGtk::on_draw(GtkWidget*, cairo_t* cr, NativeWindowGtk* self) {
  // The context is clipped to the exposed area and, on a display scaled by
  // 2, carries that scale: the engine's drawing stays sharp.
  win::paint_window(self->m_hwnd, cr);
  return TRUE;
}

}  // namespace gtk_backend
