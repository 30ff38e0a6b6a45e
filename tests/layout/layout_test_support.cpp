/*
 * Parses page bytes into a document and builds the layout over it, changing the process-wide
 * current folder only around the parse; sizing is left to the caller's layout() call.
 */
#include "layout_test_support.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "document/parser.h"

namespace layout_test {

LoadedPage load_page(const std::string& bytes, const std::string& folder) {
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  LoadedPage page;
  page.document = dom::load_html(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
  std::filesystem::current_path(previous);
  if (page.document) page.layout = std::make_unique<layout::ViewLayout>(*page.document);
  return page;
}

LoadedPage load_page_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  // Made absolute first, because a bare file name has an empty parent path.
  return load_page(bytes.str(), std::filesystem::absolute(path).parent_path().string());
}

}  // namespace layout_test
