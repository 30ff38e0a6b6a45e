// Replaced elements (CSS 2.1 sections 10.3.2 and 10.6.2): images, and form
// controls sized as Chromium sizes them on Linux.
#include <algorithm>
#include <cmath>

#include "document/dom.h"
#include "font/font.h"
#include "image/image.h"
#include "layout/formatting_context.h"
#include "layout/list_box.h"
#include "layout/style_font.h"

namespace layout {

constexpr float kCheckboxSize = 13;

ReplacedSize intrinsic_replaced_size(const Box& box) {
  const style::ComputedStyle& style = *box.style;
  if (box.kind == BoxKind::Image) {
    if (box.image) return {float(box.image->width()), float(box.image->height())};
    // A broken image shows its alt text, as wide as the text and as high
    // as the line.
    if (box.alt.empty()) return {0, 0};
    return {measure_text(style, box.alt), resolved_line_height(style)};
  }
  const FontMetrics& metrics = font_of(style).metrics;
  float line = resolved_line_height(style);
  switch (box.control) {
    case ControlKind::TextInput:
    case ControlKind::Password: {
      // Chromium: size times the rounded average character width, plus
      // the difference up to the widest glyph (about 0.675em for Arial).
      float average = std::round(metrics.average_char_width > 0 ? metrics.average_char_width : style.font_size.px / 2);
      return {average * float(box.control_size) + std::round(style.font_size.px * 0.675f), line};
    }
    case ControlKind::TextArea: {
      float average = metrics.average_char_width > 0 ? metrics.average_char_width : style.font_size.px / 2;
      return {std::ceil(average * float(box.control_size)) + kScrollbarRoom, line * float(box.control_rows)};
    }
    case ControlKind::Checkbox:
    case ControlKind::Radio:
      return {kCheckboxSize, kCheckboxSize};
    case ControlKind::Select: {
      if (box.element && dom::is_list_box(*box.element))
        return {list_box_content_width(style, *box.element), list_box_content_height(style, *box.element)};
      float widest = 0;
      if (box.element)
        for (const dom::Element* option : dom::options_of(*box.element))
          widest = std::max(widest, measure_text(style, dom::option_label(*option)));
      // The inner padding and the drop-down arrow.
      return {std::ceil(widest) + 20, line + 2};
    }
    case ControlKind::Button:
      return {measure_text(style, box.control_label), line};
  }
  return {0, 0};
}

// An element that behavior: edit made a text control is still the block
// its display says: in the flow, an auto width fills the line as a block's
// does, instead of the size= characters of an input.
static bool fills_line_as_block(const Box& box) {
  return box.element && box.element->control_kind() == dom::ControlKind::Edit && !box.is_inline_level() &&
         !box.is_out_of_flow();
}

void size_replaced_box(LayoutContext& context, const Box& box, float containing_block_width) {
  UsedValues& used = context.state.used(box);
  ReplacedSize intrinsic = intrinsic_replaced_size(box);
  std::optional<float> cb_height;
  if (box.style->height.has_percent()) cb_height = definite_containing_block_height(context, box);
  std::optional<float> width = content_width_from(box.style->width, box, used, containing_block_width);
  if (!width && fills_line_as_block(box))
    width = containing_block_width - used.margin.left - used.margin.right - used.border.left - used.border.right -
            used.padding.left - used.padding.right;
  std::optional<float> height = content_height_from(box.style->height, box, used, cb_height);
  bool keeps_ratio = box.kind == BoxKind::Image && box.image && intrinsic.width > 0 && intrinsic.height > 0;
  if (width && !height)
    height = keeps_ratio ? *width * intrinsic.height / intrinsic.width : intrinsic.height;
  else if (height && !width)
    width = keeps_ratio ? *height * intrinsic.width / intrinsic.height : intrinsic.width;
  used.content_width =
      std::max(0.0f, clamp_width(context, box, width.value_or(intrinsic.width), containing_block_width));
  used.content_height = std::max(0.0f, height.value_or(intrinsic.height));
  if (auto max = content_height_from(box.style->max_height, box, used, cb_height))
    used.content_height = std::min(used.content_height, *max);
  if (auto min = content_height_from(box.style->min_height, box, used, cb_height))
    used.content_height = std::max(used.content_height, *min);

  // Baselines: a text control's is its text's, a check box's its border
  // box bottom; images and text areas sit on their bottom margin edge.
  used.has_baseline = false;
  if (box.kind != BoxKind::Control) return;
  switch (box.control) {
    case ControlKind::TextInput:
    case ControlKind::Password:
      used.has_baseline = true;
      used.last_baseline = used.first_baseline =
          (used.content_height - resolved_line_height(*box.style)) / 2 + line_metrics_of(*box.style).ascent;
      break;
    case ControlKind::Select:
      if (box.element && dom::is_list_box(*box.element)) break;  // a list box sits on its bottom margin edge
      used.has_baseline = true;
      used.last_baseline = used.first_baseline = 1 + line_metrics_of(*box.style).ascent;
      break;
    case ControlKind::Checkbox:
    case ControlKind::Radio:
      used.has_baseline = true;
      used.last_baseline = used.first_baseline = used.content_height + used.padding.bottom + used.border.bottom;
      break;
    default:
      break;
  }
}

}  // namespace layout
