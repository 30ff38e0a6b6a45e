// Parsing walkthrough files: steps, their arguments, key names and errors.
#include <gtest/gtest.h>

#include "walkthrough.h"
#include "winapi.h"

namespace {

// Fixes the folder that relative file arguments resolve against, so saves/a.sav becomes
// /games/one/saves/a.sav while an absolute path stays as written. Errors go to the caller's
// vector.
std::vector<Step> parse(const std::string& text, std::vector<WalkthroughError>& errors) {
  return parse_walkthrough(text, "/games/one", errors);
}

TEST(Walkthrough, StepsAndArguments) {
  std::vector<WalkthroughError> errors;
  std::vector<Step> steps = parse(
      "# a comment\n"
      "\n"
      "  wait 250  \n"
      "expect Room  two\n"
      "type \" padded \"\n"
      "answer-open saves/a.sav\n"
      "answer-save /tmp/b.sav\n"
      "cancel-dialog\n"
      "close\r\n",
      errors);
  ASSERT_TRUE(errors.empty());
  ASSERT_EQ(steps.size(), 7u);
  EXPECT_EQ(steps[0].kind, StepKind::Wait);
  EXPECT_EQ(steps[0].ms, 250u);
  EXPECT_EQ(steps[0].line, 3);
  // Blanks inside an argument are kept, though those around the line are dropped; quotes, as in
  // the next step, keep the outer ones too.
  EXPECT_EQ(steps[1].argument, "Room  two");
  EXPECT_EQ(steps[2].argument, " padded ");
  EXPECT_EQ(steps[3].argument, "/games/one/saves/a.sav");
  EXPECT_EQ(steps[4].argument, "/tmp/b.sav");
  EXPECT_EQ(steps[5].kind, StepKind::CancelDialog);
  EXPECT_EQ(steps[6].kind, StepKind::Close);
}

TEST(Walkthrough, ErrorsNameTheirLine) {
  const char* bad[] = {"jump 3",  "wait",   "wait -5",   "wait 1.5",   "key Hyper+A",
                       "key F13", "expect", "close now", "answer-open"};
  for (const char* line : bad) {
    std::vector<WalkthroughError> errors;
    parse(std::string("wait 1\n") + line + "\n", errors);
    ASSERT_EQ(errors.size(), 1u) << line;
    EXPECT_EQ(errors[0].line, 2) << line;
  }
}

TEST(Walkthrough, KeyNames) {
  struct Case {
    const char* name;
    int vk;
    bool shift, ctrl, alt;
    // The text the chord enters: Shift+a gives a capital A, while Ctrl, Alt and keys such as
    // PageDown give none. vk is 'A' for either case of the letter.
    const char* typed;
  } cases[] = {
      {"Enter", VK_RETURN, false, false, false, "\r"},
      {"escape", VK_ESCAPE, false, false, false, "\x1b"},
      {"Space", VK_SPACE, false, false, false, " "},
      {"PageDown", VK_NEXT, false, false, false, ""},
      {"F12", VK_F12, false, false, false, ""},
      {"a", 'A', false, false, false, "a"},
      {"7", '7', false, false, false, "7"},
      {"Shift+a", 'A', true, false, false, "A"},
      {"Shift+Tab", VK_TAB, true, false, false, "\t"},
      {"Ctrl+A", 'A', false, true, false, ""},
      {"Alt+F4", VK_F4, false, false, true, ""},
  };
  for (const Case& c : cases) {
    std::optional<KeyChord> key = parse_key_name(c.name);
    ASSERT_TRUE(key) << c.name;
    EXPECT_EQ(key->vk, c.vk) << c.name;
    EXPECT_EQ(key->shift, c.shift) << c.name;
    EXPECT_EQ(key->ctrl, c.ctrl) << c.name;
    EXPECT_EQ(key->alt, c.alt) << c.name;
    EXPECT_EQ(key->typed, c.typed) << c.name;
  }
}

// expect and click find a text across any run of white space: line
// breaks between paragraphs, tabs between cells, blanks in the source.
TEST(Walkthrough, TextsMatchAcrossWhiteSpace) {
  // A run matches a run of another length, as one blank against two, but not the absence of one:
  // onetwo and one two differ both ways. The no-break space, C2 A0 in UTF-8, counts as white
  // space, and letter case matters.
  struct Case {
    const char* text;
    const char* wanted;
    bool holds;
  } cases[] = {
      {"The end of one paragraph.\n\nThe start of the next.", "paragraph. The start", true},
      {"Left\tRight\nBelow", "Left Right Below", true},
      {"Walk up\n      the path", "Walk up the path", true},
      {"no\xC2\xA0"
       "break",
       "no break", true},
      {"one two", "one  two", true},
      {"onetwo", "one two", false},
      {"one two", "onetwo", false},
      {"The Shore", "the shore", false},
  };
  for (const Case& c : cases) EXPECT_EQ(holds_text(c.text, c.wanted), c.holds) << c.text << " / " << c.wanted;
}

}  // namespace
