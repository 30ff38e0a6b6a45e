// The keyboard focus inside a document: which elements take it, the order
// Tab walks, and moving it with its FOCUS_LOST and FOCUS_GOT events.
#pragma once

#include "interact/event_dispatch.h"

namespace interact {

enum class FocusCause { Mouse, Key };
enum class TabDirection { Forward, Backward };

// A control that is not disabled (and not a hidden input), a link with
// href, or any element with a tabindex attribute; and it is rendered.
bool is_focusable(api::View& view, const dom::Element& element);
// The element a click on `element` focuses: it or its nearest focusable
// ancestor; null when none is.
dom::Element* focusable_ancestor(api::View& view, dom::Element* element);
// The next focusable element after `from` in document order, or before it
// going backward, wrapping around; tabindex below 0 is skipped. From null:
// the first (or last) one.
dom::Element* next_in_tab_order(api::View& view, const dom::Element* from, TabDirection direction);

// Gives the focus to `target` (null: to nobody). The old focus gets
// FOCUS_LOST with target = the new one, then the :focus flags change,
// then the new one gets FOCUS_GOT with target = the old one (0 for none).
// Nothing is sent when the focus stays where it is.
Delivery move_focus(DocumentRef ref, dom::Element* target, FocusCause cause);

// Sets the focus without events: the focus a document starts with, which
// is announced by a posted FOCUS_GOT.
void set_focus_silently(api::View& view, dom::Element* target);

// The element a document focuses when it is loaded: the one with
// autofocus, else its first text input or textarea; null when none.
dom::Element* initial_focus(api::View& view);

}  // namespace interact
