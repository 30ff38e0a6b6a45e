/*
 * Computes caret moves, selections and edits from the text and selection passed in, and keeps no
 * state between calls. Moves and edits first bring the given positions inside the text with
 * clamp_position, so a selection that is older than the text cannot index past its end. move_caret
 * finds its target through moved_position, while insertions and deletions build a complete new
 * text with a collapsed caret and leave it to the caller to apply. An edit that would change
 * nothing comes back as nullopt.
 */
#include "interact/text_editing.h"

#include <algorithm>

#include "text/utf.h"

namespace interact {

using text::is_high_surrogate;
using text::is_low_surrogate;

// In "a" followed by a surrogate pair the valid positions are 0, 1 and 3: from 3 the first step
// lands on 2, between the halves, so a second one goes on to 1. A lone surrogate counts as one
// character.
static size_t previous_position(const std::u16string& text, size_t position) {
  if (position == 0) return 0;
  --position;
  if (position > 0 && is_low_surrogate(text[position]) && is_high_surrogate(text[position - 1])) --position;
  return position;
}

static size_t next_position(const std::u16string& text, size_t position) {
  if (position >= text.size()) return text.size();
  ++position;
  // Mirrors previous_position: from 1, before a pair, the first step reaches 2 and this one
  // reaches 3.
  if (position < text.size() && is_low_surrogate(text[position]) && is_high_surrogate(text[position - 1])) ++position;
  return position;
}

// A position inside a surrogate pair moves to the pair's start.
static size_t clamp_position(const std::u16string& text, size_t position) {
  position = std::min(position, text.size());
  if (position > 0 && position < text.size() && is_low_surrogate(text[position]) &&
      is_high_surrogate(text[position - 1]))
    --position;
  return position;
}

enum class CharClass { Space, Punctuation, Word };

static CharClass char_class(char16_t c) {
  if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0xA0) return CharClass::Space;
  // Outside ASCII, whatever is not the no-break space counts as a word character. Both halves of a
  // surrogate pair therefore have the same class, and a run does not end between them.
  if (c < 0x80 && !((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'))
    return CharClass::Punctuation;
  return CharClass::Word;
}

// Ctrl+Left: over spaces, then over the run of letters or punctuation before.
static size_t word_start_before(const std::u16string& text, size_t position) {
  while (position > 0 && char_class(text[position - 1]) == CharClass::Space) --position;
  if (position == 0) return 0;
  // In "foo, bar" the caret goes from 8 to 5, then over the space and the comma to 3, then to 0.
  CharClass run = char_class(text[position - 1]);
  while (position > 0 && char_class(text[position - 1]) == run) --position;
  return clamp_position(text, position);
}

// Ctrl+Right, as on Windows: past this run, then past the spaces after it.
static size_t word_start_after(const std::u16string& text, size_t position) {
  // A caret that stands on a space skips this step and just crosses the spaces. In "foo, bar" the
  // stops are 3, 5 and 8.
  if (position < text.size() && char_class(text[position]) != CharClass::Space) {
    CharClass run = char_class(text[position]);
    while (position < text.size() && char_class(text[position]) == run) ++position;
  }
  while (position < text.size() && char_class(text[position]) == CharClass::Space) ++position;
  return clamp_position(text, position);
}

static size_t line_start(const std::u16string& text, size_t position) {
  // The search starts before the position, so a newline at the position itself still belongs to
  // the line it ends. Position 0 is handled apart because position - 1 would wrap around.
  size_t newline = position == 0 ? std::u16string::npos : text.rfind(u'\n', position - 1);
  return newline == std::u16string::npos ? 0 : newline + 1;
}

static size_t line_end(const std::u16string& text, size_t position) {
  size_t newline = text.find(u'\n', position);
  return newline == std::u16string::npos ? text.size() : newline;
}

// Up and Down keep the column on logical lines; past the first or the last
// line they go to the start or the end of the text, as browsers' text areas do.
static size_t line_up(const std::u16string& text, size_t position) {
  size_t start = line_start(text, position);
  if (start == 0) return 0;
  // start - 1 is the newline that ends the previous line. In "ab\ncdef" from position 7 the column
  // is 4, and the result is min(0 + 4, 2) = 2, the end of the shorter line.
  size_t previous_start = line_start(text, start - 1);
  return clamp_position(text, std::min(previous_start + (position - start), start - 1));
}

static size_t line_down(const std::u16string& text, size_t position) {
  size_t end = line_end(text, position);
  if (end == text.size()) return text.size();
  size_t next_start = end + 1;
  size_t column = position - line_start(text, position);
  // next_start may equal text.size() when the text ends in a newline; line_end then gives the same
  // position. In "abcd\ne" from position 3 the result is min(5 + 3, 6) = 6.
  return clamp_position(text, std::min(next_start + column, line_end(text, next_start)));
}

static size_t moved_position(const std::u16string& text, size_t caret, CaretMove move) {
  switch (move) {
    case CaretMove::CharacterBackward:
      return previous_position(text, caret);
    case CaretMove::CharacterForward:
      return next_position(text, caret);
    case CaretMove::WordBackward:
      return word_start_before(text, caret);
    case CaretMove::WordForward:
      return word_start_after(text, caret);
    case CaretMove::LineStart:
      return line_start(text, caret);
    case CaretMove::LineEnd:
      return line_end(text, caret);
    case CaretMove::LineUp:
      return line_up(text, caret);
    case CaretMove::LineDown:
      return line_down(text, caret);
    case CaretMove::TextStart:
      return 0;
    case CaretMove::TextEnd:
      return text.size();
  }
  return caret;
}

TextSelection move_caret(const std::u16string& text, TextSelection selection, CaretMove move, Extend extend) {
  selection.anchor = clamp_position(text, selection.anchor);
  selection.caret = clamp_position(text, selection.caret);
  // Left or Right without Shift first collapses a selection to its near end.
  if (extend == Extend::No && !selection.is_empty()) {
    if (move == CaretMove::CharacterBackward) return {selection.start(), selection.start()};
    if (move == CaretMove::CharacterForward) return {selection.end(), selection.end()};
  }
  // Other moves start from the caret even when a selection exists; without Extend the anchor then
  // joins the caret and the selection is gone.
  size_t caret = moved_position(text, selection.caret, move);
  return {extend == Extend::Yes ? selection.anchor : caret, caret};
}

TextSelection select_all(const std::u16string& text) { return {0, text.size()}; }

TextSelection place_caret(const std::u16string& text, TextSelection selection, size_t position, Extend extend) {
  size_t caret = clamp_position(text, position);
  return {extend == Extend::Yes ? clamp_position(text, selection.anchor) : caret, caret};
}

TextSelection word_at(const std::u16string& text, size_t position) {
  position = clamp_position(text, position);
  // An empty text has no character to probe, and position - 1 below would wrap around.
  if (text.empty()) return {0, 0};
  // The run that holds the character after the position (or before it, at
  // the end of the text).
  size_t probe = position < text.size() ? position : position - 1;
  CharClass run = char_class(text[probe]);
  size_t start = probe, end = probe + 1;
  while (start > 0 && char_class(text[start - 1]) == run) --start;
  while (end < text.size() && char_class(text[end]) == run) ++end;
  return {clamp_position(text, start), clamp_position(text, end)};
}

std::u16string selected_text(const std::u16string& text, TextSelection selection) {
  // Bounds the offsets, because substr throws when the start lies past the end of the text.
  size_t start = std::min(selection.start(), text.size());
  size_t end = std::min(selection.end(), text.size());
  return text.substr(start, end - start);
}

// Line breaks as the control keeps them: "\n" in a text area; none at all in
// a single-line input, which strips them as HTML's value sanitization does.
static std::u16string normalized_insertion(std::u16string_view inserted, Lines lines) {
  std::u16string result;
  result.reserve(inserted.size());
  for (size_t i = 0; i < inserted.size(); ++i) {
    char16_t c = inserted[i];
    // The CR of a CRLF is dropped and its LF kept, while a lone CR turns into LF. "a\r\nb\rc"
    // becomes "a\nb\nc" in a textarea and "abc" in a single-line input.
    if (c == u'\r') {
      if (i + 1 < inserted.size() && inserted[i + 1] == u'\n') continue;
      c = u'\n';
    }
    if (c == u'\n' && lines == Lines::Single) continue;
    result += c;
  }
  return result;
}

static std::u16string_view cut_to_fit(std::u16string_view inserted, size_t room) {
  if (inserted.size() <= room) return inserted;
  // A cut after a high surrogate would leave half a character, so the pair is left out whole: with
  // room for 1 unit, a pair inserts nothing.
  if (room > 0 && is_high_surrogate(inserted[room - 1])) --room;
  return inserted.substr(0, room);
}

std::optional<TextEdit> insert_text(const std::u16string& text, TextSelection selection, std::u16string_view inserted,
                                    Lines lines, std::optional<size_t> max_length) {
  size_t start = clamp_position(text, selection.start());
  size_t end = clamp_position(text, selection.end());
  std::u16string normalized = normalized_insertion(inserted, lines);
  std::u16string_view fitting = normalized;
  if (max_length) {
    // The selected text is about to go, so its length is available again: 5 units with 3 selected
    // and a limit of 6 leave room for 4. A text already over the limit gives room 0, not a wrapped
    // difference.
    size_t kept = text.size() - (end - start);
    size_t room = kept < *max_length ? *max_length - kept : 0;
    fitting = cut_to_fit(fitting, room);
  }
  // With a selection, an insertion that came out empty is still an edit, since it deletes the
  // selected text.
  if (fitting.empty() && start == end) return std::nullopt;
  std::u16string result = text.substr(0, start);
  result.append(fitting);
  result.append(text, end);
  size_t caret = start + fitting.size();
  return TextEdit{std::move(result), {caret, caret}};
}

static TextEdit erase(const std::u16string& text, size_t start, size_t end) {
  std::u16string result = text.substr(0, start);
  result.append(text, end);
  return TextEdit{std::move(result), {start, start}};
}

std::optional<TextEdit> delete_backward(const std::u16string& text, TextSelection selection) {
  size_t start = clamp_position(text, selection.start());
  size_t end = clamp_position(text, selection.end());
  if (start != end) return erase(text, start, end);
  if (start == 0) return std::nullopt;
  // Removes a whole surrogate pair when one stands before the caret.
  return erase(text, previous_position(text, start), start);
}

std::optional<TextEdit> delete_forward(const std::u16string& text, TextSelection selection) {
  size_t start = clamp_position(text, selection.start());
  size_t end = clamp_position(text, selection.end());
  if (start != end) return erase(text, start, end);
  if (start >= text.size()) return std::nullopt;
  return erase(text, start, next_position(text, start));
}

}  // namespace interact
