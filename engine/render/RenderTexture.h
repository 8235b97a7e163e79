#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace Engine {

// A texture cameras and blits draw into: an RGBA8 colour buffer, row 0 the bottom row (see
// Texture::pixelBuffer). `depth` is the depth-buffer precision asked for (0, 16, 24 or 32 bits); it is
// kept for the renderer, which draws 2D in order and keeps no depth values of its own.
// Main thread only.
class RenderTexture final : public Texture {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // A released temporary unused for this many frames is freed at the end of a frame.
    static constexpr int TemporaryUnusedFrames = 15;

    // Use Create or GetTemporary.
    RenderTexture(Passkey, int width, int height, int depth);
    ~RenderTexture() override;

    // Transparent black, wrap mode Clamp. ArgumentException for a side outside 1..MaxSize or over
    // MaxPixels.
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depth = 0);

    int depth() const { return depth_; }
    // Fills the colour buffer (what a camera's solid-colour clear does).
    void Clear(Color32 color);

    // The render texture reads and copies come from; null stands for the screen. A destroyed one
    // reads as null.
    static RenderTexture* active();
    static void SetActive(RenderTexture* texture);

    // A render texture from the pool: a released one of the same size and depth when there is one
    // (its pixels are whatever was last drawn into it), else a new one. Give it back with
    // ReleaseTemporary. Whatever is still pooled is freed at engine shutdown, also ones in use.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBuffer = 0);
    // Returns a temporary to the pool. Null is ignored; a texture that did not come from
    // GetTemporary, or one already released, logs an error.
    static void ReleaseTemporary(RenderTexture* texture);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) { ReleaseTemporary(texture.get()); }
    // Frees every released temporary now, whatever its age (Assets::UnloadUnusedAssetsAsync).
    static void ReleaseUnusedTemporaries();
    // Temporaries taken and not given back yet.
    static int temporariesInUse();

private:
    int depth_;
};

}  // namespace Engine
