/*
 * Measures and places children in a single row or column, with one code path for both directions.
 * CalcAlongAxis gathers the children's sizes into the group's totals for an axis, and
 * SetChildrenAlongAxis later reads those totals to share out the actual size. The totals must
 * therefore be computed first, with the same settings and children. Both get each child's sizes
 * from GetChildSizes, which keeps measuring and placing in agreement.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/core/Mathf.h"
#include "engine/ui/LayoutUtility.h"

namespace Engine {

HorizontalOrVerticalLayoutGroup::HorizontalOrVerticalLayoutGroup() = default;
HorizontalOrVerticalLayoutGroup::~HorizontalOrVerticalLayoutGroup() = default;

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                   bool childForceExpand, float& min, float& preferred,
                                                   float& flexible) const {
    if (controlSize) {
        LayoutUtility::GetSizes(child, axis, min, preferred, flexible);
    } else {
        // Uncontrolled children keep their size: it is both their minimum and their preference.
        min = child->sizeDelta()[axis];
        preferred = min;
        flexible = 0;
    }
    // This applies to uncontrolled children too: their cell can then grow although their own size
    // stays as it is.
    if (childForceExpand) flexible = Mathf::Max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float paddingSum = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    const bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    const bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
    const bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    // Across the layout direction the largest child decides; along it the children add up.
    const bool across = isVertical != (axis == 1);

    float totalMin = paddingSum;
    float totalPreferred = paddingSum;
    float totalFlexible = 0;
    const auto& children = rectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        // Flexible size is scaled as well, because placing multiplies each child's share of the
        // surplus by its scale; the shares then add up to exactly the surplus.
        if (useScale) {
            const float scale = child->localScale()[axis];
            min *= scale;
            preferred *= scale;
            flexible *= scale;
        }
        if (across) {
            totalMin = Mathf::Max(min + paddingSum, totalMin);
            totalPreferred = Mathf::Max(preferred + paddingSum, totalPreferred);
            totalFlexible = Mathf::Max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop added spacing after each child, one more than there are gaps: padding 20 and three
    // children of 100 with spacing 10 give 20 + 330 - 10 = 340. With no children none was added.
    if (!across && !children.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // Keeps preferred at or above the minimum, so the division by their difference in
    // SetChildrenAlongAxis never has a negative divisor.
    totalPreferred = Mathf::Max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = rectTransform()->rect().size()[axis];
    const bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    const bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
    const bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    const float alignment = GetAlignmentOnAxis(axis);
    // For a row, axis 0 gives false (along) and axis 1 gives true (across); for a column it is the
    // other way round.
    const bool across = isVertical != (axis == 1);
    const auto& children = rectChildren();
    const std::size_t count = children.size();
    // Only the order of visiting changes: reversed, three children are taken as 2, 1, 0, while
    // positions still grow from the start.
    auto childAt = [&](std::size_t i) { return children[reverseArrangement_ ? count - 1 - i : i]; };

    if (across) {
        const float inner = size - static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
        for (std::size_t i = 0; i < count; ++i) {
            RectTransform* child = childAt(i);
            float min, preferred, flexible;
            // With size 200 and padding 20 the inner size is 180: a child with minimum 50 and
            // preferred 120 gets 120, or the full 180 if it is flexible.
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            const float scale = useScale ? child->localScale()[axis] : 1.0f;
            // Fill the inner size, but stay within min and (unless flexible) preferred.
            const float required = Mathf::Clamp(inner, min, flexible > 0 ? size : preferred);
            const float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxisWithScale(child, axis, start, required, scale);
            } else {
                // The child keeps its size and is aligned inside its cell: cell 180, child 100 and
                // alignment 0.5 give an offset of 40.
                const float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxisWithScale(child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding_.left : padding_.top);
    float flexibleMultiplier = 0;
    const float totalMin = GetTotalMinSize(axis);
    const float totalPreferred = GetTotalPreferredSize(axis);
    const float totalFlexible = GetTotalFlexibleSize(axis);
    const float surplus = size - totalPreferred;
    if (surplus > 0) {
        // With nothing flexible, the whole block moves by the alignment; GetStartOffset is given
        // the size without padding. Otherwise the surplus is divided per unit of flexible size:
        // 160 left over for a total of 2 gives 80 each.
        if (totalFlexible == 0)
            pos = GetStartOffset(
                axis, totalPreferred - static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical()));
        else if (totalFlexible > 0)
            flexibleMultiplier = surplus / totalFlexible;
    }
    // Short of room, every child shrinks from preferred towards min by the same fraction.
    float minToPreferred = 0;
    // Size 250 between a minimum of 200 and a preferred 300 gives 0.5, so a child of 60 to 100
    // gets 80. Below the minimum it stays 0 and the children overflow; above preferred it stays 1.
    // Equal totals skip the division by zero.
    if (totalMin != totalPreferred) minToPreferred = Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));

    for (std::size_t i = 0; i < count; ++i) {
        RectTransform* child = childAt(i);
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        const float scale = useScale ? child->localScale()[axis] : 1.0f;
        float childSize = Mathf::Lerp(min, preferred, minToPreferred) + flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxisWithScale(child, axis, pos, childSize, scale);
        } else {
            const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxisWithScale(child, axis, pos + offsetInCell, scale);
        }
        // Advances by the cell, not by the child's own size, so an uncontrolled child smaller than
        // its cell leaves the rest of it empty.
        pos += childSize * scale + spacing_;
    }
}

}  // namespace Engine
