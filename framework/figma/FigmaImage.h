#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Image.h"

namespace Engine {
class Material;
class VertexHelper;
}  // namespace Engine

namespace Brivel::Figma {

// A UI image that looks like a design-tool layer: a rectangle with four corner radii or an
// ellipse (a ring, an arc), a stroke inside its outline, a solid or gradient fill, and a sprite
// fitted by the tool's scale modes. It always makes one quad; the shader "Brivel/FigmaImageShader"
// draws the shape per pixel from the quad's second uv set (corner coordinates and size in units)
// and the values this component puts into its own material. Sprite, tint colour, raycasting and
// masking are the base image's.
class FigmaImage : public Engine::Image {
public:
    enum class ShapeType { Rectangle = 0, Ellipse = 1 };
    ENGINE_ENUM_IN_CLASS(ShapeType, Rectangle, Ellipse)
    enum class StrokePositionType { Inside = 0, Outside = 1, Center = 2 };
    ENGINE_ENUM_IN_CLASS(StrokePositionType, Inside, Outside, Center)
    enum class FillStyle { Solid = 0, LinearGradient = 1, RadialGradient = 2 };
    ENGINE_ENUM_IN_CLASS(FillStyle, Solid, LinearGradient, RadialGradient)
    enum class ImageScaleMode { Fill = 0, Fit = 1, Stretch = 2, Tile = 3 };
    ENGINE_ENUM_IN_CLASS(ImageScaleMode, Fill, Fit, Stretch, Tile)

    static constexpr int MaxGradientStops = 16;
    // An arc that ends here or later is a whole ellipse.
    static constexpr float FullTurn = 6.2831855f;

    FigmaImage();
    ~FigmaImage() override;

    // Every setter marks the material for update; those of the stroke colour, fill colour, stroke
    // width and corner radii also write the value into the material at once.
    ShapeType Shape() const { return shape_; }
    void SetShape(ShapeType value);
    Engine::Color StrokeColor() const { return strokeColor_; }
    void SetStrokeColor(Engine::Color value);
    Engine::Color FillColor() const { return fillColor_; }
    void SetFillColor(Engine::Color value);
    // 0: no stroke.
    float StrokeWidth() const { return strokeWidth_; }
    void SetStrokeWidth(float value);
    // Top-left, top-right, bottom-right and bottom-left radii, in units.
    Engine::Vector4 CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(Engine::Vector4 value);
    // Kept with the layer; the stroke is always drawn inside the outline.
    StrokePositionType StrokePosition() const { return strokePosition_; }
    void SetStrokePosition(StrokePositionType value);
    FillStyle Fill() const { return fill_; }
    void SetFill(FillStyle value);
    ImageScaleMode ScaleMode() const { return imageScaleMode_; }
    void SetScaleMode(ImageScaleMode value);
    // The hole of a ring as a fraction of the outer radius; 1 (or more) leaves no hole.
    float EllipseInnerRadius() const { return ellipseInnerRadius_; }
    void SetEllipseInnerRadius(float value);
    // Start and end angle in radians from the +x axis, turning clockwise on screen.
    Engine::Vector2 EllipseArcAngleRange() const { return ellipseArcAngleRange_; }
    void SetEllipseArcAngleRange(Engine::Vector2 value);
    // The tool's 2 x 3 image transform as rows (a, b, c), (d, e, f); Stretch crops by it.
    const std::vector<Engine::Vector3>& ImageTransform() const { return imageTransform_; }
    void SetImageTransform(std::vector<Engine::Vector3> value);
    // The size of one tile relative to the sprite's pixel size (Tile).
    float ImageScaleFactor() const { return imageScaleFactor_; }
    void SetImageScaleFactor(float value);
    const std::optional<Engine::Gradient>& FillGradient() const { return fillGradient_; }
    void SetFillGradient(std::optional<Engine::Gradient> value);
    // Start, end and width handles in the quad's normalised coordinates, (0, 0) its top-left.
    const std::vector<Engine::Vector2>& GradientHandlePositions() const { return gradientHandlePositions_; }
    void SetGradientHandlePositions(std::vector<Engine::Vector2> value);

    // The component's own material, made from the shader "Brivel/FigmaImageShader" on first use.
    std::shared_ptr<Engine::Material> material() const override;
    // After the masking step, writes the shape's values, keywords and gradient into the material.
    std::shared_ptr<Engine::Material> GetModifiedMaterial(std::shared_ptr<Engine::Material> baseMaterial) override;

protected:
    void OnEnable() override;
    // One quad: uv0 fits the sprite by the scale mode, uv1 holds the corner and the size.
    void OnPopulateMesh(Engine::VertexHelper& vh) override;

private:
    // The canvas must hand the second uv set on to the shader.
    void RequestTexCoord1Channel() const;
    // Bottom-left, top-left, top-right, bottom-right.
    void SpriteUvs(float width, float height, Engine::Vector2 (&uv)[4]) const;
    void WriteGradient(Engine::Material& target) const;

    ShapeType shape_ = ShapeType::Rectangle;
    Engine::Color strokeColor_ = Engine::Color::white();
    Engine::Color fillColor_ = Engine::Color::white();
    float strokeWidth_ = 0;
    Engine::Vector4 cornerRadius_;
    StrokePositionType strokePosition_ = StrokePositionType::Inside;
    FillStyle fill_ = FillStyle::Solid;
    ImageScaleMode imageScaleMode_ = ImageScaleMode::Fill;
    float ellipseInnerRadius_ = 1;
    Engine::Vector2 ellipseArcAngleRange_{0, FullTurn};
    std::vector<Engine::Vector3> imageTransform_;
    float imageScaleFactor_ = 1;
    std::optional<Engine::Gradient> fillGradient_;
    std::vector<Engine::Vector2> gradientHandlePositions_{{0, 0}, {1, 0}, {1, 0}};
    mutable std::shared_ptr<Engine::Material> dynamicMaterial_;
};

}  // namespace Brivel::Figma
