#include "interact/scrolling.h"

#include <algorithm>
#include <cstdlib>

#include "interact/view_input.h"
#include "layout/view_layout.h"
#include "view/view.h"

namespace interact {

using api::laid_out;

namespace {
enum class Axis { Horizontal, Vertical };
}

// The root always scrolls the view; other elements only when their
// overflow lets the user scroll (hidden clips but does not).
static bool lets_user_scroll(api::View& view, const dom::Element& element, Axis axis) {
  const style::ComputedStyle* style = style_of(view, element);
  if (!style) return false;
  style::Overflow overflow = axis == Axis::Vertical ? style->overflow_y : style->overflow_x;
  return overflow == style::Overflow::Auto || overflow == style::Overflow::Scroll;
}

// Moves a scroller (null: the root) by the step, clamped to its content;
// false when it was already at its limit that way.
static bool scroll_by(api::View& view, layout::ViewLayout& layout, const dom::Element* scroller, Axis axis,
                      float step) {
  layout::Point offset = layout.scroll_offset(scroller);
  if (axis == Axis::Vertical)
    offset.y += step;
  else
    offset.x += step;
  if (!layout.set_scroll_offset(scroller, offset)) return false;
  repaint_scrolled(view.hwnd);
  return true;
}

// The step for a scroller: a fixed amount, or a page of its view.
using StepOf = float (*)(const layout::ScrollGeometry&);

// Walks from the element out to the root: the first scroller that can
// still move that way takes the whole step, as browsers chain scrolling.
static void scroll_chain(api::View& view, dom::Element* from, Axis axis, int sign, StepOf step_of) {
  layout::ViewLayout* layout = laid_out(view);
  if (!layout) return;
  const dom::Element* root = &view.document->root();
  for (const dom::Element* element = from; element && element != root; element = element->parent()) {
    if (!layout->is_scroller(element) || !lets_user_scroll(view, *element, axis)) continue;
    if (scroll_by(view, *layout, element, axis, sign * step_of(layout->scroll_geometry(element)))) return;
  }
  scroll_by(view, *layout, nullptr, axis, sign * step_of(layout->scroll_geometry(nullptr)));
}

static float line_step(const layout::ScrollGeometry&) { return kScrollLinePx; }
static float wheel_step(const layout::ScrollGeometry&) { return kScrollWheelNotchPx; }
// A page keeps an eighth of the view in sight, as Chromium's paging does.
static float page_step(const layout::ScrollGeometry& geometry) { return std::max(1.0f, geometry.view.height * 7 / 8); }
// Home and End: past the end of the content, which the clamp stops at.
static float whole_step(const layout::ScrollGeometry& geometry) { return geometry.content_height + 1; }

void scroll_by_key(api::View& view, dom::Element* from, UINT key) {
  switch (key) {
    case VK_UP:
      return scroll_chain(view, from, Axis::Vertical, -1, line_step);
    case VK_DOWN:
      return scroll_chain(view, from, Axis::Vertical, 1, line_step);
    case VK_LEFT:
      return scroll_chain(view, from, Axis::Horizontal, -1, line_step);
    case VK_RIGHT:
      return scroll_chain(view, from, Axis::Horizontal, 1, line_step);
    case VK_PRIOR:
      return scroll_chain(view, from, Axis::Vertical, -1, page_step);
    case VK_NEXT:
      return scroll_chain(view, from, Axis::Vertical, 1, page_step);
    case VK_HOME:
      return scroll_chain(view, from, Axis::Vertical, -1, whole_step);
    case VK_END:
      return scroll_chain(view, from, Axis::Vertical, 1, whole_step);
  }
}

void scroll_by_wheel(api::View& view, dom::Element* target, int delta) {
  if (delta == 0) return;
  int notches = std::max(1, std::abs(delta) / WHEEL_DELTA);
  // Away from the user (positive) shows what is above.
  int sign = delta > 0 ? -1 : 1;
  for (int i = 0; i < notches; ++i) scroll_chain(view, target, Axis::Vertical, sign, wheel_step);
}

void begin_scrollbar_drag(api::View& view, const HitResult& hit, POINT client) {
  layout::ViewLayout* layout = laid_out(view);
  if (!layout) return;
  bool vertical = hit.scrollbar == ScrollbarPart::Vertical;
  layout::Point offset = layout->scroll_offset(hit.scroller);
  view_input(view).scrollbar_drag = ScrollbarDrag{hit.scroller, vertical, vertical ? int(client.y) : int(client.x),
                                                  int(vertical ? offset.y : offset.x)};
}

// The thumb follows the pointer: a pixel along the track moves the content
// by content / track pixels, the thumb's scale.
void drag_scrollbar(api::View& view, POINT client) {
  layout::ViewLayout* layout = laid_out(view);
  if (!layout) return;
  const ScrollbarDrag drag = *view_input(view).scrollbar_drag;
  layout::ScrollGeometry geometry = layout->scroll_geometry(drag.scroller);
  const layout::Rect& bar = drag.vertical ? geometry.vertical_scrollbar : geometry.horizontal_scrollbar;
  float track = drag.vertical ? bar.height : bar.width;
  float content = drag.vertical ? geometry.content_height : geometry.content_width;
  if (track <= 0) return;
  float moved = float((drag.vertical ? client.y : client.x) - drag.start_pointer);
  layout::Point offset = layout->scroll_offset(drag.scroller);
  (drag.vertical ? offset.y : offset.x) = drag.start_offset + moved * content / track;
  if (layout->set_scroll_offset(drag.scroller, offset)) repaint_scrolled(view.hwnd);
}

void repaint_scrolled(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
  NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace interact
