// Tables (CSS 2.1 chapter 17): the grid of slots cells take, column widths
// by the automatic or the fixed algorithm (section 17.5.2), row heights,
// cell alignment, and both border models (sections 17.6.1 and 17.6.2).
//
// The table box holds its captions and its grid; its row groups sit in its
// content box, rows in their group, cells in their row. Vertical alignment
// in a cell is added to the cell's top padding, as browsers do ("intrinsic
// padding"), so the cell's content keeps its own coordinates.
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "layout/formatting_context.h"
#include "layout/invariants.h"

namespace layout {

constexpr int kMaximumColumns = 1000;

// Chromium keeps border-spacing in whole pixels, dropping any fraction.
float TableFormattingContext::border_spacing_x() const {
  return is_collapsed() ? 0 : std::floor(m_table.style->border_spacing.horizontal);
}
float TableFormattingContext::border_spacing_y() const {
  return is_collapsed() ? 0 : std::floor(m_table.style->border_spacing.vertical);
}
bool TableFormattingContext::is_collapsed() const {
  return m_table.style->border_collapse == style::BorderCollapse::Collapse;
}

bool TableFormattingContext::is_right_to_left() const { return m_table.style->direction == style::Direction::Rtl; }

// The first baseline inside a box, from its content box top: its first
// line box's, or the first one found in its in-flow blocks and tables.
static std::optional<float> first_baseline_within(const LayoutState& state, const Box& box) {
  const UsedValues& used = state.used(box);
  if (used.has_baseline) return used.first_baseline;
  if (box.children_are_inline) return std::nullopt;
  for (auto& child : box.children) {
    if (child->is_out_of_flow() || (child->kind != BoxKind::BlockContainer && child->kind != BoxKind::Table)) continue;
    if (auto baseline = first_baseline_within(state, *child)) return state.used(*child).offset_y + *baseline;
  }
  return std::nullopt;
}

// Cells align on the baseline unless they ask for top, middle or bottom:
// sub, super, text-top, text-bottom and lengths act as baseline in a cell.
static bool aligns_on_baseline(const Box& cell) {
  style::VerticalAlignKeyword keyword = cell.style->vertical_align.keyword;
  return keyword != style::VerticalAlignKeyword::Top && keyword != style::VerticalAlignKeyword::Middle &&
         keyword != style::VerticalAlignKeyword::Bottom;
}

// A cell's baseline, from its content box top: that of its first line box
// or first row, wherever it sits in the cell (CSS 2.1 section 17.5.3), or
// else the bottom of its content.
float TableFormattingContext::cell_baseline(const Box& cell) const {
  return first_baseline_within(m_context.state, cell).value_or(m_context.state.used(cell).content_height);
}

void TableFormattingContext::build_grid() {
  if (m_grid_built) return;
  m_grid_built = true;
  if (kLayoutChecks) {
    check_box_invariants(m_table);
    for (const auto& group : m_table.children) {
      check_box_invariants(*group);
      for (const auto& row : group->children) check_box_invariants(*row);
    }
  }
  // The first header group comes first and the first footer group last;
  // later ones stay where they are, as Chromium orders them.
  const Box *header = nullptr, *footer = nullptr;
  std::vector<const Box*> bodies;
  std::vector<std::optional<float>> col_widths;
  int sized_columns = 0;  // columns up to the last one given a width
  for (auto& child : m_table.children) {
    if (child->kind == BoxKind::TableRowGroup) {
      style::Display display = child->style->display;
      if (display == style::Display::TableHeaderGroup && !header)
        header = child.get();
      else if (display == style::Display::TableFooterGroup && !footer)
        footer = child.get();
      else
        bodies.push_back(child.get());
    } else if (child->kind == BoxKind::TableColumn) {
      // A column without a width of its own takes its group's.
      const Box& group = *child;
      auto width = [&](const Box& col) -> std::optional<float> {
        const style::Length& w = col.style->width.is_auto() ? group.style->width : col.style->width;
        if (w.is_px()) return w.value;
        return std::nullopt;
      };
      auto add = [&](const Box* col) {
        const Box& column = col ? *col : group;
        for (int i = 0; i < column.col_span; ++i) {
          col_widths.push_back(width(column));
          m_column_boxes.push_back({col, &group});
        }
        if (!column.style->width.is_auto() || !group.style->width.is_auto()) sized_columns = int(col_widths.size());
      };
      bool has_cols = false;
      for (auto& col : child->children)
        if (col->kind == BoxKind::TableColumn) {
          has_cols = true;
          add(col.get());
        }
      if (!has_cols) add(nullptr);
    }
  }
  if (header) m_row_groups.push_back(header);
  m_row_groups.insert(m_row_groups.end(), bodies.begin(), bodies.end());
  if (footer) m_row_groups.push_back(footer);

  std::vector<std::vector<bool>> occupied;  // by row, by column
  int columns = 0;
  for (const Box* group : m_row_groups) {
    int group_first_row = int(m_rows.size());
    int group_rows = int(group->children.size());
    for (auto& row : group->children) {
      int r = int(m_rows.size());
      m_rows.push_back(row.get());
      m_row_group_of_row.push_back(group);
      if (occupied.size() <= size_t(r)) occupied.resize(size_t(r) + 1);
      int c = 0;
      for (auto& cell : row->children) {
        while (c < int(occupied[size_t(r)].size()) && occupied[size_t(r)][size_t(c)]) ++c;
        if (c >= kMaximumColumns) break;
        int col_span = std::min(cell->col_span, kMaximumColumns - c);
        int row_span = std::min(cell->row_span, group_first_row + group_rows - r);
        row_span = std::max(row_span, 1);
        for (int dr = 0; dr < row_span; ++dr) {
          if (occupied.size() <= size_t(r + dr)) occupied.resize(size_t(r + dr) + 1);
          auto& slots = occupied[size_t(r + dr)];
          if (slots.size() < size_t(c + col_span)) slots.resize(size_t(c + col_span), false);
          for (int dc = 0; dc < col_span; ++dc) slots[size_t(c + dc)] = true;
        }
        m_cells.push_back({cell.get(), r, c, row_span, col_span});
        c += col_span;
        columns = std::max(columns, c);
      }
    }
  }
  // Columns past those the cells reach and the last one given a width
  // are left out of the grid, as Chromium leaves them.
  columns = std::max(columns, sized_columns);
  m_columns.resize(size_t(columns));
  m_column_boxes.resize(size_t(columns));
  for (size_t i = 0; i < col_widths.size() && i < m_columns.size(); ++i) m_columns[i].fixed = col_widths[i];
}

// Column minimum and maximum widths from the cells (CSS 2.1 section
// 17.5.2.2, as browsers implement it): single-column cells first, then
// spanning cells spread what their columns lack.
void TableFormattingContext::compute_column_sizes() {
  build_grid();
  if (m_sizes_computed) return;
  m_sizes_computed = true;
  if (is_collapsed()) resolve_collapsed_borders();
  std::vector<const Cell*> spanning;
  auto cell_sizes = [&](const Cell& cell) {
    const Box& box = *cell.box;
    IntrinsicSizes content = m_context.intrinsic_sizes(box);
    const UsedValues& used = m_context.state.used(box);
    float edges = box.style->border[style::Left].width + box.style->border[style::Right].width +
                  box.style->padding[style::Left].resolve(0) + box.style->padding[style::Right].resolve(0);
    if (is_collapsed())
      edges = used.border.left + used.border.right + box.style->padding[style::Left].resolve(0) +
              box.style->padding[style::Right].resolve(0);
    IntrinsicSizes sizes{content.min_content + edges, content.max_content + edges};
    if (box.style->width.is_px()) {
      float fixed = box.style->width.value + (box.style->box_sizing == style::BoxSizing::BorderBox ? 0 : edges);
      sizes.max_content = std::max(sizes.min_content, fixed);
      sizes.min_content = std::max(sizes.min_content,
                                   box.style->width.value > 0 ? std::min(fixed, sizes.min_content) : sizes.min_content);
    }
    return sizes;
  };
  for (const Cell& cell : m_cells) {
    if (cell.col_span > 1) {
      spanning.push_back(&cell);
      continue;
    }
    Column& column = m_columns[size_t(cell.column)];
    IntrinsicSizes sizes = cell_sizes(cell);
    column.min = std::max(column.min, sizes.min_content);
    column.max = std::max(column.max, sizes.max_content);
    const style::Length& width = cell.box->style->width;
    if (width.is_px()) {
      column.fixed = std::max(column.fixed.value_or(0), sizes.max_content);
    } else if (width.is_percent()) {
      column.percent = std::max(column.percent.value_or(0), width.value);
    }
  }
  for (Column& column : m_columns) {
    if (column.fixed) column.max = std::max(column.min, *column.fixed);
    column.max = std::max(column.max, column.min);
  }
  std::sort(spanning.begin(), spanning.end(), [](const Cell* a, const Cell* b) { return a->col_span < b->col_span; });
  float spacing = border_spacing_x();
  for (const Cell* cell : spanning) {
    IntrinsicSizes sizes = cell_sizes(*cell);
    auto first = m_columns.begin() + cell->column, last = first + cell->col_span;
    float inner_spacing = spacing * float(cell->col_span - 1);
    float min_sum = 0, max_sum = 0;
    for (auto it = first; it != last; ++it) {
      min_sum += it->min;
      max_sum += it->max;
    }
    float min_extra = sizes.min_content - inner_spacing - min_sum;
    float max_extra = sizes.max_content - inner_spacing - max_sum;
    for (auto it = first; it != last; ++it) {
      float share = max_sum > 0 ? it->max / max_sum : 1.0f / float(cell->col_span);
      if (min_extra > 0) it->min += min_extra * share;
      if (max_extra > 0) it->max += max_extra * share;
      it->max = std::max(it->max, it->min);
    }
  }
}

bool TableFormattingContext::is_collapsed_column(size_t c) const {
  auto [col, group] = m_column_boxes[c];
  return (col && col->style->visibility == style::Visibility::Collapse) ||
         (group && group->style->visibility == style::Visibility::Collapse);
}

// The table's horizontal border and padding; in the collapsing model, half
// its outer grid lines.
float TableFormattingContext::table_edges() const {
  const style::ComputedStyle& s = *m_table.style;
  if (is_collapsed()) return m_collapsed_table_border.left + m_collapsed_table_border.right;
  return s.border[style::Left].width + s.border[style::Right].width + s.padding[style::Left].resolve(0) +
         s.padding[style::Right].resolve(0);
}

float TableFormattingContext::horizontal_edges() {
  compute_column_sizes();
  return table_edges();
}

IntrinsicSizes TableFormattingContext::intrinsic_sizes() {
  compute_column_sizes();
  float spacing = border_spacing_x() * float(m_columns.size() + 1);
  if (m_columns.empty()) spacing = 0;
  IntrinsicSizes sizes;
  for (const Column& column : m_columns) {
    sizes.min_content += column.min;
    sizes.max_content += column.max;
  }
  sizes.min_content += spacing;
  sizes.max_content += spacing;
  // Captions span the table's border box: the narrowest a caption can be
  // widens the table.
  float edges = table_edges();
  for (auto& child : m_table.children)
    if (child->kind == BoxKind::TableCaption)
      sizes.min_content = std::max(sizes.min_content, outer_contribution(m_context, *child).min_content - edges);
  if (m_table.style->width.is_px()) {
    float width = m_table.style->width.value - (m_table.style->box_sizing == style::BoxSizing::BorderBox ? edges : 0);
    sizes.min_content = sizes.max_content = std::max(sizes.min_content, width);
  }
  return sizes;
}

float TableFormattingContext::compute_width(float available, std::optional<float> containing_block_width) {
  float base = containing_block_width.value_or(available);
  compute_edges(m_context, m_table, base);
  UsedValues& used = m_context.state.used(m_table);
  // In the collapsing model the table keeps half of its outer grid lines
  // as its border and has no padding (CSS 2.1 section 17.6.2).
  if (is_collapsed()) {
    compute_column_sizes();
    used.border = m_collapsed_table_border;
    used.padding = {};
  }
  float edges = used.border.left + used.border.right + used.padding.left + used.padding.right;
  IntrinsicSizes sizes = intrinsic_sizes();
  std::optional<float> specified = content_width_from(m_table.style->width, m_table, used, base);
  float width;
  if (specified && is_fixed_layout()) {
    // The fixed algorithm looks at no cell's content: the table is as
    // wide as asked, or as its columns' widths and spacing need.
    float columns = m_columns.empty() ? 0 : border_spacing_x() * float(m_columns.size() + 1);
    for (const std::optional<float>& w : fixed_layout_widths(*specified)) columns += w.value_or(0);
    width = std::max(*specified, columns);
  } else if (specified) {
    width = std::max(*specified, sizes.min_content);
  } else
    width = std::max(sizes.min_content, std::min(available - edges, sizes.max_content));
  if (auto max = content_width_from(m_table.style->max_width, m_table, used, base); max && !specified)
    width = std::max(sizes.min_content, std::min(width, *max));
  if (auto min = content_width_from(m_table.style->min_width, m_table, used, base)) width = std::max(width, *min);
  used.content_width = width;
  return width;
}

bool TableFormattingContext::is_fixed_layout() const {
  return m_table.style->table_layout == style::TableLayout::Fixed && !m_table.style->width.is_auto();
}

// CSS 2.1 section 17.5.2.1: the widths the columns and the first row's
// cells give, for a grid `grid_width` wide; none where they give none.
std::vector<std::optional<float>> TableFormattingContext::fixed_layout_widths(float grid_width) const {
  std::vector<std::optional<float>> widths(m_columns.size());
  for (size_t i = 0; i < m_columns.size(); ++i) {
    auto [col, group] = m_column_boxes[i];
    // Here a group's width counts only for a group without columns.
    const Box* column = col ? col : group;
    if (column && column->style->width.is_px()) widths[i] = column->style->width.value;
  }
  for (const Cell& cell : m_cells) {
    if (cell.row != 0 || !cell.box->style->width.is_definite()) continue;
    float w = cell.box->style->width.resolve(grid_width);
    const UsedValues& cu = m_context.state.used(*cell.box);
    if (cell.box->style->box_sizing != style::BoxSizing::BorderBox)
      w += cell.box->style->padding[style::Left].resolve(grid_width) +
           cell.box->style->padding[style::Right].resolve(grid_width) +
           (is_collapsed() ? cu.border.left + cu.border.right
                           : cell.box->style->border[style::Left].width + cell.box->style->border[style::Right].width);
    for (int c = cell.column; c < cell.column + cell.col_span; ++c)
      if (!widths[size_t(c)]) widths[size_t(c)] = w / float(cell.col_span);
  }
  return widths;
}

void TableFormattingContext::distribute_width(float grid_width) {
  size_t n = m_columns.size();
  if (n == 0) return;
  if (is_fixed_layout()) {
    std::vector<std::optional<float>> widths = fixed_layout_widths(grid_width);
    float used = 0;
    int autos = 0;
    for (auto& w : widths) {
      used += w.value_or(0);
      autos += w ? 0 : 1;
    }
    float rest = std::max(0.0f, grid_width - used);
    for (size_t i = 0; i < n; ++i) m_columns[i].width = widths[i] ? *widths[i] : rest / float(autos);
    if (autos == 0 && used > 0 && grid_width > used)
      for (size_t i = 0; i < n; ++i) m_columns[i].width += (grid_width - used) * m_columns[i].width / used;
    return;
  }

  float min_sum = 0;
  for (const Column& c : m_columns) min_sum += c.min;
  // Percentage columns take their share first, fixed ones their width,
  // the rest grow from their minimum towards their maximum.
  std::vector<float> target(n);
  float target_sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const Column& c = m_columns[i];
    target[i] = c.percent ? std::max(c.min, *c.percent * grid_width / 100) : c.max;
    target_sum += target[i];
  }
  if (target_sum <= grid_width) {
    float extra = grid_width - target_sum;
    float auto_max = 0, fixed_sum = 0, all = 0;
    for (size_t i = 0; i < n; ++i) {
      if (!m_columns[i].percent && !m_columns[i].fixed)
        auto_max += target[i];
      else if (!m_columns[i].percent)
        fixed_sum += target[i];
      all += target[i];
    }
    int autos = 0;
    for (const Column& c : m_columns) autos += (!c.percent && !c.fixed) ? 1 : 0;
    for (size_t i = 0; i < n; ++i) {
      const Column& c = m_columns[i];
      float share = 0;
      if (autos > 0) {
        if (!c.percent && !c.fixed) share = auto_max > 0 ? target[i] / auto_max : 1.0f / float(autos);
      } else if (fixed_sum > 0) {
        share = !c.percent ? target[i] / fixed_sum : 0;
      } else {
        share = all > 0 ? target[i] / all : 1.0f / float(n);
      }
      m_columns[i].width = target[i] + extra * share;
    }
    return;
  }
  // Between the minimums and the targets: from their minimums, percentage
  // columns grow towards their share first, then fixed columns towards
  // their width, then the rest towards their maximum, each group in
  // proportion to what its columns lack.
  float room = std::max(0.0f, grid_width - min_sum);
  for (size_t i = 0; i < n; ++i) m_columns[i].width = m_columns[i].min;
  auto grow = [&](auto in_group) {
    float lack = 0;
    for (size_t i = 0; i < n; ++i)
      if (in_group(m_columns[i])) lack += target[i] - m_columns[i].width;
    if (lack <= 0 || room <= 0) return;
    float share = std::min(1.0f, room / lack);
    for (size_t i = 0; i < n; ++i)
      if (in_group(m_columns[i])) m_columns[i].width += (target[i] - m_columns[i].width) * share;
    room -= std::min(room, lack);
  };
  grow([](const Column& c) { return c.percent.has_value(); });
  grow([](const Column& c) { return !c.percent && c.fixed.has_value(); });
  grow([](const Column& c) { return !c.percent && !c.fixed; });
}

// How strongly a border style holds on a grid line where widths tie (CSS
// 2.1 section 17.6.2.1): double, solid, dashed, dotted, ridge, outset,
// groove, inset, then none.
static int style_strength(style::BorderStyle style) {
  using style::BorderStyle;
  switch (style) {
    case BorderStyle::Double:
      return 8;
    case BorderStyle::Solid:
      return 7;
    case BorderStyle::Dashed:
      return 6;
    case BorderStyle::Dotted:
      return 5;
    case BorderStyle::Ridge:
      return 4;
    case BorderStyle::Outset:
      return 3;
    case BorderStyle::Groove:
      return 2;
    case BorderStyle::Inset:
      return 1;
    default:
      return 0;
  }
}

// CSS 2.1 section 17.6.2.1: of the borders that meet on a grid line a
// hidden one wins, then the widest, then the strongest style; on a full tie
// the one weighed first stays. Each cell and the table keep half of the
// winner as their border.
void TableFormattingContext::resolve_collapsed_borders() {
  int rows = int(m_rows.size()), columns = int(m_columns.size());
  const style::ComputedStyle& table = *m_table.style;
  auto wider = [](const style::BorderSide& a, const style::BorderSide& b) {
    if (a.style == style::BorderStyle::Hidden || b.style == style::BorderStyle::Hidden)
      return style::BorderSide{0, style::BorderStyle::Hidden, a.color};
    if (a.width != b.width) return b.width > a.width ? b : a;
    return style_strength(b.style) > style_strength(a.style) ? b : a;
  };
  // The cell at each slot, to find neighbours.
  std::vector<const Cell*> slot(size_t(rows) * size_t(columns), nullptr);
  for (const Cell& cell : m_cells)
    for (int r = cell.row; r < cell.row + cell.row_span && r < rows; ++r)
      for (int c = cell.column; c < cell.column + cell.col_span && c < columns; ++c)
        slot[size_t(r) * size_t(columns) + size_t(c)] = &cell;
  auto at = [&](int r, int c) -> const Cell* {
    if (r < 0 || c < 0 || r >= rows || c >= columns) return nullptr;
    return slot[size_t(r) * size_t(columns) + size_t(c)];
  };
  // Borders are weighed cell first, then row, row group, column, column
  // group and table, so that on equal widths the earlier one wins.
  auto fold = [&](style::BorderSide& side, const Box* box, style::Side which) {
    if (box) side = wider(side, box->style->border[which]);
  };
  auto row_box = [&](int r) { return r >= 0 && r < rows ? m_rows[size_t(r)] : nullptr; };
  auto group_box = [&](int r) { return r >= 0 && r < rows ? m_row_group_of_row[size_t(r)] : nullptr; };
  auto col_box = [&](int c) { return c >= 0 && c < columns ? m_column_boxes[size_t(c)].first : nullptr; };
  auto colgroup_box = [&](int c) { return c >= 0 && c < columns ? m_column_boxes[size_t(c)].second : nullptr; };
  auto cell_box = [&](const Cell* cell) { return cell ? cell->box : nullptr; };
  using style::Bottom, style::Left, style::Right, style::Top;
  Edges table_border;
  for (const Cell& cell : m_cells) {
    std::array<style::BorderSide, 4> sides;
    int top = cell.row, bottom = cell.row + cell.row_span - 1;
    int left = cell.column, right = cell.column + cell.col_span - 1;
    // Each pair of boxes on either side of a grid line is weighed top or
    // left one first, so that it wins a tie.
    auto both = [&](style::BorderSide& side, bool beyond_first, const Box* mine, const Box* theirs, style::Side near,
                    style::Side far) {
      if (beyond_first) fold(side, theirs, far);
      fold(side, mine, near);
      if (!beyond_first) fold(side, theirs, far);
    };
    // Across a horizontal grid line: the cells and rows either side, the
    // groups where the line divides them; the columns and the table at the
    // edge.
    auto horizontal = [&](style::BorderSide& side, int r, int beyond, style::Side near, style::Side far) {
      bool first = near == Top;
      side = style::BorderSide{0, style::BorderStyle::None, {}};
      both(side, first, cell.box, cell_box(at(beyond, cell.column)), near, far);
      both(side, first, row_box(r), row_box(beyond), near, far);
      if (group_box(r) != group_box(beyond)) both(side, first, group_box(r), group_box(beyond), near, far);
      if (beyond < 0 || beyond >= rows) {
        for (int c = left; c <= right; ++c) fold(side, col_box(c), near);
        for (int c = left; c <= right; ++c) fold(side, colgroup_box(c), near);
        side = wider(side, table.border[near]);
      }
    };
    auto vertical = [&](style::BorderSide& side, int c, int beyond, style::Side near, style::Side far) {
      bool first = near == Left;
      side = style::BorderSide{0, style::BorderStyle::None, {}};
      both(side, first, cell.box, cell_box(at(cell.row, beyond)), near, far);
      if (beyond < 0 || beyond >= columns) {
        for (int r = top; r <= bottom; ++r) fold(side, row_box(r), near);
        for (int r = top; r <= bottom; ++r) fold(side, group_box(r), near);
      }
      both(side, first, col_box(c), col_box(beyond), near, far);
      if (colgroup_box(c) != colgroup_box(beyond)) both(side, first, colgroup_box(c), colgroup_box(beyond), near, far);
      if (beyond < 0 || beyond >= columns) side = wider(side, table.border[near]);
    };
    horizontal(sides[Top], top, top - 1, Top, Bottom);
    horizontal(sides[Bottom], bottom, bottom + 1, Bottom, Top);
    vertical(sides[Left], left, left - 1, Left, Right);
    vertical(sides[Right], right, right + 1, Right, Left);
    UsedValues& used = m_context.state.used(*cell.box);
    used.border = {sides[Top].width / 2, sides[Right].width / 2, sides[Bottom].width / 2, sides[Left].width / 2};
    // The cell beyond a bottom or right line paints it.
    CollapsedBorders borders{sides};
    borders.painted[Bottom] = !at(bottom + 1, cell.column);
    borders.painted[Right] = !at(cell.row, right + 1);
    borders.outer = {top == 0, right + 1 >= columns, bottom + 1 >= rows, left == 0};
    m_context.state.set_collapsed_borders(*cell.box, borders);
    if (cell.row == 0) table_border.top = std::max(table_border.top, sides[style::Top].width / 2);
    if (cell.row + cell.row_span >= rows)
      table_border.bottom = std::max(table_border.bottom, sides[style::Bottom].width / 2);
    if (cell.column == 0) table_border.left = std::max(table_border.left, sides[style::Left].width / 2);
    if (cell.column + cell.col_span >= columns)
      table_border.right = std::max(table_border.right, sides[style::Right].width / 2);
  }
  m_collapsed_table_border = table_border;
}

// Captions on top (or below, with caption-side: bottom) of the grid, across
// the table's whole border box and outside its border, as Chromium places
// them: a top caption takes its room at the top of the table's content box
// and shows above the border, a bottom one takes it at the bottom and shows
// below. Answers the y below it.
float TableFormattingContext::layout_caption(const Box& caption, float y, float width) {
  const UsedValues& table_used = m_context.state.used(m_table);
  bool above = caption.style->caption_side == style::CaptionSide::Top;
  float outside_left = table_used.border.left + table_used.padding.left;
  float outside_top =
      above ? table_used.border.top + table_used.padding.top : -(table_used.border.bottom + table_used.padding.bottom);
  float caption_width = width + outside_left + table_used.border.right + table_used.padding.right;
  compute_edges(m_context, caption, caption_width);
  UsedValues& used = m_context.state.used(caption);
  used.content_width = std::max(0.0f, caption_width - used.margin.left - used.margin.right - used.padding.left -
                                          used.padding.right - used.border.left - used.border.right);
  if (auto given = content_width_from(caption.style->width, caption, used, caption_width))
    used.content_width = clamp_width(m_context, caption, *given, caption_width);
  used.offset_x = used.margin.left + used.border.left + used.padding.left - outside_left;
  used.offset_y = y + used.margin.top + used.border.top + used.padding.top - outside_top;
  layout_inside(m_context, caption, nullptr, 0, 0);
  return y + used.margin_box_height();
}

// Cells: width from their columns, content laid out, the heights and
// baselines of their rows gathered.
void TableFormattingContext::layout_cells(Placement& grid) {
  size_t rows = m_rows.size();
  grid.row_height.assign(rows, 0);
  grid.row_baseline.assign(rows, 0);
  grid.content_based_height.assign(m_cells.size(), 0);
  for (size_t r = 0; r < rows; ++r) {
    const Box& row = *m_rows[r];
    if (auto h = content_height_from(row.style->height, row, m_context.state.used(row), std::nullopt))
      grid.row_height[r] = *h;
  }
  for (const Cell& cell : m_cells) {
    const Box& box = *cell.box;
    UsedValues& used = m_context.state.used(box);
    Edges collapsed = used.border;
    compute_edges(m_context, box, grid.width);
    if (is_collapsed()) used.border = collapsed;
    float cell_width =
        grid.layout_x[size_t(cell.column + cell.col_span)] - grid.layout_x[size_t(cell.column)] - grid.hs;
    used.content_width =
        std::max(0.0f, cell_width - used.padding.left - used.padding.right - used.border.left - used.border.right);
    layout_inside(m_context, box, nullptr, 0, 0);
    float height = used.border_box_height();
    grid.content_based_height[size_t(&cell - m_cells.data())] = height;
    // A cell's height holds its padding and borders in quirks mode, as
    // browsers have always done there.
    if (auto h = content_height_from(box.style->height, box, used, std::nullopt))
      height = std::max(height, m_context.quirks_mode ? *h
                                                      : *h + used.padding.top + used.padding.bottom + used.border.top +
                                                            used.border.bottom);
    used.content_height = height - used.padding.top - used.padding.bottom - used.border.top - used.border.bottom;
    if (cell.row_span == 1) {
      float& row_height = grid.row_height[size_t(cell.row)];
      row_height = std::max(row_height, height);
    }
    // A cell spanning rows aligns on the baseline of the first one.
    if (aligns_on_baseline(box))
      grid.row_baseline[size_t(cell.row)] =
          std::max(grid.row_baseline[size_t(cell.row)], used.border.top + used.padding.top + cell_baseline(box));
  }
}

void TableFormattingContext::grow_rows_for_cells(Placement& grid) {
  // Baseline-aligned cells sit lower by what their baseline lacks, and
  // the row holds them there (CSS 2.1 section 17.5.3); a baseline shift
  // comes on top of the cell's content, not of a height it asks for.
  for (const Cell& cell : m_cells) {
    const Box& box = *cell.box;
    if (cell.row_span != 1 || !aligns_on_baseline(box)) continue;
    const UsedValues& used = m_context.state.used(box);
    float baseline = used.border.top + used.padding.top + cell_baseline(box);
    float& row_height = grid.row_height[size_t(cell.row)];
    row_height = std::max(row_height, grid.row_baseline[size_t(cell.row)] - baseline +
                                          grid.content_based_height[size_t(&cell - m_cells.data())]);
  }
  for (const Cell& cell : m_cells) {
    if (cell.row_span == 1) continue;
    float spanned = grid.vs * float(cell.row_span - 1);
    for (int r = cell.row; r < cell.row + cell.row_span; ++r) spanned += grid.row_height[size_t(r)];
    // What the spanned rows lack goes to them in proportion to their
    // heights, or evenly when they have none.
    const UsedValues& used = m_context.state.used(*cell.box);
    float height = used.border_box_height();
    if (aligns_on_baseline(*cell.box))
      height = std::max(height, grid.row_baseline[size_t(cell.row)] -
                                    (used.border.top + used.padding.top + cell_baseline(*cell.box)) +
                                    grid.content_based_height[size_t(&cell - m_cells.data())]);
    if (height <= spanned) continue;
    float extra = height - spanned, rows_height = spanned - grid.vs * float(cell.row_span - 1);
    for (int r = cell.row; r < cell.row + cell.row_span; ++r)
      grid.row_height[size_t(r)] +=
          rows_height > 0 ? extra * grid.row_height[size_t(r)] / rows_height : extra / float(cell.row_span);
  }
}

// The content height the table's `height` asks for its grid, as its
// box-sizing reads it; captions come on top of it (Chromium's reading).
std::optional<float> TableFormattingContext::asked_grid_height() const {
  const style::Length& height = m_table.style->height;
  std::optional<float> base;
  if (height.has_percent()) base = definite_containing_block_height(m_context, m_table);
  if (!height.is_definite() || (height.has_percent() && !base)) return std::nullopt;
  float asked = height.resolve(base.value_or(0));
  if (m_table.style->box_sizing == style::BoxSizing::BorderBox) {
    const UsedValues& used = m_context.state.used(m_table);
    asked -= used.border.top + used.border.bottom + used.padding.top + used.padding.bottom;
  }
  return std::max(0.0f, asked);
}

// The rows share what the grid lacks of the table's height in proportion
// to their heights (evenly when they have none).
void TableFormattingContext::grow_rows_to_table_height(Placement& grid) {
  size_t rows = m_rows.size();
  std::optional<float> wanted = asked_grid_height();
  if (rows == 0 || !wanted) return;
  float grid_height = grid.vs, rows_height = 0;
  for (float h : grid.row_height) {
    grid_height += h + grid.vs;
    rows_height += h;
  }
  float extra = *wanted - grid_height;
  if (extra > 0)
    for (float& h : grid.row_height) h += rows_height > 0 ? extra * h / rows_height : extra / float(rows);
}

// Rows in their groups; answers the grid's height.
float TableFormattingContext::place_rows(Placement& grid, float grid_top) {
  size_t rows = m_rows.size();
  float inner_width = std::max(0.0f, grid.column_x.back() - 2 * grid.hs);
  grid.row_y.assign(rows + 1, 0);
  float cursor = grid.vs;
  const Box* current_group = nullptr;
  float group_top = 0;
  auto close_group = [&](float bottom) {
    if (current_group) m_context.state.used(*current_group).content_height = bottom - group_top;
  };
  for (size_t r = 0; r < rows; ++r) {
    const Box* group = m_row_group_of_row[r];
    if (group != current_group) {
      close_group(grid_top + cursor - grid.vs);
      current_group = group;
      group_top = grid_top + cursor;
      UsedValues& used = m_context.state.used(*group);
      used = UsedValues{};
      used.offset_x = grid.hs;
      used.offset_y = group_top;
      used.content_width = inner_width;
      used.laid_out = true;
    }
    // visibility: collapse takes a row out, with its spacing: it sits
    // where the row before it ends (the first row where it would start),
    // as high as nothing.
    bool collapsed = m_rows[r]->style->visibility == style::Visibility::Collapse;
    grid.row_y[r] = collapsed && r > 0 ? cursor - grid.vs : cursor;
    UsedValues& row_used = m_context.state.used(*m_rows[r]);
    row_used = UsedValues{};
    row_used.offset_y = grid_top + grid.row_y[r] - group_top;
    row_used.content_width = inner_width;
    row_used.content_height = collapsed ? 0 : grid.row_height[r];
    row_used.laid_out = true;
    if (!collapsed) cursor += grid.row_height[r] + grid.vs;
  }
  close_group(grid_top + cursor - grid.vs);
  grid.row_y[rows] = cursor;
  // Where each row ends: a collapsed one where it starts.
  grid.row_bottom.assign(rows, 0);
  for (size_t r = 0; r < rows; ++r)
    grid.row_bottom[r] =
        grid.row_y[r] + (m_rows[r]->style->visibility == style::Visibility::Collapse ? 0 : grid.row_height[r]);
  // Groups that hold no row still get a place.
  for (const Box* group : m_row_groups) {
    UsedValues& used = m_context.state.used(*group);
    if (!used.laid_out) {
      used.offset_x = grid.hs;
      used.offset_y = grid_top + cursor;
      used.laid_out = true;
    }
  }
  return rows ? cursor : 0;
}

// Each cell fills its rows and shown columns, its content placed by
// vertical-align.
void TableFormattingContext::place_cells(const Placement& grid) {
  const std::vector<float>& column_x = grid.column_x;
  for (const Cell& cell : m_cells) {
    const Box& box = *cell.box;
    UsedValues& used = m_context.state.used(box);
    // A cell starting in a collapsed row goes with it, as in Chromium.
    float height = std::max(0.0f, grid.row_bottom[size_t(cell.row + cell.row_span - 1)] - grid.row_y[size_t(cell.row)]);
    if (m_rows[size_t(cell.row)]->style->visibility == style::Visibility::Collapse) height = 0;
    float shown_width =
        std::max(0.0f, column_x[size_t(cell.column + cell.col_span)] - column_x[size_t(cell.column)] - grid.hs);
    // A cell that lies wholly in collapsed rows or columns has no size there.
    if (height == 0) used.border.top = used.border.bottom = used.padding.top = used.padding.bottom = 0;
    if (shown_width == 0) used.border.left = used.border.right = used.padding.left = used.padding.right = 0;
    float content_height = grid.content_based_height[size_t(&cell - m_cells.data())] - used.border.top -
                           used.border.bottom - used.padding.top - used.padding.bottom;
    float free =
        height - used.border.top - used.border.bottom - used.padding.top - used.padding.bottom - content_height;
    float shift = 0;
    switch (box.style->vertical_align.keyword) {
      case style::VerticalAlignKeyword::Top:
        break;
      case style::VerticalAlignKeyword::Bottom:
        shift = free;
        break;
      case style::VerticalAlignKeyword::Middle:
        shift = free / 2;
        break;
      default:
        shift = std::min(
            free, grid.row_baseline[size_t(cell.row)] - (used.border.top + used.padding.top + cell_baseline(box)));
        break;
    }
    shift = std::max(0.0f, shift);
    used.padding.top += shift;
    used.content_height =
        std::max(0.0f, height - used.border.top - used.border.bottom - used.padding.top - used.padding.bottom);
    used.content_width =
        std::max(0.0f, shown_width - used.padding.left - used.padding.right - used.border.left - used.border.right);
    // In its row's content box; a spanning cell reaches into later rows.
    // A collapsed column sits where the one before it ends.
    float left =
        column_x[size_t(cell.column)] - (shown_width == 0 && is_collapsed_column(size_t(cell.column)) ? grid.hs : 0);
    // A right-to-left table puts its first column at the right (CSS 2.1
    // section 17.2).
    if (is_right_to_left()) left = grid.width - left - shown_width;
    used.offset_x = left - grid.hs + used.border.left + used.padding.left;
    used.offset_y = used.border.top + used.padding.top;
  }
}

void TableFormattingContext::run() {
  compute_column_sizes();
  UsedValues& table_used = m_context.state.used(m_table);
  if (is_collapsed()) {
    table_used.border = m_collapsed_table_border;
    table_used.padding = {};
  }
  Placement grid;
  grid.width = table_used.content_width;
  size_t n = m_columns.size();
  // A grid without columns has no spacing either: its rows are empty, at
  // its corner, as Chromium places them.
  grid.hs = n ? border_spacing_x() : 0;
  grid.vs = n ? border_spacing_y() : 0;
  distribute_width(std::max(0.0f, grid.width - (n ? grid.hs * float(n + 1) : 0)));
  // Cells are laid out in their columns as if none were collapsed
  // (layout_x); then visibility: collapse takes a column out with its
  // spacing (column_x), and the table narrows by as much.
  grid.layout_x.assign(n + 1, grid.hs);
  grid.column_x.assign(n + 1, grid.hs);
  for (size_t i = 0; i < n; ++i) {
    grid.layout_x[i + 1] = grid.layout_x[i] + m_columns[i].width + grid.hs;
    grid.column_x[i + 1] = grid.column_x[i] + (is_collapsed_column(i) ? 0 : m_columns[i].width + grid.hs);
  }
  grid.width -= grid.layout_x[n] - grid.column_x[n];
  table_used.content_width = grid.width;

  float y = 0;
  for (auto& child : m_table.children)
    if (child->kind == BoxKind::TableCaption && child->style->caption_side == style::CaptionSide::Top)
      y = layout_caption(*child, y, grid.width);
  layout_cells(grid);
  grow_rows_for_cells(grid);
  grow_rows_to_table_height(grid);
  float grid_top = y;
  float grid_height = place_rows(grid, grid_top);
  // A table without rows is as high as it asks, and so are its groups.
  if (m_rows.empty()) {
    grid_height = std::max(grid_height, asked_grid_height().value_or(0));
    for (const Box* group : m_row_groups) m_context.state.used(*group).content_height = grid_height;
  }
  y += grid_height;
  place_cells(grid);
  size_t rows = m_rows.size();
  place_columns(grid.column_x, grid_top + (rows ? grid.row_y[0] : grid.vs),
                grid_top + (rows ? grid.row_y[rows] - grid.vs : grid.vs));
  for (auto& child : m_table.children)
    if (child->kind == BoxKind::TableCaption && child->style->caption_side == style::CaptionSide::Bottom)
      y = layout_caption(*child, y, grid.width);

  table_used.content_height = y;
  table_used.laid_out = true;
  // The table's baseline is its first row's (CSS 2.1 section 17.5.3).
  if (!m_rows.empty()) {
    table_used.has_baseline = true;
    table_used.first_baseline = table_used.last_baseline = grid_top + grid.row_y[0] + first_row_baseline(grid);
  }
}

// The first row's baseline, from its top: that of its baseline-aligned
// cells, or, when it has none, the bottom of the lowest cell's content box,
// as Chromium takes it.
float TableFormattingContext::first_row_baseline(const Placement& grid) const {
  bool aligned = false;
  float lowest = 0;
  for (const Cell& cell : m_cells) {
    if (cell.row != 0) continue;
    aligned = aligned || aligns_on_baseline(*cell.box);
    if (cell.row_span > 1) continue;
    const UsedValues& used = m_context.state.used(*cell.box);
    lowest = std::max(lowest, used.border.top + used.padding.top + used.content_height);
  }
  return aligned ? grid.row_baseline[0] : lowest;
}

// Columns and column groups get the rectangle of the slots they span, from
// the first row's top to the last row's bottom, as Chromium reports them;
// `column_x` are the columns' left edges in the table's content box, each
// followed by the horizontal spacing. As Chromium reports them too, a
// column with no width is empty, on its parent's top edge, and one left
// out of the grid is empty at its parent's corner (a group's parent corner
// being the table's border box corner).
void TableFormattingContext::place_columns(const std::vector<float>& column_x, float top, float bottom) {
  float hs = border_spacing_x();
  int n = int(m_columns.size());
  auto left = [&](int c) {
    return column_x[size_t(std::min(c, n))] - (c < n && is_collapsed_column(size_t(c)) ? hs : 0);
  };
  auto right = [&](int c) { return c > 0 ? column_x[size_t(std::min(c, n))] - hs : left(0); };
  // The left edge of columns [first, first + span), mirrored in a
  // right-to-left table.
  float table_width = m_context.state.used(m_table).content_width;
  auto span_left = [&](int first, int span) {
    return is_right_to_left() ? table_width - right(first + span) : left(first);
  };
  struct Spot {
    float x = 0, y = 0;
  };
  // `corner` is the parent's border box corner in the parent's content box.
  auto place = [&](const Box& box, int first, int span, Spot origin, Spot corner) {
    UsedValues& used = m_context.state.used(box);
    used = UsedValues{};
    used.laid_out = true;
    span = std::min(span, n - first);
    if (span <= 0) {
      used.offset_x = corner.x;
      used.offset_y = corner.y;
      return;
    }
    used.offset_x = span_left(first, span) - origin.x;
    used.content_width = std::max(0.0f, right(first + span) - left(first));
    bool collapsed = span == 1 && is_collapsed_column(size_t(first));
    if (used.content_width <= 0) {
      used.offset_y = corner.y;
      return;
    }
    used.offset_y = top - origin.y;
    used.content_height = collapsed ? 0 : std::max(0.0f, bottom - top);
  };
  const UsedValues& table_used = m_context.state.used(m_table);
  Spot table_corner{-(table_used.border.left + table_used.padding.left),
                    -(table_used.border.top + table_used.padding.top)};
  int column = 0;
  for (auto& child : m_table.children) {
    if (child->kind != BoxKind::TableColumn) continue;
    int span = 0;
    for (auto& col : child->children) span += col->col_span;
    if (child->children.empty()) span = child->col_span;
    place(*child, column, span, Spot{}, table_corner);
    const UsedValues& group = m_context.state.used(*child);
    int inner = column;
    for (auto& col : child->children) {
      place(*col, inner, col->col_span, Spot{group.offset_x, group.offset_y}, Spot{});
      inner += col->col_span;
    }
    column += span;
  }
}

}  // namespace layout
