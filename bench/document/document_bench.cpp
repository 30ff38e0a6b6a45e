// Parsing pages of 20 KB, 100 KB and 1 MB into our DOM, beside gumbo alone
// on the same bytes (our cost is the difference), and queries over a page
// of 10,000 elements.
#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <string>

#include "document/decode.h"
#include "document/parser.h"
#include "headless/headless.h"
#include "htmlayout.h"
#include "winapi.h"

namespace {

// A quest page: headed sections of paragraphs with links, a choices list
// and a stats table, Cyrillic text, attributes on most elements.
std::string make_page(size_t bytes) {
  std::string page = "<html><head><meta charset=utf-8><title>Quest</title><style>p{margin:0}</style></head><body>";
  int n = 0;
  while (page.size() < bytes) {
    std::string i = std::to_string(n++);
    page += "<div class='scene s" + i + "' id=scene" + i + "><h2>\xD0\x93\xD0\xBB\xD0\xB0\xD0\xB2\xD0\xB0 " + i +
            "</h2><p class=text>\xD0\x92\xD1\x8B \xD0\xB2\xD0\xB8\xD0\xB4\xD0\xB8\xD1\x82\xD0\xB5 "
            "<b>door</b> &amp; <a href='#go" +
            i +
            "' class=choice>open it</a>.</p>"
            "<ul><li><a href=#a" +
            i + ">left</a><li><a href=#b" + i +
            ">right</a></ul>"
            "<table><tr><td>HP<td>" +
            i + "<tr><td>Gold<td>12</table></div>\n";
  }
  return page + "</body></html>";
}

// 20 KB, 100 KB and 1 MB.
void page_sizes(benchmark::internal::Benchmark* b) { b->Arg(20 << 10)->Arg(100 << 10)->Arg(1 << 20); }

// With the options our parser uses: errors are not recorded.
void BM_GumboAlone(benchmark::State& state) {
  std::string page = make_page(size_t(state.range(0)));
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;
  for (auto _ : state) {
    GumboOutput* output = gumbo_parse_with_options(&options, page.data(), page.size());
    benchmark::DoNotOptimize(output->root);
    gumbo_destroy_output(&options, output);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}
BENCHMARK(BM_GumboAlone)->Apply(page_sizes)->Unit(benchmark::kMillisecond);

// What HTMLayoutLoadHtml does before layout: decode, gumbo, our tree.
void BM_DecodeAndParse(benchmark::State& state) {
  std::string page = make_page(size_t(state.range(0)));
  for (auto _ : state) {
    auto document = dom::parse_html(dom::decode_html(reinterpret_cast<const BYTE*>(page.data()), page.size()));
    benchmark::DoNotOptimize(document.get());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}
BENCHMARK(BM_DecodeAndParse)->Apply(page_sizes)->Unit(benchmark::kMillisecond);

// 1 MB of unclosed <div> tags: gumbo alone needs minutes for it, as its
// time grows with the square of the depth; the nesting guard cuts it down.
void BM_ParseDeeplyNestedPage(benchmark::State& state) {
  std::string page;
  while (page.size() < (1u << 20)) page += "<div>";
  for (auto _ : state) {
    auto document = dom::parse_html(page);
    benchmark::DoNotOptimize(document.get());
  }
}
BENCHMARK(BM_ParseDeeplyNestedPage)->Unit(benchmark::kMillisecond);

void BM_Decode(benchmark::State& state) {
  std::string page = make_page(size_t(state.range(0)));
  for (auto _ : state) {
    std::string text = dom::decode_html(reinterpret_cast<const BYTE*>(page.data()), page.size());
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}
BENCHMARK(BM_Decode)->Apply(page_sizes)->Unit(benchmark::kMillisecond);

// A page of 10,000 elements in a headless window, queried through the
// engine's own operation.
class QueryPage : public benchmark::Fixture {
 public:
  void SetUp(const benchmark::State&) override {
    win::headless::init();
    m_window = CreateWindowExA(0, HTMLayoutClassNameA(), "", WS_POPUP, 0, 0, 800, 600, 0, 0, GetModuleHandleA(nullptr),
                               nullptr);
    std::string page = "<body>";
    // html, head and body are three; each block below adds five.
    for (int i = 0; i < 1999; ++i)
      page += "<div class=item><p>text <a href=#" + std::to_string(i) + ">go</a><i>x</i></p><b></b></div>";
    page += "<p></p><p></p>";
    HTMLayoutLoadHtml(m_window, reinterpret_cast<const BYTE*>(page.data()), UINT(page.size()));
    HTMLayoutGetRootElement(m_window, &m_root);
  }
  void TearDown(const benchmark::State&) override { DestroyWindow(m_window); }

 protected:
  int count(const char* selector) {
    int visited = 0;
    HTMLayoutSelectElements(
        m_root, selector, [](HELEMENT, LPVOID n) { return ++*static_cast<int*>(n), FALSE; }, &visited);
    return visited;
  }

  HWND m_window = 0;
  HELEMENT m_root = 0;
};

BENCHMARK_F(QueryPage, SelectEveryElement)(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(count("*"));
  state.counters["visited"] = count("*");
}

BENCHMARK_F(QueryPage, SelectByCompoundSelector)(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(count("div.item > p a[href]"));
  state.counters["visited"] = count("div.item > p a[href]");
}

}  // namespace

BENCHMARK_MAIN();
