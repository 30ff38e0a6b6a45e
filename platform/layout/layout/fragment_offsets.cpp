#include "layout/fragment_offsets.h"

namespace layout {

namespace {

struct Cluster {
  uint32_t start;  // paragraph byte
  float width;
};

// Calls visit(cluster) for each cluster of the fragment, left to right (in
// logical order unless the fragment is right-to-left).
template <typename Visit>
void for_each_cluster(const TextFragment& fragment, Visit&& visit) {
  if (!fragment.glyphs || fragment.glyph_count <= 0) return;
  const PangoGlyphString& glyphs = *fragment.glyphs;
  int g = fragment.first_glyph;
  const int end = fragment.first_glyph + fragment.glyph_count;
  while (g < end) {
    int cluster = glyphs.log_clusters[g];
    float width = 0;
    for (; g < end && glyphs.log_clusters[g] == cluster; ++g)
      width += glyphs.glyphs[g].geometry.width / float(PANGO_SCALE);
    uint32_t start = fragment.run_start + uint32_t(cluster);
    if (fragment.justify_space > 0 && fragment.text && (*fragment.text)[start] == ' ') width += fragment.justify_space;
    visit(Cluster{start, width});
  }
}

}  // namespace

float advance_to(const TextFragment& fragment, uint32_t offset) {
  if (offset <= fragment.start) return 0;
  if (offset >= fragment.end) return fragment.width;
  float x = 0;
  for_each_cluster(fragment, [&](const Cluster& c) {
    if (c.start < offset) x += c.width;
  });
  // Right-to-left, the text before the offset is at the right.
  return fragment.right_to_left ? fragment.width - x : x;
}

uint32_t offset_nearest(const TextFragment& fragment, float x) {
  // Right-to-left, a cluster's left edge is where the cluster left of it
  // starts (the fragment's end for the leftmost).
  uint32_t found = fragment.right_to_left ? fragment.start : fragment.end;
  uint32_t left_edge = fragment.end;
  bool done = false;
  float pen = 0;
  for_each_cluster(fragment, [&](const Cluster& c) {
    if (done) return;
    if (x < pen + c.width / 2) {
      found = fragment.right_to_left ? left_edge : c.start;
      done = true;
    }
    left_edge = c.start;
    pen += c.width;
  });
  return found;
}

}  // namespace layout
