// Typing, caret moves, selection and the clipboard in text inputs and text
// areas, driven by real key messages; the control's value and inner text
// follow every change.
#include <gtest/gtest.h>

#include <string>

#include "engine_window.h"
#include "headless/headless.h"

namespace interact_test {
namespace {

namespace hl = win::headless;

// Copies the text at once, so the result does not depend on the engine's buffer after later edits.
// A null pointer becomes an empty string.
std::string inner_text(HELEMENT he) {
  LPCSTR text = nullptr;
  HTMLayoutGetElementInnerText(he, &text);
  return text ? text : "";
}

std::u16string control_value(HELEMENT he) {
  VALUE value{};
  if (HTMLayoutControlGetValue(he, &value) != HLDOM_OK || value.t != T_STRING) return u"<none>";
  // The characters begin at an offset inside the value's block and are read as UTF-16 up to a
  // terminating zero.
  return reinterpret_cast<const char16_t*>(value.d.block + VALUE_STRING_TEXT_OFFSET);
}

// GoogleTest builds a new fixture for each test, so every test has its own window and log.
class TextControl : public testing::Test {
 protected:
  void load(const std::string& body) {
    window.load(body);
    // Delivers the posted focus event, so the page's first text control has the focus and the
    // tests can type without clicking.
    window.pump();
  }
  void key(int vk, const std::string& typed = {}) {
    hl::key_press(vk, typed);
    window.pump();
  }
  void with_modifier(int modifier, int vk, int times = 1) {
    hl::key_down(modifier);
    for (int i = 0; i < times; ++i) hl::key_press(vk);
    // Released before the helper returns, so the next key is a plain one.
    hl::key_up(modifier);
    window.pump();
  }
  void type(const std::string& text) {
    hl::type_text(text);
    window.pump();
  }
  size_t count_in_log(const std::string& line) {
    size_t n = 0;
    // take_log empties the log, so one call uses up all lines: a second count sees only what was
    // delivered since.
    for (const std::string& l : window.take_log()) n += l == line;
    return n;
  }

  EngineWindow window;
};

TEST_F(TextControl, CutAndPasteInInput) {
  load("<input id=T>");
  HELEMENT t = window.element("T");
  type("hello");
  // Caret after "hello"; two steps left with Shift select "lo". The cut leaves "hel", and pasting
  // at Home gives "lohel".
  with_modifier(VK_SHIFT, VK_LEFT, 2);
  with_modifier(VK_CONTROL, 'X');
  EXPECT_EQ(hl::clipboard_text(), "lo");
  EXPECT_EQ(inner_text(t), "hel");
  key(VK_HOME);
  with_modifier(VK_CONTROL, 'V');
  EXPECT_EQ(inner_text(t), "lohel");
  EXPECT_EQ(control_value(t), u"lohel");
}

TEST_F(TextControl, SelectAllThenTypingReplacesText) {
  load("<input id=T value='old text'>");
  HELEMENT t = window.element("T");
  with_modifier(VK_CONTROL, 'A');
  with_modifier(VK_CONTROL, 'C');
  EXPECT_EQ(hl::clipboard_text(), "old text");
  type("new");
  EXPECT_EQ(inner_text(t), "new");
}

TEST_F(TextControl, BackspaceAndDeleteAroundCaret) {
  load("<input id=T value=abcd>");
  HELEMENT t = window.element("T");
  key(VK_HOME);
  key(VK_RIGHT);
  key(VK_DELETE);  // a|cd
  key(VK_BACK);    // |cd
  EXPECT_EQ(inner_text(t), "cd");
  key(VK_BACK);  // nothing before the caret: no change, no events
  // Empties the log so that the count below covers just the next Backspace.
  window.take_log();
  key(VK_BACK);
  EXPECT_EQ(count_in_log("EDIT_VALUE_CHANGING T"), 0u);
  EXPECT_EQ(inner_text(t), "cd");
}

TEST_F(TextControl, TextAreaLinesAndCaretColumns) {
  load("<textarea id=A></textarea>");
  HELEMENT a = window.element("A");
  type("ab");
  key(VK_RETURN, "\r");
  type("cd");
  key(VK_UP);  // from column 2 of "cd" to column 2 of "ab"
  type("X");
  EXPECT_EQ(inner_text(a), "abX\ncd");
  with_modifier(VK_CONTROL, VK_END);
  with_modifier(VK_SHIFT, VK_HOME);  // selects "cd"
  with_modifier(VK_CONTROL, 'C');
  EXPECT_EQ(hl::clipboard_text(), "cd");
}

TEST_F(TextControl, UpMovesToThePreviousWrappedLine) {
  // 19 characters at 16 px do not fit into 90 px, so the text wraps although it has no line break.
  load("<textarea id=A style='width:90px;font:16px monospace'>aaaa bbbb cccc dddd</textarea>");
  HELEMENT a = window.element("A");
  with_modifier(VK_CONTROL, VK_END);
  key(VK_UP);  // one text line, wrapped: Up stays inside it, above the caret
  type("X");
  std::string text = inner_text(a);
  size_t x = text.find('X');
  ASSERT_NE(x, std::string::npos);
  EXPECT_GT(x, 0u);
  // X at index 0 would mean that Up went to the start of the text, X at the last index that the
  // caret had not moved. Strictly between them, it went up by one wrapped line.
  EXPECT_LT(x, text.size() - 1);
}

TEST_F(TextControl, MaxLengthStopsTypingAndItsEvents) {
  load("<input id=T maxlength=3>");
  window.take_log();
  type("abcd");
  EXPECT_EQ(inner_text(window.element("T")), "abc");
  // Four characters typed, three changes reported: the one refused at maxlength posts nothing.
  EXPECT_EQ(count_in_log("posted EDIT_VALUE_CHANGED T"), 3u);
}

TEST_F(TextControl, PasteIntoInputDropsLineBreaksAndKeepsMaxLength) {
  load("<input id=T maxlength=5>");
  // The line break goes before the length is counted: "abcdefg" is cut to "abcde". Counting the
  // break would leave "abcd".
  hl::set_clipboard_text("ab\ncdefg");
  with_modifier(VK_CONTROL, 'V');
  EXPECT_EQ(inner_text(window.element("T")), "abcde");
}

TEST_F(TextControl, PasswordTextNeverReachesClipboard) {
  load("<input type=password id=P value=secret>");
  // A marker text: finding it unchanged shows that neither copy nor cut wrote anything.
  hl::set_clipboard_text("before");
  with_modifier(VK_CONTROL, 'A');
  with_modifier(VK_CONTROL, 'C');
  with_modifier(VK_CONTROL, 'X');
  EXPECT_EQ(hl::clipboard_text(), "before");
  // The refused cut must not delete the text either.
  EXPECT_EQ(inner_text(window.element("P")), "secret");
}

TEST_F(TextControl, NonAsciiTextRoundTrips) {
  load("<input id=T>");
  type("привет");
  EXPECT_EQ(inner_text(window.element("T")), "привет");
  // The same text in both forms: inner text as UTF-8 bytes, the control's value as UTF-16.
  EXPECT_EQ(control_value(window.element("T")), u"привет");
}

}  // namespace
}  // namespace interact_test
