// render-page [--size WxH] [--full] [--rects] [--body-rects] PAGE.html OUT.png
//
// Lays PAGE out in a view of W x H (800 x 600 unless given) and paints it
// into OUT.png. --full makes the picture as tall as the document; --rects
// prints the border box of every element that has an id, one a line:
// "id left top right bottom", document coordinates. --body-rects prints
// body and every element in it instead, "index tag left top right bottom",
// the index counting in document order from body (0); an element without
// a box gets zeros, as getBoundingClientRect gives it.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "document/parser.h"
#include "layout/view_layout.h"
#include "paint/painter.h"

static bool is_inside(const dom::Element& element, const dom::Element& ancestor) {
  for (const dom::Element* e = &element; e; e = e->parent())
    if (e == &ancestor) return true;
  return false;
}

static void print_body_rects(const dom::Document& document, const layout::ViewLayout& view) {
  const dom::Element* body = nullptr;
  int index = 0;
  for (const dom::Element* element : document.elements()) {
    if (!body && element->has_tag("body")) body = element;
    if (!body || !is_inside(*element, *body)) continue;
    auto boxes = view.element_boxes(*element);
    layout::Rect r = boxes ? boxes->border : layout::Rect{};
    std::printf("%d %s %g %g %g %g\n", index++, element->tag_name().c_str(), r.x, r.y, r.right(), r.bottom());
  }
}

int main(int argc, char** argv) {
  int width = 800, height = 600;
  bool full = false, rects = false, body_rects = false;
  std::string page, out;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--size" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        std::cerr << "render-page: --size wants WxH\n";
        return 2;
      }
    } else if (arg == "--full") {
      full = true;
    } else if (arg == "--rects") {
      rects = true;
    } else if (arg == "--body-rects") {
      body_rects = true;
    } else if (page.empty()) {
      page = arg;
    } else {
      out = arg;
    }
  }
  if (page.empty() || out.empty()) {
    std::cerr << "usage: render-page [--size WxH] [--full] [--rects] [--body-rects] PAGE.html OUT.png\n";
    return 2;
  }
  std::ifstream file(page, std::ios::binary);
  if (!file) {
    std::cerr << "render-page: cannot read " << page << "\n";
    return 1;
  }
  std::stringstream bytes;
  bytes << file.rdbuf();
  std::string text = bytes.str();
  // Decoded and resolved as the engine loads a page a game shows from the
  // page's folder.
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::absolute(page).parent_path());
  auto document = dom::load_html(reinterpret_cast<const BYTE*>(text.data()), text.size());
  std::filesystem::current_path(previous);
  if (!document) {
    std::cerr << "render-page: cannot parse " << page << "\n";
    return 1;
  }
  layout::ViewLayout view(*document);
  view.layout(width, height);
  if (full && view.document_height() > height) {
    height = int(std::ceil(view.document_height()));
    view.layout(width, height);
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  paint::paint_view(view, cr, {0, 0, float(width), float(height)});
  cairo_destroy(cr);
  cairo_status_t status = cairo_surface_write_to_png(surface, out.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::cerr << "render-page: cannot write " << out << "\n";
    return 1;
  }
  if (rects)
    for (const dom::Element* element : document->elements()) {
      if (element->id().empty()) continue;
      auto boxes = view.element_boxes(*element);
      if (!boxes) continue;
      std::printf("%s %g %g %g %g\n", element->id().c_str(), boxes->border.x, boxes->border.y, boxes->border.right(),
                  boxes->border.bottom());
    }
  if (body_rects) print_body_rects(*document, view);
  return 0;
}
