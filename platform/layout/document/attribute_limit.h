// A guard in front of gumbo against tags with endless attributes.
//
// Gumbo checks each attribute of a tag against all the tag's earlier ones,
// so its time grows with the square of their number: 50,000 attributes on
// one element take 9 s. Before parsing, a start tag with more than
// kAttributesPerTag attributes keeps that many and a marker attribute;
// the others are set aside in groups of kAttributesPerTag, which the tree
// builder has gumbo parse one group at a time and adds to the element,
// each name once, as the parser keeps the first of each name. An end tag
// keeps none of the extra attributes: the parser ignores them anyway.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dom {

constexpr size_t kAttributesPerTag = 256;
// The marker's name begins with U+FFFD, the character the parser puts
// for a character no page should hold.
constexpr std::string_view kMoreAttributesMarker = "\xEF\xBF\xBDmore-attributes";

// The attributes set aside from one tag: groups of attributes as written.
using MoreAttributes = std::vector<std::string>;

// The page with long tags cut, or nothing when no tag is that long. The
// marker's value is the index into `set_aside`.
std::optional<std::string> set_aside_attributes(std::string_view html, std::vector<MoreAttributes>& set_aside);

}  // namespace dom
