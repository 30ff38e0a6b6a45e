// Loading a page into a layout without a window, as the engine loads it.
#pragma once

#include <memory>
#include <string>

#include "document/dom.h"
#include "layout/view_layout.h"

namespace layout_test {

struct LoadedPage {
  std::unique_ptr<dom::Document> document;
  std::unique_ptr<layout::ViewLayout> layout;
};

// Decodes and parses the bytes with the current folder set to `folder`, so
// that relative URLs resolve as they do for a page a game shows from there.
LoadedPage load_page(const std::string& bytes, const std::string& folder);
LoadedPage load_page_file(const std::string& path);

}  // namespace layout_test
