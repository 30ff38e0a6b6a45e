/*
 * Runs a select's drop-down list from one piece of state, the view's open_select pointer; null
 * means closed, so a view has at most one list open. The rectangle, row height and rows are not
 * stored but worked out from the element whenever a press, a paint or an invalidation needs them.
 * A press or key that picks an option goes through choose_option, while opening and closing only
 * move the pointer and invalidate the area.
 */
#include "interact/select_list.h"

#include <algorithm>
#include <cmath>

#include "document/select_options.h"
#include "font/font.h"
#include "interact/controls.h"
#include "interact/interaction_state.h"
#include "interact/layout_access.h"
#include "interact/list_box.h"
#include "interact/view_input.h"
#include "layout/style_font.h"

namespace interact {

static constexpr int kRowPadding = 4;  // px above and below an option's text

// The font size times 1.2, rounded up, plus the padding: 13 px, also the fallback without a style,
// gives 15.6, then 16, then 20. The list's height, hit testing and painting share this value, so
// they must keep taking it from here.
static int row_height(api::View& view, const dom::Element& select) {
  const style::ComputedStyle* style = style_of(view, select);
  float font_size = style ? style->font_size.px : 13;
  return int(std::ceil(font_size * 1.2f)) + kRowPadding;
}

RECT open_select_list_rect(api::View& view) {
  dom::Element* select = view_input(view).open_select;
  if (!select) return {};
  RECT box = element_client_rect(view, *select);
  // The 2 extra pixels are one above and one below the rows: five rows of 20 px give 102.
  // select_list_press takes the upper one off again.
  int height = int(dom::list_rows(*select).size()) * row_height(view, *select) + 2;
  RECT client{};
  GetClientRect(view.hwnd, &client);
  // Below the select, or above it when the list would leave the window.
  if (box.bottom + height > client.bottom && box.top - height >= 0)
    return {box.left, box.top - height, box.right, box.top};
  // Also the answer when neither side has room; the list then runs past the window's bottom edge.
  return {box.left, box.bottom, box.right, box.bottom + height};
}

static void invalidate_list(api::View& view) {
  RECT list = open_select_list_rect(view);
  InvalidateRect(view.hwnd, &list, FALSE);
}

void close_select_list(api::View& view) {
  ViewInput& input = view_input(view);
  if (!input.open_select) return;
  // Has to come before the pointer is cleared: with no open select the rectangle is empty, and the
  // list's area would not be repainted.
  invalidate_list(view);
  repaint(view, *input.open_select);
  input.open_select = nullptr;
}

void toggle_select_list(api::View& view, dom::Element& select) {
  ViewInput& input = view_input(view);
  // Read before closing, which clears the pointer; otherwise toggling an open list would open it
  // again at once. The close also shuts a list that belongs to another select.
  bool was_open = input.open_select == &select;
  close_select_list(view);
  if (was_open || dom::options_of(select).empty()) return;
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
    std::vector<dom::ListRow> rows = dom::list_rows(*select);
    // With 20 px rows and the list's top at 100, a press at y 145 gives 44 / 20 = row 2. A press
    // on the bottom border pixel gives a row equal to rows.size(), which closes the list without
    // choosing.
    size_t row = size_t((client.y - list.top - 1) / row_height(view, *select));
    if (row < rows.size() && rows[row].is_group_label) return true;  // a group's label keeps the list open
    close_select_list(view);
    if (row < rows.size()) choose_option(view, *select, rows[row].element, BY_MOUSE_CLICK);
  } else {
    close_select_list(view);
  }
  return true;
}

// Answers 0 when no option is selected or the selected one is not in the list, so the result is a
// valid index only if options is not empty.
static size_t chosen_index(const dom::Element& select, const std::vector<dom::Element*>& options) {
  auto it = std::find(options.begin(), options.end(), select.selected_option());
  return it == options.end() ? 0 : size_t(it - options.begin());
}

bool select_key_down(api::View& view, dom::Element& select, UINT key, UINT alt_state) {
  if (dom::is_list_box(select)) return list_box_key_down(view, select, key, alt_state);
  const bool alt = alt_state & ALT_KEY_PRESSED;
  const bool open = view_input(view).open_select == &select;
  // Alt+F4 is left out on purpose of the toggle: it matches nothing further down either and is
  // answered false, so the caller can pass it on.
  if ((alt && (key == VK_DOWN || key == VK_UP)) || (key == VK_F4 && !alt)) {
    toggle_select_list(view, select);
    return true;
  }
  if (open && (key == VK_RETURN || key == VK_ESCAPE)) {
    close_select_list(view);
    return true;
  }
  if (!(alt_state & (CONTROL_KEY_PRESSED | ALT_KEY_PRESSED))) {
    if (dom::Element* typed = option_typed(select, select.selected_option(), key)) {
      choose_option(view, select, typed, BY_KEY_CLICK);
      if (open) invalidate_list(view);
      return true;
    }
  }
  // Holds options only, not the group labels that list_rows adds, so the arrows step over labels.
  std::vector<dom::Element*> options = dom::options_of(select);
  if (options.empty()) return false;
  size_t index = chosen_index(select, options);
  switch (key) {
    case VK_UP:
      index = index > 0 ? index - 1 : 0;
      break;
    case VK_DOWN:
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
  // Choosing by key leaves the list open, so it is painted again to show the new choice.
  if (open) invalidate_list(view);
  return true;
}

std::optional<paint::SelectList> select_list_to_paint(api::View& view) {
  dom::Element* select = view_input(view).open_select;
  if (!select) return std::nullopt;
  RECT rect = open_select_list_rect(view);
  paint::SelectList list;
  list.rect = {float(rect.left), float(rect.top), float(rect.right - rect.left), float(rect.bottom - rect.top)};
  list.row_height = float(row_height(view, *select));
  list.text_top = float(kRowPadding / 2);
  list.style = style_of(view, *select);
  for (const dom::ListRow& row : dom::list_rows(*select)) {
    bool chosen = !row.is_group_label && row.element == select->selected_option();
    list.rows.push_back(
        {dom::row_label(row), chosen, row.element->has_state(dom::State::Disabled), row.is_group_label, row.in_group});
  }
  return list;
}

}  // namespace interact
