// Turning the cascaded values of one element into its computed style.
#pragma once

#include "style/computed_style.h"
#include "style/property_parser.h"
#include "style/value.h"

namespace style {

// The cascade's winner for each longhand of one element; null where no
// declaration applies (the property inherits or takes its initial value).
struct CascadedValues {
  const Value* values[property_count] = {};
  uint32_t order[property_count] = {};  // when each was set: later writes won
  uint32_t writes = 0;

  const Value* operator[](PropertyId id) const { return values[size_t(id)]; }
  void set(PropertyId id, const Value* v) {
    values[size_t(id)] = v;
    order[size_t(id)] = ++writes;
  }
};

struct ComputeContext {
  const ComputedStyle* parent = nullptr;      // null for the root element
  const ComputedStyle* root = nullptr;        // the root element's style, for rem; null while computing the root
  ParsingMode mode = ParsingMode::Standards;  // quirks mode has its own font-size keyword table
};

ComputedStyle compute_style(const CascadedValues& cascaded, const ComputeContext& context);

// The pixel size of font-size keyword 1 (xx-small) ... 8 (xxx-large), as
// Chromium gives it for a default size of 16px, or 13px for monospace.
float font_size_for_keyword(int keyword, bool monospace, ParsingMode mode);

}  // namespace style
