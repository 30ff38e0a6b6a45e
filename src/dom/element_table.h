// The Lua table in which the script sees one element of the page.
#pragma once

#include "dom/element.h"

// The area selector the location fields are asked for: document
// coordinates of the border box, what a browser's getBoundingClientRect()
// gives on a page that is not scrolled.
constexpr BYTE ELEMENT_TABLE_AREAS = ROOT_RELATIVE | BORDER_BOX;

// Pushes a new table describing the element on the script's stack: its
// attributes first, then "value", "inner_html", "outer_html", "json_value",
// "handle", "uid" and the four "rect_" fields with "rect_areas". An element
// without attributes gives an empty table. The record itself is not changed.
void PushElementTable(const TDomElement& element);
