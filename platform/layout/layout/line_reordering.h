// Reordering a line of bidirectional text (CSS 2.1 section 9.10).
#pragma once

#include <cstdint>
#include <vector>

namespace layout {

// One thing on a line, in logical order: a run of text, an atomic inline,
// an inline box's start or end edge, a break, a placeholder.
struct LineAtom {
  float width = 0;
  uint8_t level = 0;  // its bidi embedding level
  int spaces = 0;     // its spaces, which justification widens
  // Set by reorder_line:
  float x = 0;            // its left edge, from the line's start at 0
  int spaces_before = 0;  // the spaces of the atoms to its left
};

// Places the atoms left to right in visual order, as Pango orders runs by
// their levels (UAX #9, rule L2).
void reorder_line(std::vector<LineAtom>& atoms);

}  // namespace layout
