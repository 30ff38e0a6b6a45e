/*
 * Opens, places, paints and serves the drop-down list of a view's select. Its state is
 * ViewInput::open_select: null means closed, and the rectangle, the rows and the chosen option are
 * worked out again from that element when they are needed. Placing, hit testing and painting share
 * row_height and a border of one pixel, so a change to one must be made in the others. Presses and
 * keys both end in choose_option, but a press closes the list first, while the arrow keys leave it
 * open.
 */
#include "interact/select_list.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "document/text_content.h"
#include "font/font.h"
#include "interact/controls.h"
#include "interact/interaction_state.h"
#include "interact/layout_access.h"
#include "interact/view_input.h"
#include "layout/style_font.h"

namespace interact {

static constexpr int kRowPadding = 4;  // px above and below an option's text

// In whole pixels, so that painted rows and pressed rows agree. A 13 px font, also assumed for a
// select without style, gives ceil(15.6) + 4 = 20.
static int row_height(api::View& view, const dom::Element& select) {
  const style::ComputedStyle* style = style_of(view, select);
  float font_size = style ? style->font_size.px : 13;
  return int(std::ceil(font_size * 1.2f)) + kRowPadding;
}

RECT open_select_list_rect(api::View& view) {
  dom::Element* select = view_input(view).open_select;
  if (!select) return {};
  RECT box = element_client_rect(view, *select);
  // The 2 is the border, a pixel at the top and one at the bottom: five rows of 20 make 102.
  int height = int(options_of(*select).size()) * row_height(view, *select) + 2;
  RECT client{};
  GetClientRect(view.hwnd, &client);
  // Below the select, or above it when the list would leave the window.
  if (box.bottom + height > client.bottom && box.top - height >= 0)
    return {box.left, box.top - height, box.right, box.top};
  // Also the answer when neither side has room: the list then runs past the window's bottom edge.
  return {box.left, box.bottom, box.right, box.bottom + height};
}

static void invalidate_list(api::View& view) {
  RECT list = open_select_list_rect(view);
  InvalidateRect(view.hwnd, &list, FALSE);
}

void close_select_list(api::View& view) {
  ViewInput& input = view_input(view);
  if (!input.open_select) return;
  // Must come before open_select is cleared, as the rectangle is worked out from it and would be
  // empty afterwards.
  invalidate_list(view);
  repaint(view, *input.open_select);
  input.open_select = nullptr;
}

void toggle_select_list(api::View& view, dom::Element& select) {
  ViewInput& input = view_input(view);
  // Read before closing clears it; otherwise toggling an open list would open it again. Closing
  // also shuts the list of another select.
  bool was_open = input.open_select == &select;
  close_select_list(view);
  if (was_open || options_of(select).empty()) return;
  input.open_select = &select;
  invalidate_list(view);
}

static bool contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

bool select_list_press(api::View& view, POINT client) {
  dom::Element* select = view_input(view).open_select;
  if (!select) return false;
  RECT list = open_select_list_rect(view);
  if (contains(list, client)) {
    std::vector<dom::Element*> options = options_of(*select);
    // The 1 is the top border. With two rows of 20, offset 0 gives -1 / 20 = 0, the first row;
    // offset 41, the bottom border, gives 40 / 20 = 2, which the check below turns down.
    size_t row = size_t((client.y - list.top - 1) / row_height(view, *select));
    close_select_list(view);
    if (row < options.size()) choose_option(view, *select, options[row], BY_MOUSE_CLICK);
  } else {
    close_select_list(view);
  }
  return true;
}

// With no option selected the answer is 0, so for a list that is not empty it is a valid index.
static size_t chosen_index(const dom::Element& select, const std::vector<dom::Element*>& options) {
  auto it = std::find(options.begin(), options.end(), select.selected_option());
  return it == options.end() ? 0 : size_t(it - options.begin());
}

bool select_key_down(api::View& view, dom::Element& select, UINT key, UINT alt_state) {
  const bool alt = alt_state & ALT_KEY_PRESSED;
  const bool open = view_input(view).open_select == &select;
  // Alt+F4 is left out, as Windows closes the window with it.
  if ((alt && (key == VK_DOWN || key == VK_UP)) || (key == VK_F4 && !alt)) {
    toggle_select_list(view, select);
    return true;
  }
  if (open && (key == VK_RETURN || key == VK_ESCAPE)) {
    close_select_list(view);
    return true;
  }
  std::vector<dom::Element*> options = options_of(select);
  // Without options, options.size() - 1 below would wrap round to a huge index.
  if (options.empty()) return false;
  size_t index = chosen_index(select, options);
  switch (key) {
    case VK_UP:
      index = index > 0 ? index - 1 : 0;
      break;
    case VK_DOWN:
      // Stops at the last option: of three, index 2 gives min(3, 2) = 2.
      index = std::min(index + 1, options.size() - 1);
      break;
    case VK_HOME:
      index = 0;
      break;
    case VK_END:
      index = options.size() - 1;
      break;
    default:
      return false;
  }
  choose_option(view, select, options[index], BY_KEY_CLICK);
  // The highlight has moved to another row, and the list lies outside the select's own box.
  if (open) invalidate_list(view);
  return true;
}

static std::string option_label(const dom::Element& option) {
  if (const std::string* label = option.attribute("label")) return *label;
  return dom::text_content(option);
}

void paint_select_list(api::View& view, cairo_t* cr) {
  dom::Element* select = view_input(view).open_select;
  if (!select) return;
  RECT list = open_select_list_rect(view);
  const int row = row_height(view, *select);
  const style::ComputedStyle* style = style_of(view, *select);
  cairo_save(cr);
  cairo_rectangle(cr, list.left, list.top, list.right - list.left, list.bottom - list.top);
  cairo_set_source_rgb(cr, 1, 1, 1);
  // Keeps the rectangle as the current path, which the stroke below needs for the border.
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.46, 0.46, 0.46);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  PangoLayout* text = pango_cairo_create_layout(cr);
  if (style) pango_layout_set_font_description(text, layout::font_of(*style).description.get());
  // Rows start below the top border, as select_list_press assumes.
  int y = list.top + 1;
  for (dom::Element* option : options_of(*select)) {
    bool chosen = option == select->selected_option();
    if (chosen) {
      cairo_rectangle(cr, list.left + 1, y, list.right - list.left - 2, row);
      cairo_set_source_rgb(cr, 0.12, 0.45, 0.91);
      cairo_fill(cr);
    }
    std::string label = option_label(*option);
    pango_layout_set_text(text, label.c_str(), int(label.size()));
    double shade = option->has_state(dom::State::Disabled) ? 0.55 : 0;
    if (chosen)
      cairo_set_source_rgb(cr, 1, 1, 1);
    else
      cairo_set_source_rgb(cr, shade, shade, shade);
    cairo_move_to(cr, list.left + 4, y + kRowPadding / 2);
    pango_cairo_show_layout(cr, text);
    y += row;
  }
  g_object_unref(text);
  cairo_restore(cr);
}

}  // namespace interact
