// Converting page-sized texts to and from the ANSI code page: UTF-8, and
// cp1251 with mostly Cyrillic text (each non-ASCII character goes through
// iconv on its own).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "headless/headless.h"
#include "winapi.h"

namespace {

// Repeats the sentence and cuts it to exactly the given number of units. Its characters take one
// UTF-16 unit each, so the cut can't split a surrogate pair.
std::u16string russian_text(size_t units) {
  const std::u16string sentence = u"Съешь же ещё этих мягких французских булок, да выпей чаю. ";
  std::u16string text;
  while (text.size() < units) text += sentence;
  text.resize(units);
  return text;
}

void wide_to_ansi(benchmark::State& state, const char* locale) {
  // Set before any conversion: the locale name is all that tells the cp1251 run from the utf8 one.
  setenv("LC_ALL", locale, 1);
  std::u16string text = russian_text(size_t(state.range(0)));
  // Four bytes a unit is ample, as UTF-8 needs at most three for one UTF-16 unit.
  std::string out(text.size() * 4, '\0');
  for (auto _ : state) {
    int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), int(text.size()), out.data(),
                                int(out.size()), nullptr, nullptr);
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * 2));
  unsetenv("LC_ALL");
}

void ansi_to_wide(benchmark::State& state, const char* locale) {
  setenv("LC_ALL", locale, 1);
  std::u16string text = russian_text(size_t(state.range(0)));
  // With no output buffer the call returns the size needed; the explicit length keeps a terminator
  // out of it.
  int n = WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(size_t(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), bytes.data(), n, nullptr, nullptr);
  std::u16string out(text.size(), u'\0');
  for (auto _ : state) {
    int m = MultiByteToWideChar(CP_ACP, 0, bytes.data(), n, out.data(), int(out.size()));
    benchmark::DoNotOptimize(m);
  }
  // Counts the bytes read, here n; wide_to_ansi counts two per UTF-16 unit, so 10000 units are
  // 20000 bytes there.
  state.SetBytesProcessed(int64_t(state.iterations()) * n);
  unsetenv("LC_ALL");
}

BENCHMARK_CAPTURE(wide_to_ansi, cp1251, "ru_RU.CP1251")->Arg(10000)->Arg(100000);
BENCHMARK_CAPTURE(wide_to_ansi, utf8, "ru_RU.UTF-8")->Arg(10000)->Arg(100000);
BENCHMARK_CAPTURE(ansi_to_wide, cp1251, "ru_RU.CP1251")->Arg(10000)->Arg(100000);
BENCHMARK_CAPTURE(ansi_to_wide, utf8, "ru_RU.UTF-8")->Arg(10000)->Arg(100000);

}  // namespace
