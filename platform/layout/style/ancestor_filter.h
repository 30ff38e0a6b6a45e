// A counting Bloom filter over the tags, ids and classes of the ancestors
// of the element being styled: a rule that needs an ancestor with a name
// none of them has is rejected without walking up the tree.
//
// Each name sets two counters; an ancestor is added when styling descends
// into it and removed when styling leaves it, so the filter always holds
// exactly the current ancestor chain. A false "may contain" only costs a
// full match; a "does not contain" is always right.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace dom {
class Element;
}

namespace style {

enum class NameKind : char { Tag = 't', Id = '#', Class = '.' };

uint32_t ancestor_name_hash(NameKind kind, std::string_view name);

class AncestorFilter {
 public:
  void push(const dom::Element& element) { update(element, +1); }
  void pop(const dom::Element& element) { update(element, -1); }

  bool may_contain(uint32_t hash) const { return m_counts[hash & mask] != 0 && m_counts[(hash >> 16) & mask] != 0; }

 private:
  static constexpr uint32_t size = 1 << 12;
  static constexpr uint32_t mask = size - 1;

  void update(const dom::Element& element, int delta);
  void update(uint32_t hash, int delta) {
    m_counts[hash & mask] += uint32_t(delta);
    m_counts[(hash >> 16) & mask] += uint32_t(delta);
  }

  std::array<uint32_t, size> m_counts{};
};

}  // namespace style
