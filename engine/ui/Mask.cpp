/*
 * Turns changes of a mask's state into redraw work and filters rays by its rectangle. Enabling,
 * disabling and toggling the mask graphic all end in Changed, which dirties the canvas batches and
 * the graphic's material.
 */
#include "engine/ui/Mask.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

Mask::Mask() = default;
Mask::~Mask() = default;

void Mask::SetShowMaskGraphic(bool value) {
    if (showMaskGraphic_ == value) return;
    showMaskGraphic_ = value;
    Changed();
}

Graphic* Mask::graphic() const { return GetComponent<Graphic>(); }

RectTransform* Mask::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

bool Mask::MaskEnabled() const { return IsActive() && graphic() != nullptr; }

bool Mask::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) {
    // A mask that is off blocks nothing. The test below uses the rectangle alone, so it works
    // without a graphic too.
    if (!isActiveAndEnabled()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera);
}

void Mask::Changed() {
    Detail::CanvasSystem::MarkBatchesDirty();
    if (Graphic* g = graphic()) g->SetMaterialDirty();
}

void Mask::OnEnable() { Changed(); }
void Mask::OnDisable() { Changed(); }

}  // namespace Engine
