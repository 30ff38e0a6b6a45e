// The input messages of the engine's window procedure, and what a newly
// loaded document starts with.
#pragma once

#include <optional>

#include "view/view.h"

namespace interact {

// Handles an input message (mouse, keys, cursor, the engine's posted
// events) for the window's document. Answers the result when the engine
// consumed the message; nullopt passes it on to DefWindowProcA (so that
// Alt+F4 still closes the window when no handler took the key).
std::optional<LRESULT> handle_input_message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// After HTMLayoutLoadHtml put a new document into the view: elements with
// behavior: edit become text controls, DOCUMENT_COMPLETE is posted with the root, then the initial focus is set and its
// FOCUS_GOT (target 0) posted after it.
void document_loaded(api::View& view);

}  // namespace interact
