// The text a control shows, shaped once: an input's or textarea's own text
// (a password's as one bullet a character), or a select's chosen label.
// Layout shapes it when it lays the control out, and again when its text
// changes; painting, caret placement, selection and hit testing all read
// this one layout.
//
// Positions are UTF-16 units of the control's text, as the engine's
// callers count them. Shown text and control text have one character
// (code point) for another, so a position maps to the same character in
// both; a position inside a surrogate pair stands for the pair's end.
#pragma once

#include <pango/pango.h>

#include <cstddef>
#include <string>
#include <vector>

#include "layout/box.h"
#include "layout/layout_state.h"
#include "layout/style_font.h"

namespace layout {

class ControlText {
 public:
  // `content` is the control's content box size (x and y are ignored).
  ControlText(const Box& control, std::string text, const Rect& content);

  const std::string& text() const { return m_text; }
  // The shaped text, drawn with its top-left corner at origin().
  PangoLayout* pango_layout() const { return m_layout.get(); }
  // Where the text starts, in the content box.
  float origin_x() const { return m_x; }
  float origin_y() const { return m_y; }

  // The caret before `position`, a 1 px wide rectangle in the content box.
  Rect caret_rect(size_t position) const;
  // The selected text from start to end, one rectangle a line, in the
  // content box.
  std::vector<Rect> selection_rects(size_t start, size_t end) const;
  // The position nearest a point of the content box.
  size_t position_at(float x, float y) const;
  // The position on the line above (lines < 0) or below, at the same x;
  // past the first or the last line, the start or the end of the text.
  size_t position_on_line(size_t position, int lines) const;

 private:
  int index_of(size_t position) const;  // byte index into m_shown
  size_t position_of(int index, int trailing) const;

  std::string m_text;   // the control's text, UTF-8
  std::string m_shown;  // what is drawn: the text, or bullets
  GObjectPtr<PangoLayout> m_layout;
  float m_x = 0, m_y = 0;
};

}  // namespace layout
