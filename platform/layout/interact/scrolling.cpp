#include "interact/scrolling.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "interact/view_input.h"

namespace interact {

namespace {

struct ScrollState {
  POINT position{};
  RECT view{};
  SIZE content{};

  int view_width() const { return view.right - view.left; }
  int view_height() const { return view.bottom - view.top; }
  POINT limit() const {
    return {std::max(0, int(content.cx) - view_width()), std::max(0, int(content.cy) - view_height())};
  }
};

enum class Axis { Horizontal, Vertical };

}  // namespace

static std::optional<ScrollState> scroll_state(const dom::Element& element) {
  ScrollState state;
  if (HTMLayoutGetScrollInfo(element.handle(), &state.position, &state.view, &state.content) !=
      HLDOM_OK)
    return std::nullopt;
  return state;
}

// The root always scrolls the view; other elements only when their
// overflow lets the user scroll (hidden clips but does not).
static bool lets_user_scroll(api::View& view, const dom::Element& element, Axis axis) {
  if (&element == &view.document->root()) return true;
  const style::ComputedStyle* style = style_of(view, element);
  if (!style) return false;
  style::Overflow overflow = axis == Axis::Vertical ? style->overflow_y : style->overflow_x;
  return overflow == style::Overflow::Auto || overflow == style::Overflow::Scroll;
}

// Moves the element's offset by the step, clamped; false when it was
// already at the limit that way.
static bool scroll_element(const dom::Element& element, Axis axis, int step) {
  std::optional<ScrollState> state = scroll_state(element);
  if (!state) return false;
  POINT target = state->position;
  POINT limit = state->limit();
  if (axis == Axis::Vertical)
    target.y = LONG(std::clamp<long long>(target.y + (long long)step, 0, limit.y));
  else
    target.x = LONG(std::clamp<long long>(target.x + (long long)step, 0, limit.x));
  if (target.x == state->position.x && target.y == state->position.y) return false;
  HTMLayoutSetScrollPos(element.handle(), target, FALSE);
  return true;
}

// The step for a scroller: a fixed amount, or a page of its view.
using StepOf = int (*)(const ScrollState&, int sign);

// Walks from the element out to the root: the first scroller that can
// still move that way takes the whole step, as browsers chain scrolling.
static void scroll_chain(api::View& view, dom::Element* from, Axis axis, int sign, StepOf step_of) {
  dom::Element& root = view.document->root();
  for (dom::Element* element = from; element; element = element->parent()) {
    if (element == &root) break;
    if (!lets_user_scroll(view, *element, axis)) continue;
    std::optional<ScrollState> state = scroll_state(*element);
    if (state && scroll_element(*element, axis, step_of(*state, sign))) return;
  }
  if (std::optional<ScrollState> state = scroll_state(root))
    scroll_element(root, axis, step_of(*state, sign));
}

static int line_step(const ScrollState&, int sign) { return sign * kScrollLinePx; }
static int wheel_step(const ScrollState&, int sign) { return sign * kScrollWheelNotchPx; }
// A page keeps an eighth of the view in sight, as Chromium's paging does.
static int page_step(const ScrollState& state, int sign) {
  return sign * std::max(1, state.view_height() * 7 / 8);
}
static int to_end_step(const ScrollState&, int sign) { return sign * (INT_MAX / 2); }

void scroll_by_key(api::View& view, dom::Element* from, UINT key) {
  switch (key) {
    case VK_UP: return scroll_chain(view, from, Axis::Vertical, -1, line_step);
    case VK_DOWN: return scroll_chain(view, from, Axis::Vertical, 1, line_step);
    case VK_LEFT: return scroll_chain(view, from, Axis::Horizontal, -1, line_step);
    case VK_RIGHT: return scroll_chain(view, from, Axis::Horizontal, 1, line_step);
    case VK_PRIOR: return scroll_chain(view, from, Axis::Vertical, -1, page_step);
    case VK_NEXT: return scroll_chain(view, from, Axis::Vertical, 1, page_step);
    case VK_HOME: return scroll_chain(view, from, Axis::Vertical, -1, to_end_step);
    case VK_END: return scroll_chain(view, from, Axis::Vertical, 1, to_end_step);
  }
}

void scroll_by_wheel(api::View& view, dom::Element* target, int delta) {
  if (delta == 0) return;
  int notches = std::max(1, std::abs(delta) / WHEEL_DELTA);
  // Away from the user (positive) shows what is above.
  int sign = delta > 0 ? -1 : 1;
  for (int i = 0; i < notches; ++i)
    scroll_chain(view, target ? target : &view.document->root(), Axis::Vertical, sign, wheel_step);
}

void begin_scrollbar_drag(api::View& view, const HitResult& hit, POINT client) {
  dom::Element* scroller = hit.scroller ? hit.scroller : &view.document->root();
  std::optional<ScrollState> state = scroll_state(*scroller);
  if (!state) return;
  bool vertical = hit.scrollbar == ScrollbarPart::Vertical;
  view_input(view).scrollbar_drag =
      ScrollbarDrag{scroller, vertical, vertical ? int(client.y) : int(client.x),
                    vertical ? int(state->position.y) : int(state->position.x)};
}

// The thumb follows the pointer: a pixel along the track moves the content
// by content / view pixels.
void drag_scrollbar(api::View& view, POINT client) {
  const ScrollbarDrag& drag = *view_input(view).scrollbar_drag;
  std::optional<ScrollState> state = scroll_state(*drag.scroller);
  if (!state) return;
  int track = drag.vertical ? state->view_height() : state->view_width();
  int content = drag.vertical ? int(state->content.cy) : int(state->content.cx);
  if (track <= 0) return;
  int moved = (drag.vertical ? int(client.y) : int(client.x)) - drag.start_pointer;
  long long offset = drag.start_offset + (long long)moved * content / track;
  POINT limit = state->limit();
  POINT target = state->position;
  if (drag.vertical)
    target.y = LONG(std::clamp<long long>(offset, 0, limit.y));
  else
    target.x = LONG(std::clamp<long long>(offset, 0, limit.x));
  if (target.x != state->position.x || target.y != state->position.y)
    HTMLayoutSetScrollPos(drag.scroller->handle(), target, FALSE);
}

}  // namespace interact
