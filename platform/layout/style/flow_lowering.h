// Flows and flex lengths (style/extensions.h) in the terms layout knows.
//
// A horizontal flow lays its children side by side: they become left
// floats in a container that holds its floats, which is how a page written
// for browsers places such a row. A flex length is a share of the free
// space along the flow: what is left of the container once the fixed
// widths, margins, borders and paddings of all the children are taken, cut
// by weight. That is a calc() length of the container, known here before
// layout: calc((100% - fixed) * weight / sum of weights). Children whose
// width is auto take no part in the sum, since their width is known only
// to layout.
//
// Across a flow (heights in a horizontal one) a flex length fills the
// container. Where no flow holds them, widths and side margins of flex
// act as auto, which fills the line and shares the room equally; vertical
// margins and paddings of flex have no free space to share and are 0.
#pragma once

#include <vector>

#include "style/computed_style.h"

namespace dom {
class Element;
}

namespace style {

// Lowers the flow of `container` over its element children, and the
// children's flex lengths, marking the children that had some; `styles`
// is by document order. The root element,
// which has no container, has its own flex lengths lowered too.
void lower_flow_of_children(const dom::Element& container, std::vector<ComputedStyle>& styles);

}  // namespace style
