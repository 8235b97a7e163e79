#pragma once

#include "engine/core/Vector2.h"

namespace Engine {

class RenderTexture;
class Texture;

// Drawing helpers that work on whole textures. Main thread only.
class Graphics {
public:
    // Fills the whole of `dest`: the destination pixel at normalised (u, v) takes the source's
    // colour at (u, v) * scale + offset, sampled by the source's filter and wrap modes (so scale
    // (0.5, 0.5) with offset (0.25, 0.25) stretches the source's central quarter over `dest`),
    // with blending off: the pixels a camera drawing the same quad with the "Hidden/BlitCopy"
    // shader gets.
    // A null `dest` is the screen. Afterwards `dest` is the active render texture (null: the
    // screen). Source and dest may be the same texture. ArgumentNullException for a null source,
    // NullReferenceException for a destroyed one.
    static void Blit(const Texture* source, RenderTexture* dest, Vector2 scale = Vector2::one(),
                     Vector2 offset = Vector2::zero());
};

}  // namespace Engine
