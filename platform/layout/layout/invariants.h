// Checks of the box tree's invariants (box.h), made where each layout pass
// starts: the passes rely on them instead of guarding against a broken tree.
// They run in Debug and sanitizer builds (KESTRO_CHECKS); a broken invariant
// stops the program with a message.
#pragma once

#include "layout/box.h"

#ifdef KESTRO_CHECKS
#define LAYOUT_CHECK(condition, message) \
  ((condition) ? void(0) : ::layout::check_failed(#condition, message, __FILE__, __LINE__))
#else
// Not evaluated, but the names in it count as used.
#define LAYOUT_CHECK(condition, message) void(sizeof(!(condition)))
#endif

namespace layout {

#ifdef KESTRO_CHECKS
inline constexpr bool kLayoutChecks = true;
#else
inline constexpr bool kLayoutChecks = false;
#endif

[[noreturn]] void check_failed(const char* condition, const char* message, const char* file, int line);

// The invariants of `box` as a parent: the kinds of its children, and the
// text of the inline content it holds. Call under `if (kLayoutChecks)`.
void check_box_invariants(const Box& box);

}  // namespace layout
