// A light HTML tokenizer for the guards that look at a page before gumbo
// parses it: it finds the tags, with where each attribute starts, and
// skips comments, declarations and the text content of script, style and
// the other elements whose content is not markup. It does not decode
// anything; a guard only measures and cuts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dom {

struct Tag {
  size_t start = 0;     // the '<'
  size_t end = 0;       // one past the '>' (or the end of the input)
  bool closed = false;  // by a '>', not by the end of the input
  std::string name;     // lower case
  bool is_end_tag = false;
  bool self_closing = false;
  bool has_raw_content = false;          // a script, style, ...: its content was skipped as text
  std::vector<size_t> attribute_starts;  // where each attribute's name starts
};

// The next tag at or after `at`. `at` moves past it, and past the content
// of an element whose content is text up to its own end tag. Nothing at
// the end of the input.
std::optional<Tag> next_tag(std::string_view html, size_t& at);

}  // namespace dom
