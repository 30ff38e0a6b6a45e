// Between byte offsets of a text fragment and x positions along it, for
// placing a caret or a selection in laid-out page text.
//
// A fragment's glyphs come in logical order, each carrying the paragraph
// byte where its cluster starts; the pen moves by each glyph's advance and,
// on a justified line, by the extra width of every space. Offsets that
// fall inside a cluster count as its start.
#pragma once

#include <cstdint>

#include "layout/layout_state.h"

namespace layout {

// How far from the fragment's x the text before the paragraph byte
// `offset` reaches (0 at or before the fragment's start, its width at or
// after its end).
float advance_to(const TextFragment& fragment, uint32_t offset);

// The cluster boundary nearest `x`, measured from the fragment's x: a
// paragraph byte in [fragment.start, fragment.end].
uint32_t offset_nearest(const TextFragment& fragment, float x);

}  // namespace layout
