// Page load (parse, style, layout, paint of the first screen) and
// relayout after a resize, on quest-like pages of 20 KB, 100 KB and 1 MB;
// the same with Debian's litehtml 0.6 in the same run.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <string>

#include "document/parser.h"
#include "layout/view_layout.h"
#include "paint/painter.h"
#ifdef KESTRO_WITH_LITEHTML
#include "litehtml_container.h"
#endif

namespace {

// The same size is used for layout, for the clip and for the Surface, so painting covers only the
// first screen while layout covers the whole page.
constexpr int kViewWidth = 1024, kViewHeight = 768;

// A page as text quests write them: chapters with a picture floated beside
// the text, Cyrillic and Latin paragraphs with inline styles, a small
// inventory table and a list of choices, repeated to the size asked.
std::string quest_page(size_t bytes) {
  // Page-wide rules sit in one style block, so the benchmarks also pay for matching element, class
  // and descendant selectors.
  std::string html =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
      "body{font-family:Georgia,serif;background:#f4ecd8;margin:40px;color:#222}"
      "h2{color:#2b3a55;margin-top:1.5em}a{color:#8a3b2b}.stat{font-weight:bold}"
      "table.inv td{padding:2px 6px;border-bottom:1px solid #ccc}ul.choices{list-style:none;padding:0}"
      "</style></head><body>";
  // The size is tested before each section is added, so the page ends past the target by up to one
  // section plus the closing tags. It counts bytes, and a Cyrillic letter takes two in UTF-8.
  for (int section = 1; html.size() < bytes; ++section) {
    std::string n = std::to_string(section);
    // The section number goes into the heading, the four link targets and the gold cell, so no two
    // sections are identical. The picture's path is relative and needs KESTRO_PAGES_DIR as its
    // base.
    html += "<h2>Глава " + n +
            ": У старого маяка</h2>"
            "<p><img src=\"images/blue-40x40.png\" style=\"float:left;margin:0 8px 4px 0\">"
            "Ветер крепчает, и дверь маяка стоит открытой. Тропа ведёт вниз, к <b>берегу</b>, где "
            "<i>шумят волны</i> и кричат чайки. Смотритель оставил на столе <a href=\"#note" +
            n +
            "\">записку</a> и фонарь.</p>"
            "<p>The wind is up and the door of the lighthouse stands open. A path runs down to the shore, "
            "where the <em>waves</em> break on the rocks and the gulls cry over the water.</p>"
            "<table class=\"inv\"><tr><td>Золото</td><td class=\"stat\">" +
            n +
            "</td></tr>"
            "<tr><td>Здоровье</td><td class=\"stat\">10</td></tr><tr><td>Фонарь</td><td>есть</td></tr></table>"
            "<ul class=\"choices\"><li><a href=\"#up" +
            n +
            "\">Подняться по лестнице</a></li>"
            "<li><a href=\"#down" +
            n +
            "\">Спуститься к берегу</a></li>"
            "<li><a href=\"#rest" +
            n + "\">Отдохнуть у огня</a></li></ul>";
  }
  return html + "</body></html>";
}

// Owns an image surface and the context drawing on it. The surface must stay declared before cr,
// since members are built in that order and cr is created from it. Keep it a local that is not
// copied, as the destructor releases both handles.
struct Surface {
  Surface()
      : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kViewWidth, kViewHeight)), cr(cairo_create(surface)) {}
  ~Surface() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  cairo_surface_t* surface;
  cairo_t* cr;
};

// The argument is in KB: 20 gives a target of 20,480 bytes. The page text and the surface are made
// outside the loop and so are not timed; freeing the view and the document at the end of each pass
// is.
void BM_Kestro_LoadLayoutPaint(benchmark::State& state) {
  std::string html = quest_page(size_t(state.range(0)) * 1024);
  Surface target;
  for (auto _ : state) {
    auto document = dom::parse_html(html, KESTRO_PAGES_DIR);
    layout::ViewLayout view(*document);
    view.layout(kViewWidth, kViewHeight);
    paint::paint_view(view, target.cr, {0, 0, float(kViewWidth), float(kViewHeight)});
    benchmark::DoNotOptimize(view.document_height());
  }
  // Uses the real length of the page, not the size asked for, so the overshoot of the last section
  // is counted.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(html.size()));
}

// Parsing and the first layout happen before the loop, leaving only the repeated layout in the
// timing.
void BM_Kestro_RelayoutAfterResize(benchmark::State& state) {
  std::string html = quest_page(size_t(state.range(0)) * 1024);
  auto document = dom::parse_html(html, KESTRO_PAGES_DIR);
  layout::ViewLayout view(*document);
  view.layout(kViewWidth, kViewHeight);
  int width = kViewWidth;
  for (auto _ : state) {
    // Starts from the 1024 already laid out, so the passes run at 924, 1024, 924 and so on. No
    // pass repeats the width before it, which a layout could otherwise answer without work.
    width = width == kViewWidth ? kViewWidth - 100 : kViewWidth;
    view.layout(width, kViewHeight);
    benchmark::DoNotOptimize(view.document_height());
  }
}

#ifdef KESTRO_WITH_LITEHTML
void BM_Litehtml_LoadLayoutPaint(benchmark::State& state) {
  std::string html = quest_page(size_t(state.range(0)) * 1024);
  Surface target;
  for (auto _ : state) {
    // The constructor both parses and lays out, so this line matches the parse, view and layout
    // steps of the Kestro benchmark.
    litehtml_bench::Page page(html, kViewWidth, kViewHeight);
    page.draw(target.cr);
    benchmark::DoNotOptimize(page.height());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(html.size()));
}

// Uses the same two alternating widths as the Kestro relayout, so the two results can be set side
// by side.
void BM_Litehtml_RelayoutAfterResize(benchmark::State& state) {
  std::string html = quest_page(size_t(state.range(0)) * 1024);
  litehtml_bench::Page page(html, kViewWidth, kViewHeight);
  int width = kViewWidth;
  for (auto _ : state) {
    width = width == kViewWidth ? kViewWidth - 100 : kViewWidth;
    page.render(width);
    benchmark::DoNotOptimize(page.height());
  }
}
#endif

}  // namespace

// Sizes in KB; the largest asks for 1,024,000 bytes. The litehtml runs must keep the same list to
// stay comparable.
BENCHMARK(BM_Kestro_LoadLayoutPaint)->Arg(20)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kestro_RelayoutAfterResize)->Arg(20)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
#ifdef KESTRO_WITH_LITEHTML
BENCHMARK(BM_Litehtml_LoadLayoutPaint)->Arg(20)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Litehtml_RelayoutAfterResize)->Arg(20)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK_MAIN();
