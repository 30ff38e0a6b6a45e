// What is drawn over the painted page for input: the focus ring and the
// drop-down list of an open select. Input decides what shows and where;
// this draws it. Client coordinates.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "layout/layout_state.h"
#include "style/computed_style.h"

namespace paint {

// A two-pixel ring just outside a border box, in the colour browsers use
// for keyboard focus.
void paint_focus_ring(cairo_t*, const layout::Rect& border_box);

struct SelectListRow {
  std::string label;
  bool is_chosen = false;
  bool is_disabled = false;
  bool is_group_label = false;  // an optgroup's label: bold, not chosen
  bool in_group = false;        // an option under an optgroup: indented
};

struct SelectList {
  layout::Rect rect;  // the list's frame
  float row_height = 0;
  float text_top = 0;                           // the label's top within its row
  const style::ComputedStyle* style = nullptr;  // the select's, for the font
  std::vector<SelectListRow> rows;
};

// A white list in a grey frame, the chosen row in blue.
void paint_select_list(cairo_t*, const SelectList&);

}  // namespace paint
