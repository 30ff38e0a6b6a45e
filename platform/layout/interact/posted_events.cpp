#include "interact/posted_events.h"

#include "interact/event_dispatch.h"

namespace interact {

static_assert(sizeof(WPARAM) == 8 && sizeof(LPARAM) == 8, "a posted event needs 64-bit params");

// wParam: the element's handle in the low half, the command in the high
// half. lParam: the document's first handle in the low half, the group in
// bits 32-47 and the reason in bits 48-55.
static void post_event(const api::View& view, UINT group, UINT cmd, HELEMENT he, UINT reason) {
  WPARAM wParam = WPARAM(he) | (WPARAM(cmd) << 32);
  LPARAM lParam =
      LPARAM(view.document->first_handle()) | (LPARAM(group & 0xFFFF) << 32) | (LPARAM(reason & 0xFF) << 48);
  PostMessageA(view.hwnd, WM_ENGINE_POSTED_EVENT, wParam, lParam);
}

// What a screen reader hears of a control's change: its text changed, or
// its state (checked, the chosen option).
static void notify_change(const api::View& view, UINT cmd, const dom::Element& element) {
  if (cmd == EDIT_VALUE_CHANGED)
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, view.hwnd, OBJID_CLIENT, LONG(element.handle()));
  else if (cmd == BUTTON_STATE_CHANGED || cmd == SELECT_SELECTION_CHANGED)
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, view.hwnd, OBJID_CLIENT, LONG(element.handle()));
}

void post_behavior_event(const api::View& view, UINT cmd, const dom::Element& element, UINT reason) {
  notify_change(view, cmd, element);
  post_event(view, HANDLE_BEHAVIOR_EVENT, cmd, element.handle(), reason);
}

void post_initial_focus(const api::View& view, const dom::Element& element) {
  post_event(view, HANDLE_FOCUS, FOCUS_GOT, element.handle(), 0);
}

void deliver_posted_event(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  HELEMENT he = HELEMENT(wParam & 0xFFFFFFFF);
  UINT cmd = UINT(wParam >> 32);
  DocumentRef ref{hwnd, HELEMENT(lParam & 0xFFFFFFFF)};
  UINT group = UINT((lParam >> 32) & 0xFFFF);
  UINT reason = UINT((lParam >> 48) & 0xFF);
  api::View* view = resolve(ref);
  if (!view || !view->document->element_by_handle(he)) return;
  if (group == HANDLE_FOCUS) {
    FOCUS_PARAMS record{cmd, 0, FALSE, FALSE};
    deliver_event(ref, group, he, record);
  } else {
    BEHAVIOR_EVENT_PARAMS record{cmd, he, he, reason};
    deliver_event(ref, group, he, record);
  }
}

}  // namespace interact
