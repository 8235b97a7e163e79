#pragma once

namespace Engine {

class RenderTexture;

// A full-screen step after a camera has drawn. Put it on a component of the camera's GameObject
// (class MyEffect : public MonoBehaviour, public IImageEffect). When a camera has enabled image
// effects it draws into a temporary texture of its pixel size (holding the target's current
// pixels first when it does not clear its colour), then hands that image to its effects in
// component order, each one's destination being the next one's source; the last destination is
// the camera's own target area. An effect must fill `destination` (FullScreenPass::Blit with a
// material or without one to copy).
class IImageEffect {
public:
    virtual ~IImageEffect() = default;
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
    // False when the next OnRenderImage will not look at `source`: the camera, when this is its
    // first effect, then skips drawing its scene and hands over a texture of undefined pixels.
    virtual bool ReadsSource() const { return true; }
};

}  // namespace Engine
