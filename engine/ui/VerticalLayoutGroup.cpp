/*
 * Lays out children in a column by calling the shared axis code of its base classes. Each call
 * passes true for vertical, with axis 0 for horizontal and 1 for vertical.
 */
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine {

VerticalLayoutGroup::VerticalLayoutGroup() = default;
VerticalLayoutGroup::~VerticalLayoutGroup() = default;

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

}  // namespace Engine
