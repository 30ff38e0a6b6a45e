// Tests of the GTK backend run on a display (desktop.sh gives them one).
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>

#include "winapi.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  gdk_set_allowed_backends("x11");
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "no X display: run these tests through tests/gtk/desktop.sh\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}

// The layer's program entry; these tests run no program.
int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
