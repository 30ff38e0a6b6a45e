#include "interact/behavior.h"

#include "api/view.h"
#include "interact/layout_access.h"
#include "style/computed_style.h"

namespace interact {

std::optional<ControlRole> behavior_role(const dom::Element& element) {
  api::View* view = api::find_view_of(element.document());
  const style::ComputedStyle* style = view ? style_of(*view, element) : nullptr;
  if (!style) return std::nullopt;
  switch (style->behavior) {
    case style::Behavior::Button: return ControlRole::Button;
    case style::Behavior::Checkbox: return ControlRole::Checkbox;
    case style::Behavior::Radio: return ControlRole::Radio;
    case style::Behavior::Hyperlink: return ControlRole::Link;
    case style::Behavior::None: break;
  }
  return std::nullopt;
}

}  // namespace interact
