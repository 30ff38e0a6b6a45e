// The text of an element as a reader sees it on the page, the way a
// browser's innerText renders it (HTML Standard, "the innerText getter"):
// blocks, list items and table rows on lines of their own, a paragraph set
// off by an empty line, <br> as a line break, table cells in a row apart
// by a tab, white space collapsed as the element's style collapses it, and
// nothing of what display: none or visibility: hidden hides. Form fields
// and pictures give no text.
//
// Page text for tools and tests that read a page, for selection and for
// accessibility. The element table's text fields are another matter: they
// report the element's text content (document/text_content.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "view/view.h"

namespace interact {

// A stretch of the rendered text that is a text node's own data, byte for
// byte: what selection maps back to the document.
struct RenderedTextSource {
  uint32_t start = 0, length = 0;  // bytes of the rendered text
  const dom::Text* node = nullptr;
  uint32_t node_offset = 0;  // where the stretch begins in the node's data
};

// `sources`, when given, receives the stretches in text order.
std::string rendered_text(api::View& view, const dom::Element& element,
                          std::vector<RenderedTextSource>* sources = nullptr);

// The same for an element's handle. An element that is shown in no
// window gives its text content; a handle that names no element, "".
std::string rendered_text(HELEMENT he);

}  // namespace interact
