// Storage for the words a headless program runs WinMain with.
#include "headless.h"

namespace win::headless {

std::vector<char*>& stored_words(const std::vector<std::string>& args) {
  static std::vector<std::string> words;
  static std::vector<char*> argv;
  words = args;
  argv.clear();
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return argv;
}

}  // namespace win::headless
