#pragma once

#include "engine/core/EnumInfo.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

// Sizes its own RectTransform (with its current anchors) to the minimum or preferred size of the
// layout elements on its object, per axis.
class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    ENGINE_ENUM_IN_CLASS(FitMode, Unconstrained, MinSize, PreferredSize)
    using RequiredComponents = std::tuple<RectTransform>;

    ContentSizeFitter();
    ~ContentSizeFitter() override;

    FitMode horizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitMode value);
    FitMode verticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitMode value);

    // The width pass and the height pass; subclasses may extend them.
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    RectTransform* rectTransform() const;

protected:
    void HandleSelfFittingAlongAxis(int axis);
    // Marks the layout for rebuild (when active).
    void SetDirty();

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

private:
    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace Engine
