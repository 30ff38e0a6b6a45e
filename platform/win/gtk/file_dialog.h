// The Open and Save As dialogs as GtkFileChooserDialog.
//
// Each filter pair of the game (a description and its patterns, separated
// by ';') becomes one GTK filter, in order, and the pair the game selects
// (the first unless it says otherwise) is the dialog's filter when it
// opens. The dialog starts in the current folder unless the game names one.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/backend.h"
#include "modal_dialog.h"

namespace gtk_backend {

// "*.txt; *.log" -> {"*.txt", "*.log"}: spaces around each pattern go,
// empty patterns are skipped.
std::vector<std::string> split_patterns(const std::string& patterns);

class FileDialog {
 public:
  using Done = std::function<void(std::optional<std::string>)>;
  // `done` gets the chosen file's absolute path, or nothing when the player
  // cancelled or closed the dialog.
  FileDialog(GtkWindow* owner, const win::FileDialogRequest& request, Done done);

  void show() { m_dialog.show(); }
  GtkFileChooser* chooser() const { return GTK_FILE_CHOOSER(m_dialog.widget()); }
  GtkWidget* widget() const { return m_dialog.widget(); }

 private:
  void answer(int response, const Done& done);

  ModalDialog m_dialog;
};

}  // namespace gtk_backend
