// Styling a quest page: the author sheet below (ids, classes, descendant
// and child selectors, :hover), presentational attributes and style
// attributes on many elements.
#include <benchmark/benchmark.h>

#include <string>

#include "css/parser.h"
#include "document/dom.h"
#include "document/parser.h"
#include "style/style_engine.h"

namespace {

// Spliced into the page's style element by make_page, and repeated whole by BM_ParseStyleSheet.
constexpr const char* kSheet = R"css(
body { font: 16px Georgia, serif; color: #333; background: #f4ecd8 url(paper.png) repeat-y }
h2 { font-size: 1.4em; margin: 0.5em 0; color: rgb(90, 40, 20); text-transform: uppercase }
.scene { padding: 10px 20px; border: 1px solid #c9b99a; border-radius: 4px; margin-bottom: 12px }
.scene p.text { text-indent: 1.5em; line-height: 1.4 }
.choice { color: navy; text-decoration: none; font-weight: bold }
.choice:hover { color: red; text-decoration: underline }
ul li { list-style: square inside }
ul > li a:hover { background-color: yellow }
table td { padding: 2px 6px; border-bottom: 1px dotted gray }
table tr:first-child td { font-weight: bold }
#status { position: fixed; top: 0; right: 0; width: 200px }
div.scene:nth-child(2n) { background-color: rgba(255, 255, 255, 0.5) }
@media print { body { display: none } }
)css";

// Adds whole scenes until the page holds at least the given bytes, so it overshoots by up to one
// scene plus the closing tags. The status div is the body's first child, which makes scene 0 the
// second: the even-numbered scenes are the ones div.scene:nth-child(2n) matches.
std::string make_page(size_t bytes) {
  std::string page = "<!DOCTYPE html><html><head><meta charset=utf-8><title>Quest</title><style>";
  page += kSheet;
  page += "</style></head><body><div id=status>HP 10</div>";
  int n = 0;
  while (page.size() < bytes) {
    std::string i = std::to_string(n++);
    // The li, tr and td elements are left unclosed, so the parser has to end them itself. The
    // number gives every scene its own id and class.
    page += "<div class='scene s" + i + "' id=scene" + i + "><h2>Chapter " + i +
            "</h2><p class=text>You see a <b>door</b> &amp; <a href='#go" + i +
            "' class=choice>open it</a>.</p><ul><li><a href=#a" + i + ">left</a><li><a href=#b" + i +
            " style='color: green'>right</a></ul><table width=100% bgcolor=#eeeeee><tr><td>HP<td align=right>" + i +
            "<tr><td>Gold<td><font color=gold size=+1>12</font></table></div>\n";
  }
  return page + "</body></html>";
}

// 20 KiB, 100 KiB and 1 MiB of markup.
void page_sizes(benchmark::internal::Benchmark* b) { b->Arg(20 << 10)->Arg(100 << 10)->Arg(1 << 20); }

void BM_ParseStyleSheet(benchmark::State& state) {
  std::string sheet;
  while (sheet.size() < size_t(state.range(0))) sheet += kSheet;
  // The sheet is built before the loop, so parsing alone is timed, along with freeing the result.
  for (auto _ : state) benchmark::DoNotOptimize(css::parse_style_sheet(sheet));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sheet.size()));
}
BENCHMARK(BM_ParseStyleSheet)->Arg(20 << 10)->Unit(benchmark::kMicrosecond);

// Collecting the sheets, the cascade and computing every element's style.
void BM_StylePage(benchmark::State& state) {
  // Parsed once outside the loop, to keep the HTML parser out of the figures.
  auto document = dom::parse_html(make_page(size_t(state.range(0))));
  for (auto _ : state) {
    // A new engine for each iteration, so that no computed style carries over from the one before.
    style::StyleEngine engine(*document);
    benchmark::DoNotOptimize(engine.style_of(document->root()));
  }
  state.counters["elements"] = double(document->elements().size());
  // A rate is the value divided by the elapsed time, and kInvert takes its reciprocal: 1000
  // elements over 100 iterations in 0.1 s give 1,000,000 elements per second, hence 1e-6 s per
  // element.
  state.counters["per_element_ns"] =
      benchmark::Counter(double(document->elements().size()) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StylePage)->Apply(page_sizes)->Unit(benchmark::kMillisecond);

// The pointer moves onto a link: its ancestors up to the body enter :hover.
void BM_RestyleAfterHover(benchmark::State& state) {
  auto document = dom::parse_html(make_page(size_t(state.range(0))));
  style::StyleEngine engine(*document);
  dom::Element* link = nullptr;
  for (dom::Element* e : document->elements()) {
    // There is no break, so the last match wins: the link in the page's final scene.
    if (e->has_class("choice")) link = e;
  }
  std::vector<const dom::Element*> chain;
  // From the link upwards, stopping short of the body: the a, its p and the scene's div.
  for (dom::Element* e = link; e && !e->has_tag("body"); e = e->parent()) chain.push_back(e);
  bool on = false;
  for (auto _ : state) {
    // Flipped every time, so that each iteration has a real change to restyle; setting the same
    // state again would leave nothing to do.
    on = !on;
    // The states are set before the engine is told. The cast is sound because the chain was filled
    // from non-const pointers.
    for (const dom::Element* e : chain) const_cast<dom::Element*>(e)->set_state(dom::State::Hover, on);
    benchmark::DoNotOptimize(engine.restyle_after_state_change(chain));
  }
}
BENCHMARK(BM_RestyleAfterHover)->Apply(page_sizes)->Unit(benchmark::kMicrosecond);

// Ten thousand nested elements (the parser caps the tree's depth).
void BM_StyleDeepNesting(benchmark::State& state) {
  // The parent alone satisfies "div div", while ".x span" has to climb from the innermost span to
  // the outermost div to find its class.
  std::string html = "<style>div div { padding-left: 1px } .x span { color: red }</style><div class=x>";
  for (int i = 0; i < 10000; ++i) html += "<div>";
  html += "<span>x</span>";
  auto document = dom::parse_html(html);
  for (auto _ : state) {
    style::StyleEngine engine(*document);
    benchmark::DoNotOptimize(engine.style_of(document->root()));
  }
  // Reports how many elements the tree really holds.
  state.counters["elements"] = double(document->elements().size());
}
BENCHMARK(BM_StyleDeepNesting)->Unit(benchmark::kMillisecond);

}  // namespace
