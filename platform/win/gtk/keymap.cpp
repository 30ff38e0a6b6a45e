/*
 * Turns a GDK keyval into a Windows key code, by arithmetic for runs of consecutive keyvals and by
 * a table scan for the rest. A key event tries its own keyval first; if that gives 0, the keyvals
 * on the same hardware key are ranked and the best one with a code wins. The typed character is
 * worked out apart from this, from a code the caller has already looked up. No state is kept
 * between calls, and 0 means no result throughout.
 */
#include "keymap.h"

#include <gdk/gdkkeysyms.h>

namespace gtk_backend {
namespace {

// Virtual-key codes that the player and the engine do not name themselves.
constexpr int VK_CLEAR = 0x0C;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_HELP = 0x2F;
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_APPS = 0x5D;
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SEPARATOR = 0x6C;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
constexpr int VK_OEM_1 = 0xBA;       // ;:
constexpr int VK_OEM_PLUS = 0xBB;    // =+
constexpr int VK_OEM_COMMA = 0xBC;   // ,<
constexpr int VK_OEM_MINUS = 0xBD;   // -_
constexpr int VK_OEM_PERIOD = 0xBE;  // .>
constexpr int VK_OEM_2 = 0xBF;       // /?
constexpr int VK_OEM_3 = 0xC0;       // `~
constexpr int VK_OEM_4 = 0xDB;       // [{
constexpr int VK_OEM_5 = 0xDC;       // \|
constexpr int VK_OEM_6 = 0xDD;       // ]}
constexpr int VK_OEM_7 = 0xDE;       // '"
constexpr int VK_OEM_102 = 0xE2;     // <> of the ISO key beside left Shift

// Several keyvals may share one code, as both Shift keys do, so the table cannot be read backwards
// to get a unique keyval.
struct KeyvalVk {
  guint keyval;
  int vk;
};

// Keys that are not letters or digits. Keypad keys with Num Lock off give
// the editing keyvals and so the editing codes, as on Windows.
constexpr KeyvalVk k_named_keys[] = {
    {GDK_KEY_BackSpace, VK_BACK},
    {GDK_KEY_Tab, VK_TAB},
    {GDK_KEY_ISO_Left_Tab, VK_TAB},  // Shift+Tab
    {GDK_KEY_Clear, VK_CLEAR},
    {GDK_KEY_Return, VK_RETURN},
    {GDK_KEY_KP_Enter, VK_RETURN},
    {GDK_KEY_Shift_L, VK_SHIFT},
    {GDK_KEY_Shift_R, VK_SHIFT},
    {GDK_KEY_Control_L, VK_CONTROL},
    {GDK_KEY_Control_R, VK_CONTROL},
    {GDK_KEY_Alt_L, VK_MENU},
    {GDK_KEY_Alt_R, VK_MENU},
    {GDK_KEY_Meta_L, VK_MENU},
    {GDK_KEY_Meta_R, VK_MENU},
    {GDK_KEY_ISO_Level3_Shift, VK_MENU},  // AltGr
    {GDK_KEY_Pause, VK_PAUSE},
    {GDK_KEY_Caps_Lock, VK_CAPITAL},
    {GDK_KEY_Escape, VK_ESCAPE},
    {GDK_KEY_space, VK_SPACE},
    {GDK_KEY_KP_Space, VK_SPACE},
    {GDK_KEY_Page_Up, VK_PRIOR},
    {GDK_KEY_KP_Page_Up, VK_PRIOR},
    {GDK_KEY_Page_Down, VK_NEXT},
    {GDK_KEY_KP_Page_Down, VK_NEXT},
    {GDK_KEY_End, VK_END},
    {GDK_KEY_KP_End, VK_END},
    {GDK_KEY_Home, VK_HOME},
    {GDK_KEY_KP_Home, VK_HOME},
    {GDK_KEY_Left, VK_LEFT},
    {GDK_KEY_KP_Left, VK_LEFT},
    {GDK_KEY_Up, VK_UP},
    {GDK_KEY_KP_Up, VK_UP},
    {GDK_KEY_Right, VK_RIGHT},
    {GDK_KEY_KP_Right, VK_RIGHT},
    {GDK_KEY_Down, VK_DOWN},
    {GDK_KEY_KP_Down, VK_DOWN},
    {GDK_KEY_KP_Begin, VK_CLEAR},
    {GDK_KEY_Print, VK_SNAPSHOT},
    {GDK_KEY_Insert, VK_INSERT},
    {GDK_KEY_KP_Insert, VK_INSERT},
    {GDK_KEY_Delete, VK_DELETE},
    {GDK_KEY_KP_Delete, VK_DELETE},
    {GDK_KEY_Help, VK_HELP},
    {GDK_KEY_Super_L, VK_LWIN},
    {GDK_KEY_Super_R, VK_RWIN},
    {GDK_KEY_Menu, VK_APPS},
    {GDK_KEY_KP_Multiply, VK_MULTIPLY},
    {GDK_KEY_KP_Add, VK_ADD},
    {GDK_KEY_KP_Separator, VK_SEPARATOR},
    {GDK_KEY_KP_Subtract, VK_SUBTRACT},
    {GDK_KEY_KP_Decimal, VK_DECIMAL},
    {GDK_KEY_KP_Divide, VK_DIVIDE},
    {GDK_KEY_Num_Lock, VK_NUMLOCK},
    {GDK_KEY_Scroll_Lock, VK_SCROLL},
    {GDK_KEY_semicolon, VK_OEM_1},
    {GDK_KEY_equal, VK_OEM_PLUS},
    {GDK_KEY_comma, VK_OEM_COMMA},
    {GDK_KEY_minus, VK_OEM_MINUS},
    {GDK_KEY_period, VK_OEM_PERIOD},
    {GDK_KEY_slash, VK_OEM_2},
    {GDK_KEY_grave, VK_OEM_3},
    {GDK_KEY_bracketleft, VK_OEM_4},
    {GDK_KEY_backslash, VK_OEM_5},
    {GDK_KEY_bracketright, VK_OEM_6},
    {GDK_KEY_apostrophe, VK_OEM_7},
    {GDK_KEY_less, VK_OEM_102},
};

}  // namespace

int vk_from_keyval(guint keyval) {
  // Both cases fold to the capital's code: GDK_KEY_f is 5 past GDK_KEY_a and gives 'A' + 5 = 'F',
  // the same as GDK_KEY_F.
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return int('A' + (keyval - GDK_KEY_a));
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return int('A' + (keyval - GDK_KEY_A));
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return int('0' + (keyval - GDK_KEY_0));
  // Keypad digits keep codes of their own: GDK_KEY_KP_5 gives 0x60 + 5 = 0x65, while the 5 of the
  // top row gives '5', 0x35.
  if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) return VK_NUMPAD0 + int(keyval - GDK_KEY_KP_0);
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) return VK_F1 + int(keyval - GDK_KEY_F1);
  for (const KeyvalVk& k : k_named_keys)
    if (k.keyval == keyval) return k.vk;
  return 0;
}

int vk_from_key_event(GdkKeymap* keymap, const GdkEventKey* event) {
  if (int vk = vk_from_keyval(event->keyval)) return vk;

  GdkKeymapKey* keys = nullptr;
  guint* keyvals = nullptr;
  gint count = 0;
  // Failure means the key has no entries, so there are no arrays to free on this return.
  if (!gdk_keymap_get_entries_for_keycode(keymap, event->hardware_keycode, &keys, &keyvals, &count)) return 0;
  int found = 0;
  int found_rank = 0;
  for (gint i = 0; i < count; ++i) {
    int vk = vk_from_keyval(keyvals[i]);
    // This must come before the ranking: an unnamed keyval in the event's own group would outrank
    // a code found in another group and put 0 in its place.
    if (!vk) continue;
    // The event's own group before the others, then the lowest level.
    int rank = (keys[i].group == event->group ? 0 : 1000) + keys[i].group * 10 + keys[i].level;
    // The first candidate is taken whatever its rank, since the initial found_rank of 0 is no real
    // rank. For an event in group 1 whose keyvals there are Cyrillic, those are skipped, and
    // GDK_KEY_a at group 0, level 0 wins with rank 1000 over GDK_KEY_A at level 1 with 1001.
    if (!found || rank < found_rank) {
      found = vk;
      found_rank = rank;
    }
  }
  // The keymap call hands both arrays to the caller, so they are freed whether or not a code was
  // found.
  g_free(keys);
  g_free(keyvals);
  return found;
}

char32_t char_from_key_event(const GdkEventKey* event, int vk) {
  // Tested before the switch, so that Ctrl+Enter gives no carriage return either.
  if (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) return 0;
  // Going by the code lets the keypad's Enter and Shift+Tab's separate keyval share these cases.
  // They must return here, because the range test below drops control characters.
  switch (vk) {
    case VK_RETURN:
      return U'\r';
    case VK_TAB:
      return U'\t';
    case VK_BACK:
      return U'\b';
    case VK_ESCAPE:
      return U'\x1b';
  }
  char32_t c = gdk_keyval_to_unicode(event->keyval);
  // A keyval without a character converts to 0 and is caught by the first test; 0x7F is the delete
  // character.
  if (c < 0x20 || c == 0x7F) return 0;
  return c;
}

}  // namespace gtk_backend
