// The entry point of the player on real windows: makes sure there is a
// display to open windows on, readies GTK and the backend, and runs the
// player's WinMain with the program's words.
#include <cstdio>
#include <cstdlib>

#include "core/backend.h"
#include "gtk_backend.h"

namespace {

bool is_set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

int main(int argc, char** argv) {
  if (!is_set("DISPLAY") && !is_set("WAYLAND_DISPLAY")) {
    std::fprintf(stderr,
                 "kestro: there is no display to open the game's window on "
                 "(neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                 "Start the player from a desktop session, or play the game without a window "
                 "with kestro-run.\n");
    return 2;
  }
  if (!gtk_backend::start()) {
    std::fprintf(stderr,
                 "kestro: cannot open the X display \"%s\"; the player needs X11 "
                 "(on Wayland, through Xwayland).\n",
                 is_set("DISPLAY") ? std::getenv("DISPLAY") : "");
    return 2;
  }
  // A link to the player in a game's folder plays that game: the path is
  // the one the program was started by, not where the link leads.
  win::set_module_path(argv[0]);
  return WinMain(GetModuleHandleA(nullptr), 0, win::set_program_words(argc, argv), SW_SHOWNORMAL);
}
