// A GTK dialog shown modal to an owner window and answered later.
//
// The dialog is shown, not run: GTK's own gtk_dialog_run would spin a main
// loop of its own, while the layer goes on with its message pump as long as
// a dialog is open, so that the game's windows repaint and its timers tick.
// The answer comes back through the callback, from inside the pump.
#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "handles.h"

namespace gtk_backend {

class ModalDialog {
 public:
  // Takes the dialog; it is destroyed with this object. `on_response` gets
  // the GtkResponseType (or the dialog's own response id) once.
  ModalDialog(GtkWidget* dialog, GtkWindow* owner, std::function<void(int)> on_response);
  ModalDialog(const ModalDialog&) = delete;
  ModalDialog& operator=(const ModalDialog&) = delete;

  void show();
  GtkWidget* widget() const { return m_dialog.get(); }

 private:
  static void on_response(GtkDialog* dialog, int response, ModalDialog* self);

  WidgetPtr m_dialog;
  std::function<void(int)> m_on_response;
};

}  // namespace gtk_backend
