// The layout state of one window's document (owned by api::View).
#pragma once

namespace layout {

struct ViewLayout {};

}  // namespace layout
