/*
 * Replaces flex lengths in computed styles by percentages, calc() lengths, auto or 0, and turns
 * the children of a horizontal flow into floats. lower_flow_of_children makes two passes over the
 * in-flow children: the first adds up their fixed sizes and weights in one FreeSpace, the second
 * gives out shares of it. The passes cannot be merged, because a share depends on the sum over the
 * children. Styles are changed in place, and the vector must not grow meanwhile, as pointers into
 * it are held.
 */
#include "style/flow_lowering.h"

#include "document/dom.h"

namespace style {

namespace {

enum class Axis { Horizontal, Vertical };

struct AxisSides {
  Side start, end;
};

AxisSides sides_of(Axis axis) { return axis == Axis::Horizontal ? AxisSides{Left, Right} : AxisSides{Top, Bottom}; }

Length& size_of(ComputedStyle& s, Axis axis) { return axis == Axis::Horizontal ? s.width : s.height; }

// The fixed parts of the children along the flow, and the weights of their
// flex lengths.
struct FreeSpace {
  float px = 0;
  float percent = 0;
  float weights = 0;

  void add(const Length& l) {
    switch (l.type) {
      case Length::Type::Px:
        px += l.value;
        break;
      case Length::Type::Percent:
        percent += l.value;
        break;
      case Length::Type::Calc:
        px += l.value;
        percent += l.calc_percent;
        break;
      case Length::Type::Flex:
        weights += l.value;
        break;
      case Length::Type::Auto:
      case Length::Type::None:
        break;
    }
  }

  // calc((100% - fixed) * weight / weights)
  Length share(float weight) const {
    // Needs weights above 0, which share_along checks. With 40px and 10% taken, weights of 3 in
    // sum and a weight of 1, the result is -40 * 1 / 3 = -13.3px plus (100 - 10) * 1 / 3 = 30%.
    float px_part = -px * weight / weights;
    float percent_part = (100 - percent) * weight / weights;
    return px_part == 0 ? Length::percent(percent_part) : Length::calc(px_part, percent_part);
  }
};

// Floats count as in the flow here; absolute, fixed and undisplayed boxes do not.
bool is_in_flow(const ComputedStyle& s) { return s.display != Display::None && !s.is_out_of_flow_positioned(); }

void add_child(FreeSpace& space, ComputedStyle& s, Axis axis) {
  AxisSides sides = sides_of(axis);
  space.add(s.margin[sides.start]);
  space.add(s.margin[sides.end]);
  // A border-box size already holds the padding and borders, so adding them would take them from
  // the free space twice.
  if (s.box_sizing == BoxSizing::ContentBox) {
    space.add(s.padding[sides.start]);
    space.add(s.padding[sides.end]);
    space.px += s.border[sides.start].width + s.border[sides.end].width;
  }
  space.add(size_of(s, axis));
}

void share_along(const FreeSpace& space, ComputedStyle& s, Axis axis) {
  AxisSides sides = sides_of(axis);
  for (Length* l : {&s.margin[sides.start], &s.margin[sides.end], &s.padding[sides.start], &s.padding[sides.end],
                    &size_of(s, axis)}) {
    // Weights can add up to 0, as with a lone 0*; the length is then 0px, which avoids dividing by
    // zero.
    if (l->is_flex()) *l = space.weights > 0 ? space.share(l->value) : Length::px(0);
  }
}

// Across the flow a flex size fills the container; flex margins and
// paddings there have nothing to share.
void fill_across(ComputedStyle& s, Axis axis) {
  AxisSides sides = sides_of(axis);
  for (Length* l : {&s.margin[sides.start], &s.margin[sides.end], &s.padding[sides.start], &s.padding[sides.end]}) {
    if (l->is_flex()) *l = Length::px(0);
  }
  Length& size = size_of(s, axis);
  if (!size.is_flex()) return;
  // A base of 0 leaves just the pixel parts of the edges: percentages count as nothing and auto
  // falls back to 0. Margins of 10px on both sides and borders of 1px give edges = 22 and a size
  // of calc(100% - 22px).
  float edges = s.margin[sides.start].resolve(0) + s.margin[sides.end].resolve(0);
  if (s.box_sizing == BoxSizing::ContentBox)
    edges += s.padding[sides.start].resolve(0) + s.padding[sides.end].resolve(0) + s.border[sides.start].width +
             s.border[sides.end].width;
  size = edges == 0 ? Length::percent(100) : Length::calc(-edges, 100);
}

// Outside a flow, widths and side margins of flex act as auto; vertical
// ones have nothing to share.
void drop_horizontal_flex(ComputedStyle& s) {
  for (Length* l : {&s.width, &s.margin[Left], &s.margin[Right]}) {
    if (l->is_flex()) *l = Length::make_auto();
  }
  for (Length* l : {&s.padding[Left], &s.padding[Right]}) {
    if (l->is_flex()) *l = Length::px(0);
  }
}

// A box out of the flow shares nothing.
void drop_flex(ComputedStyle& s) {
  drop_horizontal_flex(s);
  if (s.height.is_flex()) s.height = Length::make_auto();
  for (Length* l : {&s.margin[Top], &s.margin[Bottom], &s.padding[Top], &s.padding[Bottom]}) {
    if (l->is_flex()) *l = Length::px(0);
  }
}

bool has_flex(const ComputedStyle& s) {
  for (int side = 0; side < 4; ++side) {
    if (s.margin[side].is_flex() || s.padding[side].is_flex()) return true;
  }
  return s.width.is_flex() || s.height.is_flex();
}

void lay_out_in_a_row(ComputedStyle& s) {
  // A child that is floated already keeps its side, so float: right stays right.
  if (s.float_ == Float::None) s.float_ = Float::Left;
  if (s.display == Display::Inline || s.display == Display::InlineBlock || s.display == Display::ListItem)
    s.display = Display::Block;  // floats are blocks (CSS 2.1 section 9.7)
}

}  // namespace

void lower_flow_of_children(const dom::Element& container, std::vector<ComputedStyle>& styles) {
  if (!container.parent()) {
    ComputedStyle& root = styles[container.document_order()];
    if (has_flex(root)) {
      root.had_flex_lengths = true;
      // The root has no siblings, so its vertical flex lengths share with each other alone: height
      // 1* beside a top margin of 10px becomes calc(100% - 10px).
      drop_horizontal_flex(root);
      FreeSpace space;
      add_child(space, root, Axis::Vertical);
      share_along(space, root, Axis::Vertical);
    }
  }
  Flow flow = styles[container.document_order()].flow;
  bool in_a_row = flow == Flow::Horizontal || flow == Flow::HFlow;
  std::vector<ComputedStyle*> children;
  bool any_flex = false;
  for (const dom::Element* child : container.element_children()) {
    ComputedStyle& s = styles[child->document_order()];
    // Must be read before the lengths are replaced below, after which no trace of them is left.
    s.had_flex_lengths = has_flex(s);
    if (!is_in_flow(s)) {
      drop_flex(s);
      continue;
    }
    children.push_back(&s);
    any_flex = any_flex || has_flex(s);
  }
  // A row goes on even without flex lengths, because its children still have to become floats.
  if (!in_a_row && !any_flex) return;

  Axis along = in_a_row ? Axis::Horizontal : Axis::Vertical;
  FreeSpace space;
  for (ComputedStyle* s : children) add_child(space, *s, along);
  for (ComputedStyle* s : children) {
    if (in_a_row) {
      lay_out_in_a_row(*s);
      share_along(space, *s, Axis::Horizontal);
      fill_across(*s, Axis::Vertical);
    } else {
      drop_horizontal_flex(*s);
      share_along(space, *s, Axis::Vertical);
    }
  }
}

}  // namespace style
