// The user-agent style sheet: HTML's default rendering, with the values
// Chromium gives on Linux (measured with getComputedStyle), so that pages
// without style sheets lay out as they do there.
#pragma once

#include <string_view>

namespace style {

std::string_view user_agent_style_sheet();

// What quirks mode adds (the HTML Standard's rendering section, "quirks
// mode" parts): tables do not inherit font properties, forms keep a
// bottom margin, text controls size their border box, floated images keep
// a 3px gap.
std::string_view user_agent_quirks_style_sheet();

}  // namespace style
