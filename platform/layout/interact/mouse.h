// Mouse messages turned into mouse events for the element under the
// pointer, with the built-in actions: :hover and :active, enter and leave,
// focus on press, control presses and clicks, double clicks detected here
// (the player's windows get no double-click messages), text selection by
// dragging, wheel scrolling and scrollbar dragging.
#pragma once

#include "interact/event_dispatch.h"

namespace interact {

// Positions are client coordinates; buttons are MAIN/PROP/MIDDLE_MOUSE_BUTTON.
Delivery mouse_move(DocumentRef ref, POINT client, UINT buttons, UINT alt_state);
Delivery mouse_button_down(DocumentRef ref, POINT client, UINT button, UINT alt_state, DWORD time);
Delivery mouse_button_up(DocumentRef ref, POINT client, UINT button, UINT alt_state);
// delta in WHEEL_DELTA units, positive away from the user.
Delivery mouse_wheel(DocumentRef ref, POINT client, int delta, UINT alt_state);
// Another window took the mouse while a button was held: the press ends
// without a release (no MOUSE_UP, no click).
void mouse_capture_lost(DocumentRef ref);
// The pointer left the window: the hovered element is left.
Delivery mouse_left_window(DocumentRef ref);

// The cursor CSS asks for over the hovered element.
HCURSOR cursor_for_hover(api::View& view);

}  // namespace interact
