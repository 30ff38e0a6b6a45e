#include "layout/invariants.h"

#include <cstdio>
#include <cstdlib>

#include "text/utf.h"

namespace layout {

void check_failed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: layout invariant broken: %s (%s)\n", file, line, message, condition);
  std::abort();
}

// Floats and absolutely positioned boxes go with either kind of sibling; so
// does a list marker left outside when the item's first child offers it no
// line.
static bool goes_with_either(const Box& child) { return child.is_out_of_flow() || child.kind == BoxKind::ListMarker; }

// Text inside inline boxes belongs to the same inline formatting context.
static void check_inline_content(const Box& box) {
  for (const auto& child : box.children) {
    if (child->kind == BoxKind::Text) LAYOUT_CHECK(text::is_valid_utf8(child->text), "text boxes hold UTF-8");
    if (child->kind == BoxKind::Inline) check_inline_content(*child);
  }
}

void check_box_invariants(const Box& box) {
  switch (box.kind) {
    case BoxKind::Table:
      for (const auto& child : box.children)
        LAYOUT_CHECK(child->kind == BoxKind::TableCaption || child->kind == BoxKind::TableColumn ||
                         child->kind == BoxKind::TableRowGroup,
                     "a table's children are captions, column groups and row groups");
      return;
    case BoxKind::TableRowGroup:
      for (const auto& child : box.children)
        LAYOUT_CHECK(child->kind == BoxKind::TableRow, "a row group's children are rows");
      return;
    case BoxKind::TableRow:
      for (const auto& child : box.children)
        LAYOUT_CHECK(child->kind == BoxKind::TableCell, "a row's children are cells");
      return;
    default:
      break;
  }
  if (!box.is_block_container()) return;
  for (const auto& child : box.children)
    if (!goes_with_either(*child))
      LAYOUT_CHECK(child->is_inline_level() == box.children_are_inline,
                   "a block container's children are all block-level or all inline-level");
  if (box.children_are_inline) check_inline_content(box);
}

}  // namespace layout
