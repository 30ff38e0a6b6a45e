// Free families that stand in for the Windows families pages ask for.
#pragma once

#include <string>
#include <string_view>

namespace layout {

// The installed free family closest in metrics to the Windows family
// `lowercase_name` ("verdana"), so that lines break where they break on
// Windows; empty for a family this does not know or when none is installed.
std::string windows_font_stand_in(std::string_view lowercase_name);

}  // namespace layout
