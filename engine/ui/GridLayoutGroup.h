#pragma once

#include "engine/core/EnumInfo.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine {

// Children in cells of one size, filled row by row (or column by column) from a start corner.
// With Flexible the rows are as wide as the rectangle allows; FixedColumnCount and FixedRowCount
// fix one count at constraintCount. The block of cells is aligned by childAlignment.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    ENGINE_ENUM_IN_CLASS(Corner, UpperLeft, UpperRight, LowerLeft, LowerRight)
    enum class Axis { Horizontal = 0, Vertical = 1 };
    ENGINE_ENUM_IN_CLASS(Axis, Horizontal, Vertical)
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
    ENGINE_ENUM_IN_CLASS(Constraint, Flexible, FixedColumnCount, FixedRowCount)

    GridLayoutGroup();
    ~GridLayoutGroup() override;

    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner value) { SetProperty(startCorner_, value); }
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis value) { SetProperty(startAxis_, value); }
    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 value);
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 value);
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint value) { SetProperty(constraint_, value); }
    int constraintCount() const { return constraintCount_; }
    // At least 1.
    void SetConstraintCount(int value);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    // Axis 0 sizes the cells; axis 1 places them (both coordinates).
    void SetCellsAlongAxis(int axis);

    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Vector2 cellSize_{100, 100};
    Vector2 spacing_;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace Engine
