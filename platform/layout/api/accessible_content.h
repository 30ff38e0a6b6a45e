// The engine's answer to WM_GETOBJECT (accessible.h).
#pragma once

#include "winapi.h"

namespace api {

// The window's AccessibleContent for OBJID_CLIENT, as an LRESULT; 0 for
// any other object.
LRESULT accessible_object(HWND hwnd, LPARAM which);
// WM_NCDESTROY: the window's object goes.
void drop_accessible_object(HWND hwnd);

}  // namespace api
