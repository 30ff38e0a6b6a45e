// A text control's text laid out as the painter lays it out (a password as
// one bullet a character, a textarea wrapped beside its scrollbar), to find
// caret positions from points and from line to line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "font/font.h"
#include "view/view.h"

namespace interact {

class ControlTextLayout {
 public:
  // Null when the control has no box.
  static std::optional<ControlTextLayout> of(api::View& view, const dom::Element& control);

  // The caret position (UTF-16 offset) nearest a client point.
  size_t position_at(POINT client) const;
  // The position on the line above (lines < 0) or below, at the same x;
  // past the first or the last line, the start or the end of the text.
  size_t position_on_line(size_t position, int lines) const;

 private:
  ControlTextLayout() = default;
  size_t position_of_index(int byte_index, int trailing) const;

  layout::GObjectPtr<PangoLayout> m_layout;
  std::string m_text;      // the control's text, UTF-8
  std::string m_shown;     // what is drawn: the text, or bullets
  float m_x = 0, m_y = 0;  // the content box's corner, client coordinates
};

}  // namespace interact
