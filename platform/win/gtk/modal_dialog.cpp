#include "modal_dialog.h"

#include <utility>

namespace gtk_backend {

ModalDialog::ModalDialog(GtkWidget* dialog, GtkWindow* owner, std::function<void(int)> on_response)
    : m_dialog(dialog), m_on_response(std::move(on_response)) {
  GtkWindow* window = GTK_WINDOW(dialog);
  gtk_window_set_modal(window, TRUE);
  if (owner) gtk_window_set_transient_for(window, owner);
  gtk_window_set_position(window, owner ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
  g_signal_connect(dialog, "response", G_CALLBACK(ModalDialog::on_response), this);
}

void ModalDialog::show() { gtk_window_present(GTK_WINDOW(m_dialog.get())); }

void ModalDialog::on_response(GtkDialog*, int response, ModalDialog* self) {
  // Closing the dialog's window answers GTK_RESPONSE_DELETE_EVENT and leaves
  // the dialog in place; it goes when its owner drops this object. The
  // callback may do that, so nothing of `self` is touched after it.
  if (!self->m_on_response) return;
  std::function<void(int)> answer = std::move(self->m_on_response);
  self->m_on_response = nullptr;
  answer(response);
}

}  // namespace gtk_backend
