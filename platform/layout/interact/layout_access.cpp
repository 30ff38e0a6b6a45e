/*
 * Answers where an element is shown, how it is styled and what text it displays, converting
 * between document and client coordinates. Each lookup starts by asking laid_out for the layout
 * and falls back to an empty or neutral answer when there is none.
 */
#include "interact/layout_access.h"

#include <cmath>

#include "layout/control_text.h"
#include "layout/view_layout.h"
#include "style/style_engine.h"
#include "view/view.h"

namespace interact {

using api::laid_out;

bool is_rendered(api::View& view, const dom::Element& element) {
  layout::ViewLayout* layout = laid_out(view);
  // An element without a box has no place on the page; one with a box can still be hidden by its
  // visibility.
  if (!layout || !layout->box_of(element)) return false;
  return layout->styles().style_of(element).visibility == style::Visibility::Visible;
}

static RECT enclosing_rect(const layout::ViewLayout& layout, const layout::Rect& document_rect) {
  layout::Point top_left = layout.document_to_view({document_rect.x, document_rect.y});
  return {LONG(std::floor(top_left.x)), LONG(std::floor(top_left.y)), LONG(std::ceil(top_left.x + document_rect.width)),
          LONG(std::ceil(top_left.y + document_rect.height))};
}

RECT element_client_rect(api::View& view, const dom::Element& element) {
  layout::ViewLayout* layout = laid_out(view);
  if (!layout) return {};
  std::optional<layout::ElementBoxes> boxes = layout->element_boxes(element);
  // An element without boxes gives an empty rectangle, which invalidate_element takes as nothing
  // to repaint.
  return boxes ? enclosing_rect(*layout, boxes->border) : RECT{};
}

RECT element_content_client_rect(api::View& view, const dom::Element& element) {
  layout::ViewLayout* layout = laid_out(view);
  if (!layout) return {};
  std::optional<layout::ElementBoxes> boxes = layout->element_boxes(element);
  return boxes ? enclosing_rect(*layout, boxes->content) : RECT{};
}

POINT client_to_document(api::View& view, POINT client) {
  layout::ViewLayout* layout = laid_out(view);
  if (!layout) return client;
  layout::Point p = layout->view_to_document({float(client.x), float(client.y)});
  // Floor, unlike a plain cast, also rounds down below zero: -0.5 becomes -1, not 0.
  return {LONG(std::floor(p.x)), LONG(std::floor(p.y))};
}

const style::ComputedStyle* style_of(api::View& view, const dom::Element& element) {
  layout::ViewLayout* layout = laid_out(view);
  return layout ? &layout->styles().style_of(element) : nullptr;
}

ShownText shown_text(api::View& view, const dom::Element& control) {
  layout::ViewLayout* layout = laid_out(view);
  if (!layout) return {};
  std::optional<layout::ElementBoxes> boxes = layout->element_boxes(control);
  const layout::ControlText* text = layout->control_text(control);
  if (!boxes || !text) return {};
  layout::Point corner = layout->document_to_view({boxes->content.x, boxes->content.y});
  return {text, corner.x, corner.y};
}

// Needs a non-null `text`, so check the result of shown_text first. With the corner at x 42.5, a
// client x of 50 is 7.5 into the text.
size_t ShownText::position_at(POINT client) const { return text->position_at(client.x - x, client.y - y); }

}  // namespace interact
