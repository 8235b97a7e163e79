/*
 * Marks the Graphic's vertices dirty when the effect is enabled, disabled or animated, so the mesh
 * reflects its current state.
 */
#include "engine/ui/BaseMeshEffect.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Engine {

BaseMeshEffect::BaseMeshEffect() = default;
BaseMeshEffect::~BaseMeshEffect() = default;

Graphic* BaseMeshEffect::graphic() const { return GetComponent<Graphic>(); }

void BaseMeshEffect::SetGraphicDirty() {
    // Looked up on each call; without a Graphic nothing happens.
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void BaseMeshEffect::OnEnable() { SetGraphicDirty(); }
void BaseMeshEffect::OnDisable() { SetGraphicDirty(); }
void BaseMeshEffect::OnDidApplyAnimationProperties() { SetGraphicDirty(); }

}  // namespace Engine
