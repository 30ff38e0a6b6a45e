// The engine's layout operations: minimum sizes, element locations and
// scrolling (the frames and boxes of EVENTS.md, "Element location areas").
#include "api/layout_ops.h"

#include <algorithm>
#include <cmath>

#include "api/element_lookup.h"
#include "htmlayout.h"
#include "interact/page_selection.h"
#include "interact/paint_state.h"
#include "interact/scrolling.h"
#include "paint/painter.h"
#include "winapi.h"

namespace api {

// Identity decides, by comparing addresses: only the document's own root object maps to null.
const dom::Element* scroller_of(const dom::Element& element) {
  return &element == &element.document().root() ? nullptr : &element;
}

// Both branches fall through to EndPaint, which has to pair with BeginPaint even when there is no
// view or layout; otherwise the region would stay invalid and WM_PAINT would keep coming.
void paint_window(HWND hwnd) {
  PAINTSTRUCT ps{};
  HDC cr = BeginPaint(hwnd, &ps);
  View* view = find_view(hwnd);
  layout::ViewLayout* layout = view ? laid_out(*view) : nullptr;
  if (cr && layout) {
    // rcPaint holds edges while the layout rectangle holds a size: edges 10, 20, 110, 70 become x
    // 10, y 20, width 100, height 50.
    layout::Rect dirty{float(ps.rcPaint.left), float(ps.rcPaint.top), float(ps.rcPaint.right - ps.rcPaint.left),
                       float(ps.rcPaint.bottom - ps.rcPaint.top)};
    // Lets the painter ask for selection and caret per control; a control for which input has no
    // state yields an empty optional.
    paint::TextControlStateQuery text_control_state = [view](const dom::Element& control) {
      std::optional<paint::TextControlState> state;
      if (auto input = interact::text_control_paint_state(*view, control))
        state = paint::TextControlState{input->selection.start(), input->selection.end(), input->selection.caret,
                                        input->caret_visible};
      return state;
    };
    paint::paint_view(*layout, cr, dirty, text_control_state, interact::selection_paint(*view));
    interact::paint_input_overlays(*view, cr);
  } else if (cr) {
    // With no document laid out, the invalid region is filled white.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  }
  EndPaint(hwnd, &ps);
}

void resize_window(HWND hwnd) {
  View* view = find_view(hwnd);
  if (view && laid_out(*view)) {
    // The whole client area is invalidated, since a new width can move any box; FALSE skips
    // erasing the background first.
    InvalidateRect(hwnd, nullptr, FALSE);
    NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
  }
}

}  // namespace api

namespace {

// A non-null layout implies that view and element are set too and that result is HLDOM_OK, so
// callers test only result and layout before using the rest.
struct Located {
  api::View* view = nullptr;
  layout::ViewLayout* layout = nullptr;
  dom::Element* element = nullptr;
  int result = HLDOM_OK;
};

// The element, its window's view and layout. An element whose document is
// no longer shown has no layout: it answers empty geometry.
Located locate(HELEMENT he) {
  Located found;
  api::ElementLookup lookup = api::lookup_element(he);
  found.result = lookup.result;
  found.element = lookup.element;
  if (lookup.result != HLDOM_OK || !lookup.element) return found;
  found.view = api::find_view_of(lookup.element->document());
  if (found.view) found.layout = api::laid_out(*found.view);
  return found;
}

// A coordinate as the 32-bit integers of the records, saturated.
LONG to_long(float value) {
  // Only NaN differs from itself. It would pass through the clamp, and converting it to LONG is
  // undefined.
  if (!(value == value)) return 0;
  // The clamp works in double because float cannot hold 2147483647 exactly and would round it up
  // past the range of LONG. Halves round away from zero: 2.5 gives 3, -2.5 gives -3.
  return LONG(std::clamp(std::round(double(value)), -2147483647.0, 2147483647.0));
}

RECT to_rect(const layout::Rect& r) { return {to_long(r.x), to_long(r.y), to_long(r.right()), to_long(r.bottom())}; }

layout::Rect moved(layout::Rect r, float dx, float dy) {
  r.x += dx;
  r.y += dy;
  return r;
}

}  // namespace

INT HTMLayoutGetMinWidth(HWND hwnd) {
  api::View* view = api::find_view(hwnd);
  layout::ViewLayout* layout = view ? api::laid_out(*view) : nullptr;
  // Rounded up so that the content still fits: 100.2 gives 101.
  return layout ? to_long(std::ceil(layout->min_content_width())) : 0;
}

INT HTMLayoutGetMinHeight(HWND hwnd, INT width) {
  api::View* view = api::find_view(hwnd);
  layout::ViewLayout* layout = view ? api::laid_out(*view) : nullptr;
  // A negative width is measured as 0.
  return layout ? to_long(std::ceil(layout->document_height_at(float(std::max(0, width))))) : 0;
}

// The high four bits of the low byte of areas choose the box, the low four the origin. Both are
// checked only once the element has boxes, so an element without any returns HLDOM_OK and an empty
// rectangle whatever areas holds.
int HTMLayoutGetElementLocation(HELEMENT he, RECT* location, UINT areas) {
  if (!location) return HLDOM_INVALID_PARAMETER;
  *location = {};
  Located found = locate(he);
  if (found.result != HLDOM_OK || !found.layout) return found.result;
  auto boxes = found.layout->element_boxes(*found.element);
  if (!boxes) return HLDOM_OK;
  layout::Rect area;
  switch (areas & 0xF0) {
    case CONTENT_BOX:
      area = boxes->content;
      break;
    case PADDING_BOX:
      area = boxes->padding;
      break;
    case BORDER_BOX:
      area = boxes->border;
      break;
    case MARGIN_BOX:
      area = boxes->margin;
      break;
    default:
      return HLDOM_INVALID_PARAMETER;
  }
  switch (areas & 0x0F) {
    case ROOT_RELATIVE:
      break;
    case SELF_RELATIVE:
      // The origin is the corner of the border box: with the border at (50, 40) and the padding at
      // (52, 42), PADDING_BOX answers (2, 2). A margin box can start at negative coordinates.
      area = moved(area, -boxes->border.x, -boxes->border.y);
      break;
    case CONTAINER_RELATIVE: {
      dom::Element* parent = found.element->parent();
      auto parent_boxes = parent ? found.layout->element_boxes(*parent) : std::nullopt;
      // Without a parent, or with one that has no boxes, the area stays in document coordinates.
      if (parent_boxes) area = moved(area, -parent_boxes->content.x, -parent_boxes->content.y);
      break;
    }
    case VIEW_RELATIVE: {
      // Only the corner is converted; width and height stay as they are.
      layout::Point view = found.layout->document_to_view({area.x, area.y});
      area.x = view.x;
      area.y = view.y;
      break;
    }
    default:
      return HLDOM_INVALID_PARAMETER;
  }
  *location = to_rect(area);
  return HLDOM_OK;
}

int HTMLayoutGetScrollInfo(HELEMENT he, POINT* scroll_position, RECT* view_rect, SIZE* content_size) {
  // Each output is optional, and is zeroed before the lookup so that every early return leaves
  // empty values.
  if (scroll_position) *scroll_position = {};
  if (view_rect) *view_rect = {};
  if (content_size) *content_size = {};
  Located found = locate(he);
  if (found.result != HLDOM_OK || !found.layout) return found.result;
  layout::ScrollGeometry geometry = found.layout->scroll_geometry(api::scroller_of(*found.element));
  if (scroll_position) *scroll_position = {to_long(geometry.offset.x), to_long(geometry.offset.y)};
  if (view_rect) {
    // In the window's client area.
    layout::Point origin = found.layout->document_to_view({geometry.view.x, geometry.view.y});
    *view_rect = to_rect({origin.x, origin.y, geometry.view.width, geometry.view.height});
  }
  if (content_size) *content_size = {to_long(geometry.content_width), to_long(geometry.content_height)};
  return HLDOM_OK;
}

int HTMLayoutSetScrollPos(HELEMENT he, POINT scroll_position, BOOL) {
  Located found = locate(he);
  if (found.result != HLDOM_OK || !found.layout) return found.result;
  // A repaint is requested only when the layout reports true for the new offset.
  if (found.layout->set_scroll_offset(api::scroller_of(*found.element),
                                      {float(scroll_position.x), float(scroll_position.y)}))
    interact::repaint_scrolled(found.view->hwnd);
  return HLDOM_OK;
}

// Scrolls each scrolling ancestor, and then the view, the least that shows
// the element, or so that its top comes first with SCROLL_TO_TOP.
int HTMLayoutScrollToView(HELEMENT he, UINT flags) {
  Located found = locate(he);
  if (found.result != HLDOM_OK || !found.layout) return found.result;
  layout::ViewLayout& layout = *found.layout;
  bool moved_any = false;
  // Boxes and geometry are read afresh on each call, because scrolling one ancestor moves the
  // element relative to the next.
  auto reveal = [&](const dom::Element* scroller) {
    auto boxes = layout.element_boxes(*found.element);
    if (!boxes) return;
    layout::ScrollGeometry geometry = layout.scroll_geometry(scroller);
    layout::Rect target = boxes->border;
    layout::Point offset = geometry.offset;
    // The view rectangle of an inner scroller is in document coordinates,
    // already moved by its own offset.
    float view_top = scroller ? geometry.view.y : geometry.offset.y;
    // For the view itself the visible area starts at the scroll offset, so with offset 300 and a
    // target at 250 the new offset is 250.
    float view_left = scroller ? geometry.view.x : geometry.offset.x;
    // This mode changes only the vertical offset.
    if (flags & SCROLL_TO_TOP) {
      offset.y += target.y - view_top;
    } else {
      // The smaller distance wins below the view. With the view at 100 and height 200, a target
      // from 350 to 400 moves by min(250, 100) = 100; a taller one from 150 to 500 moves by
      // min(50, 200) = 50, which stops with its top at the view's top.
      if (target.y < view_top)
        offset.y += target.y - view_top;
      else if (target.bottom() > view_top + geometry.view.height)
        offset.y += std::min(target.y - view_top, target.bottom() - view_top - geometry.view.height);
      // The same rule for the horizontal axis, favouring the left edge when the target is too
      // wide.
      if (target.x < view_left)
        offset.x += target.x - view_left;
      else if (target.right() > view_left + geometry.view.width)
        offset.x += std::min(target.x - view_left, target.right() - view_left - geometry.view.width);
    }
    moved_any |= layout.set_scroll_offset(scroller, offset);
  };
  // Runs from the nearest ancestor outwards. The root is left out because the view's own scroll,
  // done last with null, stands for it.
  for (const dom::Element* ancestor = found.element->parent(); ancestor; ancestor = ancestor->parent())
    if (ancestor != &ancestor->document().root() && layout.is_scroller(ancestor)) reveal(ancestor);
  reveal(nullptr);
  // One repaint covers all the scrollers that moved.
  if (moved_any) interact::repaint_scrolled(found.view->hwnd);
  return HLDOM_OK;
}
