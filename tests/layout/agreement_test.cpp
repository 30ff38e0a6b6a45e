// Agreement with Chromium: every page under tests/pages is laid out by our
// engine and by headless Chromium at the same view size, and the border
// box of every element that has an id is compared on all four edges.
//
// Chromium's rectangles come out through document.title: a copy of the
// page gets a <base> pointing at the page's folder and a load handler that
// writes getBoundingClientRect() of each element there, and --dump-dom
// prints the document after its load event. The view is tall enough that
// neither engine scrolls, so scrollbars take no room on either side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "layout_test_support.h"

namespace {

constexpr int kViewWidth = 800;
constexpr int kViewHeight = 3000;
// Raise these as the engine gets closer to Chromium.
constexpr double kMinimumShareWithin2px = 0.98;
constexpr size_t kChromiumsAtOnce = 8;

struct Edges {
  double left, top, right, bottom;
};
using Rectangles = std::map<std::string, Edges>;

// What Chromium reports of a page. Its viewport is its window less a frame
// whose height depends on how it runs (143 px as root without the sandbox,
// 87 px for a user inside it), so our view takes the size it reports.
struct ChromiumPage {
  int view_width = 0, view_height = 0;
  Rectangles rectangles;
};

std::string read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

const char* kReportScript =
    "<script>window.addEventListener('load',function(){var r=[];"
    "document.querySelectorAll('[id]').forEach(function(e){var b=e.getBoundingClientRect();"
    "r.push(e.id+'='+b.left+','+b.top+','+b.right+','+b.bottom)});"
    "document.title=innerWidth+'x'+innerHeight+'|'+r.join(';')});</script>";

// The page with a <base> for its folder and the reporting script.
std::string instrumented_copy(const std::filesystem::path& page) {
  std::string html = read_file(page);
  std::string base = "<base href=\"file://" + page.parent_path().string() + "/\">";
  size_t head = html.find("<head>");
  if (head != std::string::npos)
    html.insert(head + 6, base);
  else
    html.insert(html.find('>') + 1, base);
  size_t body_end = html.rfind("</body>");
  html.insert(body_end == std::string::npos ? html.size() : body_end, kReportScript);
  return html;
}

// "WIDTHxHEIGHT|id=left,top,right,bottom;..."
ChromiumPage parse_title(const std::string& dom) {
  ChromiumPage page;
  size_t start = dom.find("<title>"), end = dom.find("</title>");
  if (start == std::string::npos || end == std::string::npos) return page;
  std::string title = dom.substr(start + 7, end - start - 7);
  size_t bar = title.find('|');
  if (bar == std::string::npos || std::sscanf(title.c_str(), "%dx%d", &page.view_width, &page.view_height) != 2)
    return page;
  Rectangles& rectangles = page.rectangles;
  std::stringstream entries(title.substr(bar + 1));
  std::string entry;
  while (std::getline(entries, entry, ';')) {
    size_t equals = entry.find('=');
    Edges e{};
    if (equals != std::string::npos &&
        std::sscanf(entry.c_str() + equals + 1, "%lf,%lf,%lf,%lf", &e.left, &e.top, &e.right, &e.bottom) == 4)
      rectangles[entry.substr(0, equals)] = e;
  }
  return page;
}

// Runs Chromium on several pages at once, each with its own profile.
std::vector<ChromiumPage> chromium_rectangles(const std::string& chromium,
                                              const std::vector<std::filesystem::path>& pages,
                                              const std::filesystem::path& scratch) {
  std::vector<ChromiumPage> results(pages.size());
  bool as_root = geteuid() == 0;
  for (size_t first = 0; first < pages.size(); first += kChromiumsAtOnce) {
    std::vector<FILE*> running;
    size_t last = std::min(pages.size(), first + kChromiumsAtOnce);
    for (size_t i = first; i < last; ++i) {
      std::filesystem::path copy = scratch / (pages[i].stem().string() + ".html");
      std::ofstream(copy, std::ios::binary) << instrumented_copy(pages[i]);
      std::filesystem::path profile = scratch / ("profile-" + std::to_string(i));
      std::string command = "'" + chromium +
                            "' --headless --disable-gpu --disable-background-networking "
                            "--disable-component-update --no-first-run --disable-sync --disable-quic "
                            "--user-data-dir='" +
                            profile.string() + "' " + (as_root ? "--no-sandbox " : "") +
                            "--window-size=" + std::to_string(kViewWidth) + "," + std::to_string(kViewHeight) +
                            " --dump-dom 'file://" + copy.string() + "' 2>/dev/null";
      running.push_back(popen(command.c_str(), "r"));
    }
    for (size_t i = first; i < last; ++i) {
      FILE* pipe = running[i - first];
      if (!pipe) continue;
      std::string output;
      char buffer[4096];
      size_t n;
      while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
      pclose(pipe);
      results[i] = parse_title(output);
    }
  }
  return results;
}

Rectangles our_rectangles(const std::filesystem::path& page, int view_width, int view_height) {
  layout_test::LoadedPage loaded = layout_test::load_page_file(page.string());
  Rectangles rectangles;
  if (!loaded.layout) return rectangles;
  loaded.layout->layout(view_width, view_height);
  for (const dom::Element* element : loaded.document->elements()) {
    if (element->id().empty()) continue;
    auto boxes = loaded.layout->element_boxes(*element);
    layout::Rect r = boxes ? boxes->border : layout::Rect{};
    rectangles[element->id()] = {r.x, r.y, r.right(), r.bottom()};
  }
  return rectangles;
}

double worst_edge(const Edges& a, const Edges& b) {
  return std::max(
      {std::abs(a.left - b.left), std::abs(a.top - b.top), std::abs(a.right - b.right), std::abs(a.bottom - b.bottom)});
}

}  // namespace

TEST(LayoutAgreement, ElementBoxesMatchChromiumOnThePageSet) {
  std::string chromium = layout_test::find_chromium();
  if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";
  std::vector<std::filesystem::path> pages;
  for (auto& entry : std::filesystem::directory_iterator(KESTRO_PAGES_DIR))
    if (entry.path().extension() == ".html") pages.push_back(std::filesystem::absolute(entry.path()));
  std::sort(pages.begin(), pages.end());
  ASSERT_GE(pages.size(), 40u);

  std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("kestro-agreement-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch);
  std::vector<ChromiumPage> reference = chromium_rectangles(chromium, pages, scratch);
  std::filesystem::remove_all(scratch);

  size_t total = 0, within_1 = 0, within_2 = 0;
  struct PageReport {
    std::string name;
    size_t off = 0, count = 0;
    std::string worst;
    double worst_difference = 0;
  };
  std::vector<PageReport> reports;
  for (size_t i = 0; i < pages.size(); ++i) {
    ASSERT_FALSE(reference[i].rectangles.empty()) << "Chromium gave no rectangles for " << pages[i];
    Rectangles ours = our_rectangles(pages[i], reference[i].view_width, reference[i].view_height);
    PageReport report;
    report.name = pages[i].stem().string();
    for (auto& [id, theirs] : reference[i].rectangles) {
      auto found = ours.find(id);
      double difference = found == ours.end() ? 1e9 : worst_edge(found->second, theirs);
      ++total;
      ++report.count;
      within_1 += difference <= 1 ? 1 : 0;
      within_2 += difference <= 2 ? 1 : 0;
      if (difference > 2) {
        ++report.off;
        if (difference > report.worst_difference) {
          report.worst_difference = difference;
          std::ostringstream text;
          text << "#" << id << " ours " << (found == ours.end() ? Edges{} : found->second).left << ","
               << (found == ours.end() ? Edges{} : found->second).top << ","
               << (found == ours.end() ? Edges{} : found->second).right << ","
               << (found == ours.end() ? Edges{} : found->second).bottom << " chromium " << theirs.left << ","
               << theirs.top << "," << theirs.right << "," << theirs.bottom;
          report.worst = text.str();
        }
      }
    }
    reports.push_back(report);
  }
  std::sort(reports.begin(), reports.end(), [](const PageReport& a, const PageReport& b) { return a.off > b.off; });
  double share_1 = double(within_1) / double(total), share_2 = double(within_2) / double(total);
  std::printf("agreement: %zu elements on %zu pages; within 1 px: %.1f%%, within 2 px: %.1f%%\n", total, pages.size(),
              100 * share_1, 100 * share_2);
  for (const PageReport& report : reports)
    if (report.off > 0)
      std::printf("  %-24s %zu of %zu off by more than 2 px; worst %s\n", report.name.c_str(), report.off, report.count,
                  report.worst.c_str());
  EXPECT_GE(share_2, kMinimumShareWithin2px);
}
