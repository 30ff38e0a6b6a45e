// A walkthrough: the steps kestro-run plays against a game, one a line.
//
//   # a comment (a line whose first non-blank character is '#')
//   wait 1000           advance the virtual clock; due timers fire
//   key Enter           a key, with modifiers: Alt+F4, Shift+Tab, Ctrl+A
//   type hello          each character as a key that types it
//   expect Room 2       the foreground window's page text holds the text
//   click #go           the pointer to the centre of what the view shows of
//                       the element off the scrollbars, the left button
//                       down and up: #id, a CSS selector, or a text in
//                       double quotes (the first element whose own text
//                       holds it)
//   shot page.png       the foreground window's image, into --shots
//   answer-open PATH    answer the file dialog that is open, or else the
//   answer-save PATH    next one (a relative PATH is taken in the game's
//   cancel-dialog       folder)
//   close               Alt+F4 on the main window
//
// A text argument is the rest of the line; wrapped in double quotes it may
// begin or end with blanks.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class StepKind { Wait, Key, Type, Expect, Click, Shot, AnswerOpen, AnswerSave, CancelDialog, Close };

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
