#include "interact/view_input.h"

namespace interact {

ViewInput& view_input(api::View& view) {
  if (!view.input) view.input = std::make_unique<ViewInput>();
  return *view.input;
}

}  // namespace interact
