#pragma once

#include "framework/ui/LayoutGroup.h"

namespace Brivel::UI {

// Rows of several columns for vertical scrolling: as many columns of the default element width as
// fit the viewport's width, centred (Initialize writes the margin to padding.left and
// padding.right). A row ends when the next element of the same width would cross the right
// padding; the next row starts `spacing2` below the row's last element.
//
// Scrolling horizontally it is the mirror image: as many rows as fit the viewport's height,
// centred through padding.top and padding.bottom; columns fill from the top down, a column ends
// when the next element of the same height would cross the bottom padding, and the next column
// starts `spacing2` right of the column's last element. `spacing` is then the gap between rows.
class LayoutGroupGrid : public LayoutGroup {
public:
    LayoutGroupGrid();
    ~LayoutGroupGrid() override;

    // Gap between rows (between columns when scrolling horizontally).
    float spacing2 = 0;

    // Elements per row (per column when scrolling horizontally), at least 1.
    int ColumnCount() const { return columnCount; }

protected:
    void OnInitialize(Engine::Vector2 elementSize) override;
    void SetLocalPosition(int elementCount, Engine::Vector2 elementSize) override;
    float SetContentStretch(const Engine::Rect& lastRect) override;

private:
    int columnCount = 1;
};

}  // namespace Brivel::UI
