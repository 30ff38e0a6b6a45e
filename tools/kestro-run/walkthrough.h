// A walkthrough: the steps kestro-run plays against a game, one a line; a
// line whose first non-blank character is '#' is a comment. The steps are
// listed in one table in walkthrough.cpp, which --help prints.
//
// A text argument is the rest of the line; wrapped in double quotes it may
// begin or end with blanks. A relative PATH is taken in the game's folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class StepKind {
  Wait,
  Key,
  Type,
  Expect,
  ExpectCopied,
  Click,
  Select,
  Shot,
  AnswerOpen,
  AnswerSave,
  CancelDialog,
  Close
};

// A key as the walkthrough names it: a virtual-key code, its modifiers and
// the text a press of it types (empty for keys that type nothing).
struct KeyChord {
  int vk = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  std::string typed;
};

struct Step {
  StepKind kind;
  int line;          // in the walkthrough file, from 1
  std::string text;  // the line as written, for reports
  std::string argument;
  bool quoted = false;  // the text argument was written in double quotes
  unsigned ms = 0;      // wait
  KeyChord key;         // key
};

struct WalkthroughError {
  int line;
  std::string message;
};

// Parses the walkthrough's text. `gameDir` makes relative dialog answers
// absolute.
std::vector<Step> parse_walkthrough(const std::string& text, const std::string& gameDir,
                                    std::vector<WalkthroughError>& errors);

// "Enter", "Alt+F4", "a": nothing when the name is not known.
std::optional<KeyChord> parse_key_name(const std::string& name);

// One line for each step: how it is written and what it does.
std::string walkthrough_step_help();

// Whether the text holds the wanted text, where any run of white space in
// either matches any run in the other: a page's line breaks and a
// walkthrough's blanks are alike.
bool holds_text(const std::string& text, const std::string& wanted);
