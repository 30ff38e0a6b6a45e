/*
 * Checks the two steps from a GDK key event to Win32 input: which virtual key code it gets, and
 * which character it types. Codes are looked up from a keyval alone, then from a whole event whose
 * hardware key decides when the keyval names none. Characters are tested with the key code passed
 * in, so those cases need no keymap lookup.
 */
#include "keymap.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

namespace gtk_backend {
namespace {

TEST(Keymap, KeyvalsThatNameAKey) {
  struct Case {
    guint keyval;
    int vk;
  };
  // The keypad's 7 key gives two codes: 0x67 for the digit, VK_HOME for its Home keyval. An
  // expected 0 means that the keyval names no key.
  const Case cases[] = {
      {GDK_KEY_a, 'A'},
      {GDK_KEY_Z, 'Z'},
      {GDK_KEY_0, '0'},
      {GDK_KEY_9, '9'},
      {GDK_KEY_KP_7, 0x67},
      {GDK_KEY_KP_Home, VK_HOME},
      {GDK_KEY_F1, VK_F1},
      {GDK_KEY_F4, VK_F4},
      {GDK_KEY_F12, VK_F12},
      {GDK_KEY_Return, VK_RETURN},
      {GDK_KEY_KP_Enter, VK_RETURN},
      {GDK_KEY_ISO_Left_Tab, VK_TAB},
      {GDK_KEY_Escape, VK_ESCAPE},
      {GDK_KEY_BackSpace, VK_BACK},
      {GDK_KEY_space, VK_SPACE},
      {GDK_KEY_Page_Up, VK_PRIOR},
      {GDK_KEY_Page_Down, VK_NEXT},
      {GDK_KEY_Delete, VK_DELETE},
      {GDK_KEY_Shift_R, VK_SHIFT},
      {GDK_KEY_Control_L, VK_CONTROL},
      {GDK_KEY_Alt_L, VK_MENU},
      {GDK_KEY_semicolon, 0xBA},
      {GDK_KEY_apostrophe, 0xDE},
      {GDK_KEY_slash, 0xBF},
      // Keyvals of shifted or non-Latin characters name no key by themselves.
      {GDK_KEY_exclam, 0},
      {GDK_KEY_Cyrillic_ef, 0},
      {GDK_KEY_eacute, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(vk_from_keyval(c.keyval), c.vk) << gdk_keyval_name(c.keyval);
}

// Builds a key press from the first key the current keymap lists for the keyval. If it lists none,
// keycode and group stay 0, which the caller can test for.
GdkEventKey key_event(guint keyval, guint state) {
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  GdkEventKey event{};
  event.type = GDK_KEY_PRESS;
  event.keyval = keyval;
  event.state = state;
  if (gdk_keymap_get_entries_for_keyval(keymap, keyval, &keys, &count) && count > 0) {
    event.hardware_keycode = guint16(keys[0].keycode);
    event.group = guint8(keys[0].group);
  }
  g_free(keys);
  return event;
}

// The server's keyboard is a US layout: Shift+1 types '!' on the '1' key.
TEST(Keymap, ShiftedCharacterTakesTheCodeOfItsKey) {
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
  GdkEventKey exclam = key_event(GDK_KEY_exclam, GDK_SHIFT_MASK);
  ASSERT_NE(exclam.hardware_keycode, 0) << "no '!' on this keyboard";
  EXPECT_EQ(vk_from_key_event(keymap, &exclam), '1');
  // On a US layout ':' shares the key of ';', hence 0xBA, the code GDK_KEY_semicolon gets above.
  GdkEventKey colon = key_event(GDK_KEY_colon, GDK_SHIFT_MASK);
  EXPECT_EQ(vk_from_key_event(keymap, &colon), 0xBA);
}

TEST(Keymap, TypedCharacters) {
  struct Case {
    guint keyval;
    guint state;
    int vk;
    char32_t typed;
  };
  // A typed value of 0 means no text. The Cyrillic letter comes with key code 'A' yet types
  // itself, so the character follows the keyval, not the key code.
  const Case cases[] = {
      {GDK_KEY_Return, 0, VK_RETURN, U'\r'},
      {GDK_KEY_Tab, 0, VK_TAB, U'\t'},
      {GDK_KEY_BackSpace, 0, VK_BACK, U'\b'},
      {GDK_KEY_Escape, 0, VK_ESCAPE, U'\x1b'},
      {GDK_KEY_a, 0, 'A', U'a'},
      {GDK_KEY_A, GDK_SHIFT_MASK, 'A', U'A'},
      {GDK_KEY_Cyrillic_ef, 0, 'A', U'ф'},
      {GDK_KEY_c, GDK_CONTROL_MASK, 'C', 0},  // a command, not text
      {GDK_KEY_F4, GDK_MOD1_MASK, VK_F4, 0},
      {GDK_KEY_Left, 0, VK_LEFT, 0},
      {GDK_KEY_Delete, 0, VK_DELETE, 0},
  };
  for (const Case& c : cases) {
    GdkEventKey event{};
    event.keyval = c.keyval;
    event.state = c.state;
    EXPECT_EQ(char_from_key_event(&event, c.vk), c.typed) << gdk_keyval_name(c.keyval);
  }
}

}  // namespace
}  // namespace gtk_backend
