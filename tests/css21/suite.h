// The CSS 2.1 suite as an agreement test: Chromium's border boxes of every
// element in <body> (references.txt, written by make-references), ours at
// the same view, and the list of known misses.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace css21 {

constexpr int kViewWidth = 800;
constexpr int kViewHeight = 600;

// An element is named by its index in document order among the elements of
// <body> (body itself is 0) and its tag.
struct Box {
  int index = 0;
  std::string tag;
  double left = 0, top = 0, right = 0, bottom = 0;
};
using Boxes = std::vector<Box>;

// Page name -> Chromium's boxes. Throws std::runtime_error on a line it
// cannot read.
std::map<std::string, Boxes> read_references(const std::string& path);

// Lays the page out at the view size in this process; the text carries
// the layout time and the boxes (see parse_layout).
std::string lay_out_page(const std::string& path);
struct Layout {
  double milliseconds = 0;
  Boxes boxes;
};
Layout parse_layout(const std::string& text);

// An element that is off by more than 1 px on some edge, or that our tree
// does not have where Chromium's has it.
struct Miss {
  int index = 0;
  std::string tag;
  std::string cause;  // a word: tree, moved, width, height, size ...
};

struct PageResult {
  std::string page;
  std::string status = "ok";  // ok, hang, crash
  std::string detail;
  double milliseconds = 0;
  size_t elements = 0, within_1 = 0, within_2 = 0;
  std::vector<Miss> misses;
};
PageResult compare_page(const std::string& page, const Boxes& reference, const Boxes& ours);

// The feature a page tests: its name less the number ("floats-041.htm" ->
// "floats", "margin-collapse-117a.htm" -> "margin-collapse").
std::string feature_of(const std::string& page);

// The broad area a feature belongs to ("tables", "floats and clearing" ...),
// for the report's summary; "other" when no area claims it.
std::string area_of(const std::string& feature);

// Results as the shards write them and the report reads them.
void write_results(const std::string& path, const std::vector<PageResult>&);
std::vector<PageResult> read_results(const std::string& path);

// known-misses.txt: "page index tag cause", one a line. The key is
// "page index tag"; the cause is free text.
using KnownMisses = std::map<std::string, std::string>;
std::string miss_key(const std::string& page, int index, const std::string& tag);
KnownMisses read_known_misses(const std::string& path);
// The keys the list holds for one page.
std::vector<std::string> listed_for(const KnownMisses&, const std::string& page);
void write_known_misses(const std::string& path, const KnownMisses&);

}  // namespace css21
