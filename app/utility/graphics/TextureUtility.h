#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/Texture2D.h"

namespace Engine {
class RenderTexture;
class Texture;
}  // namespace Engine

namespace App::Scripts::Utility {

// Picture helpers of the thumbnail screens. Resizing and cropping blit through temporary render
// targets from the pool, which always go back to it (also when a step fails; the failure then
// reaches the caller); the render target active before is active again afterwards.
class TextureUtility {
public:
    // The target read back into a texture in `format`, without mip chain.
    static std::shared_ptr<Engine::Texture2D> CreateTexture(Engine::RenderTexture& self, Engine::TextureFormat format);
    // `texture` stretched to newWidth x newHeight by its filter, as a blit draws it.
    // ArgumentException for a size the engine cannot make.
    static std::shared_ptr<Engine::Texture2D> ResizeTexture(const Engine::Texture& texture, int newWidth,
                                                            int newHeight);
    // The region of a trimSize frame whose centre lies trimCenterPos from the picture's centre
    // (a positive offset moves the cut the other way), kept inside the picture, stretched over
    // the whole totalSize (all in pixels, truncated to whole ones).
    static std::shared_ptr<Engine::Texture2D> TrimTexture(const Engine::Texture& texture, Engine::Vector2 totalSize,
                                                          Engine::Vector2 trimSize, Engine::Vector2 trimCenterPos);
    // The window TrimTexture picks, cut from the source at its own resolution instead: sizes and
    // centre are scaled from totalSize to the source's pixels, the window is rounded to whole
    // source pixels and moved back inside, and drawn once into a new texture of trimSize pixels.
    // Null, with a warning, for sizes no crop of this picture can have (not finite, below one
    // pixel, a frame larger than the picture, a result over the codecs' side cap).
    static std::shared_ptr<Engine::Texture2D> TrimTextureFromSource(const Engine::Texture& texture,
                                                                    Engine::Vector2 totalSize,
                                                                    Engine::Vector2 trimSize,
                                                                    Engine::Vector2 trimCenterPos);
    // A new texture (with mip chain) where every pixel with alpha below 1 lies over `bgColor`
    // and is opaque; opaque pixels stay as they are. InvalidOperationException for a texture
    // that is not readable.
    static std::shared_ptr<Engine::Texture2D> ConvertTransparentToSolidColor(const Engine::Texture2D& original,
                                                                             Engine::Color bgColor);
    // A PNG or JPEG decoded into a texture of its size; null, with the warning "Failed to load
    // texture from byte array.", when the bytes are not such a picture.
    static std::shared_ptr<Engine::Texture2D> LoadTextureFromBytes(std::span<const std::uint8_t> imageBytes);
    // As LoadTextureFromBytes, but null for a picture with a side over maxSide: a PNG whose
    // header claims more is refused before any pixel memory is taken, other pictures once decoded.
    static std::shared_ptr<Engine::Texture2D> LoadCappedTextureFromBytes(std::span<const std::uint8_t> imageBytes,
                                                                         int maxSide);
};

}  // namespace App::Scripts::Utility
