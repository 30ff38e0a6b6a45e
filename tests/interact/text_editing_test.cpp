// Editing a control's text as pure functions: what each edit and caret move
// gives, including the edges (surrogate pairs, maxlength, line breaks).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "interact/text_editing.h"

namespace interact {
namespace {

// One edit of a text with a selection. Positions count UTF-16 units, so a character outside the
// basic plane takes two.
struct EditCase {
  const char* name;
  std::u16string text;
  TextSelection selection;
  std::function<std::optional<TextEdit>(const std::u16string&, TextSelection)> edit;
  std::optional<std::u16string> expected_text;  // nullopt: no edit at all
  // Left at 0 where no edit is expected, since the test returns before comparing it.
  size_t expected_caret = 0;
};

// Fits insert_text to the signature of EditCase::edit, which delete_backward and delete_forward
// have already. The lambda captures by value because it is called long after the arguments are
// gone.
auto insert(std::u16string typed, Lines lines = Lines::Single, std::optional<size_t> max = std::nullopt) {
  return [=](const std::u16string& text, TextSelection selection) {
    return insert_text(text, selection, typed, lines, max);
  };
}

// Two cases at the limit: in MaxLengthCountsReplacedSelection all 5 units are replaced, so "xyz"
// fits within 5. In MaxLengthNeverSplitsPair, "ab" leaves room for 1 unit of 3 but the pair needs
// 2, so there is no edit rather than half a character.
const EditCase kEditCases[] = {
    {"InsertAtCaret", u"hllo", {1, 1}, insert(u"e"), u"hello", 2},
    {"InsertReplacesSelection", u"hello world", {6, 11}, insert(u"there"), u"hello there", 11},
    {"SelectionMayRunBackward", u"abcdef", {4, 1}, insert(u"X"), u"aXef", 2},
    {"SingleLineDropsLineBreaks", u"", {0, 0}, insert(u"a\r\nb\nc"), u"abc", 3},
    {"TextAreaKeepsLineBreaksAsNewline", u"", {0, 0}, insert(u"a\r\nb\rc", Lines::Multiple), u"a\nb\nc", 5},
    {"MaxLengthCutsInsertion", u"abc", {3, 3}, insert(u"defg", Lines::Single, 5), u"abcde", 5},
    {"MaxLengthCountsReplacedSelection", u"abcde", {0, 5}, insert(u"xyz", Lines::Single, 5), u"xyz", 3},
    {"FullControlTakesNothing", u"abcde", {5, 5}, insert(u"f", Lines::Single, 5), std::nullopt},
    {"MaxLengthNeverSplitsPair", u"ab", {2, 2}, insert(u"\U0001F600", Lines::Single, 3), std::nullopt},
    {"BackspaceAtStartDoesNothing", u"abc", {0, 0}, delete_backward, std::nullopt},
    {"BackspaceRemovesWholePair", u"a\U0001F600", {3, 3}, delete_backward, u"a", 1},
    {"BackspaceRemovesSelection", u"abcdef", {1, 4}, delete_backward, u"aef", 1},
    {"DeleteAtEndDoesNothing", u"abc", {3, 3}, delete_forward, std::nullopt},
    {"DeleteRemovesNextCharacter", u"abc", {1, 1}, delete_forward, u"ac", 1},
};

class TextEditCase : public testing::TestWithParam<EditCase> {};

TEST_P(TextEditCase, GivesExpectedText) {
  const EditCase& c = GetParam();
  std::optional<TextEdit> edit = c.edit(c.text, c.selection);
  // Fatal on a mismatch, because the checks below dereference both optionals.
  ASSERT_EQ(edit.has_value(), c.expected_text.has_value());
  // Both sides agree that there is no edit, so nothing is left to compare.
  if (!edit) return;
  EXPECT_EQ(edit->text, *c.expected_text);
  EXPECT_EQ(edit->selection.caret, c.expected_caret);
  // Every edit leaves a bare caret, even one that replaced or removed a selection.
  EXPECT_TRUE(edit->selection.is_empty());
}

INSTANTIATE_TEST_SUITE_P(TextEditing, TextEditCase, testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One caret move. With Extend::Yes the anchor stays and the caret alone moves; with Extend::No
// both end at the same position.
struct MoveCase {
  const char* name;
  std::u16string text;
  TextSelection selection;
  CaretMove move;
  Extend extend;
  TextSelection expected;
};

// In ShiftHomeSelectsToLineStart the second line of "ab\ncdef" starts at 3, so {6, 6} becomes {6,
// 3}, a selection running backward. In UpKeepsColumnOnShorterLine, caret 6 is column 3, but the
// line above has 2 characters, so it stops at 2. In DownKeepsColumn, column 2 of the line starting
// at 5 is 7.
const MoveCase kMoveCases[] = {
    {"RightStepsOverPair", u"\U0001F600b", {0, 0}, CaretMove::CharacterForward, Extend::No, {2, 2}},
    {"LeftCollapsesSelectionToStart", u"abcdef", {1, 4}, CaretMove::CharacterBackward, Extend::No, {1, 1}},
    {"ShiftRightExtendsFromAnchor", u"abcdef", {1, 2}, CaretMove::CharacterForward, Extend::Yes, {1, 3}},
    {"WordForwardSkipsWordAndSpaces", u"one two", {0, 0}, CaretMove::WordForward, Extend::No, {4, 4}},
    {"WordBackwardFromWordEnd", u"one two", {7, 7}, CaretMove::WordBackward, Extend::No, {4, 4}},
    {"ShiftHomeSelectsToLineStart", u"ab\ncdef", {6, 6}, CaretMove::LineStart, Extend::Yes, {6, 3}},
    {"EndStopsAtLineBreak", u"ab\ncd", {0, 0}, CaretMove::LineEnd, Extend::No, {2, 2}},
    {"UpKeepsColumnOnShorterLine", u"ab\ncdef", {6, 6}, CaretMove::LineUp, Extend::No, {2, 2}},
    {"DownKeepsColumn", u"abcd\nefgh", {2, 2}, CaretMove::LineDown, Extend::No, {7, 7}},
    {"UpOnFirstLineGoesToStart", u"abc", {2, 2}, CaretMove::LineUp, Extend::No, {0, 0}},
    {"DownOnLastLineGoesToEnd", u"abc", {1, 1}, CaretMove::LineDown, Extend::No, {3, 3}},
};

class CaretMoveCase : public testing::TestWithParam<MoveCase> {};

TEST_P(CaretMoveCase, LandsWhereExpected) {
  const MoveCase& c = GetParam();
  TextSelection moved = move_caret(c.text, c.selection, c.move, c.extend);
  // Anchor and caret are compared separately, so a selection with the right text but the wrong
  // direction fails.
  EXPECT_EQ(moved.anchor, c.expected.anchor);
  EXPECT_EQ(moved.caret, c.expected.caret);
}

INSTANTIATE_TEST_SUITE_P(TextEditing, CaretMoveCase, testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextEditing, WordAtPositionSelectsItsRun) {
  const std::u16string text = u"say hello, world";
  // Position 6 is inside "hello", which covers 4 to 9.
  EXPECT_EQ(selected_text(text, word_at(text, 6)), u"hello");
  // Position 9 is the comma, a run of its own that joins neither the word before it nor the space
  // after it.
  EXPECT_EQ(selected_text(text, word_at(text, 9)), u",");
  // The position past the last character is valid and gives the run that ends there.
  EXPECT_EQ(selected_text(text, word_at(text, text.size())), u"world");
}

}  // namespace
}  // namespace interact
