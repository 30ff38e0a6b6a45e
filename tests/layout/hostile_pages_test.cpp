// Hostile pages: each row is loaded, laid out and painted in a child
// process under a hang timeout and, in the plain build, an address-space
// cap, so that an endless loop or a runaway allocation fails its own row
// and not the machine. The child reports the border box of every element
// with an id; the row says what that must be. The time and peak memory of
// each child are printed as measured figures, not checked.
#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "layout_test_support.h"
#include "paint/painter.h"

namespace {

constexpr unsigned kHangSeconds = 30;
// AddressSanitizer reserves terabytes of shadow memory, so its builds run
// uncapped. GCC tells of it with __SANITIZE_ADDRESS__, Clang with
// __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define KESTRO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRO_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef KESTRO_ADDRESS_SANITIZER
constexpr bool kCapAddressSpace = false;
#else
constexpr bool kCapAddressSpace = true;
#endif
constexpr rlim_t kAddressSpaceCap = rlim_t(2) << 30;

struct HostilePage {
  const char* name;
  std::string html;
  std::string expected;            // "id left top right bottom", one element a line, rounded; then the pixel
  int pixel_x = -1, pixel_y = -1;  // a point whose painted colour is reported as "pixel RRGGBB"
};

const char* kHead = "<!DOCTYPE html><style>body{margin:0;font:16px sans-serif}</style>";

// A missing picture: as wide as its alt text, as high as the line.
const char* kAltText = "i 0 0 63 18\n";
const char* kStyledParagraph = "<p id=p>x</p>";
const char* kStyled = "p 10 16 800 34\n";  // p { margin-left: 10px }
const char* kUnstyled = "p 0 16 800 34\n";

std::string repeated(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

std::string numbered_attributes(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += " a" + std::to_string(i) + "=" + std::to_string(i);
  return out;
}

// The folder the pages load from: a FIFO, a folder, sheets over budgets,
// and the pictures of tests/pages.
class Fixtures : public testing::Environment {
 public:
  void SetUp() override {
    std::filesystem::create_directories(folder / "folder");
    mkfifo((folder / "fifo").c_str(), 0600);
    std::filesystem::create_directory_symlink(std::filesystem::path(KESTRO_PAGES_DIR) / "images", folder / "images");
    {
      std::ofstream huge(folder / "huge.css", std::ios::binary);
      huge << "p { margin-left: 10px }";
    }
    std::filesystem::resize_file(folder / "huge.css", (16u << 20) + 1);
    std::ofstream(folder / "fan-out.css")
        << "@import './fan-out.css'; @import '././fan-out.css'; p { margin-left: 10px }";
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  static inline const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kestro-hostile-" + std::to_string(getpid()));
};
testing::Environment* const kFixtures = testing::AddGlobalTestEnvironment(new Fixtures);

std::ostream& operator<<(std::ostream& out, const HostilePage& page) { return out << page.name; }

// Where Chromium puts each element, rounded to whole pixels.
const HostilePage kPages[] = {
    {"FloatWiderThanItsBlock",
     std::string(kHead) +
         "<div style='width:100px'><img id=f style='float:left' width=150 height=20><span id=t>x</span>",
     "f 0 0 150 20\nt 0 20 8 37\n"},
    {"RightFloatWiderThanItsBlock",
     std::string(kHead) +
         "<div style='width:100px'><img id=f style='float:right' width=150 height=20><span id=t>x</span>",
     "f -50 0 100 20\nt 0 20 8 37\n"},
    {"WideFloatBelowANarrowOne",
     std::string(kHead) + "<div style='width:100px'><img id=f1 style='float:left' width=60 height=30>"
                          "<img id=f2 style='float:left' width=150 height=20><span id=t>x</span>",
     "f1 0 0 60 30\nf2 0 30 150 50\nt 60 0 68 17\n"},
    {"WideFloatAfterAWord",
     std::string(kHead) +
         "<div style='width:100px'><span id=t1>aaa</span> <img id=f style='float:left' width=150 height=20>"
         "<span id=t2>bbb</span>",
     "t1 0 0 27 17\nf 0 18 150 38\nt2 31 0 58 17\n"},
    {"TwoWideFloats",
     std::string(kHead) + "<div style='width:100px'><img id=f1 style='float:left' width=150 height=20>"
                          "<img id=f2 style='float:right' width=150 height=20><span id=t>x y</span>",
     "f1 0 0 150 20\nf2 -50 20 100 40\nt 0 40 20 57\n"},
    // The shape of three pages of the CSS 2.1 suite that hung.
    {"ClearingFloatsInAOnePixelBody",
     "<!DOCTYPE html><style>body{margin:0;font:12px sans-serif;width:1px}"
     "body>div{float:left;clear:left;margin:1px;height:2em;border:3px solid}"
     "span{display:inline-block;height:1em;width:1em}</style>"
     "<div id=a>X</div><div id=b><span></span>&#x200B;<span style='width:6em'></span></div>"
     "<div id=c><span></span><br><span style='width:2em'></span></div>",
     "a 1 1 15 31\nb 1 33 79 63\nc 1 65 31 95\n"},
    {"FloatAfterAWordWiderThanItsBlock",
     std::string(kHead) + "<div style='width:50px'><span id=t>XXXXXXXX</span> <div id=f style='float:right'>XXX</div>",
     "t 0 0 85 17\nf 18 18 50 36\n"},
    // Fractional positions: the line's top relative to its block rounded to
    // just above where the float beside it ends, so it met that float again.
    {"WordBelowAFloatEndingBetweenPixels",
     std::string(kHead) + "<div style='width:100px;margin-top:0.3px'>"
                          "<div id=f1 style='float:left;width:100px;height:0.1px'></div>"
                          "<div id=f2 style='float:left;width:50px;height:1px'></div><span id=t>XXXXXXXX</span>",
     "f1 0 0 100 0\nf2 0 0 50 1\nt 0 1 85 18\n"},
    // Blocks that avoid floats try the rooms beside them: thousands of
    // floats, and nested blocks that each lay out their child to see
    // whether it fits (twice a level, were it not for the pass's budget).
    {"BlocksBesideThousandsOfFloats",
     std::string(kHead) + "<div style='width:300px'>" +
         repeated("<div style='float:left;clear:left;width:200px;height:1px'></div>", 3000) +
         "<div id=a style='overflow:hidden;height:10px'></div>"
         "<div id=b style='overflow:hidden;width:150px;height:10px'></div></div>",
     "a 200 0 300 10\nb 0 3000 150 3010\n"},
    {"NestedBlocksBesideFloats",
     std::string(kHead) + "<div style='width:300px'>" +
         repeated("<div style='overflow:hidden'><div style='float:left;width:1px;height:1px'></div>"
                  "<div style='float:left;clear:left;width:2px;height:1px'></div>",
                  40) +
         "<span id=t>x</span>" + repeated("</div>", 41),
     "t 80 0 88 17\n"},
    // Files that are no regular file are missing: alt text, or no sheet.
    {"MissingPicture", std::string(kHead) + "<img id=i src=no-such-file.png alt='A lantern'>", kAltText},
    {"FifoAsPicture", std::string(kHead) + "<img id=i src=fifo alt='A lantern'>", kAltText},
    {"FolderAsPicture", std::string(kHead) + "<img id=i src=folder alt='A lantern'>", kAltText},
    {"DeviceAsPicture", std::string(kHead) + "<img id=i src=/dev/zero alt='A lantern'>", kAltText},
    {"FifoAsStyleSheet", std::string(kHead) + "<link rel=stylesheet href=fifo>" + kStyledParagraph, kUnstyled},
    {"DeviceAsStyleSheet", std::string(kHead) + "<link rel=stylesheet href=/dev/zero>" + kStyledParagraph, kUnstyled},
    {"DeviceImported", std::string(kHead) + "<style>@import url(/dev/zero);</style>" + kStyledParagraph, kUnstyled},
    {"FolderAsStyleSheet", std::string(kHead) + "<link rel=stylesheet href=folder>" + kStyledParagraph, kUnstyled},
    {"StyleSheetOverItsBudget", std::string(kHead) + "<link rel=stylesheet href=huge.css>" + kStyledParagraph,
     kUnstyled},
    // Each level imports the sheet twice under new names ("./", "././"):
    // the page's budget of sheet files ends it, and the rule holds.
    {"ImportsUnderEverNewNames", std::string(kHead) + "<link rel=stylesheet href=fan-out.css>" + kStyledParagraph,
     kStyled},
    // Pictures are measured before they are decoded.
    {"PictureWithinTheBudget", std::string(kHead) + "<img id=i src=images/red-100x80.png alt='A lantern'>",
     "i 0 0 100 80\npixel c82828\n", 50, 40},
    {"PictureDeclaringThirtyThousandSquared",
     std::string(kHead) + "<img id=i src=images/header-30000x30000.png alt='A lantern'>", kAltText},
    {"PictureOverThePixelBudget", std::string(kHead) + "<img id=i src=images/grey-9000x9000.png alt='A lantern'>",
     kAltText},
    {"BackgroundOverThePixelBudget",
     std::string(kHead) + "<p id=p style='background:url(images/grey-9000x9000.png)'>x</p>",
     "p 0 16 800 34\npixel ffffff\n", 400, 25},
    // Integers beyond int's range are clamped to it.
    {"LargestZIndexPaintsOnTop",
     std::string(kHead) + "<div style='position:absolute;width:50px;height:50px;background:#00f;z-index:2147483647'>"
                          "</div><div style='position:absolute;width:50px;height:50px;background:#0f0;z-index:1'>",
     "pixel 0000ff\n", 25, 25},
    {"SmallestZIndexPaintsBelow",
     std::string(kHead) + "<div style='position:absolute;width:50px;height:50px;background:#00f;z-index:-1'></div>"
                          "<div style='position:absolute;width:50px;height:50px;background:#0f0;z-index:-99999999999'>",
     "pixel 0000ff\n", 25, 25},
    // Lengths past what layout units reach are held to the largest one.
    {"HeightPastTheLargestLength", std::string(kHead) + "<div id=a style='height:1e30px;width:50px'></div>",
     "a 0 0 50 33554428\n"},
    {"PercentageHeightPastTheLargestLength",
     std::string(kHead) + "<div style='height:100px'><div id=b style='height:5e37%;width:50px'></div></div>",
     "b 0 0 50 33554428\n"},
    {"ListNumbersAtTheEdge",
     std::string(kHead) +
         "<ol id=a start=2147483647><li>a<li>b</ol><ol id=b reversed start=-99999999999><li>a<li>b</ol>",
     "a 0 16 800 52\nb 0 68 800 104\n"},
    // Gumbo alone would take seconds: each attribute was checked against
    // all the earlier ones. The rule holds only when the last one is kept.
    {"FiftyThousandAttributes",
     std::string(kHead) + "<style>p[a0='0'][a49999='49999'] { margin-left: 10px }</style><p id=p" +
         numbered_attributes(50000) + ">x</p>",
     kStyled},
};

// In the child: lays the page out and paints it, and reports the boxes.
std::string lay_out_and_report(const HostilePage& row) {
  layout_test::LoadedPage page = layout_test::load_page(row.html, Fixtures::folder.string());
  if (!page.layout) return "no page\n";
  page.layout->layout(800, 600);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600);
  cairo_t* cr = cairo_create(surface);
  paint::paint_view(*page.layout, cr, {0, 0, 800, 600});
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  std::ostringstream report;
  for (const dom::Element* element : page.document->elements()) {
    if (element->id().empty()) continue;
    auto boxes = page.layout->element_boxes(*element);
    layout::Rect r = boxes ? boxes->border : layout::Rect{};
    report << element->id() << " " << std::lround(r.x) << " " << std::lround(r.y) << " " << std::lround(r.right())
           << " " << std::lround(r.bottom()) << "\n";
  }
  if (row.pixel_x >= 0) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    uint32_t pixel;
    std::memcpy(&pixel, data + row.pixel_y * cairo_image_surface_get_stride(surface) + row.pixel_x * 4, 4);
    char colour[16];
    std::snprintf(colour, sizeof colour, "%06x", unsigned(pixel & 0xFFFFFF));
    report << "pixel " << colour << "\n";
  }
  cairo_surface_destroy(surface);
  return report.str();
}

struct ChildOutcome {
  std::string report;
  std::string failure;  // empty when the child ended normally
  double seconds = 0;
  long peak_kb = 0;
};

ChildOutcome run_in_child(const HostilePage& row) {
  int out[2];
  if (pipe(out) != 0) return {"", "no pipe"};
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    if (kCapAddressSpace) {
      rlimit cap{kAddressSpaceCap, kAddressSpaceCap};
      setrlimit(RLIMIT_AS, &cap);
    }
    alarm(kHangSeconds);
    std::string report;
    try {
      report = lay_out_and_report(row);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", row.name, e.what());
      _exit(4);
    }
    for (size_t done = 0; done < report.size();) {
      ssize_t n = write(out[1], report.data() + done, report.size() - done);
      if (n <= 0) _exit(3);
      done += size_t(n);
    }
    _exit(0);
  }
  close(out[1]);
  ChildOutcome outcome;
  char buffer[4096];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) outcome.report.append(buffer, size_t(n));
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  outcome.peak_kb = usage.ru_maxrss;
  if (WIFSIGNALED(status))
    outcome.failure = WTERMSIG(status) == SIGALRM ? "hung: still running after " + std::to_string(kHangSeconds) + " s"
                                                  : std::string("killed by ") + strsignal(WTERMSIG(status)) +
                                                        " (out of memory under the cap, or a crash)";
  else if (WEXITSTATUS(status) == 4)
    outcome.failure = "threw (out of memory under the cap?)";
  else if (WEXITSTATUS(status) != 0)
    outcome.failure = "exited with " + std::to_string(WEXITSTATUS(status));
  return outcome;
}

class HostilePages : public testing::TestWithParam<HostilePage> {};

TEST_P(HostilePages, EndInTimeAndShowThePage) {
  const HostilePage& row = GetParam();
  ChildOutcome outcome = run_in_child(row);
  std::printf("[ measured ] %s: %.3f s, peak %ld MB\n", row.name, outcome.seconds, outcome.peak_kb / 1024);
  ASSERT_EQ(outcome.failure, "");
  EXPECT_EQ(outcome.report, row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, HostilePages, testing::ValuesIn(kPages),
                         [](const testing::TestParamInfo<HostilePage>& info) { return info.param.name; });

}  // namespace
