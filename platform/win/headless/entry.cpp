// Storage for the words a headless program runs WinMain with.
#include "headless.h"

namespace win::headless {

LPSTR set_program_words(const std::vector<std::string>& args) {
  static std::vector<std::string> words;
  static std::vector<char*> argv;
  words = args;
  argv.clear();
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return win::set_program_words(int(argv.size()) - 1, argv.data());
}

}  // namespace win::headless
