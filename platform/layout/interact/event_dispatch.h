// Delivering one event to the window-level handlers of a view.
//
// Invariant: a handler may replace the window's document or destroy the
// window, and the engine must neither crash nor act on the old state when
// it returns. So a delivery names its view only by a DocumentRef (the
// window and the first handle of its document, which no other document
// ever gets), resolves it again after every handler call, and reports
// Delivery::Gone as soon as the window is gone or shows another document.
// The caller then stops at once: no later handler, phase or default action
// runs, and it touches no View, ViewInput or element pointer it held from
// before. While a handler runs, the event's element is held with
// use_element, so the old document stays readable inside the handler.
//
// Phases: the sinking call carries cmd | SINKING; then, unless a sinking
// handler returned true, the built-in default action runs (which may
// deliver events of its own, whole, right there); then the bubbling call
// carries cmd, with HANDLED added when a sinking handler returned true.
#pragma once

#include <vector>

#include "htmlayout.h"
#include "view/view.h"

namespace interact {

enum class Delivery {
  Default,  // delivered; the built-in action ran (or the event has none)
  Handled,  // delivered; a sinking handler returned true, no default action
  Gone,     // the window or its document went away: stop everything
};

struct DocumentRef {
  HWND hwnd = 0;
  HELEMENT first_handle = 0;  // of the document the event belongs to
};

DocumentRef document_ref(const api::View& view);
// The view, while the window still shows the same document; else null.
api::View* resolve(DocumentRef ref);

// The attachments as they were when the event began: a handler attached
// by a handler gets the next event, not the rest of this one.
using HandlerList = std::vector<api::AttachedHandler>;

// One phase: each attachment subscribed to the group, in attach order, is
// called with the record's cmd set to command. Sets *handled when one
// returns true (only asked for in the sinking phase).
Delivery call_handlers(DocumentRef ref, const HandlerList& handlers, UINT group, HELEMENT he, void* record,
                       UINT& record_cmd, UINT command, bool* handled);

// Keeps the event's element (and so its document) readable while the
// handlers run.
class ElementHold {
 public:
  explicit ElementHold(HELEMENT he);
  ~ElementHold();
  ElementHold(const ElementHold&) = delete;
  ElementHold& operator=(const ElementHold&) = delete;

 private:
  HELEMENT m_he;
};

// Both phases around a default action. The action is called as
// action(api::View&) only when no sinking handler took the event and the
// view is still there, and answers a Delivery of its own (Gone stops).
template <typename Record, typename DefaultAction>
Delivery deliver_event(DocumentRef ref, UINT group, HELEMENT he, Record& record, DefaultAction&& default_action) {
  api::View* view = resolve(ref);
  if (!view) return Delivery::Gone;
  ElementHold hold(he);
  HandlerList handlers = view->handlers;
  const UINT command = record.cmd;
  bool handled = false;
  if (call_handlers(ref, handlers, group, he, &record, record.cmd, command | SINKING, &handled) == Delivery::Gone)
    return Delivery::Gone;
  if (!handled) {
    view = resolve(ref);
    if (!view || default_action(*view) == Delivery::Gone) return Delivery::Gone;
  }
  if (call_handlers(ref, handlers, group, he, &record, record.cmd, command | (handled ? HANDLED : 0), nullptr) ==
      Delivery::Gone)
    return Delivery::Gone;
  record.cmd = command;
  return handled ? Delivery::Handled : Delivery::Default;
}

inline Delivery no_default_action(api::View&) { return Delivery::Default; }

template <typename Record>
Delivery deliver_event(DocumentRef ref, UINT group, HELEMENT he, Record& record) {
  return deliver_event(ref, group, he, record, no_default_action);
}

}  // namespace interact
