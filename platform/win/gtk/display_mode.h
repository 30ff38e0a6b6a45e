// The screen and its display modes, through XRandR.
//
// The player's screen is the primary monitor: its size is what
// GetSystemMetrics answers and its top-left corner is the origin of screen
// coordinates. Both are read from XRandR on every call rather than from
// GDK's monitor list, which learns of a mode change only when the change's
// event has come through the main loop; a game that sets a mode and reads
// the screen size straight after must see the new size.
//
// Sizes here are GDK's logical pixels: on a display scaled by 2 a mode of
// 1920x1080 device pixels is a screen of 960x540.
#pragma once

#include <gdk/gdk.h>

#include "winapi.h"

namespace gtk_backend {

// The primary monitor in root-window coordinates, logical pixels.
GdkRectangle primary_monitor_rect(GdkDisplay* display);

// Switches the output that shows `window` (the primary output when `window`
// is null or on no output) to a mode of width by height logical pixels, and
// resizes the X screen around the outputs. Only a mode that the output
// offers is taken: any other size answers DISP_CHANGE_BADMODE and changes
// nothing. DISP_CHANGE_FAILED when the server refuses the change.
LONG set_output_mode(GdkDisplay* display, GdkWindow* window, int width, int height);

}  // namespace gtk_backend
