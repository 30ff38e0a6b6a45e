// MessageBoxA as a GtkMessageDialog: the caption is the window title, the
// text the message, MB_ICON* the message type and MB_OK, MB_OKCANCEL or
// MB_YESNO the buttons.
#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "core/backend.h"
#include "modal_dialog.h"

namespace gtk_backend {

// The Win32 result of a box of that type for a GTK response: a button
// answers its own IDOK, IDCANCEL, IDYES or IDNO; closing the box's window
// answers as its cancelling button would (IDCANCEL, IDNO for a yes/no box,
// IDOK for a box with OK alone).
int message_box_answer(UINT type, int response);

class MessageBox {
 public:
  MessageBox(GtkWindow* owner, const win::MessageBoxRequest& request, std::function<void(int)> done);

  void show() { m_dialog.show(); }
  GtkWidget* widget() const { return m_dialog.widget(); }

 private:
  ModalDialog m_dialog;
};

}  // namespace gtk_backend
