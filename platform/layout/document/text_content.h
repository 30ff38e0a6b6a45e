// The text of an element as the engine reports it.
#pragma once

#include <string>

#include "document/dom.h"

namespace dom {

// The text of every text node below the element, in document order.
std::string text_content(const Element& element);

// The text content with each run of HTML white space made one space and none
// at either end: how an option's text gives its value and a label its name.
std::string collapsed_text_content(const Element& element);

// What HTMLayoutGetElementInnerText reports: the current text for a text
// control (which starts as its value attribute), else the text content,
// where an element that behavior: edit made a text field gives its
// current text.
std::string inner_text(const Element& element);

}  // namespace dom
