// Scrolling by the player: the wheel, the scrolling keys and dragging a
// scrollbar's thumb, for the root and for overflow: auto|scroll elements.
// It moves the layout's scroll offsets, the same state that the engine's
// scroll operations (HTMLayoutSetScrollPos ...) move for games.
#pragma once

#include "interact/layout_access.h"
#include "view/view.h"

namespace interact {

constexpr int kScrollLinePx = 40;         // an arrow key
constexpr int kScrollWheelNotchPx = 100;  // one notch of the wheel

// PageUp/PageDown, the arrows, Home and End, for the nearest element around
// `from` that can scroll that way, else the root. Other keys do nothing.
void scroll_by_key(api::View& view, dom::Element* from, UINT key);
void scroll_by_wheel(api::View& view, dom::Element* target, int delta);

void begin_scrollbar_drag(api::View& view, const HitResult& hit, POINT client);
void drag_scrollbar(api::View& view, POINT client);

// After a scroll offset moved: the window is painted again, and what
// reads its content hears that it moved.
void repaint_scrolled(HWND hwnd);

}  // namespace interact
