// page_pixels [--keep DIR] PAGE.html [ID...]
//
// Compares how Chromium and our engine paint the controls of a page: takes
// Chromium's screenshot of PAGE in an 800 x 900 window, paints ours at the
// same size on white, and prints, for each element named by ID (every
// input, select, textarea and button when no ID is given), the share of
// the pixels of its border box where a channel differs by more than
// layout_test::kChannelTolerance, then the share over all of them. --keep
// writes both pictures into DIR (chromium.png, ours.png) to look at.
// The fonts are those of tests/fonts.conf, for both engines.
#include <cairo.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "layout_test_support.h"
#include "paint/painter.h"

namespace fs = std::filesystem;

namespace {

constexpr int kViewWidth = 800;
constexpr int kViewHeight = 900;

bool chromium_screenshot(const fs::path& page, const fs::path& shot, const fs::path& scratch) {
  std::string chromium = layout_test::find_chromium();
  if (chromium.empty()) {
    std::fprintf(stderr, "page_pixels: chromium is not installed\n");
    return false;
  }
  std::string command = "'" + chromium +
                        "' --headless --disable-gpu --disable-background-networking --disable-component-update "
                        "--no-first-run --disable-sync --disable-quic --user-data-dir='" +
                        (scratch / "profile").string() + "' " + (geteuid() == 0 ? "--no-sandbox " : "") +
                        "--window-size=" + std::to_string(kViewWidth) + "," + std::to_string(kViewHeight) +
                        " --screenshot='" + shot.string() + "' 'file://" + page.string() + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0 && fs::exists(shot);
}

cairo_surface_t* paint_ours(const layout_test::LoadedPage& loaded) {
  cairo_surface_t* ours = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kViewWidth, kViewHeight);
  cairo_t* cr = cairo_create(ours);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  paint::paint_view(*loaded.layout, cr, {0, 0, float(kViewWidth), float(kViewHeight)});
  cairo_destroy(cr);
  return ours;
}

bool is_control(const dom::Element& element) {
  for (const char* tag : {"input", "select", "textarea", "button"})
    if (element.has_tag(tag)) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path keep, page;
  std::set<std::string> ids;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--keep" && i + 1 < argc)
      keep = argv[++i];
    else if (page.empty())
      page = fs::absolute(arg);
    else
      ids.insert(arg);
  }
  if (page.empty()) {
    std::fprintf(stderr, "usage: page_pixels [--keep DIR] PAGE.html [ID...]\n");
    return 2;
  }
  setenv("FONTCONFIG_FILE", KESTRO_FONTS_CONF, 1);
  fs::path scratch = fs::temp_directory_path() / ("kestro-page-pixels-" + std::to_string(getpid()));
  fs::create_directories(scratch);
  fs::path shot = scratch / "chromium.png";
  bool shot_taken = chromium_screenshot(page, shot, scratch);
  cairo_surface_t* theirs = shot_taken ? cairo_image_surface_create_from_png(shot.c_str()) : nullptr;
  layout_test::LoadedPage loaded = layout_test::load_page_file(page.string());
  if (!theirs || cairo_surface_status(theirs) != CAIRO_STATUS_SUCCESS || !loaded.layout) {
    std::fprintf(stderr, "page_pixels: %s\n",
                 !theirs || cairo_surface_status(theirs) != CAIRO_STATUS_SUCCESS ? "Chromium gave no screenshot"
                                                                                 : "cannot load the page");
    if (theirs) cairo_surface_destroy(theirs);
    fs::remove_all(scratch);
    return 1;
  }
  loaded.layout->layout(kViewWidth, kViewHeight);
  cairo_surface_t* ours = paint_ours(loaded);
  if (!keep.empty()) {
    fs::create_directories(keep);
    fs::copy_file(shot, keep / "chromium.png", fs::copy_options::overwrite_existing);
    cairo_surface_write_to_png(ours, (keep / "ours.png").c_str());
  }

  size_t all_counted = 0, all_differing = 0;
  int index = 0;
  for (const dom::Element* element : loaded.document->elements()) {
    ++index;
    bool chosen = ids.empty() ? is_control(*element) : ids.count(element->id()) > 0;
    auto boxes = chosen ? loaded.layout->element_boxes(*element) : std::nullopt;
    if (!boxes) continue;
    const layout::Rect& r = boxes->border;
    size_t counted = 0;
    size_t differing =
        layout_test::count_differing_pixels(ours, theirs, int(std::floor(r.x)), int(std::floor(r.y)),
                                            int(std::ceil(r.right())), int(std::ceil(r.bottom())), &counted);
    std::string name =
        element->id().empty() ? element->tag_name() + "[" + std::to_string(index) + "]" : "#" + element->id();
    std::printf("  %-24s %6zu px %5.1f%%\n", name.c_str(), counted,
                counted ? 100.0 * double(differing) / double(counted) : 0.0);
    all_counted += counted;
    all_differing += differing;
  }
  std::printf("%s: %zu pixels in the boxes, %.2f%% differ\n", page.filename().c_str(), all_counted,
              all_counted ? 100.0 * double(all_differing) / double(all_counted) : 0.0);
  cairo_surface_destroy(ours);
  cairo_surface_destroy(theirs);
  fs::remove_all(scratch);
  return 0;
}
