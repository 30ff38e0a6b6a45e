// Input on a platform window's GTK toplevel, as the core's input messages:
// keys with their virtual-key codes and the text they type (through the
// input method), buttons, motion, the wheel, and the pointer leaving.
#include <cmath>

#include "keymap.h"
#include "native_window.h"

namespace gtk_backend {
namespace {

constexpr LPARAM k_previous_state = LPARAM(1) << 30;
constexpr LPARAM k_transition = LPARAM(1) << 31;
constexpr int VK_F10 = 0x79;

LPARAM point_lparam(double x, double y) {
  auto word = [](double v) { return uint32_t(uint16_t(int16_t(std::floor(v)))); };
  return LPARAM(word(x) | (word(y) << 16));
}

WPARAM mouse_keys(guint state) {
  WPARAM keys = 0;
  if (state & GDK_BUTTON1_MASK) keys |= MK_LBUTTON;
  if (state & GDK_BUTTON2_MASK) keys |= MK_MBUTTON;
  if (state & GDK_BUTTON3_MASK) keys |= MK_RBUTTON;
  if (state & GDK_SHIFT_MASK) keys |= MK_SHIFT;
  if (state & GDK_CONTROL_MASK) keys |= MK_CONTROL;
  return keys;
}

void post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const std::string& typed = {}) {
  MSG msg{};
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  win::post_input(msg, typed);
}

std::string utf8_of(char32_t c) {
  char buffer[8];
  int length = g_unichar_to_utf8(gunichar(c), buffer);
  return std::string(buffer, size_t(length));
}

}  // namespace

void NativeWindowGtk::post_key(GdkEventKey* event, const std::string& typed) {
  bool press = event->type == GDK_KEY_PRESS;
  // The Copy key has no virtual-key code: Windows reports it as a command.
  if (event->keyval == GDK_KEY_Copy) {
    if (press) post(m_hwnd, WM_APPCOMMAND, WPARAM(m_hwnd), LPARAM(APPCOMMAND_COPY) << 16, {});
    return;
  }
  int vk = vk_from_key_event(gdk_keymap_get_for_display(gdk_window_get_display(event->window)), event);
  if (!vk) {
    // A key with no Windows code still types its text.
    if (press && !typed.empty()) win::post_char_input(m_hwnd, typed);
    return;
  }
  bool alt = (event->state & GDK_MOD1_MASK) || vk == VK_MENU;
  bool ctrl = (event->state & GDK_CONTROL_MASK) != 0;
  bool system = (alt && !ctrl) || vk == VK_F10;
  LPARAM lparam = 1;  // repeat count
  if (alt) lparam |= KF_ALTDOWN_LPARAM;
  bool was_down = m_keys_down.count(event->hardware_keycode) != 0;
  UINT message;
  if (press) {
    message = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
    if (was_down) lparam |= k_previous_state;
    m_keys_down.insert(event->hardware_keycode);
  } else {
    message = system ? WM_SYSKEYUP : WM_KEYUP;
    lparam |= k_previous_state | k_transition;
    m_keys_down.erase(event->hardware_keycode);
  }
  post(m_hwnd, message, WPARAM(vk), lparam, typed);
}

// Keys go through the input method first. It commits the text of a plain
// key at once, inside the filter, and that text travels with the key down;
// a dead key or the start of a compose sequence it keeps without text, and
// the key that ends the sequence carries the composed character. A key it
// keeps is not posted: an input method that works apart from the key
// commits its text later (WM_CHAR alone) or hands the key back as a new
// event.
gboolean NativeWindowGtk::on_key(GtkWidget*, GdkEventKey* event, NativeWindowGtk* self) {
  bool press = event->type == GDK_KEY_PRESS;
  self->m_filtering_key = true;
  self->m_key_text.clear();
  bool filtered = gtk_im_context_filter_keypress(self->m_im.get(), event);
  self->m_filtering_key = false;
  if (filtered && self->m_key_text.empty()) return TRUE;
  std::string typed;
  if (press) {
    if (filtered) {
      typed = self->m_key_text;
    } else {
      int vk = vk_from_key_event(gdk_keymap_get_for_display(gdk_window_get_display(event->window)), event);
      if (char32_t c = char_from_key_event(event, vk)) typed = utf8_of(c);
    }
  }
  self->post_key(event, typed);
  return TRUE;
}

void NativeWindowGtk::on_commit(GtkIMContext*, const char* text, NativeWindowGtk* self) {
  if (self->m_filtering_key)
    self->m_key_text += text;
  else
    win::post_char_input(self->m_hwnd, text);
}

gboolean NativeWindowGtk::on_button(GtkWidget*, GdkEventButton* event, NativeWindowGtk* self) {
  // GTK reports a second press as GDK_BUTTON_PRESS and then once more as
  // GDK_2BUTTON_PRESS; only the first is a press for the window.
  if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) return TRUE;
  bool press = event->type == GDK_BUTTON_PRESS;
  UINT message;
  WPARAM button;
  switch (event->button) {
    case GDK_BUTTON_PRIMARY:
      message = press ? WM_LBUTTONDOWN : WM_LBUTTONUP, button = MK_LBUTTON;
      break;
    case GDK_BUTTON_MIDDLE:
      message = press ? WM_MBUTTONDOWN : WM_MBUTTONUP, button = MK_MBUTTON;
      break;
    case GDK_BUTTON_SECONDARY:
      message = press ? WM_RBUTTONDOWN : WM_RBUTTONUP, button = MK_RBUTTON;
      break;
    default:
      return FALSE;
  }
  // GDK's state is the one before the event; Win32 reports the one after.
  WPARAM keys = mouse_keys(event->state);
  keys = press ? keys | button : keys & ~button;
  if (press) gtk_widget_grab_focus(self->m_area);
  post(self->m_hwnd, message, keys, point_lparam(event->x, event->y));
  return TRUE;
}

gboolean NativeWindowGtk::on_motion(GtkWidget*, GdkEventMotion* event, NativeWindowGtk* self) {
  post(self->m_hwnd, WM_MOUSEMOVE, mouse_keys(event->state), point_lparam(event->x, event->y));
  return TRUE;
}

gboolean NativeWindowGtk::on_scroll(GtkWidget*, GdkEventScroll* event, NativeWindowGtk* self) {
  int delta;
  switch (event->direction) {
    case GDK_SCROLL_UP:
      delta = WHEEL_DELTA;
      break;
    case GDK_SCROLL_DOWN:
      delta = -WHEEL_DELTA;
      break;
    default:
      return FALSE;  // sideways: no message for it
  }
  WPARAM wparam = (WPARAM(uint16_t(int16_t(delta))) << 16) | mouse_keys(event->state);
  post(self->m_hwnd, WM_MOUSEWHEEL, wparam, point_lparam(event->x, event->y));
  return TRUE;
}

gboolean NativeWindowGtk::on_crossing(GtkWidget*, GdkEventCrossing* event, NativeWindowGtk* self) {
  // Crossings caused by grabs are not the pointer moving.
  if (event->mode != GDK_CROSSING_NORMAL) return FALSE;
  if (event->type == GDK_ENTER_NOTIFY)
    post(self->m_hwnd, WM_MOUSEMOVE, mouse_keys(event->state), point_lparam(event->x, event->y));
  else if (event->detail != GDK_NOTIFY_INFERIOR)
    win::pointer_left(self->m_hwnd);
  return FALSE;
}

}  // namespace gtk_backend
