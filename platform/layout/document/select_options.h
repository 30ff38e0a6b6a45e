// The options of a select, read the same way by the parser, layout,
// painting, input and the value API: which ones it has, which are chosen,
// and the rows a list box shows.
#pragma once

#include <string>
#include <vector>

#include "document/dom.h"

namespace dom {

// A select with the multiple attribute, or a size above 1, shows its
// options as a list box instead of a drop-down.
bool is_list_box(const Element& select);
bool is_multiple(const Element& select);

// Its option elements in document order, those inside an optgroup too.
std::vector<Element*> options_of(const Element& select);

// The text an option shows: its label attribute, else its text.
std::string option_label(const Element& option);

// Whether the option is chosen: a multiple select keeps each option's
// choice as its Checked state, any other select has one chosen option.
bool is_option_selected(const Element& select, const Element& option);

// The lines of a list box, top to bottom: an optgroup's label above its
// options, which are indented under it.
struct ListRow {
  Element* element = nullptr;  // the option, or the optgroup of a label row
  bool is_group_label = false;
  bool in_group = false;
};
std::vector<ListRow> list_rows(const Element& select);
// An option's label, or an optgroup's label attribute.
std::string row_label(const ListRow& row);

}  // namespace dom
