// Loading documents into windows and attaching window-level handlers.
#include "document/parser.h"
#include "htmlayout.h"
#include "interact/input_messages.h"
#include "interact/page_selection.h"
#include "view/view.h"
#include "winapi.h"

BOOL HTMLayoutLoadHtml(HWND hwnd, const BYTE* html, UINT count) {
  if (!IsWindow(hwnd) || (!html && count > 0)) return FALSE;
  std::unique_ptr<dom::Document> document = dom::load_html(html, count);
  if (!document) return FALSE;
  api::View& view = api::get_or_create_view(hwnd);
  // A page redrawn with the same text (a game's clock ticking) keeps what
  // the reader selected.
  std::optional<interact::SavedSelection> selection = interact::save_page_selection(view);
  api::replace_document(view, std::move(document));
  interact::document_loaded(view);
  if (selection) interact::restore_page_selection(view, *selection);
  // The new page is painted at the next WM_PAINT.
  InvalidateRect(hwnd, nullptr, FALSE);
  NotifyWinEvent(EVENT_OBJECT_REORDER, hwnd, OBJID_CLIENT, CHILDID_SELF);
  return TRUE;
}

int HTMLayoutGetRootElement(HWND hwnd, HELEMENT* root) {
  if (!root) return HLDOM_INVALID_PARAMETER;
  *root = 0;
  if (!IsWindow(hwnd)) return HLDOM_INVALID_HWND;
  api::View* view = api::find_view(hwnd);
  if (view && view->document) *root = view->document->root().handle();
  return HLDOM_OK;
}

// A handler may be attached before any document is loaded: the window's
// View is made here then.
int HTMLayoutWindowAttachEventHandler(HWND hwnd, LPELEMENT_EVENT_PROC handler, LPVOID tag, UINT subscription) {
  if (!IsWindow(hwnd)) return HLDOM_INVALID_HWND;
  if (!handler) return HLDOM_INVALID_PARAMETER;
  api::get_or_create_view(hwnd).handlers.push_back({handler, tag, subscription});
  return HLDOM_OK;
}
