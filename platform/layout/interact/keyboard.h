// Key messages turned into KEY_DOWN, KEY_CHAR and KEY_UP for the focused
// element (or the root when nothing has the focus), with the built-in key
// actions between the phases: Tab moves the focus, Enter and Space work
// buttons and links, text controls edit, selects change their choice, and
// keys that no control takes scroll.
#pragma once

#include "interact/event_dispatch.h"

namespace interact {

// CONTROL, SHIFT and ALT bits from the keyboard state now.
UINT current_alt_state();

Delivery key_down(DocumentRef ref, UINT key, UINT alt_state);
Delivery key_char(DocumentRef ref, char16_t unit, UINT alt_state);
Delivery key_up(DocumentRef ref, UINT key, UINT alt_state);

// The Copy key: what Ctrl+C copies (the focused text control's selection,
// else the page's), with no key event, as Win32 sends the key only as
// WM_APPCOMMAND.
void copy_command(api::View& view);

}  // namespace interact
