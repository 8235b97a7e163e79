/*
 * Builds sprites from a texture and a pixel rectangle, and derives the quad that draws them.
 * Create is the gate: it checks the input once, so the geometry methods can divide by the texture
 * size and pixelsPerUnit_ without checking again. Positions come from the rectangle, pivot and
 * scale, texture coordinates from the rectangle and texture size.
 */
#include "engine/render/Sprite.h"

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/render/Texture2D.h"

namespace Engine {

Sprite::Sprite(Passkey, std::shared_ptr<Texture2D> texture, const Rect& rect, Vector2 pivot, float pixelsPerUnit,
               Vector4 border)
    : texture_(std::move(texture)),
      rect_(rect),
      normalizedPivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit),
      border_(border) {}

Sprite::~Sprite() = default;

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border) {
    if (!texture || !texture->IsAlive()) throw ArgumentNullException("texture");
    // Each test is a negated comparison so that NaN, which compares false, is rejected too. The
    // far edges are inclusive: on a 64 pixel wide texture an xMax of 64 passes.
    if (!(rect.width() > 0) || !(rect.height() > 0) || !(rect.xMin() >= 0) || !(rect.yMin() >= 0) ||
        !(rect.xMax() <= static_cast<float>(texture->width())) ||
        !(rect.yMax() <= static_cast<float>(texture->height())))
        throw ArgumentException("Sprite rectangle " + rect.ToString() + " does not lie inside the texture.", "rect");
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) throw ArgumentOutOfRangeException("pixelsPerUnit");
    if (!(border.x >= 0) || !(border.y >= 0) || !(border.z >= 0) || !(border.w >= 0))
        throw ArgumentException("Sprite border must not be negative.", "border");
    // Copied before the next line moves `texture` away and leaves it empty.
    std::string name = texture->name();
    auto sprite = std::make_shared<Sprite>(Passkey(), std::move(texture), rect, pivot, pixelsPerUnit, border);
    sprite->SetName(std::move(name));
    return sprite;
}

Texture2D* Sprite::texture() const { return texture_ && texture_->IsAlive() ? texture_.get() : nullptr; }

std::array<Vector2, 4> Sprite::vertices() const {
    // With a 100 x 50 rect, pivot (0.5, 0.5) and 100 pixels per unit, lo is (-0.5, -0.25) and hi
    // is (0.5, 0.25).
    Vector2 lo = -pivot() / pixelsPerUnit_;
    Vector2 hi = lo + rect_.size() / pixelsPerUnit_;
    return {Vector2(lo.x, lo.y), Vector2(lo.x, hi.y), Vector2(hi.x, hi.y), Vector2(hi.x, lo.y)};
}

// Corner order must match vertices(), since both are indexed by the same triangles.
std::array<Vector2, 4> Sprite::uv() const {
    float w = static_cast<float>(texture_->width());
    float h = static_cast<float>(texture_->height());
    float u0 = rect_.xMin() / w, u1 = rect_.xMax() / w;
    float v0 = rect_.yMin() / h, v1 = rect_.yMax() / h;
    return {Vector2(u0, v0), Vector2(u0, v1), Vector2(u1, v1), Vector2(u1, v0)};
}

Bounds Sprite::bounds() const {
    Vector2 size = rect_.size() / pixelsPerUnit_;
    Vector2 center = (rect_.size() * 0.5f - pivot()) / pixelsPerUnit_;
    return Bounds(Vector3(center.x, center.y, 0), Vector3(size.x, size.y, 0));
}

}  // namespace Engine
