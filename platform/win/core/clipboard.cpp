// Clipboard text. The backend holds the text as UTF-8; what
// GetClipboardData answers stays valid until CloseClipboard.
#include <cstring>

#include "internal.h"
#include "text/utf.h"

using namespace win;

// Carries text between the program's CF_UNICODETEXT or CF_TEXT and the backend, with an open flag
// in core() that emptying, setting and getting require; the format check and the primary selection
// work without it.
BOOL OpenClipboard(HWND) {
  core().clipboard_open = true;
  return TRUE;
}

BOOL CloseClipboard() {
  if (!core().clipboard_open) return FALSE;
  core().clipboard_open = false;
  core().clipboard_wide.clear();
  core().clipboard_ansi.clear();
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!core().clipboard_open) return FALSE;
  backend().set_clipboard_text("");
  return TRUE;
}

// `data` is read directly as a pointer to null-terminated text and is not freed here; returning it
// only signals success.
HANDLE SetClipboardData(UINT format, HANDLE data) {
  if (!core().clipboard_open || !data) return nullptr;
  if (format == CF_UNICODETEXT)
    backend().set_clipboard_text(text::utf16_to_utf8(static_cast<const WCHAR*>(data), U'?'));
  else if (format == CF_TEXT)
    backend().set_clipboard_text(ansi_to_utf8(static_cast<const char*>(data)));
  else
    return nullptr;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  if (!core().clipboard_open) return nullptr;
  auto text = backend().clipboard_text();
  if (!text) return nullptr;
  if (format == CF_UNICODETEXT) {
    // The caller gets a bare pointer into this string, so another request for the same format
    // overwrites what an earlier one returned.
    core().clipboard_wide = text::utf8_to_utf16(*text);
    return core().clipboard_wide.data();
  }
  if (format == CF_TEXT) {
    core().clipboard_ansi = utf8_to_ansi(*text);
    return core().clipboard_ansi.data();
  }
  return nullptr;
}

BOOL SetPrimarySelectionText(LPCWSTR text) {
  if (!text) return FALSE;
  backend().set_primary_selection_text(text::utf16_to_utf8(text, U'?'));
  return TRUE;
}

// Either format can be converted from the one stored text, so both get the same answer; empty text
// counts as unavailable.
BOOL IsClipboardFormatAvailable(UINT format) {
  if (format != CF_UNICODETEXT && format != CF_TEXT) return FALSE;
  auto text = backend().clipboard_text();
  return text && !text->empty();
}
