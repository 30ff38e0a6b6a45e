// Tests of the GTK backend run on a display (desktop.sh gives them one).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gtk_backend.h"
#include "winapi.h"

// `--hold-clipboard TEXT`: another program that owns the clipboard, for
// the clipboard test; it holds TEXT until it is killed.
int hold_clipboard(const char* text) {
  gtk_init(nullptr, nullptr);
  gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text, -1);
  gtk_main();
  return 0;
}

// `--print-selection CLIPBOARD|PRIMARY`: another program that prints what
// the player put on the clipboard or in the primary selection.
int print_selection(const std::string& name) {
  gtk_init(nullptr, nullptr);
  GdkAtom selection = name == "PRIMARY" ? GDK_SELECTION_PRIMARY : GDK_SELECTION_CLIPBOARD;
  gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(selection));
  if (text) std::fputs(text, stdout);
  g_free(text);
  return text ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--hold-clipboard") return hold_clipboard(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--print-selection") return print_selection(argv[2]);
  testing::InitGoogleTest(&argc, argv);
  if (!gtk_backend::start()) {
    std::fprintf(stderr, "no X display: run these tests through tests/gtk/desktop.sh\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}

// The layer's program entry; these tests run no program.
int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
