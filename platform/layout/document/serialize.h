// Markup of an element, as the HTML standard's fragment serialization
// writes it ("Serializing HTML fragments"), except that attribute names
// keep their source spelling.
#pragma once

#include <string>

#include "document/dom.h"

namespace dom {

// The element's content, without its own tags.
std::string inner_html(const Element& element);
// The element with its own tags.
std::string outer_html(const Element& element);

}  // namespace dom
