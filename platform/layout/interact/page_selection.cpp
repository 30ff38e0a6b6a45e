/*
 * Keeps the selection of the page's own text, from the press that starts it to copying and
 * painting. The state is the PageSelection in ViewInput: anchor and focus bound the range, while
 * the granularity and the pressed unit steer a drag by words or blocks. Changes of the range go
 * through set_selection, which decides whether to repaint. Across a page replacement the selection
 * is saved as tree paths with their text, and restored only where the new page reads the same.
 */
#include "interact/page_selection.h"

#include <cstdlib>

#include "interact/layout_access.h"
#include "interact/view_input.h"
#include "layout/view_layout.h"
#include "text/utf.h"

namespace interact {

// The selection can reach across the whole page, so the whole client area is invalidated, without
// erasing it first.
static void repaint_page(api::View& view) { InvalidateRect(view.hwnd, nullptr, FALSE); }

static void set_selection(api::View& view, TextPosition anchor, TextPosition focus) {
  PageSelection& selection = view_input(view).page_selection;
  if (selection.anchor == anchor && selection.focus == focus) return;
  // An empty selection paints nothing: moving it repaints nothing.
  bool was_shown = !selection.is_empty();
  selection.anchor = anchor;
  selection.focus = focus;
  // The earlier state counts too: clearing a selection must paint over the old highlight.
  if (was_shown || !selection.is_empty()) repaint_page(view);
}

static void set_range(api::View& view, const TextRange& range) { set_selection(view, range.start, range.end); }

static bool is_third_press(const PageSelection& selection, POINT client, DWORD time) {
  // Measured from the double click, because mouse_button_down forgets the press after one and
  // reports the third as a plain MOUSE_DOWN.
  return selection.double_click_time && time - *selection.double_click_time <= GetDoubleClickTime() &&
         std::abs(client.x - selection.double_click_point.x) <= kDoubleClickDistance &&
         std::abs(client.y - selection.double_click_point.y) <= kDoubleClickDistance;
}

// A null target, or one without a style, counts as selectable.
static bool is_unselectable(api::View& view, const dom::Element* target) {
  const style::ComputedStyle* style = target ? style_of(view, *target) : nullptr;
  return style && style->user_select == style::UserSelect::None;
}

// The selected text as the page text reads it.
static std::string selected_text(api::View& view) {
  const PageSelection& selection = view_input(view).page_selection;
  if (selection.is_empty()) return {};
  return PageText(view).text_of(selection.range());
}

// X programs paste the text selected last with the middle button.
static void offer_primary_selection(api::View& view) {
  std::string text = selected_text(view);
  // An empty selection leaves the previous primary text in place.
  if (!text.empty()) SetPrimarySelectionText(text::utf8_to_utf16(text).c_str());
}

void press_page_text(api::View& view, const dom::Element* target, POINT client, PressKind kind, DWORD time,
                     bool extend) {
  // Leaves the existing selection as it is, unlike a press that finds no text position, which
  // clears it.
  if (is_unselectable(view, target)) return;
  PageSelection& selection = view_input(view).page_selection;
  // Worked out before the next line resets the time. The reset makes a double click count for one
  // following press only.
  const bool third = kind == PressKind::Single && is_third_press(selection, client, time);
  selection.double_click_time.reset();
  std::optional<TextPosition> place = text_position_at(view, client);
  if (!place) {
    clear_page_selection(view);
    return;
  }
  selection.dragging = true;
  if (kind == PressKind::Double || third) {
    if (kind == PressKind::Double) {
      selection.double_click_time = time;
      selection.double_click_point = client;
    }
    selection.granularity = third ? Granularity::Block : Granularity::Word;
    PageText page(view);
    // Kept for the whole drag, so that drag_page_selection can always include it.
    selection.pressed_unit = third ? page.block_at(*place) : page.word_at(*place);
    set_range(view, selection.pressed_unit);
    offer_primary_selection(view);
    return;
  }
  selection.granularity = Granularity::Character;
  // Shift keeps the old anchor if there is one; otherwise the press leaves an empty selection at
  // the point.
  if (extend && selection.anchor.node)
    set_selection(view, selection.anchor, *place);
  else
    set_selection(view, *place, *place);
}

void drag_page_selection(api::View& view, POINT client) {
  PageSelection& selection = view_input(view).page_selection;
  if (!selection.dragging) return;
  std::optional<TextPosition> place = text_position_at(view, client);
  if (!place) return;
  if (selection.granularity == Granularity::Character) {
    set_selection(view, selection.anchor.node ? selection.anchor : *place, *place);
    return;
  }
  // The pressed word or block stays selected; the selection reaches out to
  // the whole unit under the pointer.
  PageText page(view);
  TextRange unit = selection.granularity == Granularity::Word ? page.word_at(*place) : page.block_at(*place);
  const TextRange& pressed = selection.pressed_unit;
  // With the pressed word at 10 to 14, a pointer over 4 to 7 selects from 14 back to 4, so the
  // anchor changes to the word's far end. Over 20 to 25 it selects 10 to 25, and back on the
  // pressed word 10 to 14.
  if (is_before(unit.start, pressed.start))
    set_selection(view, pressed.end, unit.start);
  else
    set_selection(view, pressed.start, is_before(unit.end, pressed.end) ? pressed.end : unit.end);
}

void end_page_selection_drag(api::View& view) {
  PageSelection& selection = view_input(view).page_selection;
  // Every left release calls this, so without a drag it must not offer the text again.
  if (!selection.dragging) return;
  selection.dragging = false;
  offer_primary_selection(view);
}

void clear_page_selection(api::View& view) {
  PageSelection& selection = view_input(view).page_selection;
  // Ends the drag as well, or the next move would start selecting again.
  selection.dragging = false;
  set_selection(view, {}, {});
}

void select_whole_page(api::View& view) {
  set_range(view, PageText(view).all());
  offer_primary_selection(view);
}

bool has_page_selection(const api::View& view) {
  // A view without input state simply has no selection.
  const ViewInput* input = find_view_input(view);
  return input && !input->page_selection.is_empty();
}

bool copy_page_selection(api::View& view) {
  std::string text = selected_text(view);
  // With nothing selected, or when the clipboard cannot be opened, its contents are left
  // untouched.
  if (text.empty() || !OpenClipboard(view.hwnd)) return false;
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, const_cast<char16_t*>(text::utf8_to_utf16(text).c_str()));
  CloseClipboard();
  return true;
}

// ---------------------------------------------------------------- page replacement

static const dom::Text* node_at(const dom::Document& document, const SavedSelection::End& end) {
  // Follows child indexes from the root: {1, 0} is the first child of the root's second child. A
  // step that does not exist, or a node that is not text, answers null.
  const dom::Node* node = &document.root();
  for (size_t index : end.path) {
    if (!node->is_element()) return nullptr;
    const auto& children = static_cast<const dom::Element*>(node)->children();
    if (index >= children.size()) return nullptr;
    node = children[index].get();
  }
  if (!node->is_text()) return nullptr;
  auto* text = static_cast<const dom::Text*>(node);
  // The node must also hold the same text as before, or the saved offset would point at other
  // words.
  return text->data() == end.node_text && end.offset <= text->data().size() ? text : nullptr;
}

std::optional<SavedSelection> save_page_selection(api::View& view) {
  if (!has_page_selection(view)) return std::nullopt;
  const PageSelection& selection = view_input(view).page_selection;
  auto end_of = [](const TextPosition& place) {
    // Stored as a path, since a node of the replaced page cannot be looked up by pointer in the
    // new one.
    return SavedSelection::End{tree_path(*place.node), place.node->data(), place.offset};
  };
  return SavedSelection{end_of(selection.anchor), end_of(selection.focus), selected_text(view)};
}

void restore_page_selection(api::View& view, const SavedSelection& saved) {
  if (!view.document) return;
  const dom::Text* anchor = node_at(*view.document, saved.anchor);
  const dom::Text* focus = node_at(*view.document, saved.focus);
  if (!anchor || !focus) return;
  TextPosition anchor_place{anchor, saved.anchor.offset}, focus_place{focus, saved.focus.offset};
  // Both end nodes can match while the text between them has changed, so the covered text is
  // compared too. The ends are ordered for this only; the anchor and focus set below keep their
  // direction.
  if (PageText(view).text_of(ordered_range(anchor_place, focus_place)) != saved.covered) return;
  set_selection(view, anchor_place, focus_place);
}

// ---------------------------------------------------------------- painting

static style::Color color_of(COLORREF c) {
  // A COLORREF has red in its lowest byte: 0x00D77800 gives red 0x00, green 0x78 and blue 0xD7.
  // Alpha 255 is opaque.
  return {uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF), 255};
}

paint::SelectionPaint selection_paint(api::View& view) {
  paint::SelectionPaint paint;
  // The colours are filled in even when no range follows.
  paint.background = color_of(GetSysColor(COLOR_HIGHLIGHT));
  paint.text = color_of(GetSysColor(COLOR_HIGHLIGHTTEXT));
  layout::ViewLayout* layout = api::laid_out(view);
  if (!has_page_selection(view) || !layout) return paint;
  TextRange range = view_input(view).page_selection.range();
  // A node's text can be split over several boxes, so each end is turned into a box and an offset
  // within that box.
  const layout::Box* start = text_box_of(*layout, *range.start.node, range.start.offset);
  const layout::Box* end = text_box_of(*layout, *range.end.node, range.end.offset);
  // If either end has no box, has_range stays unset and no part of the selection is given.
  if (!start || !end) return paint;
  paint.has_range = true;
  paint.start_box = start->index;
  paint.start_offset = box_offset_of(*start, range.start.offset);
  paint.end_box = end->index;
  paint.end_offset = box_offset_of(*end, range.end.offset);
  return paint;
}

}  // namespace interact
