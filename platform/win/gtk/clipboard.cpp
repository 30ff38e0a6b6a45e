#include "clipboard.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <poll.h>

namespace gtk_backend {
namespace {

constexpr int k_answer_timeout_ms = 1000;

Bool is_selection_notify(Display*, XEvent* event, XPointer) { return event->type == SelectionNotify; }

}  // namespace

Clipboard::Clipboard(GdkDisplay* display) : m_display(display) {}

Clipboard::~Clipboard() {
  // Closing the connection also makes the server destroy m_reader_window.
  if (m_reader) XCloseDisplay(m_reader);
}

void Clipboard::set_text(const std::string& text) {
  m_own_text = text;
  gtk_clipboard_set_text(gtk_clipboard_get_for_display(m_display, GDK_SELECTION_CLIPBOARD), text.data(),
                         gint(text.size()));
}

void Clipboard::set_primary_text(const std::string& text) {
  gtk_clipboard_set_text(gtk_clipboard_get_for_display(m_display, GDK_SELECTION_PRIMARY), text.data(),
                         gint(text.size()));
}

std::optional<std::string> Clipboard::text() {
  Display* dpy = gdk_x11_display_get_xdisplay(m_display);
  ::Window owner = XGetSelectionOwner(dpy, gdk_x11_get_xatom_by_name_for_display(m_display, "CLIPBOARD"));
  if (!owner) return std::nullopt;
  if (gdk_x11_window_lookup_for_display(m_display, owner)) return m_own_text;
  return fetch_foreign();
}

std::optional<std::string> Clipboard::fetch_foreign() {
  if (!m_reader) {
    m_reader = XOpenDisplay(gdk_display_get_name(m_display));
    if (!m_reader) return std::nullopt;
    m_reader_window = XCreateSimpleWindow(m_reader, DefaultRootWindow(m_reader), 0, 0, 1, 1, 0, 0, 0);
  }
  Atom clipboard = XInternAtom(m_reader, "CLIPBOARD", False);
  Atom utf8 = XInternAtom(m_reader, "UTF8_STRING", False);
  Atom property = XInternAtom(m_reader, "KESTRO_CLIPBOARD", False);
  XConvertSelection(m_reader, clipboard, utf8, property, m_reader_window, CurrentTime);
  XFlush(m_reader);

  XEvent event;
  gint64 deadline = g_get_monotonic_time() + k_answer_timeout_ms * 1000;
  // The queue is checked before each poll: Xlib may already have read the reply off the socket,
  // and poll would not wake for it. One deadline covers all rounds: with 749600 µs left poll gets
  // 749 ms, and under 1 ms ends the wait.
  while (!XCheckIfEvent(m_reader, &event, is_selection_notify, nullptr)) {
    gint64 left_ms = (deadline - g_get_monotonic_time()) / 1000;
    if (left_ms <= 0) return std::nullopt;
    pollfd fd{ConnectionNumber(m_reader), POLLIN, 0};
    poll(&fd, 1, int(left_ms));
  }
  // None means the owner refused to convert to UTF8_STRING.
  if (event.xselection.property == None) return std::nullopt;

  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  // True deletes the property once it is read to the end.
  XGetWindowProperty(m_reader, m_reader_window, property, 0, 0x7FFFFFFF, True, AnyPropertyType, &type, &format, &count,
                     &after, &data);
  std::optional<std::string> text;
  // A large text comes piecewise (INCR); the game's pastes are short, and
  // such a text reads as none.
  if (data && type == utf8 && format == 8) text = std::string(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  return text;
}

}  // namespace gtk_backend
