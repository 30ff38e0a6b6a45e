// The formatting contexts of CSS 2.1 section 9.4 and the state one layout
// pass shares among them.
//
// A pass lays out the const box tree into a LayoutState. The block
// formatting context places block-level boxes and floats; the inline
// formatting context breaks a container's shaped paragraph into line boxes;
// the table formatting context sizes columns and rows. Each lays out a
// child's insides by calling layout_inside(), which picks the context the
// child's content needs.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "layout/box_tree.h"
#include "layout/layout_state.h"
#include "layout/shaped_paragraph.h"

namespace layout {

struct IntrinsicSizes {
  float min_content = 0;  // the narrowest the box gets without overflowing
  float max_content = 0;  // the width it takes with no line broken but forced breaks
};

// Shaped paragraphs of a box tree, by container box index, made on first use.
class ParagraphCache {
 public:
  explicit ParagraphCache(size_t box_count) : m_paragraphs(box_count) {}
  const ShapedParagraph& paragraph(const Box& container);
  // The paragraph in the styles of its first line; the plain one when
  // ::first-line styles none.
  const ShapedParagraph& first_line_paragraph(const Box& container);

 private:
  std::vector<std::unique_ptr<ShapedParagraph>> m_paragraphs;
  std::unordered_map<uint32_t, std::unique_ptr<ShapedParagraph>> m_first_line_paragraphs;  // by box index
};

class LayoutContext {
 public:
  LayoutContext(const BoxTree& tree, LayoutState& state, ParagraphCache& paragraphs, float viewport_width,
                float viewport_height)
      : tree(tree),
        state(state),
        paragraphs(paragraphs),
        viewport_width(viewport_width),
        viewport_height(viewport_height),
        m_intrinsic(tree.boxes().size()) {}

  const BoxTree& tree;
  LayoutState& state;
  ParagraphCache& paragraphs;
  float viewport_width, viewport_height;
  // The document's doctype asked for quirks mode (the HTML Standard's
  // rendering quirks then apply, the line height one among them).
  bool quirks_mode = false;
  // Laying a box out again to see whether it fits beside floats nests: a
  // hostile page could make that exponential, so a pass has a budget of
  // such trials, after which boxes skip the rooms that would need one.
  int fit_trials_left = 256;
  // Absolutely positioned boxes met in flow, with their static position
  // stored as their offset; placed once their containing block is laid out.
  std::vector<const Box*> absolutes;

  IntrinsicSizes intrinsic_sizes(const Box&);

 private:
  std::vector<std::optional<IntrinsicSizes>> m_intrinsic;
};

// The room a box takes in its parent's intrinsic size: its own sizes (or
// its fixed width) with padding, borders and fixed margins.
IntrinsicSizes outer_contribution(LayoutContext&, const Box&);

class BlockFormattingContext;

// The room a scrollbar takes, as Chromium's classic scrollbars on Linux.
constexpr float kScrollbarRoom = 15;

// Lays out the inside of `box`, whose content width and edges are in the
// state: sets its content height when that is auto. `parent` is the block
// formatting context the box takes part in, and (x, y) its content box's
// position in that context's root.
void layout_inside(LayoutContext&, const Box& box, BlockFormattingContext* parent, float x, float y);

// Padding, border and margins (auto margins as 0) against the containing
// block's width.
void compute_edges(LayoutContext&, const Box&, float containing_block_width);
// The content width that a `width` (or min/max) value gives, after
// box-sizing; nullopt for auto and none.
std::optional<float> content_width_from(const style::Length&, const Box&, const UsedValues&,
                                        float containing_block_width);
std::optional<float> content_height_from(const style::Length&, const Box&, const UsedValues&,
                                         std::optional<float> containing_block_height);
float clamp_width(LayoutContext&, const Box&, float width, float containing_block_width);
// A content height within min-height and max-height.
float clamp_used_height(LayoutContext&, const Box&, float height);
// The height of a box's containing block when it is definite (CSS 2.1
// section 10.5), else nullopt.
std::optional<float> definite_containing_block_height(LayoutContext&, const Box&);

struct LineMetrics {
  float ascent = 0, descent = 0;  // of the line-height box around the baseline
};
// An inline box's strut: its font's rounded ascent and descent with the
// half-leading of its line-height.
LineMetrics line_metrics_of(const style::ComputedStyle&);
float resolved_line_height(const style::ComputedStyle&);
// The advance of a short text in a style's font (markers, control labels).
float measure_text(const style::ComputedStyle&, std::string_view text);

// Sizes an atomic inline, float or absolutely positioned replaced or
// shrink-to-fit box (CSS 2.1 sections 10.3.2, 10.3.5, 10.3.9), lays out
// its inside, and sets its height.
void layout_shrink_to_fit_box(LayoutContext&, const Box&, float containing_block_width);
// Intrinsic content size of a replaced box or form control.
struct ReplacedSize {
  float width = 0, height = 0;
};
ReplacedSize intrinsic_replaced_size(const Box&);
void size_replaced_box(LayoutContext&, const Box&, float containing_block_width);

class BlockFormattingContext {
 public:
  BlockFormattingContext(LayoutContext& context, const Box& root) : m_context(context), m_root(root) {}

  // Lays out the root's content at its used content width.
  void run();

  // Floats, in the root's content coordinates.
  struct Space {
    float left, right;
  };
  // The room between the floats over [y, y + height) within [left, right].
  Space space_at(float y, float height, float left, float right) const;
  // Places a float (already sized) at or below y; returns its margin box.
  Rect place_float(const Box&, float y, float container_left, float container_right);
  // The lowest y clear of the floats `clear` names.
  float clearance_position(style::Clear) const;
  float floats_bottom() const;
  // The nearest y below `y` where a float ends, or nullopt.
  std::optional<float> next_float_bottom(float y) const;
  bool has_floats() const { return !m_floats.empty(); }

  // Lays out a block container's block-level children. (x, y): its content
  // box in the root's coordinates.
  void layout_block_level_children(const Box& container, float x, float y);
  float place_rendered_legend(const Box& legend, const Box& fieldset);
  void take_baseline(UsedValues& container_used, const Box& child);
  void layout_container(const Box& container, float x, float y);

 private:
  // Quirky margins are the user agent's default ones of paragraphs,
  // lists and headings in quirks mode: kept apart so that the start and
  // end of a body or table cell can drop them.
  struct MarginAccumulator {
    float positive = 0, negative = 0, quirky_positive = 0;
    void add(float margin, bool quirky = false);
    void add(const MarginAccumulator& other) {
      add(other.positive);
      add(other.negative);
      quirky_positive = std::max(quirky_positive, other.quirky_positive);
    }
    float value() const { return std::max(positive, quirky_positive) + negative; }
  };
  void collect_top_margin_chain(const Box&, float containing_block_width, MarginAccumulator&, float top,
                                bool floats_before, bool quirky_start);
  bool is_quirky_container(const Box&) const;
  bool has_quirky_margin(const Box&, style::Side) const;
  bool collapses_through(const Box&) const;
  bool top_margin_adjoins_first_child(const Box&) const;
  bool bottom_margin_adjoins_last_child(const Box&) const;
  void compute_block_width(const Box&, const Box& container, float available, float containing_block_width);

  void size_block_level_child(const Box& child, const Box& container, float available, float containing_block_width);
  template <typename Visit>
  void for_each_opportunity(float top, float left, float right, Visit visit) const;
  // Where place_beside_floats() put a child: its border box top (root
  // coordinates), its shift from the container's left edge, and whether it
  // is laid out there already.
  struct Beside {
    float border_top, shift;
    bool laid_out;
  };
  Beside place_beside_floats(const Box& child, const Box& container, float x, float top, float width);

  void add_float(const PlacedFloat&);
  void layout_root();
  void reserve_vertical_scrollbar();

  LayoutContext& m_context;
  const Box& m_root;
  std::vector<PlacedFloat> m_floats;  // in placement order, so by nondecreasing top
  float m_tallest_float = 0;
  float m_left_floats_bottom = 0, m_right_floats_bottom = 0;
  MarginAccumulator m_last_escaped;
};

class InlineFormattingContext {
 public:
  InlineFormattingContext(LayoutContext& context, BlockFormattingContext& bfc, const Box& container, float x, float y)
      : m_context(context), m_bfc(bfc), m_container(container), m_x(x), m_y(y) {}

  // Breaks the container's content into lines; sets its content height
  // (when auto) and baselines.
  void run();

 private:
  LayoutContext& m_context;
  BlockFormattingContext& m_bfc;
  const Box& m_container;
  float m_x, m_y;  // container's content box in the BFC root's coordinates
};

class TableFormattingContext {
 public:
  TableFormattingContext(LayoutContext& context, const Box& table) : m_context(context), m_table(table) {}

  // The table's used width from its columns (CSS 2.1 section 17.5.2), for
  // a table whose containing block is `available` wide (margins removed).
  // Percentages are of `containing_block_width` when given (a table beside
  // floats has less room than its containing block's width).
  float compute_width(float available, std::optional<float> containing_block_width = std::nullopt);
  // Lays out captions, rows and cells at the width compute_width() chose.
  void run();
  IntrinsicSizes intrinsic_sizes();
  // The table's horizontal borders and padding as its border model uses them.
  float horizontal_edges();

 private:
  struct Cell {
    const Box* box;
    int row, column, row_span, col_span;
  };
  struct Column {
    float min = 0, max = 0;
    std::optional<float> fixed;  // a width in px from a col or a cell
    std::optional<float> percent;
    float width = 0;
  };
  void build_grid();
  void compute_column_sizes();
  void distribute_width(float table_content_width);
  float border_spacing_x() const;
  float border_spacing_y() const;
  bool is_collapsed() const;
  float table_edges() const;
  bool is_right_to_left() const;
  void resolve_collapsed_borders();
  float cell_baseline(const Box& cell) const;
  bool is_fixed_layout() const;
  std::vector<std::optional<float>> fixed_layout_widths(float grid_width) const;
  bool is_collapsed_column(size_t column) const;
  void place_columns(const std::vector<float>& column_x, float top, float bottom);

  // The steps of run(), in order, and what they share.
  struct Placement {
    float width = 0;              // the table's content width
    float hs = 0, vs = 0;         // border spacing
    std::vector<float> layout_x;  // each column's left edge as if none were collapsed, and the grid's right one
    std::vector<float> column_x;  // the same with visibility: collapse applied
    std::vector<float> row_height, row_baseline;
    std::vector<float> content_based_height;  // by cell: its border box height from its content alone
    std::vector<float> row_y;                 // each row's top in the grid, and the grid's bottom
    std::vector<float> row_bottom;            // each row's bottom; a collapsed one's is its top
  };
  float layout_caption(const Box& caption, float y, float width);
  void layout_cells(Placement&);
  void grow_rows_for_cells(Placement&);
  std::optional<float> asked_grid_height() const;
  float first_row_baseline(const Placement&) const;
  void grow_rows_to_table_height(Placement&);
  float place_rows(Placement&, float grid_top);
  void place_cells(const Placement&);

  LayoutContext& m_context;
  const Box& m_table;
  std::vector<const Box*> m_row_groups;
  std::vector<const Box*> m_rows;
  std::vector<const Box*> m_row_group_of_row;
  std::vector<Cell> m_cells;
  std::vector<Column> m_columns;
  // The col (if any) and the column group (if any) of each column.
  std::vector<std::pair<const Box*, const Box*>> m_column_boxes;
  Edges m_collapsed_table_border;
  bool m_grid_built = false;
  bool m_sizes_computed = false;
};

// The columns of a v-flow container whose content height is known
// (v_flow_formatting_context.cpp).
class VFlowFormattingContext {
 public:
  VFlowFormattingContext(LayoutContext& context, const Box& container) : m_context(context), m_container(container) {}

  // Places the children in columns `column_height` high, the container's
  // content width being known; sets its content height to the tallest
  // column and, when it scrolls, the width of its scrollable overflow.
  void run(float column_height);

 private:
  LayoutContext& m_context;
  const Box& m_container;
};

// Places the absolutely positioned boxes collected in the pass (CSS 2.1
// sections 10.3.7 and 10.6.4), and those they hold, in order.
void layout_absolutely_positioned_boxes(LayoutContext&);

// The box whose content box a box's offset is relative to.
const Box* coordinate_parent(const Box&);

}  // namespace layout
