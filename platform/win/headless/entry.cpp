// WinMain's caller for headless programs, in a file of its own so that a
// program that never runs WinMain need not have one.
#include "core/backend.h"
#include "headless.h"

namespace win::headless {

int run_win_main(const std::vector<std::string>& args) {
  static std::vector<std::string> words;
  static std::vector<char*> argv;
  words = args;
  argv.clear();
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return win::run_win_main(int(words.size()), argv.data());
}

}  // namespace win::headless
