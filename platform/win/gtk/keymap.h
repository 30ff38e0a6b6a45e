// Windows virtual-key codes for GDK key events.
//
// A key message carries the virtual-key code of the key, which names the key
// and not the character it typed: Shift+1 is still '1', and on a Russian
// layout the key that types "ф" is still 'A'. The keyval of the event alone
// cannot tell that, so the keys that type characters without a code of their
// own are looked up again by their hardware keycode in the keyboard's other
// levels and groups.
#pragma once

#include <gdk/gdk.h>

#include "winapi.h"

namespace gtk_backend {

// The virtual-key code of a keyval that names a key by itself: Latin letters
// (either case), digits, the punctuation of a US keyboard, the keypad,
// function, editing and modifier keys. 0 for any other keyval.
int vk_from_keyval(guint keyval);

// The virtual-key code of a key event: its keyval if that names a key, else
// the first keyval of the same hardware key that does (the event's own group
// first, then the others, lowest level first). 0 when none does.
int vk_from_key_event(GdkKeymap* keymap, const GdkEventKey* event);

// The character a key types when no input method took it, as Win32's
// keyboard map gives it to TranslateMessage: the control characters of
// Enter, Tab, Backspace and Escape, else the keyval's own character. 0 when
// the key types nothing, or Ctrl or Alt is held (those are commands).
char32_t char_from_key_event(const GdkEventKey* event, int vk);

}  // namespace gtk_backend
