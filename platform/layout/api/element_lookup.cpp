/*
 * Maps a handle to its element through dom::resolve_handle, failing only for numbers never issued.
 */
#include "api/element_lookup.h"

#include "document/handles.h"

namespace api {

ElementLookup lookup_element(HELEMENT handle) {
  dom::ResolvedHandle r = dom::resolve_handle(handle);
  if (r.state == dom::HandleState::NeverIssued) return {HLDOM_INVALID_HANDLE, nullptr};
  return {HLDOM_OK, r.element};
}

}  // namespace api
