#pragma once

#include <memory>

#include "engine/core/EnumInfo.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector4.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/MaskableGraphic.h"

namespace Engine {

class Sprite;

// Draws a sprite (or, without one, a plain rectangle in its colour):
//  - Simple: the sprite stretched over the rect (or fitted inside it with preserveAspect);
//  - Sliced: 9-slice by the sprite's border, the corners kept at their size in canvas units
//    (sprite pixels / (pixelsPerUnit / the canvas's referencePixelsPerUnit) / multiplier) and
//    shrunk together when the rect is smaller than the borders; fillCenter off leaves the middle out;
//  - Tiled: the sprite's middle repeated at its size over the rect, borders as in Sliced;
//  - Filled: a part of the sprite by fillAmount, cut straight (Horizontal, Vertical) or around a
//    corner (Radial90), an edge's middle (Radial180) or the centre (Radial360), from fillOrigin,
//    clockwise or not.
// As a layout element its preferred size is the sprite's size in canvas units (sliced and tiled:
// its borders).
class Image : public MaskableGraphic, public ILayoutElement {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    ENGINE_ENUM_IN_CLASS(Type, Simple, Sliced, Tiled, Filled)
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    ENGINE_ENUM_IN_CLASS(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)
    // fillOrigin values per method.
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    Image();
    ~Image() override;

    std::shared_ptr<Sprite> sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    // Drawn instead of sprite while set.
    std::shared_ptr<Sprite> overrideSprite() const { return overrideSprite_; }
    void SetOverrideSprite(std::shared_ptr<Sprite> sprite);
    // overrideSprite, else sprite; null when destroyed.
    Sprite* activeSprite() const;

    Type type() const { return type_; }
    void SetType(Type value);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value);
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool value);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod value);
    // 0..1.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float value);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool value);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int value);
    // Scales sliced and tiled borders' pixel density; at least 0.01.
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float value);
    // Sprite pixels per canvas unit: the sprite's pixelsPerUnit over the canvas's
    // referencePixelsPerUnit.
    float pixelsPerUnit() const;
    bool hasBorder() const;

    Texture* mainTexture() const override;
    // The sprite's size in canvas units, the anchors closed on anchorMin.
    void SetNativeSize() override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    float multipliedPixelsPerUnit() const { return pixelsPerUnit() * pixelsPerUnitMultiplier_; }
    // Left, bottom, right, top of the area drawn, in local space.
    Vector4 GetDrawingDimensions(bool shouldPreserveAspect) const;
    // Borders (left, bottom, right, top) in canvas units shrunk to fit `rect`.
    Vector4 GetAdjustedBorders(Vector4 border, const Rect& rect) const;
    void GenerateSimpleSprite(VertexHelper& vh, bool shouldPreserveAspect) const;
    void GenerateSlicedSprite(VertexHelper& vh) const;
    void GenerateTiledSprite(VertexHelper& vh) const;
    void GenerateFilledSprite(VertexHelper& vh, bool shouldPreserveAspect) const;
    void GenerateRadialFill(VertexHelper& vh, const Vector4& v, const Vector4& uv) const;
    template <class T>
    void SetVisual(T& field, T value);

    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Sprite> overrideSprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    int fillOrigin_ = 0;
    float pixelsPerUnitMultiplier_ = 1.0f;
};

}  // namespace Engine
