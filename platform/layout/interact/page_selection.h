// Selecting the page's own text with the mouse and the keyboard, and
// copying it. Text controls keep their own selection (text_commands.h).
//
// The selection is two places in the document's text (text_model.h): the
// anchor, where it began, and the focus, where it ends now; either may come
// first in the document. It lives in the view's input state and so belongs
// to one document: a new page drops it, unless the page carries it over
// (save_page_selection before the page is replaced, restore after).
//
// Nothing here sends an event or moves the focus: selecting is a default
// action of the press and of the keys, which their events go before.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "interact/text_model.h"
#include "paint/painter.h"
#include "view/view.h"

namespace interact {

// What a drag takes: characters after a single press, whole words after a
// double click, whole blocks after a triple click.
enum class Granularity { Character, Word, Block };

struct PageSelection {
  TextPosition anchor, focus;
  bool dragging = false;  // the left button went down on text and is still held
  Granularity granularity = Granularity::Character;
  TextRange pressed_unit;  // the word or block the press took, which a drag keeps
  // The last double click, for a third press that makes it a triple.
  std::optional<DWORD> double_click_time;
  POINT double_click_point{};

  TextRange range() const { return ordered_range(anchor, focus); }
  bool is_empty() const { return anchor == focus; }
};

enum class PressKind { Single, Double };

// A left press on page text (no link, control or scrollbar): places the
// selection, or with Shift extends it; a double click takes the word, a
// third press the block. Text of user-select: none starts nothing.
void press_page_text(api::View& view, const dom::Element* target, POINT client, PressKind kind, DWORD time,
                     bool extend);
// The pointer moved with the left button held: the focus follows it, by
// characters, words or blocks as the press began.
void drag_page_selection(api::View& view, POINT client);
// The left button went up: the drag ends and the text goes to the primary
// selection.
void end_page_selection_drag(api::View& view);
void clear_page_selection(api::View& view);
// Ctrl+A with no text control focused.
void select_whole_page(api::View& view);
bool has_page_selection(const api::View& view);
// Ctrl+C: the selected text on the clipboard, as the page text reads; false
// when nothing is selected.
bool copy_page_selection(api::View& view);

// What a page replacement carries over: each end's place in the tree and
// its node's text, and the text the selection covers.
struct SavedSelection {
  struct End {
    std::vector<size_t> path;  // child indices from the root to the text node
    std::string node_text;
    uint32_t offset = 0;
  };
  End anchor, focus;
  std::string covered;
};
std::optional<SavedSelection> save_page_selection(api::View& view);
// Puts the selection into the view's new document when both ends find a
// text node of the same text at the same place and the text between them
// is the same; else there is none.
void restore_page_selection(api::View& view, const SavedSelection& saved);

// The colours and, when there is a selection, its range in the layout.
paint::SelectionPaint selection_paint(api::View& view);

}  // namespace interact
