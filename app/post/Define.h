#pragma once

#include <memory>

namespace Engine {
class RenderTexture;
}

namespace Tamsine::Post {

// The post picture's size and its render texture factory.
class Define {
public:
    static constexpr int PostWidth = 750;
    static constexpr int PostHeight = 1084;
    static constexpr int PostDepthBuffer = 32;

    // A pooled PostWidth x PostHeight RGBA texture with a 32-bit depth buffer; whoever takes it
    // gives it back to the pool.
    static std::shared_ptr<Engine::RenderTexture> CreatePostRenderTexture();
};

}  // namespace Tamsine::Post
