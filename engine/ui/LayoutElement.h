#pragma once

#include "engine/scene/RectTransform.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

// Sizes set by hand for the layout of its object; -1 (any negative value) leaves a size to the
// object's other layout elements. Its layoutPriority (1 by default) beats the built-in elements
// (images, texts, groups: 0). ignoreLayout takes the object out of its parent's layout group.
class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    using RequiredComponents = std::tuple<RectTransform>;

    LayoutElement();
    ~LayoutElement() override;

    bool ignoreLayout() const override { return ignoreLayout_; }
    void SetIgnoreLayout(bool value) { SetProperty(ignoreLayout_, value); }

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return minWidth_; }
    void SetMinWidth(float value) { SetProperty(minWidth_, value); }
    float minHeight() const override { return minHeight_; }
    void SetMinHeight(float value) { SetProperty(minHeight_, value); }
    float preferredWidth() const override { return preferredWidth_; }
    void SetPreferredWidth(float value) { SetProperty(preferredWidth_, value); }
    float preferredHeight() const override { return preferredHeight_; }
    void SetPreferredHeight(float value) { SetProperty(preferredHeight_, value); }
    float flexibleWidth() const override { return flexibleWidth_; }
    void SetFlexibleWidth(float value) { SetProperty(flexibleWidth_, value); }
    float flexibleHeight() const override { return flexibleHeight_; }
    void SetFlexibleHeight(float value) { SetProperty(flexibleHeight_, value); }
    int layoutPriority() const override { return layoutPriority_; }
    void SetLayoutPriority(int value) { SetProperty(layoutPriority_, value); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnBeforeTransformParentChanged() override;
    void OnDidApplyAnimationProperties() override;
    // Marks the layout around this object for rebuild.
    void SetDirty();

private:
    template <class T>
    void SetProperty(T& field, T value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }

    bool ignoreLayout_ = false;
    float minWidth_ = -1;
    float minHeight_ = -1;
    float preferredWidth_ = -1;
    float preferredHeight_ = -1;
    float flexibleWidth_ = -1;
    float flexibleHeight_ = -1;
    int layoutPriority_ = 1;
};

}  // namespace Engine
