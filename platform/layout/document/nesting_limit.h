// A guard in front of gumbo against pages nested without end.
//
// Gumbo's tree construction looks through its stack of open elements for
// most tags, so its time grows with the square of the nesting depth: a
// 1 MB page of 200,000 unclosed <div> tags takes minutes. Our DOM keeps
// no more than kMaxTreeDepth levels anyway, so before parsing we drop the
// start tags that would open an element deeper than kMaxOpenElements.
// The count is an estimate made by a light tokenizer; it leaves out the
// elements whose end tags HTML lets one omit (p, li, td, ...), so it errs
// on the low side and never touches a page of ordinary depth.
//
// Unclosed formatting elements (b, font, a, ...) cost more: the parser
// recreates every one of them inside each new paragraph, so 5,000 distinct
// unclosed <b> tags, each before a <p>, make millions of elements. At most
// kMaxOpenFormattingElements of them are kept open.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dom {

constexpr size_t kMaxOpenElements = 1024;
constexpr size_t kMaxOpenFormattingElements = 128;

// The page without the start tags nested too deep, or nothing when the
// page is fine as it is.
std::optional<std::string> limit_nesting(std::string_view html);

}  // namespace dom
