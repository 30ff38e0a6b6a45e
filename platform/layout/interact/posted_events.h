// Events that the engine posts instead of delivering at once: a control's
// click, state change or new value, a link's click, the document's
// completion and the focus a new document starts with.
//
// Each one travels as a private message to the window, so the message loop
// delivers it after the input message that raised it and before the next
// input message (posted messages come first). The message carries the
// whole event and the first handle of the document it belongs to: a
// message for a destroyed window is dropped by the loop, one for a replaced
// document is dropped here.
#pragma once

#include "htmlayout.h"
#include "view/view.h"

namespace interact {

constexpr UINT WM_ENGINE_POSTED_EVENT = WM_USER + 0x100;

// BEHAVIOR_EVENT_PARAMS with heTarget = he = the element.
void post_behavior_event(const api::View& view, UINT cmd, const dom::Element& element, UINT reason);
// FOCUS_GOT for the element with target 0: the focus a document starts with.
void post_initial_focus(const api::View& view, const dom::Element& element);

void deliver_posted_event(HWND hwnd, WPARAM wParam, LPARAM lParam);

}  // namespace interact
