/*
 * Resizes the object's rectangle to its layout size, one axis per pass, and asks for a new layout
 * when a fit mode, the enabled state or the dimensions change.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace Engine {

ContentSizeFitter::ContentSizeFitter() = default;
ContentSizeFitter::~ContentSizeFitter() = default;

RectTransform* ContentSizeFitter::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void ContentSizeFitter::SetHorizontalFit(FitMode value) {
    if (horizontalFit_ == value) return;
    horizontalFit_ = value;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode value) {
    if (verticalFit_ == value) return;
    verticalFit_ = value;
    SetDirty();
}

void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
    const FitMode fit = axis == 0 ? horizontalFit_ : verticalFit_;
    RectTransform* rect = rectTransform();
    // Unconstrained leaves the size on this axis to whoever else sets it.
    if (fit == FitMode::Unconstrained || !rect) return;
    const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
    rect->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void ContentSizeFitter::SetLayoutHorizontal() { HandleSelfFittingAlongAxis(0); }
void ContentSizeFitter::SetLayoutVertical() { HandleSelfFittingAlongAxis(1); }

void ContentSizeFitter::SetDirty() {
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void ContentSizeFitter::OnEnable() { SetDirty(); }
// Calls the rebuilder directly because SetDirty does nothing once the component is inactive, and
// the layout still has to be worked out without this fitter.
void ContentSizeFitter::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(rectTransform()); }
void ContentSizeFitter::OnRectTransformDimensionsChange() { SetDirty(); }

}  // namespace Engine
