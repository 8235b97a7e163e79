#pragma once

#include <array>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Vector2.h"
#include "engine/render/Bounds.h"
#include "engine/render/Renderer.h"

namespace Engine {

class Sprite;

// How a sprite renderer meets the sprite masks whose range it sorts in.
enum class SpriteMaskInteraction { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };
ENGINE_ENUM(SpriteMaskInteraction, None, VisibleInsideMask, VisibleOutsideMask)

// Draws a sprite at its GameObject's transform (rotation, non-uniform and negative scale
// included), tinted by `color` and mirrored around the pivot by the flips. Main thread only.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();
    ~SpriteRenderer() override;

    // Nothing is drawn without one (or with a sprite whose texture is gone).
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool value) { flipX_ = value; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool value) { flipY_ = value; }
    SpriteMaskInteraction maskInteraction() const { return maskInteraction_; }
    void SetMaskInteraction(SpriteMaskInteraction value) { maskInteraction_ = value; }

    // The sprite's corners in world space (bottom-left, top-left, top-right, bottom-right before
    // the flips), false without a sprite.
    bool GetWorldCorners(std::array<Vector3, 4>& corners) const;
    // The world-space box around the drawn sprite (empty at the object's position without one).
    Bounds bounds() const;

    // The material every sprite renderer starts with ("Sprites/Default").
    static std::shared_ptr<Material> DefaultSpriteMaterial();

protected:
    std::shared_ptr<Material> defaultMaterial() const override { return DefaultSpriteMaterial(); }

private:
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
    SpriteMaskInteraction maskInteraction_ = SpriteMaskInteraction::None;
};

}  // namespace Engine
