/*
 * Builds a GTK dialog from a Win32 box type and turns its response back into a Win32 result. The
 * buttons carry Win32 ids as response ids, so a click needs no translation, and other responses
 * fall back on the box type. ModalDialog owns the widget and delivers the response.
 */
#include "message_box.h"

namespace gtk_backend {
namespace {

constexpr UINT k_buttons_mask = 0x0000000F;
constexpr UINT k_icon_mask = 0x000000F0;
constexpr UINT k_icon_question = 0x00000020;

GtkMessageType message_type(UINT type) {
  // The icon field is compared whole, as its values are not separate bits: MB_ICONWARNING, 0x30,
  // contains the 0x20 of the question icon.
  switch (type & k_icon_mask) {
    case MB_ICONERROR:
      return GTK_MESSAGE_ERROR;
    case k_icon_question:
      return GTK_MESSAGE_QUESTION;
    case MB_ICONWARNING:
      return GTK_MESSAGE_WARNING;
    case MB_ICONINFORMATION:
      return GTK_MESSAGE_INFO;
  }
  return GTK_MESSAGE_OTHER;
}

// The buttons answer with the Win32 result as their GTK response id.
GtkWidget* new_message_dialog(GtkWindow* owner, const win::MessageBoxRequest& request) {
  // The "%s" keeps percent signs in the text from being read as a format.
  GtkWidget* dialog = gtk_message_dialog_new(owner, GTK_DIALOG_MODAL, message_type(request.type), GTK_BUTTONS_NONE,
                                             "%s", request.text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), request.caption.c_str());
  GtkDialog* box = GTK_DIALOG(dialog);
  switch (request.type & k_buttons_mask) {
    case MB_OKCANCEL:
      gtk_dialog_add_buttons(box, "_Cancel", IDCANCEL, "_OK", IDOK, nullptr);
      gtk_dialog_set_default_response(box, IDOK);
      break;
    case MB_YESNO:
      gtk_dialog_add_buttons(box, "_No", IDNO, "_Yes", IDYES, nullptr);
      gtk_dialog_set_default_response(box, IDYES);
      break;
    default:
      gtk_dialog_add_button(box, "_OK", IDOK);
      gtk_dialog_set_default_response(box, IDOK);
  }
  return dialog;
}

}  // namespace

int message_box_answer(UINT type, int response) {
  // GTK's own responses are negative, so they cannot be mistaken for these positive ids.
  if (response == IDOK || response == IDCANCEL || response == IDYES || response == IDNO) return response;
  switch (type & k_buttons_mask) {
    case MB_OKCANCEL:
      return IDCANCEL;
    case MB_YESNO:
      return IDNO;
  }
  return IDOK;
}

// The type is copied into the callback because the answer comes after the constructor has
// returned, when the request may be gone.
MessageBox::MessageBox(GtkWindow* owner, const win::MessageBoxRequest& request, std::function<void(int)> done)
    : m_dialog(new_message_dialog(owner, request), owner, [type = request.type, done = std::move(done)](int response) {
        done(message_box_answer(type, response));
      }) {}

}  // namespace gtk_backend
