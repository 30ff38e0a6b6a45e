/*
 * Hands out the input state stored in a view; both casts rely on view.input holding a ViewInput.
 */
#include "interact/view_input.h"

namespace interact {

ViewInput& view_input(api::View& view) {
  if (!view.input) view.input = std::make_unique<ViewInput>();
  return static_cast<ViewInput&>(*view.input);
}

const ViewInput* find_view_input(const api::View& view) { return static_cast<const ViewInput*>(view.input.get()); }

}  // namespace interact
