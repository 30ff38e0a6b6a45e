// What input needs from layout: where elements are on the screen, which
// element is under a point, and their computed style. Client coordinates throughout (the window's client
// area, after scrolling), unless a name says document coordinates.
#pragma once

#include <cstddef>

#include "style/computed_style.h"
#include "view/view.h"

namespace layout {
class ControlText;
}

namespace interact {

enum class ScrollbarPart { None, Vertical, Horizontal };

struct HitResult {
  dom::Element* element = nullptr;  // deepest element under the point; null outside all
  // Set when the point is on a scrollbar of `scroller` (null scroller: the root's).
  ScrollbarPart scrollbar = ScrollbarPart::None;
  dom::Element* scroller = nullptr;
};

// Hit testing in painting order: the topmost box under the point wins, in
// stacking order; content clipped away by overflow is not hit; scrolled
// content is hit where it is shown.
HitResult hit_test(api::View& view, POINT client);

// Whether the element has a box that is not visibility: hidden.
bool is_rendered(api::View& view, const dom::Element& element);
// The element's border box in client coordinates; empty when it has no box.
RECT element_client_rect(api::View& view, const dom::Element& element);
// The same for its content box.
RECT element_content_client_rect(api::View& view, const dom::Element& element);
// A client point in document coordinates (the root's border box at 0,0
// when the view is not scrolled).
POINT client_to_document(api::View& view, POINT client);
const style::ComputedStyle* style_of(api::View& view, const dom::Element& element);

// A text control's shaped text as layout holds it, and where its content
// box's corner is in client coordinates; text is null when the control has
// no box.
struct ShownText {
  const layout::ControlText* text = nullptr;
  float x = 0, y = 0;

  // The caret position nearest a client point.
  size_t position_at(POINT client) const;
};
ShownText shown_text(api::View& view, const dom::Element& control);

}  // namespace interact
