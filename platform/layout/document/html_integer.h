// Integer attribute values (tabindex, maxlength, colspan, cellpadding ...)
// read as HTML reads them.
#pragma once

#include <optional>
#include <string_view>

namespace dom {

// HTML's rules for parsing integers: leading white space, an optional sign,
// then digits; whatever follows the digits is ignored. No digits: nullopt.
std::optional<long> parse_html_integer(std::string_view text);

}  // namespace dom
