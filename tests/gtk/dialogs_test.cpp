/*
 * Checks the GTK file dialog and message box by driving them in process, with no user. A test
 * builds the dialog with a callback, lets GTK handle its pending events, then looks at the widgets
 * or sends a response and compares what the callback received. File dialog tests run in a
 * temporary current folder, since the dialog starts where the process is. The pattern splitting is
 * tested alone, without a window.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "file_dialog.h"
#include "message_box.h"

namespace gtk_backend {
namespace {

// Handles what is ready and returns, so it does not wait for work GTK finishes later, such as
// reading a folder.
void run_pending_events() {
  while (gtk_events_pending()) gtk_main_iteration();
}

TEST(FilePatterns, SplitAtSemicolonsAndTrimmed) {
  using Patterns = std::vector<std::string>;
  EXPECT_EQ(split_patterns("*.sav"), Patterns{"*.sav"});
  EXPECT_EQ(split_patterns("*.txt; *.log ;*.md"), (Patterns{"*.txt", "*.log", "*.md"}));
  // Empty pieces are dropped: of the four parts of ";; *.a;" only one holds a pattern.
  EXPECT_EQ(split_patterns(";; *.a;"), Patterns{"*.a"});
  EXPECT_EQ(split_patterns(""), Patterns{});
}

bool filter_matches(GtkFileFilter* filter, const char* name) {
  // The contains field tells GTK which fields are filled in; here only the display name.
  GtkFileFilterInfo info{};
  info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
  info.display_name = name;
  return gtk_file_filter_filter(filter, &info);
}

GtkFileFilter* nth_filter(GtkFileChooser* chooser, unsigned n) {
  GSList* filters = gtk_file_chooser_list_filters(chooser);
  auto* filter = GTK_FILE_FILTER(g_slist_nth_data(filters, n));
  // This frees the list alone; the chooser still owns the filters, so the returned pointer lasts
  // only as long as the chooser holds it.
  g_slist_free(filters);
  return filter;
}

class FileDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    m_dir = std::filesystem::temp_directory_path() / ("kestro-dialog-" + std::to_string(getpid()));
    std::filesystem::create_directories(m_dir);
    m_old = std::filesystem::current_path();
    std::filesystem::current_path(m_dir);
  }
  void TearDown() override {
    // The current folder belongs to the whole process, so it is put back before the temporary one
    // is removed.
    std::filesystem::current_path(m_old);
    std::filesystem::remove_all(m_dir);
  }
  std::filesystem::path m_dir, m_old;
};

TEST_F(FileDialogTest, ShowsTitleAndFiltersWithTheAskedOneSelected) {
  win::FileDialogRequest request;
  request.title = "Load a game";
  request.filters = {{"Saves", "*.sav;*.bak"}, {"All files", "*.*"}};
  FileDialog dialog(nullptr, request, [](std::optional<std::string>) {});
  dialog.show();
  run_pending_events();

  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog.widget())), "Load a game");
  EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(dialog.widget())));
  GSList* all_filters = gtk_file_chooser_list_filters(dialog.chooser());
  EXPECT_EQ(g_slist_length(all_filters), 2u);
  g_slist_free(all_filters);
  GtkFileFilter* saves = nth_filter(dialog.chooser(), 0);
  GtkFileFilter* all = nth_filter(dialog.chooser(), 1);
  EXPECT_STREQ(gtk_file_filter_get_name(saves), "Saves");
  EXPECT_EQ(gtk_file_chooser_get_filter(dialog.chooser()), saves);
  EXPECT_TRUE(filter_matches(saves, "day1.sav"));
  EXPECT_TRUE(filter_matches(saves, "day1.bak"));
  EXPECT_FALSE(filter_matches(saves, "notes.txt"));
  // "*.*" keeps its Windows meaning: every name, also one with no dot.
  EXPECT_TRUE(filter_matches(all, "README"));

  // Filters count from zero, so 1 asks for "All files". This dialog is never shown, so the
  // constructor must already have made the selection.
  request.filter_index = 1;
  FileDialog second(nullptr, request, [](std::optional<std::string>) {});
  EXPECT_EQ(gtk_file_chooser_get_filter(second.chooser()), nth_filter(second.chooser(), 1));
}

TEST_F(FileDialogTest, AnswersTheChosenPathOrNothing) {
  std::ofstream(m_dir / "day1.sav") << "saved";
  struct Case {
    win::FileDialogKind kind;
    int response;
    std::optional<std::string> answer;
  };
  const std::string chosen = (m_dir / "day1.sav").string();
  const Case cases[] = {
      {win::FileDialogKind::Open, GTK_RESPONSE_ACCEPT, chosen},
      {win::FileDialogKind::Open, GTK_RESPONSE_CANCEL, std::nullopt},
      {win::FileDialogKind::Save, GTK_RESPONSE_ACCEPT, (m_dir / "new.sav").string()},
      {win::FileDialogKind::Save, GTK_RESPONSE_DELETE_EVENT, std::nullopt},
  };
  for (const Case& c : cases) {
    win::FileDialogRequest request;
    request.kind = c.kind;
    int answers = 0;
    std::optional<std::string> answer;
    FileDialog dialog(nullptr, request, [&](std::optional<std::string> path) {
      ++answers;
      answer = path;
    });
    dialog.show();
    run_pending_events();
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog.widget())),
                 c.kind == win::FileDialogKind::Open ? "Open" : "Save As");
    // The dialog starts in the current folder.
    GCharPtr folder(gtk_file_chooser_get_current_folder(dialog.chooser()));
    EXPECT_EQ(std::filesystem::path(folder.get()), m_dir);
    if (c.kind == win::FileDialogKind::Open)
      gtk_file_chooser_set_filename(dialog.chooser(), chosen.c_str());
    else
      gtk_file_chooser_set_current_name(dialog.chooser(), "new.sav");
    run_pending_events();
    EXPECT_EQ(answers, 0);
    // As the player answers: a button of the dialog, or its window closed.
    // The Save button does nothing until the dialog has read its folder,
    // so it is pressed again until the dialog answers.
    GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog.widget()), c.response);
    // About 3 seconds of tries: each press is followed by at most 100 ms of non-blocking loop
    // turns, which end early once an answer arrives.
    gint64 deadline = g_get_monotonic_time() + 3 * G_USEC_PER_SEC;
    while (answers == 0 && g_get_monotonic_time() < deadline) {
      if (button)
        gtk_button_clicked(GTK_BUTTON(button));
      else
        gtk_dialog_response(GTK_DIALOG(dialog.widget()), c.response);
      gint64 next = g_get_monotonic_time() + 100 * 1000;
      while (answers == 0 && g_get_monotonic_time() < next) g_main_context_iteration(nullptr, FALSE);
    }
    // Runs what is still pending, so that a second call of the callback would be counted too.
    run_pending_events();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(answer, c.answer);
  }
}

TEST(MessageBoxTest, ShowsCaptionAndAnswersWithWin32Results) {
  struct Case {
    UINT type;
    int response;
    int answer;
  };
  // A closed window answers IDOK when OK is the only button, IDCANCEL when there is a Cancel, and
  // IDNO for yes and no.
  const Case cases[] = {
      {MB_OK, IDOK, IDOK},
      {MB_OK, GTK_RESPONSE_DELETE_EVENT, IDOK},
      {MB_OKCANCEL | MB_ICONWARNING, IDCANCEL, IDCANCEL},
      {MB_OKCANCEL, GTK_RESPONSE_DELETE_EVENT, IDCANCEL},
      {MB_YESNO, IDYES, IDYES},
      {MB_YESNO, GTK_RESPONSE_DELETE_EVENT, IDNO},
  };
  for (const Case& c : cases) {
    int answer = 0;
    MessageBox box(nullptr, {0, "Error creating main window", "Kestro", c.type}, [&](int result) { answer = result; });
    box.show();
    run_pending_events();
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(box.widget())), "Kestro");
    EXPECT_EQ(answer, 0);
    gtk_dialog_response(GTK_DIALOG(box.widget()), c.response);
    // The response signal runs its handlers before gtk_dialog_response returns, so the answer is
    // checked without running the loop.
    EXPECT_EQ(answer, c.answer) << "type " << c.type << " response " << c.response;
  }
}

}  // namespace
}  // namespace gtk_backend
