// Loading a page into a layout without a window, as the engine loads it.
#pragma once

#include <cairo.h>

#include <memory>
#include <ostream>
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

struct Rgb {
  int r, g, b;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

// The body's markup in a page without margins, laid out and painted on white
// at 200 x 200.
class Painted {
 public:
  explicit Painted(const std::string& body);
  ~Painted() { cairo_surface_destroy(m_surface); }
  Painted(const Painted&) = delete;
  Painted& operator=(const Painted&) = delete;

  Rgb at(int x, int y) const;

 private:
  cairo_surface_t* m_surface;
};

// The path of Chromium on PATH ("chromium" or "chromium-browser"); empty
// when neither is there.
std::string find_chromium();

// A channel that differs by more than this makes a pixel differ: what
// anti-aliasing alone moves stays under it.
constexpr int kChannelTolerance = 48;

// The pixels of the rectangle [left, right) x [top, bottom), clipped to both
// pictures, where a colour channel of `ours` and `theirs` differs by more
// than kChannelTolerance; `counted` gets the pixels looked at.
size_t count_differing_pixels(cairo_surface_t* ours, cairo_surface_t* theirs, int left, int top, int right, int bottom,
                              size_t* counted);

}  // namespace layout_test
