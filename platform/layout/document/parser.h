// Building a Document from a page.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "document/dom.h"

namespace dom {

// Elements nested deeper than this are put beside the last element at this
// depth, as browsers' parsers do, so every walk over the tree stays shallow.
constexpr size_t kMaxTreeDepth = 512;

// Parses UTF-8 text with gumbo. Null only when the handle space is spent.
std::unique_ptr<Document> parse_html(std::string_view utf8, std::string base_folder = {});

// Decodes the page's bytes (see decode_html) and parses them; relative URLs
// will resolve against the current folder.
std::unique_ptr<Document> load_html(const BYTE* bytes, size_t count);

}  // namespace dom
