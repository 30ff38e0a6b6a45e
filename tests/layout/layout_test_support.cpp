/*
 * Loads markup or a file into a document with its layout, paints it to a cairo picture in memory,
 * and reads or compares the pixels. Loading builds the layout object but does not run it: layout()
 * with a view size has to come before painting, as the Painted constructor does. Loading also
 * switches the process's current folder for a while, so loads must not overlap with other threads
 * that use relative paths.
 */
#include "layout_test_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "document/parser.h"
#include "paint/painter.h"

namespace layout_test {

LoadedPage load_page(const std::string& bytes, const std::string& folder) {
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  LoadedPage page;
  page.document = dom::load_html(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
  std::filesystem::current_path(previous);
  // Without a document the layout stays null too, so callers need to test only the layout.
  if (page.document) page.layout = std::make_unique<layout::ViewLayout>(*page.document);
  return page;
}

LoadedPage load_page_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  // The path is made absolute first because a bare "page.html" has an empty parent, which cannot
  // be entered as a folder.
  return load_page(bytes.str(), std::filesystem::absolute(path).parent_path().string());
}

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

Painted::Painted(const std::string& body) {
  std::string html = "<!DOCTYPE html><html><body style='margin:0'>" + body + "</body></html>";
  LoadedPage page = load_page(html, ".");
  m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 200);
  cairo_t* cr = cairo_create(m_surface);
  // A new RGB24 surface is all zeros, which is black; the white also remains when the page does
  // not load.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  if (page.layout) {
    page.layout->layout(200, 200);
    paint::paint_view(*page.layout, cr, {0, 0, 200, 200});
  }
  cairo_destroy(cr);
  cairo_surface_flush(m_surface);
}

Rgb Painted::at(int x, int y) const {
  const unsigned char* row = cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
  // Each pixel is a native 32-bit word with red in bits 16 to 23, so 0x00c82828 reads as 200, 40,
  // 40. The coordinates must lie within 0 to 199.
  uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
  return {int((pixel >> 16) & 0xff), int((pixel >> 8) & 0xff), int(pixel & 0xff)};
}

std::string find_chromium() {
  // The whole of PATH is searched for the first name before the second is tried.
  for (const char* name : {"chromium", "chromium-browser"}) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    std::error_code unreadable;  // a folder of PATH that this user may not enter is passed over
    while (std::getline(dirs, dir, ':'))
      if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / name, unreadable))
        return (std::filesystem::path(dir) / name).string();
  }
  return {};
}

size_t count_differing_pixels(cairo_surface_t* ours, cairo_surface_t* theirs, int left, int top, int right, int bottom,
                              size_t* counted) {
  cairo_surface_flush(ours);
  cairo_surface_flush(theirs);
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min({right, cairo_image_surface_get_width(ours), cairo_image_surface_get_width(theirs)});
  bottom = std::min({bottom, cairo_image_surface_get_height(ours), cairo_image_surface_get_height(theirs)});
  size_t differing = 0;
  for (int y = top; y < bottom; ++y) {
    auto* a = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(ours) +
                                                y * cairo_image_surface_get_stride(ours));
    auto* b = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(theirs) +
                                                y * cairo_image_surface_get_stride(theirs));
    for (int x = left; x < right; ++x)
      for (int shift : {0, 8, 16})
        if (std::abs(int((a[x] >> shift) & 0xff) - int((b[x] >> shift) & 0xff)) > kChannelTolerance) {
          // Counted once per pixel, however many channels differ; a difference of exactly 48 still
          // passes.
          ++differing;
          break;
        }
  }
  // Clipping can cross the edges: a box from 850 to 900 in an 800-wide picture gives right 800,
  // left 850, and -50 would become a huge size_t.
  if (counted) *counted = right > left && bottom > top ? size_t(right - left) * size_t(bottom - top) : 0;
  return differing;
}

}  // namespace layout_test
