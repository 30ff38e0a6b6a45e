// The program's entry as a backend's main() makes it: the words, the
// command line, WinMain. In a file of its own so that a program that never
// runs WinMain (a test of the layout engine) need not have one.
#include <string>

#include "internal.h"

int __argc = 0;
char** __argv = nullptr;

namespace win {

int run_win_main(int argc, char** argv) {
  __argc = argc;
  __argv = argv;
  // WinMain's command line: the words after the program's name, quoted
  // where they hold blanks. The player itself reads __argv.
  static std::string command_line;
  command_line.clear();
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    bool quote = word.empty() || word.find_first_of(" \t") != std::string::npos;
    if (i > 1) command_line += ' ';
    command_line += quote ? '"' + word + '"' : word;
  }
  return WinMain(EXECUTABLE_INSTANCE, 0, command_line.data(), SW_SHOWNORMAL);
}

}  // namespace win
