/*
 * Prints each distinct problem text to standard error once per process, when reports are forced on
 * or the environment asks for them.
 */
#include "document/page_problems.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace dom {

namespace {

bool reports_forced = false;

// The environment is read at the first call only; later changes to it have no effect.
bool reports_on() {
  static const bool debug = [] {
    const char* value = std::getenv("KESTRO_DEBUG");
    return value != nullptr && std::strcmp(value, "1") == 0;
  }();
  return reports_forced || debug;
}

}  // namespace

void report_page_problem(const std::string& text) {
  static std::set<std::string> reported;
  // The switch is tested first, so a text offered while reports are off is not recorded and can
  // still be printed later.
  if (!reports_on() || !reported.insert(text).second) return;
  std::fprintf(stderr, "kestro: %s\n", text.c_str());
  std::fflush(stderr);
}

void report_page_problems_always() { reports_forced = true; }

}  // namespace dom
