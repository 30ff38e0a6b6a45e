/*
 * Flattens a select's children into rows in one walk; the option list is those rows without the
 * group labels, so both agree on which options exist and in what order.
 */
#include "document/select_options.h"

#include "document/html_integer.h"
#include "document/text_content.h"

namespace dom {

bool is_multiple(const Element& select) { return select.has_attribute("multiple"); }

bool is_list_box(const Element& select) {
  if (is_multiple(select)) return true;
  const std::string* size = select.attribute("size");
  // No size, or one without digits, leaves rows empty and means a drop-down; "4" gives a list box,
  // "1" does not.
  std::optional<long> rows = size ? parse_html_integer(*size) : std::nullopt;
  return rows && *rows > 1;
}

// Looks only at direct children and one level of optgroup: a nested optgroup is passed over with
// its options.
static void collect_rows(const Element& parent, bool in_group, std::vector<ListRow>& rows) {
  for (Element* child : parent.element_children()) {
    if (child->has_tag("option")) {
      rows.push_back({child, false, in_group});
    } else if (child->has_tag("optgroup") && !in_group) {
      rows.push_back({child, true, false});
      collect_rows(*child, true, rows);
    }
  }
}

std::vector<ListRow> list_rows(const Element& select) {
  std::vector<ListRow> rows;
  collect_rows(select, false, rows);
  return rows;
}

std::vector<Element*> options_of(const Element& select) {
  std::vector<Element*> options;
  for (const ListRow& row : list_rows(select))
    if (!row.is_group_label) options.push_back(row.element);
  return options;
}

std::string option_label(const Element& option) {
  // An empty label attribute still wins over the text.
  if (const std::string* label = option.attribute("label")) return *label;
  return text_content(option);
}

std::string row_label(const ListRow& row) {
  if (!row.is_group_label) return option_label(*row.element);
  const std::string* label = row.element->attribute("label");
  return label ? *label : std::string();
}

bool is_option_selected(const Element& select, const Element& option) {
  if (is_multiple(select)) return option.has_state(State::Checked);
  // With no chosen option the pointer is null and matches none.
  return select.selected_option() == &option;
}

}  // namespace dom
