#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "engine/render/MaterialPass.h"

namespace Engine {
class Shader;
}

namespace Brivel::Figma {

// The program behind "Brivel/FigmaImageShader", drawn as a CPU pass. Per pixel it reads the
// quad's second uv set (x, y: the corner coordinates 0..1 from the bottom-left; z, w: the quad's
// width and height in units) and from the material:
//  - "_CornerRadius" (top-right, bottom-right, top-left, bottom-left), each at most half the
//    shorter side; "SHAPE_ELLIPSE" draws the ellipse filling the quad instead;
//  - "_ArcAngleRangeInnerRadius" (start, end, inner, -): with "ARC_ANGLE_RANGE" only the arc
//    from start turning clockwise on screen to end, in radians from +x; inner below 1 cuts a
//    hole of that fraction of the outer radii;
//  - "_StrokeWidth" and "_StrokeColor": with "STROKE" a band that wide inside the outline, over
//    the fill;
//  - the fill: "_FillColor", or with "LINEAR_GRADIENT" / "RADIAL_GRADIENT" the stops
//    ("_GradientColors", "_GradientStops", "_GradientNumStops") placed by the handles
//    ("_GradientHandlePositions", normalised with (0, 0) at the top-left): linear from handle 0
//    to 1, radial round handle 0 with its radii to handles 1 and 2; times the main texture at the
//    first uv set (transparent outside 0..1 with "CLAMP_TEXTURE", repeating otherwise);
//  - everything times the vertex colour.
// Edges fade over one pixel. Blends as UI graphics do.
class FigmaImageShader final : public Engine::MaterialPass {
public:
    static constexpr std::string_view Name = "Brivel/FigmaImageShader";

    // The shader property ids, resolved once.
    struct PropertyIds {
        int strokeColor;
        int fillColor;
        int strokeWidth;
        int cornerRadius;
        int gradientColors;
        int gradientStops;
        int gradientHandlePositions;
        int gradientNumStops;
        int arcAngleRangeInnerRadius;
    };
    static const PropertyIds& Ids();

    // Registers the shader under its name (once; later calls give the same shader).
    static std::shared_ptr<Engine::Shader> Install();

    void Shade(const Engine::MaterialContext& context, std::span<Engine::Fragment> fragments) const override;
    std::optional<Engine::TextureWrapMode> MainTextureWrap(const Engine::MaterialContext& context) const override;
};

}  // namespace Brivel::Figma
