/*
 * Computes the size of a grid of equal cells and places the children in it. The horizontal pass
 * reports a width from the column count and sizes the children; the vertical pass then derives
 * rows from the settled width, reports a height and sets both coordinates. In each pass the input
 * calculation comes before the matching SetLayout call. Flexible grids depend on this order, since
 * their row count comes from the rectangle's actual width.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <limits>

#include "engine/core/Mathf.h"

namespace Engine {
namespace {

// Whole cells of `cell` + `spacing` that fit in `room` (the last needs no spacing after it).
int CellsThatFit(float room, float cell, float spacing) {
    // A step of zero or less would never use up the room, and zero would divide by zero, so the
    // count is unlimited.
    if (cell + spacing <= 0) return std::numeric_limits<int>::max();
    // The added spacing makes up for the last cell having none after it: room 320, cell 100 and
    // spacing 10 give 330.001 / 110, so 3 cells. The 0.001 keeps float rounding from losing a cell
    // that fits exactly. Too little room still gives 1.
    return Mathf::Max(1, Mathf::FloorToInt((room + spacing + 0.001f) / (cell + spacing)));
}

// Rounds up: 7 children in lines of 3 give (7 + 2) / 3 = 3 lines.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

}  // namespace

GridLayoutGroup::GridLayoutGroup() = default;
GridLayoutGroup::~GridLayoutGroup() = default;

void GridLayoutGroup::SetCellSize(Vector2 value) { SetProperty(cellSize_, value); }
void GridLayoutGroup::SetSpacing(Vector2 value) { SetProperty(spacing_, value); }

// The count serves as a divisor and as cells per line, so it is kept at 1 or more.
void GridLayoutGroup::SetConstraintCount(int value) { SetProperty(constraintCount_, Mathf::Max(1, value)); }

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(rectChildren().size());
    int minColumns = 1;
    int preferredColumns = 1;
    switch (constraint_) {
        case Constraint::FixedColumnCount: minColumns = preferredColumns = constraintCount_; break;
        case Constraint::FixedRowCount: minColumns = preferredColumns = CeilDiv(count, constraintCount_); break;
        // A flexible grid can shrink to one column but prefers a square: 10 children have a root
        // of about 3.16, so 4 columns.
        case Constraint::Flexible:
            minColumns = 1;
            // As square a block as the children make.
            preferredColumns = Mathf::CeilToInt(Mathf::Sqrt(static_cast<float>(count)));
            break;
    }
    const float paddingSum = static_cast<float>(padding_.horizontal());
    const float step = cellSize_.x + spacing_.x;
    // The last column has no spacing after it, so one is taken off: padding 20 and three columns
    // of 100 with spacing 10 give 20 + 330 - 10 = 340. Flexible size is -1, no opinion.
    SetLayoutInputForAxis(paddingSum + step * static_cast<float>(minColumns) - spacing_.x,
                          paddingSum + step * static_cast<float>(preferredColumns) - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(rectChildren().size());
    int rows = 1;
    switch (constraint_) {
        case Constraint::FixedColumnCount: rows = CeilDiv(count, constraintCount_); break;
        case Constraint::FixedRowCount: rows = constraintCount_; break;
        case Constraint::Flexible: {
            // This width must already be the one set by the horizontal pass, or the rows would be
            // counted for the wrong number of columns.
            const float width = rectTransform()->rect().width();
            const int columns = CellsThatFit(width - static_cast<float>(padding_.horizontal()), cellSize_.x, spacing_.x);
            rows = CeilDiv(count, columns);
            break;
        }
    }
    const float height = static_cast<float>(padding_.vertical()) + (cellSize_.y + spacing_.y) * static_cast<float>(rows) -
                         spacing_.y;
    // Minimum and preferred height are equal because the row count is already decided.
    SetLayoutInputForAxis(height, height, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = rectChildren();
    const int count = static_cast<int>(children.size());
    if (axis == 0) {
        // The horizontal pass only sizes the cells; both coordinates are placed in the vertical
        // pass, which needs the final height.
        for (RectTransform* child : children) {
            // Both anchors sit at the parent's upper left corner, so the size delta is the child's
            // full size.
            child->SetAnchorMin({0, 1});
            child->SetAnchorMax({0, 1});
            child->SetSizeDelta(cellSize_);
        }
        return;
    }
    if (count == 0) return;

    const Rect rect = rectTransform()->rect();
    int columns = 1;
    int rows = 1;
    switch (constraint_) {
        case Constraint::FixedColumnCount:
            columns = constraintCount_;
            rows = CeilDiv(count, columns);
            break;
        case Constraint::FixedRowCount:
            rows = constraintCount_;
            columns = CeilDiv(count, rows);
            break;
        case Constraint::Flexible:
            columns = CellsThatFit(rect.width() - static_cast<float>(padding_.horizontal()), cellSize_.x, spacing_.x);
            rows = CellsThatFit(rect.height() - static_cast<float>(padding_.vertical()), cellSize_.y, spacing_.y);
            break;
    }

    // Cells per line along the start axis, and the block actually used.
    const bool horizontalFirst = startAxis_ == Axis::Horizontal;
    // Just one of the two counts matters from here on; the other follows from the number of
    // children. The minimum of 1 keeps the division and remainder below valid.
    int perLine = Mathf::Max(1, horizontalFirst ? columns : rows);
    int usedColumns, usedRows;
    if (horizontalFirst) {
        // A short single line takes up just its children: 2 children with room for 5 per line use
        // 2 columns, so the alignment centres those two and not five.
        usedColumns = std::min(perLine, count);
        usedRows = CeilDiv(count, perLine);
    } else {
        usedRows = std::min(perLine, count);
        usedColumns = CeilDiv(count, perLine);
    }
    usedColumns = std::max(1, usedColumns);
    usedRows = std::max(1, usedRows);

    // Size of the used block without padding, with spacing only between cells: 3 columns of 100
    // with spacing 10 need 320.
    const Vector2 required{static_cast<float>(usedColumns) * cellSize_.x + static_cast<float>(usedColumns - 1) * spacing_.x,
                           static_cast<float>(usedRows) * cellSize_.y + static_cast<float>(usedRows - 1) * spacing_.y};
    const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    const bool fromRight = startCorner_ == Corner::UpperRight || startCorner_ == Corner::LowerRight;
    const bool fromBottom = startCorner_ == Corner::LowerLeft || startCorner_ == Corner::LowerRight;

    for (int i = 0; i < count; ++i) {
        // With 3 per line, child 5 lands in column 2, row 1 when filling rows, and in column 1,
        // row 2 when filling columns.
        int column = horizontalFirst ? i % perLine : i / perLine;
        int row = horizontalFirst ? i / perLine : i % perLine;
        // Mirrors within the used block, not the whole rectangle: of 3 used columns, column 0
        // becomes 2.
        if (fromRight) column = usedColumns - 1 - column;
        if (fromBottom) row = usedRows - 1 - row;
        SetChildAlongAxis(children[static_cast<std::size_t>(i)], 0,
                          start.x + (cellSize_.x + spacing_.x) * static_cast<float>(column), cellSize_.x);
        SetChildAlongAxis(children[static_cast<std::size_t>(i)], 1,
                          start.y + (cellSize_.y + spacing_.y) * static_cast<float>(row), cellSize_.y);
    }
}

}  // namespace Engine
