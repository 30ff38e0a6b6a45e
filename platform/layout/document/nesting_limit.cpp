#include "document/nesting_limit.h"

#include <vector>

#include "document/light_tokenizer.h"

namespace dom {

namespace {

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

}  // namespace

std::optional<std::string> limit_nesting(std::string_view s) {
  std::vector<std::string> open;
  size_t open_formatting = 0;
  std::optional<std::string> out;
  size_t copied = 0;  // s[0, copied) is already in out
  size_t i = 0;
  while (std::optional<Tag> tag = next_tag(s, i)) {
    if (tag->is_end_tag) {
      for (size_t k = open.size(); k-- > 0;) {
        if (open[k] == tag->name) {
          for (size_t j = k; j < open.size(); ++j) open_formatting -= is_formatting(open[j]);
          open.resize(k);
          break;
        }
      }
    } else if (!tag->has_raw_content && !is_uncounted(tag->name) && !tag->self_closing) {
      bool formatting = is_formatting(tag->name);
      if (open.size() >= kMaxOpenElements || (formatting && open_formatting >= kMaxOpenFormattingElements)) {
        if (!out) out.emplace();
        out->append(s.substr(copied, tag->start - copied));
        copied = tag->end;
      } else {
        open_formatting += formatting;
        open.push_back(std::move(tag->name));
      }
    }
  }
  if (out) out->append(s.substr(copied));
  return out;
}

}  // namespace dom
