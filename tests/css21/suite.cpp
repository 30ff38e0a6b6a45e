/*
 * Compares the border boxes our engine gives a page with recorded reference boxes. A page is laid
 * out into plain text, which can cross a process boundary, and parsed back into boxes; these are
 * matched to the references by index and tag, and every element more than 1 px off becomes a miss
 * with a cause. Results and known misses are kept in line-based text files whose fields are split
 * at spaces, so page names and tags must not contain any.
 */
#include "suite.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "layout_test_support.h"

namespace css21 {

namespace {

// False if any of the six fields is missing or is not a number where one is due; extra text after
// them is ignored.
bool read_box(std::istringstream& line, Box& box) {
  return bool(line >> box.index >> box.tag >> box.left >> box.top >> box.right >> box.bottom);
}

std::string box_line(const Box& box) {
  char edges[128];
  std::snprintf(edges, sizeof edges, " %.2f %.2f %.2f %.2f", box.left, box.top, box.right, box.bottom);
  return std::to_string(box.index) + " " + box.tag + edges;
}

// An element counts as inside itself, which is how body gets index 0.
bool is_inside(const dom::Element* element, const dom::Element* ancestor) {
  for (; element; element = element->parent())
    if (element == ancestor) return true;
  return false;
}

// All zeros is also what lay_out_page writes for an element without boxes.
bool is_empty(const Box& b) { return b.left == 0 && b.top == 0 && b.right == 0 && b.bottom == 0; }

// A word on how an element is off: which axis, and whether it moved or
// changed size.
std::string cause_of(const Box& ours, const Box& theirs) {
  if (is_empty(ours)) return "no-box";
  if (is_empty(theirs)) return "extra-box";
  std::string cause;
  // Takes how far the two edges of one axis are off. Left and right both off by 5 gives "moved-x";
  // left right but right off by 5 gives "width". Faults on both axes are joined, as in
  // "moved-x+height".
  auto axis = [&cause](double start, double end, const char* moved, const char* size) {
    if (std::abs(start) <= 1 && std::abs(end) <= 1) return;
    if (!cause.empty()) cause += '+';
    cause += std::abs(end - start) <= 1 ? moved : size;
  };
  axis(ours.left - theirs.left, ours.right - theirs.right, "moved-x", "width");
  axis(ours.top - theirs.top, ours.bottom - theirs.bottom, "moved-y", "height");
  return cause;
}

double worst_edge(const Box& a, const Box& b) {
  return std::max(
      {std::abs(a.left - b.left), std::abs(a.top - b.top), std::abs(a.right - b.right), std::abs(a.bottom - b.bottom)});
}

}  // namespace

std::map<std::string, Boxes> read_references(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::map<std::string, Boxes> pages;
  // Points into the map, which is sound because adding to a std::map does not move its other
  // entries.
  Boxes* page = nullptr;
  std::string text;
  // Skipped lines are counted too, so the number in an error matches the file.
  for (int number = 1; std::getline(file, text); ++number) {
    if (text.empty() || text[0] == '#') continue;
    if (text.rfind("@ ", 0) == 0) {
      // A page named twice goes on adding to the same list.
      page = &pages[text.substr(2)];
      continue;
    }
    std::istringstream line(text);
    Box box;
    if (!page || !read_box(line, box))
      throw std::runtime_error(path + ":" + std::to_string(number) + ": not a box: " + text);
    page->push_back(box);
  }
  return pages;
}

std::string lay_out_page(const std::string& path) {
  auto start = std::chrono::steady_clock::now();
  layout_test::LoadedPage loaded = layout_test::load_page_file(path);
  // Without a layout there are no box lines, so each reference element of the page later becomes a
  // "tree" miss.
  if (!loaded.layout) return "0\n";
  loaded.layout->layout(kViewWidth, kViewHeight);
  // The time covers loading as well as layout, but not writing the text.
  double milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

  std::string text = std::to_string(milliseconds) + "\n";
  const dom::Element* body = nullptr;
  int index = 0;
  // Body must be a child of the root element: it has a parent but no grandparent. The first match
  // is kept, and elements before it are passed over.
  for (const dom::Element* element : loaded.document->elements()) {
    // The body element: <body>, or <frameset> in a frameset document.
    if (!body && (element->has_tag("body") || element->has_tag("frameset")) && element->parent() &&
        !element->parent()->parent())
      body = element;
    if (!body || !is_inside(element, body)) continue;
    auto boxes = loaded.layout->element_boxes(*element);
    // An element without boxes still takes a line and an index; skipping it would shift all later
    // elements against the reference.
    layout::Rect r = boxes ? boxes->border : layout::Rect{};
    text += box_line({index++, element->tag_name(), r.x, r.y, r.right(), r.bottom()}) + "\n";
  }
  return text;
}

Layout parse_layout(const std::string& text) {
  std::istringstream lines(text);
  Layout result;
  std::string line;
  if (std::getline(lines, line)) result.milliseconds = std::atof(line.c_str());
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    Box box;
    // Lines that do not parse are dropped without an error.
    if (read_box(fields, box)) result.boxes.push_back(box);
  }
  return result;
}

PageResult compare_page(const std::string& page, const Boxes& reference, const Boxes& ours) {
  PageResult result;
  result.page = page;
  for (const Box& theirs : reference) {
    ++result.elements;
    // Our boxes are looked up by position, so they must be in index order without gaps. A negative
    // index turns into a huge size_t and fails the range test.
    bool same_element = size_t(theirs.index) < ours.size() && ours[theirs.index].tag == theirs.tag;
    // Infinity keeps an element that does not match out of both counts. One that is off by 1.5
    // counts in within_2 but is still a miss.
    double off = same_element ? worst_edge(ours[theirs.index], theirs) : INFINITY;
    result.within_1 += off <= 1 ? 1 : 0;
    result.within_2 += off <= 2 ? 1 : 0;
    if (off > 1)
      result.misses.push_back({theirs.index, theirs.tag, same_element ? cause_of(ours[theirs.index], theirs) : "tree"});
  }
  return result;
}

std::string feature_of(const std::string& page) {
  static const std::regex numbered("(.*?)-[0-9]+[a-z]?(\\.htm)?");
  std::smatch match;
  // With no ".htm" in the name, rfind gives npos and substr keeps it whole.
  std::string name = page.substr(0, page.rfind(".htm"));
  // The whole name must match, so only the last number goes: "border-12-3" gives "border-12". A
  // name without a number is returned as it is.
  return std::regex_match(name, match, numbered) ? match[1].str() : name;
}

// A prefix must end at a hyphen or at the end of the name: "list-style" is in lists, but "listing"
// is not.
std::string area_of(const std::string& feature) {
  // The first area with a prefix that starts the feature's name wins, so
  // "border-collapse" is a table feature before "border" is a box one.
  struct Area {
    const char* name;
    std::vector<std::string> prefixes;
  };
  static const std::vector<Area> areas = {
      {"generated content",
       {"content", "counter", "counters", "quotes", "before", "after", "first-letter", "first-line"}},
      {"lists", {"list"}},
      {"tables",
       {"table", "border-collapse", "border-conflict", "border-spacing", "collapsing", "column", "empty-cells",
        "caption", "fixed-table", "separated", "row"}},
      {"floats and clearing", {"floats", "float", "clear", "c414", "c5525", "adjacent-floats"}},
      {"positioning",
       {"abspos", "absolute", "position", "relpos", "fixed", "top", "left", "right", "bottom", "z-index",
        "containing-block", "clip", "static"}},
      {"block layout and box model",
       {"margin", "padding", "border", "width", "height", "min", "max", "block", "replaced", "inline-replaced",
        "overflow", "display", "html", "c55"}},
      {"inline layout and text",
       {"inline", "inlines", "line", "vertical-align", "text", "white-space", "word", "letter", "font", "direction",
        "unicode-bidi", "bidi", "character"}},
      {"backgrounds, colours, outlines", {"background", "color", "outline", "visibility", "cursor"}},
  };
  for (const Area& area : areas)
    for (const std::string& prefix : area.prefixes)
      if (feature.rfind(prefix, 0) == 0 && (feature.size() == prefix.size() || feature[prefix.size()] == '-'))
        return area.name;
  return "other";
}

// "P page status milliseconds elements within_1 within_2 detail" for a
// page, then "M index tag cause" for each of its misses.
void write_results(const std::string& path, const std::vector<PageResult>& results) {
  // Written under another name and renamed once closed, so that a reader of the final path does
  // not meet half a file.
  std::ofstream file(path + ".part");
  for (const PageResult& r : results) {
    // Detail comes last because it is read to the end of the line and may contain spaces.
    file << "P " << r.page << ' ' << r.status << ' ' << r.milliseconds << ' ' << r.elements << ' ' << r.within_1 << ' '
         << r.within_2 << ' ' << r.detail << '\n';
    for (const Miss& m : r.misses) file << "M " << m.index << ' ' << m.tag << ' ' << m.cause << '\n';
  }
  file.close();
  std::rename((path + ".part").c_str(), path.c_str());
}

std::vector<PageResult> read_results(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::vector<PageResult> results;
  std::string text;
  while (std::getline(file, text)) {
    std::istringstream line(text);
    std::string kind;
    line >> kind;
    if (kind == "P") {
      PageResult r;
      line >> r.page >> r.status >> r.milliseconds >> r.elements >> r.within_1 >> r.within_2;
      std::getline(line >> std::ws, r.detail);
      results.push_back(r);
    } else if (kind == "M" && !results.empty()) {
      // A miss belongs to the page line before it; miss lines ahead of the first page are ignored.
      Miss m;
      line >> m.index >> m.tag >> m.cause;
      results.back().misses.push_back(m);
    }
  }
  return results;
}

std::string miss_key(const std::string& page, int index, const std::string& tag) {
  return page + ' ' + std::to_string(index) + ' ' + tag;
}

KnownMisses read_known_misses(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  KnownMisses misses;
  std::string text;
  while (std::getline(file, text)) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream line(text);
    std::string page, tag, cause;
    int index;
    if (!(line >> page >> index >> tag)) throw std::runtime_error(path + ": not a miss: " + text);
    // The cause is the rest of the line and may be empty. If a key is listed twice, the later
    // cause wins.
    std::getline(line >> std::ws, cause);
    misses[miss_key(page, index, tag)] = cause;
  }
  return misses;
}

std::vector<std::string> listed_for(const KnownMisses& misses, const std::string& page) {
  std::vector<std::string> keys;
  // Keys are sorted, so those of one page lie together and the walk can stop at the first other
  // one. The space after the name keeps "floats-1" from taking in the keys of "floats-10".
  for (auto it = misses.lower_bound(page + ' '); it != misses.end() && it->first.rfind(page + ' ', 0) == 0; ++it)
    keys.push_back(it->first);
  return keys;
}

void write_known_misses(const std::string& path, const KnownMisses& misses) {
  // The file is replaced as a whole: causes survive through the map, but comment lines added by
  // hand do not.
  std::ofstream file(path);
  file << "# Elements of the CSS 2.1 pages that our engine places more than 1 px away from\n"
          "# Chromium: page, element (index among the elements of <body>, tag), and a word\n"
          "# on the cause. Written by the suite (see doc/css21.md); a cause may be edited by\n"
          "# hand and is kept while the miss stays.\n";
  // Map order is text order, so index 10 comes before 2, and the same misses always give the same
  // file.
  for (const auto& [key, cause] : misses) file << key << ' ' << cause << '\n';
}

}  // namespace css21
