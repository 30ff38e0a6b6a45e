#include "document/attribute_limit.h"

#include "document/light_tokenizer.h"

namespace dom {

std::optional<std::string> set_aside_attributes(std::string_view s, std::vector<MoreAttributes>& set_aside) {
  std::optional<std::string> out;
  size_t copied = 0;  // s[0, copied) is already in out
  size_t i = 0;
  while (std::optional<Tag> tag = next_tag(s, i)) {
    const std::vector<size_t>& starts = tag->attribute_starts;
    if (starts.size() <= kAttributesPerTag) continue;
    if (!out) out.emplace();
    out->append(s.substr(copied, starts[kAttributesPerTag] - copied));
    // What the last attribute holds ends before the '>' (and the "/" of
    // "/>"); a tag cut off by the end of the page ends there.
    size_t attributes_end = tag->end - (tag->closed ? 1 : 0) - (tag->self_closing ? 1 : 0);
    if (!tag->is_end_tag) {
      MoreAttributes more;
      for (size_t first = kAttributesPerTag; first < starts.size(); first += kAttributesPerTag) {
        size_t end = first + kAttributesPerTag < starts.size() ? starts[first + kAttributesPerTag] : attributes_end;
        more.emplace_back(s.substr(starts[first], end - starts[first]));
      }
      out->append(" ").append(kMoreAttributesMarker).append("=" + std::to_string(set_aside.size()));
      set_aside.push_back(std::move(more));
    }
    out->append(tag->self_closing ? "/>" : tag->closed ? ">" : "");
    copied = tag->end;
  }
  if (out) out->append(s.substr(copied));
  return out;
}

}  // namespace dom
