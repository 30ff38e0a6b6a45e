/*
 * Answers presses, keys and the wheel on a select whose rows are shown in place. Each entry point
 * builds a short-lived ListBox over the current rows; presses and keys become a row index and a
 * Pick, which pick_row turns into option states and, if something changed, an announcement. The
 * wheel and the scrollbar strip move the top row without touching the choice. What must outlast
 * one input is kept elsewhere: the top row in the select, the current and anchor options in the
 * view's ViewInput.
 */
#include "interact/list_box.h"

#include <algorithm>

#include "document/select_options.h"
#include "interact/controls.h"
#include "interact/interaction_state.h"
#include "interact/layout_access.h"
#include "interact/posted_events.h"
#include "interact/view_input.h"
#include "layout/list_box.h"
#include "layout/view_layout.h"

namespace interact {

namespace {

// Rows moved by one wheel message, however large its delta.
constexpr int kWheelRows = 3;

// The rows of one list box, and where the pointer and keys are among them.
struct ListBox {
  api::View& view;
  dom::Element& select;
  // Taken once, at construction, so a ListBox must not be kept across a change to the select's
  // options.
  std::vector<dom::ListRow> rows;
  size_t shown = 1;

  ListBox(api::View& v, dom::Element& s)
      : view(v), select(s), rows(dom::list_rows(s)), shown(size_t(layout::list_box_shown_rows(s))) {}

  // Accepts any index: the "not found" answer of row_of is refused here, so callers may pass it on
  // unchecked.
  bool is_choosable(size_t row) const {
    return row < rows.size() && !rows[row].is_group_label && !rows[row].element->has_state(dom::State::Disabled);
  }
  // Answers rows.size() when the option has no row in this list.
  size_t row_of(const dom::Element* option) const {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].element == option && !rows[i].is_group_label) return i;
    return rows.size();
  }
  // The highest top row that still fills the box: 10 rows with 4 shown give 6. The comparison
  // keeps the unsigned subtraction from wrapping in a short list.
  size_t last_top() const { return rows.size() > shown ? rows.size() - shown : 0; }
  void scroll_to(size_t top) {
    top = std::min(top, last_top());
    if (top == select.list_top_row()) return;
    select.set_list_top_row(top);
    repaint(view, select);
  }
  // Scrolls no further than needed. With 4 rows shown from row 2, row 7 makes the top 7 + 1 - 4 =
  // 4, so it becomes the last one shown; row 1 becomes the top itself.
  void keep_in_view(size_t row) {
    size_t top = select.list_top_row();
    if (row < top)
      scroll_to(row);
    else if (row >= top + shown)
      scroll_to(row + 1 - shown);
  }
};

// Chooses exactly the options whose rows `chosen` answers true for, in a
// multiple select; answers whether any option changed.
template <typename Chosen>
bool choose_rows(ListBox& list, Chosen&& chosen) {
  bool changed = false;
  for (size_t i = 0; i < list.rows.size(); ++i) {
    if (list.rows[i].is_group_label) continue;
    dom::Element& option = *list.rows[i].element;
    // Asked before this option's state is set, so `chosen` may answer from the state it still has,
    // as Toggle does.
    bool on = chosen(i);
    if (option.has_state(dom::State::Checked) == on) continue;
    set_state(list.view, option, dom::State::Checked, on);
    changed = true;
  }
  return changed;
}

void announce_change(ListBox& list, UINT reason) {
  // The value of a multiple select is its first chosen option's.
  dom::Element* first = nullptr;
  for (dom::Element* option : dom::options_of(list.select))
    if (option->has_state(dom::State::Checked)) {
      first = option;
      break;
    }
  // Null when nothing is chosen. Set before the change is reported, so that the select already
  // holds its new value by then.
  list.select.set_selected_option(first);
  control_changed(list.view, list.select);
  post_behavior_event(list.view, SELECT_SELECTION_CHANGED, list.select, reason);
}

enum class Pick { Only, Toggle, Extend, MoveOnly };

// Makes `row` the current row and changes the choice as `pick` says.
void pick_row(ListBox& list, size_t row, Pick pick, UINT reason) {
  ViewInput& input = view_input(list.view);
  // `row` must be a valid index, as it is used here without a check.
  dom::Element* option = list.rows[row].element;
  list.keep_in_view(row);
  // A single select has no anchor, toggling or ranges, so `pick` plays no part and choose_option
  // does the rest.
  if (!dom::is_multiple(list.select)) {
    choose_option(list.view, list.select, option, reason);
    return;
  }
  size_t anchor = list.row_of(input.list_anchor);
  // The view keeps one anchor for all its list boxes. If that option is not in this list, the
  // range starts and ends at `row`.
  if (pick != Pick::Extend || anchor >= list.rows.size()) anchor = row;
  input.list_current = option;
  // Extend leaves the anchor alone so that repeated Shift picks measure from the same row: with
  // the anchor at 2, going to 5 chooses 2 to 5, and then going to 1 chooses 1 to 2.
  if (pick != Pick::Extend && pick != Pick::MoveOnly) input.list_anchor = option;
  bool changed = false;
  switch (pick) {
    case Pick::Only:
      changed = choose_rows(list, [&](size_t i) { return i == row; });
      break;
    case Pick::Toggle:
      changed = choose_rows(list, [&](size_t i) {
        return i == row ? !option->has_state(dom::State::Checked)
                        : list.rows[i].element->has_state(dom::State::Checked);
      });
      break;
    case Pick::Extend:
      changed = choose_rows(list, [&](size_t i) { return i >= std::min(anchor, row) && i <= std::max(anchor, row); });
      break;
    case Pick::MoveOnly:
      // No option state changes here, so the move of the current row has to be repainted
      // explicitly.
      repaint(list.view, list.select);
      break;
  }
  if (changed) announce_change(list, reason);
}

// The row a key moves to from `from`, passing over rows that cannot be
// chosen; `from` itself when there is none.
size_t row_after_key(const ListBox& list, size_t from, UINT key) {
  // Must not be 0, since count - 1 is used below; list_box_key_down returns early for an empty
  // list.
  const size_t count = list.rows.size();
  // One row of the old page stays in sight: 4 shown rows move by 3. A box showing a single row
  // still moves by 1.
  const size_t page = std::max<size_t>(1, list.shown - 1);
  size_t target;
  int step;
  switch (key) {
    case VK_UP:
      // With no current row, `from` equals count and the move starts at row 0.
      target = from < count ? (from > 0 ? from - 1 : 0) : 0, step = -1;
      break;
    case VK_DOWN:
      target = from < count ? std::min(from + 1, count - 1) : 0, step = 1;
      break;
    case VK_PRIOR:
      target = from < count && from > page ? from - page : 0, step = -1;
      break;
    case VK_NEXT:
      target = from < count ? std::min(from + page, count - 1) : 0, step = 1;
      break;
    case VK_HOME:
      target = 0, step = 1;
      break;
    default:  // VK_END
      target = count - 1, step = -1;
      break;
  }
  for (size_t row = target; row < count; row = size_t(long(row) + step)) {
    if (list.is_choosable(row)) return row;
    if ((step < 0 && row == 0) || (step > 0 && row + 1 == count)) break;
  }
  // None that way: back towards the start of the move.
  for (size_t row = target; row < count; row = size_t(long(row) - step)) {
    // Down from row 4 of 6, with row 5 disabled: the first loop stops at 5, and this one goes from
    // 5 back to 4.
    if (list.is_choosable(row)) return row;
    if ((step > 0 && row == 0) || (step < 0 && row + 1 == count)) break;
  }
  return from;
}

}  // namespace

void list_box_press(api::View& view, dom::Element& select, POINT client, UINT alt_state) {
  ListBox list(view, select);
  const style::ComputedStyle* style = style_of(view, select);
  if (!style) return;
  RECT content = element_content_client_rect(view, select);
  const float row_height = layout::list_box_row_height(*style);
  // Tested before the rows, because the strip lies inside the content box.
  if (client.x >= content.right - LONG(layout::kScrollbarThickness)) {
    // The scrollbar: a page up or down, by the half that was pressed.
    size_t top = select.list_top_row();
    if (client.y < (content.top + content.bottom) / 2)
      list.scroll_to(top > list.shown ? top - list.shown : 0);
    else
      list.scroll_to(top + list.shown);
    return;
  }
  if (client.y < content.top || client.y >= content.bottom || row_height <= 0) return;
  // With the content top at 100, rows 20 high and row 3 at the top, a press at y 145 gives 45 /
  // 20, cut to 2, so row 5.
  size_t row = select.list_top_row() + size_t(float(client.y - content.top) / row_height);
  if (!list.is_choosable(row)) return;
  Pick pick = (alt_state & SHIFT_KEY_PRESSED)     ? Pick::Extend
              : (alt_state & CONTROL_KEY_PRESSED) ? Pick::Toggle
                                                  : Pick::Only;
  pick_row(list, row, pick, BY_MOUSE_CLICK);
}

bool list_box_key_down(api::View& view, dom::Element& select, UINT key, UINT alt_state) {
  ListBox list(view, select);
  if (list.rows.empty()) return false;
  const bool multiple = dom::is_multiple(select);
  ViewInput& input = view_input(view);
  // The current option can differ from the selected one in a multiple select, where Ctrl moves
  // without choosing.
  size_t current = list.row_of(multiple && input.list_current ? input.list_current : select.selected_option());
  if (!(alt_state & (CONTROL_KEY_PRESSED | ALT_KEY_PRESSED))) {
    const dom::Element* from = current < list.rows.size() ? list.rows[current].element : nullptr;
    if (dom::Element* typed = option_typed(select, from, key)) {
      pick_row(list, list.row_of(typed), Pick::Only, BY_KEY_CLICK);
      return true;
    }
  }
  if (key == VK_SPACE) {
    if (!multiple || !list.is_choosable(current)) return false;
    pick_row(list, current, Pick::Toggle, BY_KEY_CLICK);
    return true;
  }
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
      break;
    default:
      return false;
  }
  size_t row = row_after_key(list, current, key);
  // The key still counts as used when there is no row to go to.
  if (!list.is_choosable(row)) return true;
  Pick pick = !multiple                           ? Pick::Only
              : (alt_state & SHIFT_KEY_PRESSED)   ? Pick::Extend
              : (alt_state & CONTROL_KEY_PRESSED) ? Pick::MoveOnly
                                                  : Pick::Only;
  pick_row(list, row, pick, BY_KEY_CLICK);
  return true;
}

bool list_box_wheel(api::View& view, dom::Element& select, int delta) {
  ListBox list(view, select);
  size_t top = select.list_top_row();
  if (delta > 0 && top == 0) return false;
  if (delta < 0 && top >= list.last_top()) return false;
  // scroll_to limits the far end, but going up must stop at 0 here, as an unsigned row would wrap.
  list.scroll_to(delta > 0 ? (top > kWheelRows ? top - kWheelRows : 0) : top + kWheelRows);
  return true;
}

}  // namespace interact
