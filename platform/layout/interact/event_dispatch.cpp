#include "interact/event_dispatch.h"

#include "document/handles.h"

namespace interact {

DocumentRef document_ref(const api::View& view) {
  return {view.hwnd, view.document ? view.document->first_handle() : 0};
}

api::View* resolve(DocumentRef ref) {
  api::View* view = api::find_view(ref.hwnd);
  if (!view || !view->document || view->document->first_handle() != ref.first_handle) return nullptr;
  return view;
}

// A subscription holds a group when it has the group's bit. Group 0
// (initialization) has no bit, so no subscription holds it; the engine
// sends none of its events anyway.
static bool subscribes(const api::AttachedHandler& handler, UINT group) { return (handler.subscription & group) != 0; }

Delivery call_handlers(DocumentRef ref, const HandlerList& handlers, UINT group, HELEMENT he, void* record,
                       UINT& record_cmd, UINT command, bool* handled) {
  for (const api::AttachedHandler& handler : handlers) {
    if (!subscribes(handler, group)) continue;
    record_cmd = command;  // a handler may have written over it
    BOOL result = handler.proc(handler.tag, he, group, record);
    if (!resolve(ref)) return Delivery::Gone;
    if (result && handled) *handled = true;
  }
  return Delivery::Default;
}

ElementHold::ElementHold(HELEMENT he) : m_he(he) { dom::use_element(he); }
ElementHold::~ElementHold() { dom::unuse_element(m_he); }

}  // namespace interact
