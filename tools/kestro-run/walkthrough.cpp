// Parsing walkthrough files into steps.
#include "walkthrough.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "winapi.h"

namespace {

// What follows a step's name.
enum class Argument { None, Text, Milliseconds, KeyName, Path };

// One row drives both parsing and help: parse_walkthrough finds the row by name and lets argument
// choose how the rest of the line is read, while walkthrough_step_help prints usage and meaning.
struct StepSyntax {
  const char* name;
  StepKind kind;
  Argument argument;
  const char* usage;    // how the step is written, for --help
  const char* meaning;  // what it does, in one line
};

// Names are matched exactly, case included, and the search in parse_walkthrough keeps the last
// match, so each name must be unique here. Row order is the order of the help.
const StepSyntax step_syntax[] = {
    {"click", StepKind::Click, Argument::Text, "click TARGET",
     "click an element: #id, a CSS selector or \"a text it holds\""},
    {"select", StepKind::Select, Argument::Text, "select TARGET",
     "drag the mouse over an element's text, from its top-left corner to its bottom-right one"},
    {"type", StepKind::Type, Argument::Text, "type TEXT", "type the text, one key a character"},
    {"key", StepKind::Key, Argument::KeyName, "key NAME", "press a key: Enter, Escape, Tab, F1, a, Ctrl+A, Alt+F4 ..."},
    {"wait", StepKind::Wait, Argument::Milliseconds, "wait MS", "let the virtual clock run on; due timers tick"},
    {"expect", StepKind::Expect, Argument::Text, "expect TEXT",
     "fail unless the page's text holds TEXT, any blanks alike"},
    {"expect-copied", StepKind::ExpectCopied, Argument::Text, "expect-copied TEXT",
     "fail unless the clipboard holds TEXT, any blanks alike"},
    {"answer-open", StepKind::AnswerOpen, Argument::Path, "answer-open PATH",
     "answer the open dialog that is open, or else the next one"},
    {"answer-save", StepKind::AnswerSave, Argument::Path, "answer-save PATH",
     "answer the save dialog that is open, or else the next one"},
    {"cancel-dialog", StepKind::CancelDialog, Argument::None, "cancel-dialog",
     "cancel the file dialog that is open, or else the next one"},
    {"shot", StepKind::Shot, Argument::Text, "shot NAME.png", "save the window's image into the --shots folder"},
    {"close", StepKind::Close, Argument::None, "close", "close the main window as Alt+F4 does"},
};

struct NamedKey {
  const char* name;
  int vk;
  // Copied into KeyChord::typed; empty for keys that move or edit without producing a character.
  const char* typed;
};

const NamedKey named_keys[] = {
    {"Enter", VK_RETURN, "\r"},   {"Escape", VK_ESCAPE, "\x1b"}, {"Tab", VK_TAB, "\t"},     {"Space", VK_SPACE, " "},
    {"Backspace", VK_BACK, "\b"}, {"Delete", VK_DELETE, ""},     {"Insert", VK_INSERT, ""}, {"Up", VK_UP, ""},
    {"Down", VK_DOWN, ""},        {"Left", VK_LEFT, ""},         {"Right", VK_RIGHT, ""},   {"PageUp", VK_PRIOR, ""},
    {"PageDown", VK_NEXT, ""},    {"Home", VK_HOME, ""},         {"End", VK_END, ""},
};

// Compares without regard to case. The casts matter because std::tolower is undefined for negative
// char values, which bytes above 127 can be.
bool same_name(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; i++) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  // Both must have ended, or a prefix would match: "Ent" against "Enter" stops at i = 3 with 'e'
  // still to come.
  return i == a.size() && b[i] == '\0';
}

// '\r' is in the set because std::getline removes only '\n', so a file with CRLF line ends would
// otherwise leave it on every argument.
std::string trim(const std::string& s) {
  size_t begin = s.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  size_t end = s.find_last_not_of(" \t\r");
  return s.substr(begin, end - begin + 1);
}

// The rest of the line; double quotes around it keep blanks at its ends.
std::string text_argument(const std::string& rest) {
  // The size check keeps a lone quote, which is both front and back, as text. Quotes inside are
  // left as they are, and "" yields an empty string, which the caller reports.
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') return rest.substr(1, rest.size() - 2);
  return rest;
}

std::optional<unsigned> parse_count(const std::string& s) {
  // Digits only, since strtoul itself would take signs and leading blanks. Nine digits at most
  // keeps the value to 999999999, which fits a 32-bit unsigned; leading zeros count towards the
  // nine.
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 9) return std::nullopt;
  return unsigned(std::strtoul(s.c_str(), nullptr, 10));
}

std::optional<KeyChord> parse_base_key(const std::string& name) {
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
    KeyChord key;
    // Virtual-key codes of letters and digits equal their upper-case ASCII codes, so "a" and "A"
    // give the same vk and differ only in typed.
    key.vk = std::toupper(static_cast<unsigned char>(name[0]));
    key.typed = name;
    return key;
  }
  for (const NamedKey& k : named_keys) {
    if (same_name(name, k.name)) return KeyChord{k.vk, false, false, false, k.typed};
  }
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    std::optional<unsigned> n = parse_count(name.substr(1));
    // The function key codes are consecutive: F5 gives VK_F1 + 4. F0 and F13 fall through to
    // nothing.
    if (n && *n >= 1 && *n <= 12) return KeyChord{int(VK_F1 + *n - 1), false, false, false, ""};
  }
  return std::nullopt;
}

// Every run of white space (blanks, tabs, line breaks, no-break spaces)
// as one blank.
std::string collapse_white_space(const std::string& s) {
  std::string out;
  bool in_space = false;
  for (size_t i = 0; i < s.size(); i++) {
    // The no-break space is two bytes in UTF-8. Near the end compare looks at what is left, so the
    // last byte is no special case.
    bool no_break_space = s.compare(i, 2, "\xC2\xA0") == 0;
    if (no_break_space || std::isspace(static_cast<unsigned char>(s[i]))) {
      if (!in_space) out += ' ';
      in_space = true;
      // Skips the second byte, which would otherwise be copied as text and break the run.
      if (no_break_space) i++;
    } else {
      out += s[i];
      in_space = false;
    }
  }
  return out;
}

}  // namespace

std::string walkthrough_step_help() {
  std::string help;
  for (const StepSyntax& s : step_syntax) {
    std::string usage = s.usage;
    // Pads usage to column 20 so the meanings line up: "click TARGET" has 12 characters and gets 8
    // blanks. A usage of 20 or more still gets one.
    help += "  " + usage + std::string(usage.size() < 20 ? 20 - usage.size() : 1, ' ') + s.meaning + "\n";
  }
  return help;
}

bool holds_text(const std::string& text, const std::string& wanted) {
  // Blanks at the ends shrink to one but are not dropped, so a wanted text quoted with a trailing
  // blank needs white space there. Case counts, and an empty wanted text is found in anything.
  return collapse_white_space(text).find(collapse_white_space(wanted)) != std::string::npos;
}

// Peels modifiers off the front, in any order, until no '+' is left: "Ctrl+Shift+a" sets ctrl,
// then shift, and leaves "a" for parse_base_key. "Ctrl+" leaves an empty name, which is refused
// there.
std::optional<KeyChord> parse_key_name(const std::string& name) {
  bool shift = false, ctrl = false, alt = false;
  std::string rest = name;
  for (;;) {
    size_t plus = rest.find('+');
    if (plus == std::string::npos || plus == 0) break;
    std::string modifier = rest.substr(0, plus);
    if (same_name(modifier, "Shift"))
      shift = true;
    else if (same_name(modifier, "Ctrl") || same_name(modifier, "Control"))
      ctrl = true;
    else if (same_name(modifier, "Alt"))
      alt = true;
    else
      return std::nullopt;
    rest = rest.substr(plus + 1);
  }
  std::optional<KeyChord> key = parse_base_key(rest);
  if (!key) return std::nullopt;
  // Set only now because parse_base_key returns a chord with all modifiers false.
  key->shift = shift;
  key->ctrl = ctrl;
  key->alt = alt;
  // Ctrl and Alt keys type nothing; Shift types a letter in upper case.
  if (ctrl || alt)
    key->typed.clear();
  else if (shift && key->typed.size() == 1 && std::isalpha(static_cast<unsigned char>(key->typed[0])))
    key->typed[0] = char(std::toupper(static_cast<unsigned char>(key->typed[0])));
  // Shift changes letters only: "Shift+a" types "A", but "Shift+1" still types "1", as the shifted
  // digit depends on the keyboard layout.
  return key;
}

// Goes on after an error so that one pass reports them all. Errors are appended, not cleared
// first, and a step with a bad argument is still returned with a fallback value, so the result is
// meaningful only if no error was added.
std::vector<Step> parse_walkthrough(const std::string& text, const std::string& gameDir,
                                    std::vector<WalkthroughError>& errors) {
  std::vector<Step> steps;
  std::istringstream in(text);
  std::string raw;
  // The count advances on skipped lines too, so reported numbers match the file.
  for (int line = 1; std::getline(in, raw); line++) {
    std::string content = trim(raw);
    if (content.empty() || content[0] == '#') continue;
    // The content is trimmed, so the name is never empty; without a blank, substr takes the whole
    // line.
    size_t blank = content.find_first_of(" \t");
    std::string name = content.substr(0, blank);
    std::string rest = blank == std::string::npos ? "" : trim(content.substr(blank));
    const StepSyntax* syntax = nullptr;
    for (const StepSyntax& s : step_syntax) {
      if (name == s.name) syntax = &s;
    }
    if (syntax == nullptr) {
      errors.push_back({line, "unknown step \"" + name + "\""});
      continue;
    }
    // The values follow the order of Step's fields. Whether the argument was quoted is noted here
    // because text_argument strips the quotes below.
    Step step{syntax->kind, line, content, "", rest.size() >= 2 && rest.front() == '"' && rest.back() == '"', 0, {}};
    switch (syntax->argument) {
      case Argument::None:
        if (!rest.empty()) errors.push_back({line, name + " takes no argument"});
        break;
      case Argument::Text:
        step.argument = text_argument(rest);
        if (step.argument.empty()) errors.push_back({line, name + " needs a text"});
        break;
      case Argument::Milliseconds: {
        std::optional<unsigned> ms = parse_count(rest);
        if (!ms) errors.push_back({line, name + " needs a number of milliseconds"});
        step.ms = ms.value_or(0);
        break;
      }
      case Argument::KeyName: {
        // The name is passed as written, so a key name in quotes is unknown.
        std::optional<KeyChord> key = parse_key_name(rest);
        if (!key) errors.push_back({line, "unknown key \"" + rest + "\""});
        step.key = key.value_or(KeyChord{});
        break;
      }
      case Argument::Path:
        step.argument = text_argument(rest);
        // Emptiness is tested first, so the next test has a character to look at. With gameDir
        // "/g", "saves/a.txt" becomes "/g/saves/a.txt"; a path starting with '/' stays as it is.
        if (step.argument.empty())
          errors.push_back({line, name + " needs a path"});
        else if (step.argument[0] != '/')
          step.argument = gameDir + "/" + step.argument;
        break;
    }
    steps.push_back(step);
  }
  return steps;
}
