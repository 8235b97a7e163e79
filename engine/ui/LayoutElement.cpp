/*
 * Turns enabling, reparenting and animated changes of a hand-sized element into rebuild requests
 * for the layout around it; both parent-change callbacks mark, so the parent left behind and the
 * new one can each be laid out again.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/ui/LayoutRebuilder.h"

namespace Engine {

LayoutElement::LayoutElement() = default;
LayoutElement::~LayoutElement() = default;

void LayoutElement::SetDirty() {
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform()));
}

void LayoutElement::OnEnable() { SetDirty(); }

// No longer active: mark without the activity check.
void LayoutElement::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform())); }

void LayoutElement::OnTransformParentChanged() { SetDirty(); }
void LayoutElement::OnBeforeTransformParentChanged() { SetDirty(); }
void LayoutElement::OnDidApplyAnimationProperties() { SetDirty(); }

}  // namespace Engine
