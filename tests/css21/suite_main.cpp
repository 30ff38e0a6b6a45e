// css21_suite: the CSS 2.1 pages as an agreement test (doc/css21.md).
//
//   css21_suite run --shard I --shards N --results DIR
//       Lays out every Nth page (from the Ith), each in a child process with
//       a time limit, compares every element with Chromium's box and with the
//       known-miss list, and writes DIR/shard-I.txt. Fails on a page that
//       hangs or crashes, on a miss that is not on the list, and on a listed
//       miss that is fixed.
//   css21_suite report --shards N --results DIR
//       Sums the shards up: shares of elements within 1 and 2 px, pages right
//       throughout, a table by feature, layout times. With KESTRO_CSS21_UPDATE=1
//       in the environment the shards pass whatever the list says and the
//       report writes the list anew.
//   css21_suite show PAGE
//       Prints every element of one page, ours beside Chromium's, to see
//       what a miss is.
//   css21_suite pixels --shots DIR [--ours DIR]
//       Paints every page that has a Chromium screenshot in DIR (from
//       make-references --shots) and counts the pixels that differ.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "isolated.h"
#include "layout_test_support.h"
#include "paint/painter.h"
#include "suite.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSuite = KESTRO_CSS21_DIR;
const fs::path kPages = kSuite / "pages";
const fs::path kReferences = kSuite / "references.txt";
const fs::path kKnownMisses = kSuite / "known-misses.txt";
// Far above the slowest page (about a second); a page past it hangs.
constexpr double kHangSeconds = 20;

bool updating_list() {
  const char* update = std::getenv("KESTRO_CSS21_UPDATE");
  return update && *update && std::strcmp(update, "0") != 0;
}

std::vector<std::string> page_names() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kPages))
    if (entry.path().extension() == ".htm") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

fs::path shard_file(const fs::path& results, int shard) {
  return results / ("shard-" + std::to_string(shard) + ".txt");
}

// Loads the fonts once in the parent, so that each child starts warm.
void warm_up() {
  layout_test::LoadedPage page = layout_test::load_page(
      "<p>serif <tt>mono</tt> <span style='font-family:sans-serif'>sans</span> <b>bold</b> <i>italic</i></p>",
      kPages.string());
  if (page.layout) page.layout->layout(css21::kViewWidth, css21::kViewHeight);
}

std::string percent(size_t part, size_t whole) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", whole ? 100.0 * double(part) / double(whole) : 0.0);
  return text;
}

// ---- run: one shard

int run_shard(int shard, int shards, const fs::path& results) {
  auto references = css21::read_references(kReferences.string());
  auto known = css21::read_known_misses(kKnownMisses.string());
  bool update = updating_list();
  warm_up();

  std::vector<css21::PageResult> pages;
  std::vector<std::string> failures;
  std::vector<std::string> names = page_names();
  for (size_t i = size_t(shard); i < names.size(); i += size_t(shards)) {
    const std::string& name = names[i];
    auto reference = references.find(name);
    if (reference == references.end()) {
      failures.push_back(name + ": no reference boxes (run tests/css21/make-references --only " + name + ")");
      continue;
    }
    css21::IsolatedResult run =
        css21::run_isolated([&] { return css21::lay_out_page((kPages / name).string()); }, kHangSeconds);
    css21::PageResult page;
    if (run.outcome == css21::Outcome::Finished) {
      css21::Layout ours = css21::parse_layout(run.output);
      page = css21::compare_page(name, reference->second, ours.boxes);
      page.milliseconds = ours.milliseconds;
    } else {
      // Its elements count as missed, but name no miss of their own: the
      // page fails as a whole.
      page = css21::compare_page(name, reference->second, {});
      page.misses.clear();
      page.status = run.outcome == css21::Outcome::Hung ? "hang" : "crash";
      page.detail = run.outcome == css21::Outcome::Hung ? "no layout within " + std::to_string(int(kHangSeconds)) + " s"
                                                        : run.detail;
      failures.push_back(name + ": " + page.status + " (" + page.detail + ")");
    }
    // The list must say exactly what misses: nothing new, nothing fixed.
    std::set<std::string> missed;
    for (const css21::Miss& miss : page.misses) {
      std::string key = css21::miss_key(name, miss.index, miss.tag);
      missed.insert(key);
      if (!update && page.status == "ok" && !known.count(key))
        failures.push_back("new miss: " + key + " " + miss.cause);
    }
    for (const std::string& key : css21::listed_for(known, name))
      if (!update && page.status == "ok" && !missed.count(key))
        failures.push_back("fixed, take it off known-misses.txt: " + key);
    pages.push_back(std::move(page));
  }
  fs::create_directories(results);
  css21::write_results(shard_file(results, shard).string(), pages);

  size_t elements = 0, within_1 = 0;
  for (const auto& page : pages) elements += page.elements, within_1 += page.within_1;
  std::printf("css21 shard %d of %d: %zu pages, %zu elements, %s within 1 px\n", shard, shards, pages.size(), elements,
              percent(within_1, elements).c_str());
  for (const std::string& failure : failures) std::printf("  %s\n", failure.c_str());
  if (!failures.empty())
    std::printf("  (a change that is meant: KESTRO_CSS21_UPDATE=1 ctest -L css21 writes the list anew)\n");
  return failures.empty() ? 0 : 1;
}

// ---- report: all shards

struct Tally {
  size_t pages = 0, right = 0, elements = 0, within_1 = 0, within_2 = 0;
  void add(const css21::PageResult& page) {
    ++pages;
    right += page.status == "ok" && page.within_1 == page.elements ? 1 : 0;
    elements += page.elements;
    within_1 += page.within_1;
    within_2 += page.within_2;
  }
  size_t misses() const { return elements - within_1; }
};

// One line a group, most misses first.
void print_tally_table(std::ostream& out, const char* heading, const std::map<std::string, Tally>& groups) {
  std::vector<const std::pair<const std::string, Tally>*> rows;
  for (const auto& group : groups) rows.push_back(&group);
  std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->second.misses() > b->second.misses(); });
  char line[160];
  std::snprintf(line, sizeof line, "\n  %-40s %6s %6s %9s %9s %9s %7s\n", heading, "pages", "right", "elements",
                "within 1", "within 2", "misses");
  out << line;
  for (const auto* row : rows) {
    const Tally& t = row->second;
    std::snprintf(line, sizeof line, "  %-40s %6zu %6zu %9zu %9s %9s %7zu\n", row->first.c_str(), t.pages, t.right,
                  t.elements, percent(t.within_1, t.elements).c_str(), percent(t.within_2, t.elements).c_str(),
                  t.misses());
    out << line;
  }
}

void print_report(std::ostream& out, const std::vector<css21::PageResult>& pages) {
  Tally all;
  std::map<std::string, Tally> by_feature, by_area;
  std::vector<const css21::PageResult*> failed;
  for (const auto& page : pages) {
    all.add(page);
    by_feature[css21::feature_of(page.page)].add(page);
    by_area[css21::area_of(css21::feature_of(page.page))].add(page);
    if (page.status != "ok") failed.push_back(&page);
  }
  out << "CSS 2.1 suite: " << all.pages << " pages, " << all.elements << " elements\n"
      << "  elements within 1 px: " << percent(all.within_1, all.elements)
      << ", within 2 px: " << percent(all.within_2, all.elements) << "\n"
      << "  pages right throughout (every element within 1 px): " << percent(all.right, all.pages) << " (" << all.right
      << ")\n"
      << "  pages that hang or crash: " << failed.size() << "\n";
  for (const auto* page : failed) out << "    " << page->page << " " << page->status << " " << page->detail << "\n";

  print_tally_table(out, "area", by_area);
  print_tally_table(out, "feature", by_feature);

  char line[160];
  std::vector<const css21::PageResult*> by_time;
  double total = 0;
  for (const auto& page : pages) by_time.push_back(&page), total += page.milliseconds;
  std::sort(by_time.begin(), by_time.end(), [](auto* a, auto* b) { return a->milliseconds > b->milliseconds; });
  if (by_time.empty()) return;
  std::snprintf(line, sizeof line, "\n  layout time (load, style, layout): %.0f ms in all, median %.2f ms; slowest:\n",
                total, by_time[by_time.size() / 2]->milliseconds);
  out << line;
  for (size_t i = 0; i < std::min<size_t>(5, by_time.size()); ++i) {
    std::snprintf(line, sizeof line, "    %-40s %.1f ms\n", by_time[i]->page.c_str(), by_time[i]->milliseconds);
    out << line;
  }
}

int report(int shards, const fs::path& results) {
  std::vector<css21::PageResult> pages;
  for (int shard = 0; shard < shards; ++shard) {
    auto part = css21::read_results(shard_file(results, shard).string());
    pages.insert(pages.end(), part.begin(), part.end());
  }
  std::sort(pages.begin(), pages.end(), [](const auto& a, const auto& b) { return a.page < b.page; });
  std::ostringstream text;
  print_report(text, pages);
  std::ofstream(results / "report.txt") << text.str();
  std::cout << text.str();
  std::cout << "(also in " << (results / "report.txt").string() << ")\n";

  auto known = css21::read_known_misses(kKnownMisses.string());
  if (updating_list()) {
    css21::KnownMisses list;
    for (const auto& page : pages) {
      // A page that did not finish keeps what the list said of it.
      if (page.status != "ok")
        for (const std::string& key : css21::listed_for(known, page.page)) list[key] = known[key];
      for (const css21::Miss& miss : page.misses) {
        std::string key = css21::miss_key(page.page, miss.index, miss.tag);
        auto old = known.find(key);
        list[key] = old != known.end() ? old->second : miss.cause;
      }
    }
    css21::write_known_misses(kKnownMisses.string(), list);
    std::cout << "wrote " << list.size() << " known misses to " << kKnownMisses.string() << "\n";
    return 0;
  }
  // Entries for pages the suite no longer has would never be checked.
  std::set<std::string> names;
  for (const auto& page : pages) names.insert(page.page);
  int stale = 0;
  for (const auto& entry : known)
    if (!names.count(entry.first.substr(0, entry.first.find(' ')))) {
      std::cout << "known-misses.txt names a page the suite does not have: " << entry.first << "\n";
      ++stale;
    }
  return stale ? 1 : 0;
}

// ---- show: one page, element by element

int show(const std::string& name) {
  auto references = css21::read_references(kReferences.string());
  auto reference = references.find(name);
  if (reference == references.end()) throw std::runtime_error("no reference boxes for " + name);
  css21::Layout ours = css21::parse_layout(css21::lay_out_page((kPages / name).string()));
  std::printf("%s: index tag, ours left top right bottom | Chromium's\n", name.c_str());
  for (const css21::Box& theirs : reference->second) {
    const css21::Box* mine = size_t(theirs.index) < ours.boxes.size() ? &ours.boxes[theirs.index] : nullptr;
    std::printf("%4d %-10s", theirs.index, theirs.tag.c_str());
    if (mine)
      std::printf(" %-10s %8.2f %8.2f %8.2f %8.2f |", mine->tag.c_str(), mine->left, mine->top, mine->right,
                  mine->bottom);
    else
      std::printf(" %-10s %35s |", "(none)", "");
    std::printf(" %8.2f %8.2f %8.2f %8.2f\n", theirs.left, theirs.top, theirs.right, theirs.bottom);
  }
  return 0;
}

// ---- pixels: ours against Chromium's screenshots

// Paints the page as a window shows it, on white, and counts the pixels of
// the view (less scrollbars, whose look differs) where a channel differs by
// more than the tolerance. Returns "differing counted".
std::string compare_pixels(const fs::path& page, const fs::path& shot, const fs::path& ours_out) {
  cairo_surface_t* theirs = cairo_image_surface_create_from_png(shot.c_str());
  if (cairo_surface_status(theirs) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(theirs);
    return "unreadable";
  }
  layout_test::LoadedPage loaded = layout_test::load_page_file(page.string());
  if (!loaded.layout) return "unloadable";
  loaded.layout->layout(css21::kViewWidth, css21::kViewHeight);
  cairo_surface_t* ours = cairo_image_surface_create(CAIRO_FORMAT_RGB24, css21::kViewWidth, css21::kViewHeight);
  cairo_t* cr = cairo_create(ours);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  paint::paint_view(*loaded.layout, cr, {0, 0, float(css21::kViewWidth), float(css21::kViewHeight)});
  cairo_destroy(cr);
  cairo_surface_flush(ours);
  cairo_surface_flush(theirs);
  if (!ours_out.empty()) cairo_surface_write_to_png(ours, ours_out.c_str());

  layout::Rect view = loaded.layout->view_rect();
  size_t counted = 0;
  size_t differing =
      layout_test::count_differing_pixels(ours, theirs, 0, 0, int(view.width), int(view.height), &counted);
  cairo_surface_destroy(ours);
  cairo_surface_destroy(theirs);
  return std::to_string(differing) + " " + std::to_string(counted);
}

int pixels(const fs::path& shots, const fs::path& ours) {
  if (!ours.empty()) fs::create_directories(ours);
  warm_up();
  struct Score {
    std::string page;
    double share;
  };
  std::vector<Score> scores;
  std::vector<std::string> failures;
  for (const std::string& name : page_names()) {
    fs::path shot = shots / (name + ".png");
    if (!fs::exists(shot)) continue;
    fs::path out = ours.empty() ? fs::path() : ours / (name + ".png");
    auto run = css21::run_isolated([&] { return compare_pixels(kPages / name, shot, out); }, kHangSeconds);
    size_t differing = 0, counted = 0;
    if (run.outcome != css21::Outcome::Finished ||
        std::sscanf(run.output.c_str(), "%zu %zu", &differing, &counted) != 2 || counted == 0) {
      failures.push_back(name + ": " + (run.outcome == css21::Outcome::Finished ? run.output : run.detail));
      continue;
    }
    scores.push_back({name, double(differing) / double(counted)});
  }
  std::sort(scores.begin(), scores.end(), [](const Score& a, const Score& b) { return a.share > b.share; });
  size_t close = std::count_if(scores.begin(), scores.end(), [](const Score& s) { return s.share < 0.01; });
  std::printf("pixels: %zu pages compared; under 1%% of pixels differing (a channel off by more than %d): %s (%zu)\n",
              scores.size(), layout_test::kChannelTolerance, percent(close, scores.size()).c_str(), close);
  std::printf("worst pages (share of pixels differing):\n");
  for (size_t i = 0; i < std::min<size_t>(25, scores.size()); ++i)
    std::printf("  %-44s %.1f%%\n", scores[i].page.c_str(), 100 * scores[i].share);
  for (const std::string& failure : failures) std::printf("  not compared: %s\n", failure.c_str());
  return failures.empty() ? 0 : 1;
}

int usage() {
  std::cerr << "usage: css21_suite run --shard I --shards N --results DIR\n"
               "       css21_suite report --shards N --results DIR\n"
               "       css21_suite show PAGE\n"
               "       css21_suite pixels --shots DIR [--ours DIR]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  std::string command = argv[1];
  std::map<std::string, std::string> options;
  for (int i = 2; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
  try {
    int shards = options.count("--shards") ? std::atoi(options["--shards"].c_str()) : 1;
    if (command == "run" && shards > 0 && options.count("--shard") && options.count("--results"))
      return run_shard(std::atoi(options["--shard"].c_str()), shards, options["--results"]);
    if (command == "report" && shards > 0 && options.count("--results")) return report(shards, options["--results"]);
    if (command == "show" && argc == 3) return show(argv[2]);
    if (command == "pixels" && options.count("--shots")) return pixels(options["--shots"], options["--ours"]);
  } catch (const std::exception& error) {
    std::cerr << "css21_suite: " << error.what() << "\n";
    return 1;
  }
  return usage();
}
