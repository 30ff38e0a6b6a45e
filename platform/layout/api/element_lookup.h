// How every element operation reads its handle.
#pragma once

#include "document/dom.h"
#include "htmlayout.h"

namespace api {

// result is HLDOM_INVALID_HANDLE for a number never issued; otherwise
// HLDOM_OK, with element null for handle 0 and for an element whose
// document is gone: such a handle answers as an element with nothing in it.
struct ElementLookup {
  int result;
  dom::Element* element;
};

ElementLookup lookup_element(HELEMENT handle);

}  // namespace api
