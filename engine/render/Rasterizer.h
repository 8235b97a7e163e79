#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "engine/core/Rect.h"
#include "engine/core/RectInt.h"
#include "engine/core/Vector2.h"
#include "engine/render/MaterialPass.h"

namespace Engine {

class Texture;

// What a Rasterizer draws into: RGBA8 pixels holding what a GPU's render target with the same
// blend states would hold, row 0 the bottom row. Only pixels inside `scissor` change.
struct RenderTarget {
    Color32* pixels = nullptr;
    int width = 0;
    int height = 0;
    // width x height stencil values, or null (stencil tests then always pass and writes do nothing).
    std::uint8_t* stencil = nullptr;
    RectInt scissor;
    // The target has no alpha channel (the screen, RGB8): stored alpha reads as 1 and stays 255.
    bool opaque = false;
    // The texture the pixels belong to (set by Of): a clear of all of it waits until a draw shows
    // whether it covers every pixel anyway (Texture::DeferClear).
    Texture* texture = nullptr;

    // The whole of a texture's colour buffer. Throws NullReferenceException for a destroyed one.
    static RenderTarget Of(Texture& texture, bool opaque = false);
};

// A triangle corner: where it lands in target pixels (from the bottom-left corner), its texture
// coordinates, its straight colour, its position in the clip rectangle's space, and a second set
// of texture coordinates that only a float pass reads (Fragment::uv1).
struct RasterVertex {
    Vector2 position;
    Vector2 uv;
    Color color = Color::white();
    Vector2 clipPosition;
    Vector4 uv1;
};

enum class StencilMode : std::uint8_t {
    Off,
    // Draws where the stencil equals the reference.
    Test,
    // Draws where the stencil equals the reference; where it draws (alpha above 0) the stencil
    // becomes reference + 1.
    Increment,
    // Where the stencil is reference + 1 and the fragment has alpha, puts it back to reference.
    Decrement,
};

// How one draw call shades and where it may write.
struct RasterState {
    // Null draws white; filtering and wrapping follow the texture's modes.
    const Texture* texture = nullptr;
    // Wraps the texture this way instead of by its own mode (a pass's MainTextureWrap).
    std::optional<TextureWrapMode> wrap;
    // The nearest texel whatever the filter mode (for copies that land texel on pixel).
    bool pointSampling = false;
    // Null: texel times vertex colour. With a pass, `context` must be set.
    const MaterialPass* pass = nullptr;
    const MaterialContext* context = nullptr;
    // Usually the material's (MaterialContext::blendState).
    BlendState blend = BlendState::Alpha();
    bool colorWrite = true;
    // Multiplies every vertex colour (a material's "_Color").
    Color colorScale = Color::white();

    // Fragments whose interpolated clipPosition lies outside the rectangle are dropped; with
    // softness they fade out over that many units inside its edges.
    bool hasClipRect = false;
    Rect clipRect;
    Vector2 clipSoftness;

    StencilMode stencilMode = StencilMode::Off;
    std::uint8_t stencilRef = 0;

    // A target-sized buffer, non-zero inside the sprite masks that apply: fragments draw only
    // inside (or only outside) it.
    const std::uint8_t* maskCoverage = nullptr;
    bool visibleInsideMask = true;

    // Writes 1 into this target-sized buffer where the fragment's alpha is above `coverageCutoff`
    // (0 to 1) instead of drawing colour.
    std::uint8_t* coverageOut = nullptr;
    float coverageCutoff = 0;
};

// Draws triangles into a RenderTarget on the CPU: 28.4 fixed-point edges with the top-left fill
// rule (shared edges are drawn once), scanline spans, affine texture coordinates, sampling through
// the texel filter (TexelFilter.h) and blending through the state's BlendRoutine. Two triangles
// that make an axis-aligned rectangle with an axis-aligned texture mapping and one colour (a UI
// quad, an unturned sprite, a blit) are drawn a row at a time: solid ones filled, texel-on-pixel
// ones copied and blended, scaled ones filtered in separable steps, with the same pixels as the
// triangles would give (within a level where the second triangle's attributes round apart).
// Main thread only.
class Rasterizer {
public:
    explicit Rasterizer(const RenderTarget& target);
    ~Rasterizer();
    Rasterizer(const Rasterizer&) = delete;
    Rasterizer& operator=(const Rasterizer&) = delete;

    const RenderTarget& target() const { return target_; }

    // Sets every pixel in the scissor (alpha forced to 255 on an opaque target). Over the whole of
    // a texture the fill waits for the next draw (RenderTarget::texture).
    void Clear(Color32 color);
    // Zeroes the stencil in the scissor.
    void ClearStencil();

    // `indices` in threes; an index past the vertices skips its triangle.
    void DrawTriangles(std::span<const RasterVertex> vertices, std::span<const std::uint32_t> indices,
                       const RasterState& state);
    void DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const RasterState& state);
    // The triangles (a, b, c) and (c, d, a).
    void DrawQuad(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const RasterVertex& d,
                  const RasterState& state);
    // Two triangles over a rectangle of target pixels with the whole texture (uv 0..1).
    void DrawRect(const Rect& pixels, const RasterState& state, Color color = Color::white(),
                  const Rect& uv = Rect(0, 0, 1, 1));

    // Forgets premultiplied copies of textures that are gone or were not drawn for a while.
    static void TrimTextureCache();
    static std::size_t textureCacheSize();

private:
    struct Setup;
    struct Scratch;
    void DrawSpan(const Setup& setup, int y, int x0, int x1);
    bool DrawAxisAligned(const RasterVertex* const (&corners)[4], const RasterState& state);
    // Before a draw: a deferred clear of the target is dropped when the draw replaces every pixel,
    // else done.
    void SettleClear(bool drawReplacesEveryPixel);

    RenderTarget target_;
    std::unique_ptr<Scratch> scratch_;
};

}  // namespace Engine
