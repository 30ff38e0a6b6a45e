// The layout of one window's document (owned by api::View): its styles,
// its box tree, the used values of the last layout at the window's size,
// and the scroll offsets, which outlive relayouts.
//
// Coordinates: "document" coordinates put the root element's border box at
// 0,0 when nothing is scrolled; content inside a scrolled element moves by
// that element's scroll offset. The view (client area) shows the document
// moved by the root's scroll offset. The root gets a vertical scrollbar
// when the document is taller than the view (and a horizontal one when it
// is wider), which takes room from the view as Chromium's does.
#pragma once

#include <cairo.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "layout/box_tree.h"
#include "layout/formatting_context.h"
#include "layout/layout_state.h"

namespace dom {
class Document;
class Element;
}  // namespace dom
namespace style {
class StyleEngine;
}

namespace layout {

constexpr float kScrollbarThickness = kScrollbarRoom;

struct Point {
  float x = 0, y = 0;
};

// The four boxes of an element, in document coordinates.
struct ElementBoxes {
  Rect content, padding, border, margin;
};

// What a scrolling box shows (CSS Overflow 3, section 2).
struct ScrollGeometry {
  Point offset;  // current scroll offset
  Rect view;     // the visible part of the padding box, less scrollbars, document coordinates
  float content_width = 0, content_height = 0;  // scrollable overflow
  float max_x = 0, max_y = 0;
  bool has_vertical_scrollbar = false, has_horizontal_scrollbar = false;
  Rect vertical_scrollbar, horizontal_scrollbar;  // document coordinates; empty when absent
};

class ViewLayout {
 public:
  explicit ViewLayout(const dom::Document&);
  ~ViewLayout();
  ViewLayout(const ViewLayout&) = delete;
  ViewLayout& operator=(const ViewLayout&) = delete;

  style::StyleEngine& styles() { return *m_styles; }
  const dom::Document& document() const { return m_document; }

  // Lays the document out in a view (client area) of this size, unless it
  // already is laid out at that size.
  void layout(int view_width, int view_height);
  // After a style change that moves boxes: the next layout builds the box
  // tree again. After one that only repaints, nothing is needed.
  void invalidate_boxes();
  bool is_laid_out() const { return m_laid_out; }

  // Measuring passes: they use a scratch state and change nothing here.
  float min_content_width();
  float document_height_at(float width);

  // ---- geometry of the last layout
  const BoxTree* box_tree() const { return m_tree.get(); }
  const LayoutState* state() const { return m_state.get(); }
  const Box* box_of(const dom::Element&) const;
  // An option of a list box gives its row.
  std::optional<ElementBoxes> element_boxes(const dom::Element&) const;
  // The content box origin of a box, document coordinates.
  Point content_origin(const Box&) const;
  // Where the line boxes of a block container start: its content origin,
  // moved by its own scroll offset when it scrolls.
  Point line_origin(const Box& container) const;
  // How far relative positioning moves an inline box from its fragments.
  Point relative_offset_of_inline(const Box&) const;
  // The document's size (the root's scrollable overflow).
  float document_width() const { return m_document_width; }
  float document_height() const { return m_document_height; }
  // The view less the root's scrollbars.
  Rect view_rect() const;

  // The shaped text of a text control or select; null when it has no box.
  const ControlText* control_text(const dom::Element& control) const;
  // After a text control's text changed: shapes it again.
  void control_text_changed(const dom::Element& control);

  // ---- scrolling; a null element means the root
  bool is_scroller(const dom::Element*) const;
  ScrollGeometry scroll_geometry(const dom::Element*) const;
  // Sets a scroll offset, clamped to what the content allows; true when it moved.
  bool set_scroll_offset(const dom::Element*, Point offset);
  Point scroll_offset(const dom::Element*) const;
  // The view (client) coordinates of a document point, and back.
  Point document_to_view(Point p) const { return {p.x - m_root_scroll.x, p.y - m_root_scroll.y}; }
  Point view_to_document(Point p) const { return {p.x + m_root_scroll.x, p.y + m_root_scroll.y}; }

 private:
  std::optional<ElementBoxes> list_row_boxes(const dom::Element&) const;
  void ensure_box_tree();
  void run_layout(LayoutState&, float width, float height, float& document_width, float& document_height);
  void compute_origins();
  void shape_control_text(const Box&);
  Point scroll_of_box(const Box&) const;

  const dom::Document& m_document;
  std::unique_ptr<style::StyleEngine> m_styles;
  std::unique_ptr<BoxTree> m_tree;
  std::unique_ptr<ParagraphCache> m_paragraphs;
  std::unique_ptr<LayoutState> m_state;
  std::vector<Point> m_origins;  // content box origins by box index, before scrolling
  bool m_laid_out = false;
  int m_view_width = -1, m_view_height = -1;
  float m_document_width = 0, m_document_height = 0;
  bool m_vertical_scrollbar = false, m_horizontal_scrollbar = false;
  Point m_root_scroll;
  std::unordered_map<uint32_t, Point> m_scroll;  // by element document order
};

}  // namespace layout
