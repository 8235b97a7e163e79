#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector4.h"
#include "engine/render/Bounds.h"

namespace Engine {

class Texture2D;

// A rectangle of a texture drawn as a picture: where it sits in the texture, which point of it is
// the origin, how many texture pixels make one world unit, and the border a sliced (9-slice) image
// keeps unstretched. Sprites are not packed: the texture rectangle is the sprite's rectangle.
// Corner arrays run bottom-left, top-left, top-right, bottom-right.
class Sprite final : public Object {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // Use Create.
    Sprite(Passkey, std::shared_ptr<Texture2D> texture, const Rect& rect, Vector2 pivot, float pixelsPerUnit,
           Vector4 border);
    ~Sprite() override;

    // `rect` in texture pixels (from the bottom-left) must lie inside the texture and not be empty;
    // `pivot` is normalised over the rect ((0.5, 0.5) the centre); `border` is left, bottom, right,
    // top in pixels. ArgumentNullException for a null texture, ArgumentException for a rect outside
    // it or a negative border, ArgumentOutOfRangeException for pixelsPerUnit not above 0.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect, Vector2 pivot,
                                          float pixelsPerUnit = 100.0f, Vector4 border = Vector4::zero());

    // Null once the texture is destroyed.
    Texture2D* texture() const;
    Rect rect() const { return rect_; }
    Rect textureRect() const { return rect_; }
    Vector2 textureRectOffset() const { return Vector2::zero(); }
    // In pixels from the rect's bottom-left corner.
    Vector2 pivot() const { return Vector2::Scale(normalizedPivot_, rect_.size()); }
    Vector2 normalizedPivot() const { return normalizedPivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    Vector4 border() const { return border_; }
    // In local world units, the pivot at the origin (z size 0).
    Bounds bounds() const;

    // The quad's corners in local world units (pivot at the origin), their texture coordinates,
    // and the two triangles over them (0, 1, 2 and 2, 3, 0).
    std::array<Vector2, 4> vertices() const;
    std::array<Vector2, 4> uv() const;
    static constexpr std::array<std::uint16_t, 6> triangles() { return {0, 1, 2, 2, 3, 0}; }

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 normalizedPivot_;
    float pixelsPerUnit_;
    Vector4 border_;
};

}  // namespace Engine
