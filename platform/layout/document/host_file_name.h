// The file a page's URL names, found as a Windows page means it: "\"
// between folders, "\img" from the game's folder, letters of any case (the
// rule is GetHostFileNameA's).
#pragma once

#include <string>

namespace dom {

// `path` is UTF-8, as URLs are once a page is decoded.
std::string host_file_name(const std::string& path);

}  // namespace dom
