/*
 * Runs the shared row-or-column code with isVertical false for both axes, so widths add up along
 * the row while the largest child decides the height.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

namespace Engine {

HorizontalLayoutGroup::HorizontalLayoutGroup() = default;
HorizontalLayoutGroup::~HorizontalLayoutGroup() = default;

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

}  // namespace Engine
