/*
 * Builds a GTK file chooser from a game's request and reports the outcome once through a callback.
 * The constructor sets folder, name and filters on the chooser that new_chooser() made, using
 * split_patterns() to cut up each filter. The response then reaches answer(), which turns it into
 * a path or nothing and calls `done`.
 */
#include "file_dialog.h"

#include "handles.h"

namespace gtk_backend {
namespace {

// On Windows "*.*" matches every name, also one without a dot; a GTK
// pattern is taken literally, so it becomes "*" here, or the "All files"
// filter of a game would hide the files that have no extension.
void add_pattern(GtkFileFilter* filter, const std::string& pattern) {
  gtk_file_filter_add_pattern(filter, pattern == "*.*" ? "*" : pattern.c_str());
}

GtkWidget* new_chooser(GtkWindow* owner, const win::FileDialogRequest& request) {
  bool is_open = request.kind == win::FileDialogKind::Open;
  std::string title = !request.title.empty() ? request.title : is_open ? "Open" : "Save As";
  return gtk_file_chooser_dialog_new(title.c_str(), owner,
                                     is_open ? GTK_FILE_CHOOSER_ACTION_OPEN : GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel",
                                     GTK_RESPONSE_CANCEL, is_open ? "_Open" : "_Save", GTK_RESPONSE_ACCEPT, nullptr);
}

}  // namespace

std::vector<std::string> split_patterns(const std::string& patterns) {
  std::vector<std::string> result;
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    size_t first = patterns.find_first_not_of(' ', start);
    // A blank pattern makes the search stop at the ';' itself (first == end) or find nothing.
    // Passing this test also means end is at least 1, so end - 1 cannot wrap. In "*.txt; *.log"
    // the second round has start 6, first 7, end 12 and last 11.
    if (first != std::string::npos && first < end) {
      size_t last = patterns.find_last_not_of(' ', end - 1);
      result.push_back(patterns.substr(first, last - first + 1));
    }
    start = end + 1;
  }
  return result;
}

// The callback captures `this`, so the object must stay at one address while the dialog lives;
// GtkBackend holds it by unique_ptr.
FileDialog::FileDialog(GtkWindow* owner, const win::FileDialogRequest& request, Done done)
    : m_dialog(new_chooser(owner, request), owner,
               [this, done = std::move(done)](int response) { answer(response, done); }) {
  GtkFileChooser* files = chooser();
  gtk_dialog_set_default_response(GTK_DIALOG(widget()), GTK_RESPONSE_ACCEPT);
  gtk_file_chooser_set_do_overwrite_confirmation(files, (request.flags & OFN_OVERWRITEPROMPT) != 0);
  GCharPtr here(g_get_current_dir());
  gtk_file_chooser_set_current_folder(files, request.initial_dir.empty() ? here.get() : request.initial_dir.c_str());
  if (!request.initial_name.empty()) {
    if (request.kind == win::FileDialogKind::Save)
      gtk_file_chooser_set_current_name(files, request.initial_name.c_str());
    else
      gtk_file_chooser_set_filename(files, request.initial_name.c_str());
  }
  for (size_t i = 0; i < request.filters.size(); ++i) {
    GtkFileFilter* filter = gtk_file_filter_new();  // floating: the chooser takes it
    gtk_file_filter_set_name(filter, request.filters[i].description.c_str());
    for (const std::string& pattern : split_patterns(request.filters[i].pattern)) add_pattern(filter, pattern);
    gtk_file_chooser_add_filter(files, filter);
    // filter_index counts from 0: 1 selects the second pair.
    if (int(i) == request.filter_index) gtk_file_chooser_set_filter(files, filter);
  }
}

// Any response but ACCEPT counts as cancelled. Calling `done` must stay the last step:
// GtkBackend::finish_dialog destroys this FileDialog before `done` returns.
void FileDialog::answer(int response, const Done& done) {
  GCharPtr path(response == GTK_RESPONSE_ACCEPT ? gtk_file_chooser_get_filename(chooser()) : nullptr);
  if (path)
    done(std::string(path.get()));
  else
    done(std::nullopt);
}

}  // namespace gtk_backend
