#pragma once

#include <array>
#include <memory>

#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"

namespace Engine {

class Sprite;

// A sprite's shape, where its texels' alpha is above alphaCutoff, that sprite renderers with a
// mask interaction show only inside (or only outside). It draws nothing itself. It applies to the
// renderers its camera draws; with a custom range only to those that sort after the back
// (layer, order) and no later than the front one, else to all of them. Main thread only.
class SpriteMask : public Renderer {
public:
    SpriteMask();
    ~SpriteMask() override;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    // 0 to 1 (clamped).
    float alphaCutoff() const { return alphaCutoff_; }
    void SetAlphaCutoff(float value);

    bool isCustomRangeActive() const { return isCustomRangeActive_; }
    void SetIsCustomRangeActive(bool value) { isCustomRangeActive_ = value; }
    int frontSortingLayerID() const { return frontSortingLayerId_; }
    void SetFrontSortingLayerID(int id);
    int frontSortingOrder() const { return frontSortingOrder_; }
    void SetFrontSortingOrder(int order) { frontSortingOrder_ = order; }
    int backSortingLayerID() const { return backSortingLayerId_; }
    void SetBackSortingLayerID(int id);
    int backSortingOrder() const { return backSortingOrder_; }
    void SetBackSortingOrder(int order) { backSortingOrder_ = order; }

    // Whether a renderer sorting at (layer value, order) is in the mask's range.
    bool AppliesTo(int sortingLayerValue, int sortingOrder) const;
    // The sprite's corners in world space, false without a sprite.
    bool GetWorldCorners(std::array<Vector3, 4>& corners) const;

protected:
    std::shared_ptr<Material> defaultMaterial() const override;

private:
    std::shared_ptr<Sprite> sprite_;
    float alphaCutoff_ = 0.2f;
    bool isCustomRangeActive_ = false;
    int frontSortingLayerId_ = 0;
    int frontSortingOrder_ = 0;
    int backSortingLayerId_ = 0;
    int backSortingOrder_ = 0;
};

}  // namespace Engine
