// A litehtml 0.6 document container that measures and draws text with
// Pango, through the same font cache as our engine, and paints with Cairo:
// what a player built on litehtml would do.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

namespace litehtml_bench {

class Page {
 public:
  Page(const std::string& html, int width, int height);
  ~Page();
  // Lays the page out again at a width.
  void render(int width);
  void draw(cairo_t* cr);
  int height() const;

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace litehtml_bench
