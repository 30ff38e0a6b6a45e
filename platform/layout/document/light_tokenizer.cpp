/*
 * Walks a page's text from one tag to the next without building a tree or decoding anything.
 * next_tag skips comments, declarations and stray "<" characters, then read_tag measures the tag
 * with a small state machine. The caller's position is the only state kept between calls, so a
 * page is scanned by passing the same variable again until nothing comes back.
 */
#include "document/light_tokenizer.h"

namespace dom {

namespace {

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Their content is text up to their own end tag.
bool has_raw_content(std::string_view name) {
  for (std::string_view n :
       {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes", "noscript", "plaintext"})
    if (name == n) return true;
  return false;
}

// Reads the tag that starts with "<" at `at`: its name, its attributes'
// starts and where it ends, following the tokenizer's attribute states.
Tag read_tag(std::string_view s, size_t at) {
  Tag tag;
  tag.start = at;
  size_t i = at + 1;
  if (i < s.size() && s[i] == '/') {
    tag.is_end_tag = true;
    ++i;
  }
  while (i < s.size() && !is_space(s[i]) && s[i] != '/' && s[i] != '>') tag.name += lower_ascii(s[i++]);
  // Quoted is tested before the switch because a ">" or "/" inside quotes is part of the value. In
  // every other state ">" ends the tag.
  enum { BeforeName, Name, AfterName, BeforeValue, Unquoted, Quoted } state = BeforeName;
  char quote = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (state == Quoted) {
      if (c == quote) state = BeforeName;
      continue;
    }
    if (c == '>') {
      // Only a slash outside a value counts: "<br/>" is self-closing, but in "<a href=x/>" the
      // state is Unquoted and the slash belongs to the value.
      tag.self_closing = state == BeforeName && s[i - 1] == '/';
      tag.end = i + 1;
      tag.closed = true;
      return tag;
    }
    switch (state) {
      case BeforeName:
      case AfterName:
        if (c == '/') {
          // A slash ends the attribute, so a "=" after it starts a new name rather than a value.
          state = BeforeName;
        } else if (c == '=' && state == AfterName) {
          state = BeforeValue;
        } else if (!is_space(c)) {
          tag.attribute_starts.push_back(i);
          state = Name;
        }
        break;
      case Name:
        if (is_space(c)) state = AfterName;
        if (c == '/') state = BeforeName;
        if (c == '=') state = BeforeValue;
        break;
      case BeforeValue:
        if (c == '"' || c == '\'') {
          quote = c;
          state = Quoted;
        } else if (!is_space(c)) {
          state = Unquoted;
        }
        break;
      case Unquoted:
        if (is_space(c)) state = BeforeName;
        break;
      case Quoted:
        break;
    }
  }
  // The input ended inside the tag: closed stays false and end is the input's size, so the next
  // call finds nothing more.
  tag.end = s.size();
  return tag;
}

// Without the marker the rest of the input is skipped, so an unclosed comment hides all that
// follows it.
size_t skip_past(std::string_view s, size_t from, std::string_view marker) {
  size_t at = s.find(marker, from);
  return at == std::string_view::npos ? s.size() : at + marker.size();
}

// Where the raw content of `name` ends: at its end tag, any case.
size_t skip_raw_content(std::string_view s, size_t from, const std::string& name) {
  for (size_t i = s.find("</", from); i != std::string_view::npos; i = s.find("</", i + 2)) {
    size_t k = 0;
    while (k < name.size() && i + 2 + k < s.size() && lower_ascii(s[i + 2 + k]) == name[k]) ++k;
    // Returns the position of the "</" itself, so the next call to next_tag reports the end tag.
    if (k == name.size()) return i;
  }
  return s.size();
}

}  // namespace

std::optional<Tag> next_tag(std::string_view s, size_t& i) {
  while ((i = s.find('<', i)) != std::string_view::npos) {
    if (s.substr(i, 4) == "<!--") {
      i = skip_past(s, i + 4, "-->");
      continue;
    }
    if (i + 1 < s.size() && (s[i + 1] == '!' || s[i + 1] == '?')) {
      i = skip_past(s, i + 2, ">");
      continue;
    }
    bool starts_tag =
        i + 1 < s.size() && (is_alpha(s[i + 1]) || (s[i + 1] == '/' && i + 2 < s.size() && is_alpha(s[i + 2])));
    // In "a < b" the "<" is plain text; stepping over it keeps the loop moving.
    if (!starts_tag) {
      ++i;
      continue;
    }
    Tag tag = read_tag(s, i);
    tag.has_raw_content = !tag.is_end_tag && has_raw_content(tag.name);
    // Only the scan position moves past raw content; tag.end still marks the end of the start tag.
    i = tag.has_raw_content ? skip_raw_content(s, tag.end, tag.name) : tag.end;
    return tag;
  }
  i = s.size();
  return std::nullopt;
}

}  // namespace dom
