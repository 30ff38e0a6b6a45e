/*
 * Links the style property `behavior` to control handling. One function answers from the current
 * style on each call; the other changes the elements themselves, once styles are known and before
 * boxes are built.
 */
#include "interact/behavior.h"

#include "document/text_content.h"
#include "interact/layout_access.h"
#include "layout/view_layout.h"
#include "style/computed_style.h"
#include "style/style_engine.h"
#include "view/view.h"

namespace interact {

std::optional<ControlRole> behavior_role(const dom::Element& element) {
  api::View* view = api::find_view_of(element.document());
  const style::ComputedStyle* style = view ? style_of(*view, element) : nullptr;
  if (!style) return std::nullopt;
  switch (style->behavior) {
    case style::Behavior::Button:
      return ControlRole::Button;
    case style::Behavior::Checkbox:
      return ControlRole::Checkbox;
    case style::Behavior::Radio:
      return ControlRole::Radio;
    case style::Behavior::Hyperlink:
      return ControlRole::Link;
    case style::Behavior::Edit:
      return ControlRole::Text;
    case style::Behavior::None:
      break;
  }
  return std::nullopt;
}

void make_edit_controls(api::View& view) {
  layout::ViewLayout* layout = api::styled(view);
  if (!layout) return;
  bool made = false;
  for (dom::Element* element : view.document->elements()) {
    // Elements that already are controls keep their kind and text, so a repeated call does not
    // reset an edit field made earlier.
    if (element->control_kind() != dom::ControlKind::None) continue;
    if (layout->styles().style_of(*element).behavior != style::Behavior::Edit) continue;
    // The text is taken from the child nodes as written, so a nested edit field contributes its
    // markup text, not its typed text.
    element->make_edit_control(dom::text_content(*element));
    made = true;
  }
  // Nothing should have built boxes yet; if something did, they are stale.
  if (made) layout->invalidate_boxes();
}

}  // namespace interact
