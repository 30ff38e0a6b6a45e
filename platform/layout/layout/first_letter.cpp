/*
 * Measures a block's first letter in bytes and finds the text box that holds it. The search walks
 * the box tree in document order and runs the measurement on the text boxes it meets, taking the
 * first with a nonzero length. It keeps no stack, only the current parent and the next child
 * index.
 */
#include "layout/first_letter.h"

#include <glib.h>

namespace layout {

static bool is_space_for_first_letter(gunichar c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == 0xA0;
}

static bool is_punctuation_for_first_letter(gunichar c) {
  switch (g_unichar_type(c)) {
    case G_UNICODE_OPEN_PUNCTUATION:
    case G_UNICODE_CLOSE_PUNCTUATION:
    case G_UNICODE_INITIAL_PUNCTUATION:
    case G_UNICODE_FINAL_PUNCTUATION:
    case G_UNICODE_OTHER_PUNCTUATION:
      return true;
    default:
      return false;
  }
}

// One past the grapheme cluster that starts at `at`: the character and
// the marks that combine with it.
static size_t grapheme_end(std::string_view text, size_t at) {
  const char* end = text.data() + text.size();
  const char* p = g_utf8_next_char(text.data() + at);
  while (p < end) {
    GUnicodeType type = g_unichar_type(g_utf8_get_char(p));
    if (type != G_UNICODE_NON_SPACING_MARK && type != G_UNICODE_SPACING_MARK && type != G_UNICODE_ENCLOSING_MARK) break;
    p = g_utf8_next_char(p);
  }
  return size_t(std::min(p, end) - text.data());
}

size_t first_letter_length(std::string_view text) {
  // The GLib calls below decode without checking, so malformed UTF-8 must be turned away first.
  if (!g_utf8_validate(text.data(), gssize(text.size()), nullptr)) return 0;
  auto at = [&](size_t i) { return g_utf8_get_char(text.data() + i); };
  size_t length = 0;
  while (length < text.size() && is_space_for_first_letter(at(length)))
    length = size_t(g_utf8_next_char(text.data() + length) - text.data());
  while (length < text.size() && is_punctuation_for_first_letter(at(length))) length = grapheme_end(text, length);
  if (length == text.size() || is_space_for_first_letter(at(length))) return 0;
  length = grapheme_end(text, length);
  while (length < text.size() && is_punctuation_for_first_letter(at(length))) length = grapheme_end(text, length);
  // For "\"A.\" b" the quote gives 1, the A 2, the full stop and quote 4; the space ends it.
  return length;
}

Box* first_letter_text(Box& block, const std::function<bool(const Box&)>& styles_own_letter) {
  Box* parent = &block;
  size_t next = 0;
  while (true) {
    // Only an inline box hands the search back to its parent. A nested block that runs out of
    // children ends it with null, even if siblings follow.
    if (next >= parent->children.size()) {
      // An inline box passed through: go on after it, within the block.
      if (parent == &block || parent->kind != BoxKind::Inline) return nullptr;
      Box* inline_box = parent;
      parent = parent->parent;
      for (next = 0; next < parent->children.size() && parent->children[next].get() != inline_box;) ++next;
      ++next;
      continue;
    }
    Box& child = *parent->children[next++];
    switch (child.kind) {
      case BoxKind::Text:
        // Each text box is measured alone: with "(" and "A" in separate boxes, the first gives 0
        // and the second is returned.
        if (first_letter_length(child.text) > 0) return &child;
        continue;
      case BoxKind::ListMarker:
        continue;
      case BoxKind::LineBreak:
        return nullptr;
      default:
        break;
    }
    // Comes before the atomic and replaced test, so a floated image is passed by instead of ending
    // the search.
    if (child.is_out_of_flow()) continue;
    if (child.is_atomic_inline() || child.is_replaced() ||
        !(child.kind == BoxKind::Inline || child.is_block_container()))
      return nullptr;
    if (child.kind != BoxKind::Inline && styles_own_letter(child)) return nullptr;
    parent = &child;
    next = 0;
  }
}

}  // namespace layout
