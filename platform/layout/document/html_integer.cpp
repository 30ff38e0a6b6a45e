/*
 * Reads the integer at the front of an attribute value and ignores what follows it, capping the
 * size of very long numbers.
 */
#include "document/html_integer.h"

namespace dom {

static bool is_html_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::optional<long> parse_html_integer(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && is_html_space(text[i])) ++i;
  bool negative = false;
  // The sign is consumed before the digit check, so "-" or "+ 5" gives nullopt while "-12px" gives
  // -12.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
  long value = 0;
  // Saturates instead of overflowing: such values mean "very large" anyway.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (value < 1000000000) value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

}  // namespace dom
