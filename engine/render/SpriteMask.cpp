/*
 * Holds the state of a sprite mask and answers two questions about it: whether it covers a given
 * sorting position, and where its sprite's quad lies in the world. The setters normalise their
 * input, so the range test and the corner transform work on stored values directly.
 */
#include "engine/render/SpriteMask.h"

#include <algorithm>
#include <utility>

#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"

namespace Engine {

SpriteMask::SpriteMask() = default;
SpriteMask::~SpriteMask() = default;

std::shared_ptr<Material> SpriteMask::defaultMaterial() const { return SpriteRenderer::DefaultSpriteMaterial(); }

// NaN is the one value unequal to itself; std::clamp would let it through, so it becomes 0.
void SpriteMask::SetAlphaCutoff(float value) { alphaCutoff_ = value != value ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

void SpriteMask::SetFrontSortingLayerID(int id) {
    frontSortingLayerId_ = SortingLayer::IsValid(id) ? id : SortingLayer::DefaultId;
}

void SpriteMask::SetBackSortingLayerID(int id) {
    backSortingLayerId_ = SortingLayer::IsValid(id) ? id : SortingLayer::DefaultId;
}

bool SpriteMask::AppliesTo(int sortingLayerValue, int sortingOrder) const {
    if (!isCustomRangeActive_) return true;
    // Pairs compare by layer value first, then order. With back (1, 0) and front (1, 5), order 0
    // is outside, 1 to 5 inside, and layer 2 outside at any order.
    const std::pair<int, int> at(sortingLayerValue, sortingOrder);
    const std::pair<int, int> back(SortingLayer::GetLayerValueFromID(backSortingLayerId_), backSortingOrder_);
    const std::pair<int, int> front(SortingLayer::GetLayerValueFromID(frontSortingLayerId_), frontSortingOrder_);
    return back < at && at <= front;
}

bool SpriteMask::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    Transform* t = transform();
    // On false, `corners` is left as it was.
    if (!sprite_ || !t) return false;
    const auto local = sprite_->vertices();
    const Matrix4x4& toWorld = t->localToWorldMatrix();
    for (std::size_t i = 0; i < 4; ++i) corners[i] = toWorld.MultiplyPoint3x4(Vector3(local[i].x, local[i].y, 0));
    return true;
}

}  // namespace Engine
