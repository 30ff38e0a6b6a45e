// Editing the text of a text control: caret moves, selection, insertion and
// deletion, as pure functions of the text and its selection.
//
// Positions are offsets in UTF-16 code units, the unit the controls keep and
// games read; no position ever falls between the two halves of a surrogate
// pair. An edit is computed first and applied later, so that the control can
// announce the change (EDIT_VALUE_CHANGING) before the text is replaced.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace interact {

// The caret is where typing goes; the anchor is the other end of the
// selection. Both are equal when nothing is selected.
struct TextSelection {
  size_t anchor = 0;
  size_t caret = 0;

  bool is_empty() const { return anchor == caret; }
  size_t start() const { return anchor < caret ? anchor : caret; }
  size_t end() const { return anchor < caret ? caret : anchor; }
};

// The text and selection after an edit.
struct TextEdit {
  std::u16string text;
  TextSelection selection;
};

enum class Lines { Single, Multiple };  // input or textarea
enum class Extend { No, Yes };          // Shift held: the anchor stays

enum class CaretMove {
  CharacterBackward,
  CharacterForward,
  WordBackward,
  WordForward,
  LineStart,
  LineEnd,
  LineUp,
  LineDown,
  TextStart,
  TextEnd,
};

TextSelection move_caret(const std::u16string& text, TextSelection selection, CaretMove move, Extend extend);
TextSelection select_all(const std::u16string& text);
// The caret placed at a position, or a selection dragged out to it.
TextSelection place_caret(const std::u16string& text, TextSelection selection, size_t position, Extend extend);

// The word (or run of spaces or punctuation) around a position, as a
// double click selects it.
TextSelection word_at(const std::u16string& text, size_t position);

std::u16string selected_text(const std::u16string& text, TextSelection selection);

// Replaces the selection with typed or pasted text. A single-line control
// drops line breaks; max_length (HTML's maxlength, in UTF-16 units) cuts the
// insertion to what still fits. Nothing to change gives no edit.
std::optional<TextEdit> insert_text(const std::u16string& text, TextSelection selection, std::u16string_view inserted,
                                    Lines lines, std::optional<size_t> max_length);
// Backspace and Delete: the selection, else one character before or after
// the caret.
std::optional<TextEdit> delete_backward(const std::u16string& text, TextSelection selection);
std::optional<TextEdit> delete_forward(const std::u16string& text, TextSelection selection);

}  // namespace interact
