/*
 * Reads the clipboard through the Win32 calls, first while a second process owns the X selection,
 * then after this process has put its own text there. The second process is this same executable,
 * started again with an argument that makes it hold the text.
 */
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "winapi.h"

namespace {

std::u16string clipboard_text() {
  OpenClipboard(0);
  auto* text = static_cast<const WCHAR*>(GetClipboardData(CF_UNICODETEXT));
  // Copied before the clipboard is closed; a null gives "(none)", which fails the comparison.
  std::u16string result = text ? text : u"(none)";
  CloseClipboard();
  return result;
}

::Window clipboard_owner() {
  GdkDisplay* display = gdk_display_get_default();
  return XGetSelectionOwner(gdk_x11_display_get_xdisplay(display),
                            gdk_x11_get_xatom_by_name_for_display(display, "CLIPBOARD"));
}

// Text held by another program comes over without waiting in GTK's main
// loop; text the program put there itself comes back as it was.
TEST(Clipboard, ReadsAnotherProgramsTextAndItsOwn) {
  ::Window before = clipboard_owner();
  char self[4096];
  // readlink writes no terminating zero, so one byte is kept free for it.
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(length, 0);
  self[length] = 0;
  char hold[] = "--hold-clipboard";
  char text[] = "Привет, clipboard";
  char* argv[] = {self, hold, text, nullptr};
  GPid holder = 0;
  ASSERT_TRUE(g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &holder, nullptr));
  // The child needs time to start and take the selection, so the owner is polled every 20 ms, for
  // about 5 seconds at most.
  gint64 deadline = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
  while (clipboard_owner() == before && g_get_monotonic_time() < deadline) g_usleep(20000);
  EXPECT_EQ(clipboard_text(), u"Привет, clipboard");
  kill(holder, SIGTERM);
  g_spawn_close_pid(holder);

  OpenClipboard(0);
  EmptyClipboard();
  const WCHAR own[] = u"own text";
  SetClipboardData(CF_UNICODETEXT, const_cast<WCHAR*>(own));
  CloseClipboard();
  EXPECT_EQ(clipboard_text(), u"own text");
}

}  // namespace
