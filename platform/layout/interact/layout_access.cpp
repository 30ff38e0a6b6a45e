#include "interact/layout_access.h"

// Provisional: the layout state is not there yet, so no element has a
// place on the screen. Replaced by the queries over the laid-out boxes.
namespace interact {

HitResult hit_test(api::View&, POINT) { return {}; }
bool is_rendered(api::View&, const dom::Element&) { return true; }
RECT element_client_rect(api::View&, const dom::Element&) { return {}; }
POINT client_to_document(api::View&, POINT client) { return client; }
const style::ComputedStyle* style_of(api::View&, const dom::Element&) { return nullptr; }
size_t text_position_at(api::View&, const dom::Element&, POINT) { return 0; }

}  // namespace interact
