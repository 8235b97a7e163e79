/*
 * Draws a rectangle or ellipse as a single quad and leaves outline, stroke, corners and gradient
 * to a shader. The setters store values and mark the material as changed; GetModifiedMaterial
 * writes the stored values and shader keywords onto the material it returns. OnPopulateMesh
 * supplies the geometry, with the sprite's texture coordinates in the first channel and the place
 * within the quad and its size in the second, which the canvas has to be asked to pass on.
 */
#include "framework/figma/FigmaImage.h"

#include <algorithm>
#include <array>

#include "engine/core/Color32.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/VertexHelper.h"
#include "framework/figma/FigmaImageShader.h"

namespace Brivel::Figma {
namespace {

using Engine::Vector2;
using Engine::Vector4;

// The shader takes the radii as top-right, bottom-right, top-left, bottom-left.
Vector4 FigmaShaderCorners(Vector4 topLeftFirst) {
    // The input runs clockwise from the top-left corner, so radii of (1, 2, 3, 4) become (2, 3, 1,
    // 4).
    return {topLeftFirst.y, topLeftFirst.z, topLeftFirst.x, topLeftFirst.w};
}

}  // namespace

FigmaImage::FigmaImage() = default;
FigmaImage::~FigmaImage() = default;

void FigmaImage::SetShape(ShapeType value) {
    shape_ = value;
    SetMaterialDirty();
}

// The colour goes to the image's own material at once and again in GetModifiedMaterial, whose base
// call may return a different material.
void FigmaImage::SetStrokeColor(Engine::Color value) {
    strokeColor_ = value;
    material()->SetColor(FigmaImageShader::Ids().strokeColor, value);
    SetMaterialDirty();
}

void FigmaImage::SetFillColor(Engine::Color value) {
    fillColor_ = value;
    material()->SetColor(FigmaImageShader::Ids().fillColor, value);
    SetMaterialDirty();
}

void FigmaImage::SetStrokeWidth(float value) {
    strokeWidth_ = value;
    material()->SetFloat(FigmaImageShader::Ids().strokeWidth, value);
    SetMaterialDirty();
}

// The member keeps the caller's order of corners; they are reordered only when written to a
// material.
void FigmaImage::SetCornerRadius(Vector4 value) {
    cornerRadius_ = value;
    material()->SetVector(FigmaImageShader::Ids().cornerRadius, FigmaShaderCorners(value));
    SetMaterialDirty();
}

void FigmaImage::SetStrokePosition(StrokePositionType value) {
    strokePosition_ = value;
    SetMaterialDirty();
}

void FigmaImage::SetFill(FillStyle value) {
    fill_ = value;
    SetMaterialDirty();
}

void FigmaImage::SetScaleMode(ImageScaleMode value) {
    imageScaleMode_ = value;
    SetMaterialDirty();
}

void FigmaImage::SetEllipseInnerRadius(float value) {
    ellipseInnerRadius_ = value;
    SetMaterialDirty();
}

void FigmaImage::SetEllipseArcAngleRange(Vector2 value) {
    ellipseArcAngleRange_ = value;
    SetMaterialDirty();
}

void FigmaImage::SetImageTransform(std::vector<Engine::Vector3> value) {
    imageTransform_ = std::move(value);
    SetMaterialDirty();
}

void FigmaImage::SetImageScaleFactor(float value) {
    imageScaleFactor_ = value;
    SetMaterialDirty();
}

void FigmaImage::SetFillGradient(std::optional<Engine::Gradient> value) {
    fillGradient_ = std::move(value);
    SetMaterialDirty();
}

void FigmaImage::SetGradientHandlePositions(std::vector<Vector2> value) {
    gradientHandlePositions_ = std::move(value);
    SetMaterialDirty();
}

std::shared_ptr<Engine::Material> FigmaImage::material() const {
    // Created on first use, which may be a setter called before the image is ever drawn. Each
    // image has its own, because the setters write that image's values into it.
    if (!dynamicMaterial_) {
        // The shader ships with this library; it is registered before it is looked up.
        static const bool installed = (FigmaImageShader::Install(), true);
        (void)installed;
        dynamicMaterial_ = Engine::Material::Create(Engine::Shader::Find(FigmaImageShader::Name));
    }
    return dynamicMaterial_;
}

void FigmaImage::OnEnable() {
    Image::OnEnable();
    RequestTexCoord1Channel();
}

// Adds the channel to those already on, so that what other graphics on the canvas asked for is
// kept. Without a canvas it does nothing, and OnPopulateMesh asks again in case the image has come
// under one since OnEnable.
void FigmaImage::RequestTexCoord1Channel() const {
    if (Engine::Canvas* c = canvas())
        c->SetAdditionalShaderChannels(c->additionalShaderChannels() |
                                       Engine::AdditionalCanvasShaderChannels::TexCoord1);
}

// Fills the coordinates in the order of the quad's corners in OnPopulateMesh: (0,0), (0,1), (1,1),
// (1,0). Without a sprite they stay at the full range.
void FigmaImage::SpriteUvs(float width, float height, Vector2 (&uv)[4]) const {
    uv[0] = {0, 0};
    uv[1] = {0, 1};
    uv[2] = {1, 1};
    uv[3] = {1, 0};
    Engine::Sprite* sprite = activeSprite();
    if (!sprite) return;
    const float sw = sprite->rect().width(), sh = sprite->rect().height();
    // Takes the full width and a band of height 2k around the middle. With k at 0.5 that is the
    // whole sprite; less crops it and more reaches beyond its edges.
    auto vertical = [&uv](float k) {
        uv[0] = {0, 0.5f - k};
        uv[1] = {0, 0.5f + k};
        uv[2] = {1, 0.5f + k};
        uv[3] = {1, 0.5f - k};
    };
    auto horizontal = [&uv](float k) {
        uv[0] = {0.5f - k, 0};
        uv[1] = {0.5f - k, 1};
        uv[2] = {0.5f + k, 1};
        uv[3] = {0.5f + k, 0};
    };
    // True when the sprite is taller in proportion than the rectangle. A 100 by 200 sprite in a
    // 100 by 100 rectangle gives 1 < 2, with verticalK 0.25 and horizontalK 1. Fill then shows v
    // from 0.25 to 0.75, the middle half, while Fit runs u from -0.5 to 1.5, so the whole sprite
    // stands in the middle half of the width.
    const bool taller = sw / width < sh / height;
    const float verticalK = height / (width * sh / sw) * 0.5f;
    const float horizontalK = width / (height * sw / sh) * 0.5f;
    switch (imageScaleMode_) {
        case ImageScaleMode::Fill:
            if (taller)
                vertical(verticalK);
            else
                horizontal(horizontalK);
            break;
        case ImageScaleMode::Fit:
            if (taller)
                horizontal(horizontalK);
            else
                vertical(verticalK);
            break;
        case ImageScaleMode::Stretch: {
            // Without both rows of the transform there is nothing to crop by.
            if (imageTransform_.size() < 2) break;
            const Engine::Vector3 first = imageTransform_[0], second = imageTransform_[1];
            // Only the scale and offset of each row are used. The transform measures v from the
            // top and the texture from the bottom, hence the 1 - f. With a and e at 0.5, c at 0.25
            // and f at 0, u runs from 0.25 to 0.75 and v from 0.5 to 1, the upper half.
            const float a = first.x, c = first.z, e = second.y, f = second.z;
            uv[0] = {c, 1 - f - e};
            uv[1] = {c, 1 - f};
            uv[2] = {c + a, 1 - f};
            uv[3] = {c + a, 1 - f - e};
            break;
        }
        case ImageScaleMode::Tile: {
            const float s = imageScaleFactor_;
            // Counts how many scaled sprites fit, starting at the top-left corner. A 300 by 150
            // rectangle with a 100 by 100 sprite at scale 0.5 gives right 6 and bottom -2, which
            // is six columns and three rows.
            const float right = width / (sw * s), bottom = 1 - height / (sh * s);
            uv[0] = {0, bottom};
            uv[1] = {0, 1};
            uv[2] = {right, 1};
            uv[3] = {right, bottom};
            break;
        }
    }
}

void FigmaImage::OnPopulateMesh(Engine::VertexHelper& vh) {
    RequestTexCoord1Channel();
    const Engine::Rect r = GetPixelAdjustedRect();
    const float x = r.x(), y = r.y(), width = r.width(), height = r.height();
    // The ellipse shader divides by the difference of the axes.
    float shaderWidth = width;
    // A circle of 100 by 100 is passed to the shader as 100.001 wide, so the difference is never
    // zero. The quad itself keeps its real width.
    if (shape_ == ShapeType::Ellipse && std::abs(width - height) < 0.001f) shaderWidth = width + 0.001f;

    Vector2 uv[4];
    SpriteUvs(width, height, uv);
    // The project renders in gamma space: the tint goes in as it is.
    const Engine::Color32 tint = color();
    // Unlike uv, these always span 0 to 1, so the shader finds the place within the shape whatever
    // part of the sprite is shown.
    const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const Engine::Vector3 positions[4] = {{x, y, 0}, {x, y + height, 0}, {x + width, y + height, 0}, {x + width, y, 0}};
    vh.Clear();
    for (int i = 0; i < 4; ++i)
        vh.AddVert(positions[i], tint, Vector4(uv[i].x, uv[i].y, 0, 0),
                   Vector4(corners[i].x, corners[i].y, shaderWidth, height), Engine::Vector3(0, 0, 0),
                   Vector4(0, 0, 0, 0));
    // The triangles share the diagonal between corners 0 and 2.
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

std::shared_ptr<Engine::Material> FigmaImage::GetModifiedMaterial(std::shared_ptr<Engine::Material> baseMaterial) {
    std::shared_ptr<Engine::Material> modified = Image::GetModifiedMaterial(std::move(baseMaterial));
    // Without a material from the base class there is nothing to write to, and the null is passed
    // on.
    if (!modified) return modified;
    const auto& ids = FigmaImageShader::Ids();
    modified->SetColor(ids.strokeColor, strokeColor_);
    modified->SetFloat(ids.strokeWidth, strokeWidth_);
    modified->SetColor(ids.fillColor, fillColor_);
    // Three settings share one vector: the arc's range in x and y, the inner radius in z.
    modified->SetVector(ids.arcAngleRangeInnerRadius,
                        Vector4(ellipseArcAngleRange_.x, ellipseArcAngleRange_.y, ellipseInnerRadius_, 0));
    modified->SetVector(ids.cornerRadius, FigmaShaderCorners(cornerRadius_));

    // Every keyword is set on or off on each call, so one from an earlier state cannot linger,
    // such as LINEAR_GRADIENT after a change to a radial fill.
    modified->SetKeyword("STROKE", strokeWidth_ > 0);
    modified->SetKeyword("LINEAR_GRADIENT", fill_ == FillStyle::LinearGradient);
    modified->SetKeyword("RADIAL_GRADIENT", fill_ == FillStyle::RadialGradient);
    modified->SetKeyword("SHAPE_RECTANGLE", shape_ == ShapeType::Rectangle);
    modified->SetKeyword("SHAPE_ELLIPSE", shape_ == ShapeType::Ellipse);
    modified->SetKeyword("ARC_ANGLE_RANGE", ellipseArcAngleRange_.y < FullTurn);
    // Fit is the mode that shows the sprite whole, so its coordinates can pass 0 and 1 where the
    // rectangle is wider or taller than the sprite.
    modified->SetKeyword("CLAMP_TEXTURE", imageScaleMode_ == ImageScaleMode::Fit);

    if (fill_ == FillStyle::LinearGradient || fill_ == FillStyle::RadialGradient) WriteGradient(*modified);
    return modified;
}

void FigmaImage::WriteGradient(Engine::Material& target) const {
    const auto& ids = FigmaImageShader::Ids();
    // The arrays have a fixed size and start at zero; gradientNumStops tells how many entries are
    // in use, which is none when no gradient is set.
    std::array<Vector4, MaxGradientStops> colors{};
    std::array<float, MaxGradientStops> stops{};
    int count = 0;
    if (fillGradient_) {
        const auto& keys = fillGradient_->colorKeys();
        // Colour keys beyond MaxGradientStops are left out, and the last one kept then counts as
        // the gradient's end.
        count = static_cast<int>(std::min<std::size_t>(keys.size(), MaxGradientStops));
        for (int i = 0; i < count; ++i) {
            const Engine::GradientColorKey& key = keys[static_cast<std::size_t>(i)];
            // The ends take the alpha of the gradient's ends, the stops between it at their own time.
            const float alphaTime = i == 0 ? 0.0f : i == count - 1 ? 1.0f : key.time;
            // Colour comes from the key but alpha from evaluating the gradient. With keys at 0.1,
            // 0.5 and 0.9 the alphas are read at 0, 0.5 and 1, while the stops stay at 0.1, 0.5
            // and 0.9.
            colors[static_cast<std::size_t>(i)] =
                Vector4(key.color.r, key.color.g, key.color.b, fillGradient_->Evaluate(alphaTime).a);
            stops[static_cast<std::size_t>(i)] = key.time;
        }
    }
    target.SetVectorArray(ids.gradientColors, colors);
    target.SetFloatArray(ids.gradientStops, stops);
    target.SetFloat(ids.gradientNumStops, static_cast<float>(count));
    std::vector<float> handles;
    // The points are laid out flat as x, y pairs, so three handles make six floats.
    handles.reserve(gradientHandlePositions_.size() * 2);
    for (const Vector2& h : gradientHandlePositions_) {
        handles.push_back(h.x);
        handles.push_back(h.y);
    }
    target.SetFloatArray(ids.gradientHandlePositions, handles);
}

}  // namespace Brivel::Figma
