#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/scene/RectTransform.h"
#include "engine/text/TextGenerationSettings.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

// Base of the layout groups: places the active child RectTransforms that do not ignore layout
// (rectChildren) inside its rectangle less the padding, aligned by childAlignment. Every pass is
// virtual so a subclass can replace or extend one. Property setters, enabling and disabling,
// child changes and (for a root group) size changes mark the layout for rebuild.
class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    using RequiredComponents = std::tuple<RectTransform>;

    LayoutGroup();
    ~LayoutGroup() override;

    RectOffset padding() const { return padding_; }
    void SetPadding(RectOffset value);
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor value);

    // ILayoutElement: the sizes computed by the last CalculateLayoutInput* pass.
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override = 0;
    float minWidth() const override { return GetTotalMinSize(0); }
    float preferredWidth() const override { return GetTotalPreferredSize(0); }
    float flexibleWidth() const override { return GetTotalFlexibleSize(0); }
    float minHeight() const override { return GetTotalMinSize(1); }
    float preferredHeight() const override { return GetTotalPreferredSize(1); }
    float flexibleHeight() const override { return GetTotalFlexibleSize(1); }
    int layoutPriority() const override { return 0; }

    // ILayoutController.
    void SetLayoutHorizontal() override = 0;
    void SetLayoutVertical() override = 0;

    RectTransform* rectTransform() const;
    // The children laid out, gathered by CalculateLayoutInputHorizontal.
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

    // Whether the children's activity changed since the last layout (the canvas update checks it:
    // the scene sends no message when a child is switched on or off).
    bool ChildrenActivityChanged() const;
    // Marks every enabled group whose children's activity changed (called by the canvas update).
    static void MarkGroupsWithChangedChildren();

protected:
    float GetTotalMinSize(int axis) const { return totalMinSize_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferredSize_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexibleSize_[axis]; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);

    // The offset from the start edge (left, or top for axis 1) that places content of
    // `requiredSpaceWithoutPadding` by the alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // 0, 0.5 or 1 along the axis (for axis 1: upper, middle, lower).
    float GetAlignmentOnAxis(int axis) const;

    // Anchors the child to the parent's top-left corner and places it `pos` from the start edge
    // (left, or top for axis 1), with `size` (or its current size) along the axis; the scale
    // factor shrinks the room it takes, not its sizeDelta.
    void SetChildAlongAxis(RectTransform* rect, int axis, float pos);
    void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size);
    void SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float scaleFactor);
    void SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float size, float scaleFactor);

    // No enabled layout group on the parent.
    bool isRootLayoutGroup() const;
    // Marks the layout for rebuild (when active).
    void SetDirty();

    // Sets a field and marks the layout dirty when it changed.
    template <class T>
    void SetProperty(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnTransformChildrenChanged() override;
    void OnDidApplyAnimationProperties() override;

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;

private:
    void SnapshotChildren();

    std::vector<RectTransform*> rectChildren_;
    Vector2 totalMinSize_;
    Vector2 totalPreferredSize_;
    Vector2 totalFlexibleSize_;
    // activeSelf of every child at the last layout, to notice switches.
    std::vector<std::uint8_t> childActivity_;
    int registryIndex_ = -1;
};

}  // namespace Engine
