#include "document/nesting_limit.h"

#include <vector>

namespace dom {

namespace {

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_one_of(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (name == n) return true;
  return false;
}

// Elements that never hold content, and those whose end tag may be left
// out (the parser closes them itself): neither deepens the estimate.
bool is_uncounted(std::string_view name) {
  return is_one_of(
      name, {"area",    "base",     "br",     "col",      "embed",  "hr",       "img",     "input", "link",  "meta",
             "param",   "source",   "track",  "wbr",      "keygen", "basefont", "bgsound", "frame", "p",     "li",
             "dt",      "dd",       "option", "optgroup", "tr",     "td",       "th",      "tbody", "thead", "tfoot",
             "caption", "colgroup", "rb",     "rt",       "rtc",    "rp",       "html",    "head",  "body"});
}

// The formatting elements of the HTML parser's list of active formatting
// elements.
bool is_formatting(std::string_view name) {
  return is_one_of(name,
                   {"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"});
}

// Their content is text up to their own end tag.
bool has_raw_content(std::string_view name) {
  return is_one_of(
      name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes", "noscript", "plaintext"});
}

struct Tag {
  size_t end;  // one past the '>' (or the end of the input)
  std::string name;
  bool is_end_tag;
  bool self_closing;
};

// Reads the tag that starts with "<" at `at`: its name and where it ends,
// skipping quoted attribute values.
Tag read_tag(std::string_view s, size_t at) {
  Tag tag{};
  size_t i = at + 1;
  if (i < s.size() && s[i] == '/') {
    tag.is_end_tag = true;
    ++i;
  }
  while (i < s.size() && !is_space(s[i]) && s[i] != '/' && s[i] != '>') tag.name += lower_ascii(s[i++]);
  char quote = 0;
  bool after_equals = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (after_equals && (c == '"' || c == '\'')) {
      quote = c;
    } else if (c == '>') {
      tag.self_closing = i > at && s[i - 1] == '/';
      tag.end = i + 1;
      return tag;
    }
    if (!quote && !is_space(c)) after_equals = c == '=';
  }
  tag.end = s.size();
  return tag;
}

size_t skip_past(std::string_view s, size_t from, std::string_view marker) {
  size_t at = s.find(marker, from);
  return at == std::string_view::npos ? s.size() : at + marker.size();
}

// Where the raw content of `name` ends: at its end tag, any case.
size_t skip_raw_content(std::string_view s, size_t from, const std::string& name) {
  for (size_t i = s.find("</", from); i != std::string_view::npos; i = s.find("</", i + 2)) {
    size_t k = 0;
    while (k < name.size() && i + 2 + k < s.size() && lower_ascii(s[i + 2 + k]) == name[k]) ++k;
    if (k == name.size()) return i;
  }
  return s.size();
}

}  // namespace

std::optional<std::string> limit_nesting(std::string_view s) {
  std::vector<std::string> open;
  size_t open_formatting = 0;
  std::optional<std::string> out;
  size_t copied = 0;  // s[0, copied) is already in out
  size_t i = 0;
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
    if (!starts_tag) {
      ++i;
      continue;
    }
    Tag tag = read_tag(s, i);
    if (tag.is_end_tag) {
      for (size_t k = open.size(); k-- > 0;) {
        if (open[k] == tag.name) {
          for (size_t j = k; j < open.size(); ++j) open_formatting -= is_formatting(open[j]);
          open.resize(k);
          break;
        }
      }
    } else if (has_raw_content(tag.name)) {
      tag.end = skip_raw_content(s, tag.end, tag.name);
    } else if (!is_uncounted(tag.name) && !tag.self_closing) {
      bool formatting = is_formatting(tag.name);
      if (open.size() >= kMaxOpenElements || (formatting && open_formatting >= kMaxOpenFormattingElements)) {
        if (!out) out.emplace();
        out->append(s.substr(copied, i - copied));
        copied = tag.end;
      } else {
        open_formatting += formatting;
        open.push_back(std::move(tag.name));
      }
    }
    i = tag.end;
  }
  if (out) out->append(s.substr(copied));
  return out;
}

}  // namespace dom
