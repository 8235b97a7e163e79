#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Engine {

// Places the children in a row (horizontal) or a column. Along the layout axis each child gets a
// size between its minimum and preferred size (by how much room there is), plus a share of any
// remaining room by its flexible size; across it the child fills the inner size within its
// limits. childControl* makes the group set the children's sizes (else it only places them at
// their current size); childForceExpand* counts every child as at least flexible 1;
// childScale* takes the children's local scale into account.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float value) { SetProperty(spacing_, value); }
    bool childForceExpandWidth() const { return childForceExpandWidth_; }
    void SetChildForceExpandWidth(bool value) { SetProperty(childForceExpandWidth_, value); }
    bool childForceExpandHeight() const { return childForceExpandHeight_; }
    void SetChildForceExpandHeight(bool value) { SetProperty(childForceExpandHeight_, value); }
    bool childControlWidth() const { return childControlWidth_; }
    void SetChildControlWidth(bool value) { SetProperty(childControlWidth_, value); }
    bool childControlHeight() const { return childControlHeight_; }
    void SetChildControlHeight(bool value) { SetProperty(childControlHeight_, value); }
    bool childScaleWidth() const { return childScaleWidth_; }
    void SetChildScaleWidth(bool value) { SetProperty(childScaleWidth_, value); }
    bool childScaleHeight() const { return childScaleHeight_; }
    void SetChildScaleHeight(bool value) { SetProperty(childScaleHeight_, value); }
    // Lays the children out last to first.
    bool reverseArrangement() const { return reverseArrangement_; }
    void SetReverseArrangement(bool value) { SetProperty(reverseArrangement_, value); }

protected:
    HorizontalOrVerticalLayoutGroup();
    ~HorizontalOrVerticalLayoutGroup() override;

    // The group's sizes along `axis` from its children's; `isVertical` tells the layout direction.
    void CalcAlongAxis(int axis, bool isVertical);
    // Sets the children's sizes and positions along `axis`.
    void SetChildrenAlongAxis(int axis, bool isVertical);

    float spacing_ = 0;
    bool childForceExpandWidth_ = true;
    bool childForceExpandHeight_ = true;
    bool childControlWidth_ = true;
    bool childControlHeight_ = true;
    bool childScaleWidth_ = false;
    bool childScaleHeight_ = false;
    bool reverseArrangement_ = false;

private:
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool childForceExpand, float& min,
                       float& preferred, float& flexible) const;
};

}  // namespace Engine
