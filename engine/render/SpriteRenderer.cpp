/*
 * Places a sprite's quad in the world and supplies the material shared by sprite renderers and
 * masks. GetWorldCorners flips and transforms the sprite's local vertices; bounds() is built from
 * those same corners, so it follows flips, rotation and scale.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Transform.h"

namespace Engine {

SpriteRenderer::SpriteRenderer() = default;
SpriteRenderer::~SpriteRenderer() = default;

std::shared_ptr<Material> SpriteRenderer::DefaultSpriteMaterial() {
    // Leaked on purpose: renderers may outlive statics.
    static auto* material = new std::shared_ptr<Material>(Material::Create(Shader::Find(Shader::SpritesDefaultName)));
    return *material;
}

bool SpriteRenderer::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    Transform* t = transform();
    if (!sprite_ || !t) return false;
    const auto local = sprite_->vertices();
    const Matrix4x4& toWorld = t->localToWorldMatrix();
    for (int i = 0; i < 4; ++i) {
        Vector2 p = local[static_cast<std::size_t>(i)];
        // Flipped before the matrix, while the pivot is still the origin, so the mirror axis runs
        // through the pivot. Corner indices keep their texture coordinates; a single flip reverses
        // the winding.
        if (flipX_) p.x = -p.x;
        if (flipY_) p.y = -p.y;
        corners[static_cast<std::size_t>(i)] = toWorld.MultiplyPoint3x4(Vector3(p.x, p.y, 0));
    }
    return true;
}

Bounds SpriteRenderer::bounds() const {
    std::array<Vector3, 4> corners;
    Transform* t = transform();
    Bounds box(t ? t->position() : Vector3::zero(), Vector3::zero());
    if (!GetWorldCorners(corners)) return box;
    // Starts again from a corner, because the object's position may lie outside the sprite and
    // would stretch the box.
    box = Bounds(corners[0], Vector3::zero());
    for (const Vector3& corner : corners) box.Encapsulate(corner);
    return box;
}

}  // namespace Engine
