/*
 * Loads, resizes, crops and flattens textures. Resizing and cropping draw the source into a pooled
 * render target and read that back through CreateTexture, so they work on sources that are not
 * readable, whereas ConvertTransparentToSolidColor reads the source's pixels itself. The two trim
 * methods take the same frame, given as a total size, a trim size and a centre offset, but
 * TrimTexture returns a picture of the total size and TrimTextureFromSource one of the trim size.
 * TrimTextureFromSource and the loaders answer refused input with null, which callers have to
 * check.
 */
#include "app/utility/graphics/TextureUtility.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/utility/graphics/RenderTargetScopes.h"
#include "app/utility/graphics/RenderTextureExtensions.h"
#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderTexture.h"

namespace App::Scripts::Utility {
namespace {

// A float truncated toward zero as a whole number of pixels; values no picture can have are kept
// in range (NaN reads as 0) instead of overflowing.
int TextureTrimPixels(float value) {
    // Infinities read as 0 too. The limits below fit in an int, where casting a float beyond its
    // range would be undefined.
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(value, -1.0e9f, 1.0e9f));
}

// One axis of a window in whole source pixels: `trim` wide, its centre `center` from the middle
// of `whole` (a positive offset moves it the other way), rounded and moved back inside. A centre
// far outside is brought near first so that nothing overflows; the window then lies on the edge.
struct SourceSpan {
    int start = 0;
    int size = 0;

    // Needs a whole of at least 1, or the limits of the first clamp would be reversed. For whole
    // 1000, trim 200 and center 100, start is 500 - (100 + 100) = 300, so the window is 300..500.
    SourceSpan(int whole, double trim, double center) {
        size = static_cast<int>(std::clamp<long>(std::lround(trim), 1, whole));
        const double near = std::clamp(center, -2.0 * whole, 2.0 * whole);
        // size has to be settled first, because whole - size is the last start that keeps the
        // window inside.
        start = static_cast<int>(std::clamp<long>(std::lround(whole * 0.5 - (near + trim * 0.5)), 0, whole - size));
    }
};

bool IsFinite(Engine::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

std::shared_ptr<Engine::Texture2D> RefuseTrim(const char* why) {
    Engine::Debug::LogWarning(std::string("Picture crop refused: ") + why + ".");
    return nullptr;
}

// The source's region at texture coordinates offset .. offset + scale drawn over a new
// width x height texture.
std::shared_ptr<Engine::Texture2D> BlitRegion(const Engine::Texture& texture, int width, int height,
                                              Engine::Vector2 scale, Engine::Vector2 offset) {
    // The region is stretched to fill the new texture whatever its own size: offset 0.3 and scale
    // 0.2 show the source from 0.3 to 0.5. The pixels are copied out before the scopes end and the
    // target returns to the pool.
    Tamsine::Detail::ActiveRenderTargetScope previous;
    Tamsine::Detail::PooledRenderTarget target(width, height, 32);
    Engine::Graphics::Blit(&texture, target.get(), scale, offset);
    return TextureUtility::CreateTexture(*target, Engine::TextureFormat::ARGB32);
}

}  // namespace

std::shared_ptr<Engine::Texture2D> TextureUtility::CreateTexture(Engine::RenderTexture& self,
                                                                 Engine::TextureFormat format) {
    return Tamsine::RenderTextureExtensions::ToTexture(self, format);
}

std::shared_ptr<Engine::Texture2D> TextureUtility::ResizeTexture(const Engine::Texture& texture, int newWidth,
                                                                 int newHeight) {
    Tamsine::Detail::ActiveRenderTargetScope previous;
    Tamsine::Detail::PooledRenderTarget target(newWidth, newHeight, 32);
    Engine::Graphics::Blit(&texture, target.get());
    return CreateTexture(*target, Engine::TextureFormat::ARGB32);
}

std::shared_ptr<Engine::Texture2D> TextureUtility::TrimTexture(const Engine::Texture& texture,
                                                               Engine::Vector2 totalSize, Engine::Vector2 trimSize,
                                                               Engine::Vector2 trimCenterPos) {
    // For a total of 400, a trim of 100 and a centre of 50, the cut starts at 200 - (50 + 50) =
    // 100. Offset and scale are both 0.25, and that quarter is enlarged to the full 400.
    const int totalWidth = TextureTrimPixels(totalSize.x), totalHeight = TextureTrimPixels(totalSize.y);

    // One axis of the cut: where it starts and how wide it is, kept inside the picture.
    auto cut = [](float total, int whole, float trim, float center, int& start, int& size) {
        start = TextureTrimPixels(total * 0.5f - (center + trim * 0.5f));
        size = TextureTrimPixels(trim);
        if (start < 0) start = 0;
        if (start > whole - size) start = whole - size;
    };
    int x = 0, w = 0, y = 0, h = 0;
    cut(totalSize.x, totalWidth, trimSize.x, trimCenterPos.x, x, w);
    cut(totalSize.y, totalHeight, trimSize.y, trimCenterPos.y, y, h);
    // Dividing by totalSize, not by the texture's own size, lets the frame be given in display
    // units that differ from the source's pixels.
    const Engine::Vector2 offset(static_cast<float>(x) / totalSize.x, static_cast<float>(y) / totalSize.y);
    const Engine::Vector2 scale(static_cast<float>(std::min(w, totalWidth - x)) / totalSize.x,
                                static_cast<float>(std::min(h, totalHeight - y)) / totalSize.y);
    return BlitRegion(texture, totalWidth, totalHeight, scale, offset);
}

std::shared_ptr<Engine::Texture2D> TextureUtility::TrimTextureFromSource(const Engine::Texture& texture,
                                                                         Engine::Vector2 totalSize,
                                                                         Engine::Vector2 trimSize,
                                                                         Engine::Vector2 trimCenterPos) {
    // Has to come first: comparisons with NaN are false, so a NaN size would slip through the
    // checks below.
    if (!IsFinite(totalSize) || !IsFinite(trimSize) || !IsFinite(trimCenterPos))
        return RefuseTrim("a size is not finite");
    if (totalSize.x < 1 || totalSize.y < 1 || trimSize.x < 1 || trimSize.y < 1)
        return RefuseTrim("a size is below one pixel");
    constexpr float MaxSide = Engine::ImageCodec::MaxSide;
    // The result is made at the trim size, so the cap applies to that and not to the source.
    if (trimSize.x > MaxSide || trimSize.y > MaxSide) return RefuseTrim("the result is over the side cap");
    // One pixel of slack for the frame's own rounding.
    if (trimSize.x > totalSize.x + 1 || trimSize.y > totalSize.y + 1)
        return RefuseTrim("the frame is larger than the picture");

    const int width = texture.width(), height = texture.height();
    // Source pixels per frame unit. A source 2000 wide shown at 400 gives 5, so a trim of 100 at
    // centre 50 becomes 500 at 250 and starts at 1000 - (250 + 250) = 500. The result is still 100
    // wide.
    const double toSourceX = width / static_cast<double>(totalSize.x);
    const double toSourceY = height / static_cast<double>(totalSize.y);
    const double trimX = trimSize.x * toSourceX, trimY = trimSize.y * toSourceY;
    // A frame of a pixel or more can still be too small here: 20 units of a 10-pixel source shown
    // at 400 cover 0.5 pixel. This also keeps a source with a zero side away from SourceSpan.
    if (trimX < 1 || trimY < 1) return RefuseTrim("the frame covers less than a pixel of the picture");

    const SourceSpan x(width, trimX, trimCenterPos.x * toSourceX);
    const SourceSpan y(height, trimY, trimCenterPos.y * toSourceY);
    // Computed from the rounded window, so the region begins and ends on whole source pixels.
    const Engine::Vector2 offset(static_cast<float>(x.start) / static_cast<float>(width),
                                 static_cast<float>(y.start) / static_cast<float>(height));
    const Engine::Vector2 scale(static_cast<float>(x.size) / static_cast<float>(width),
                                static_cast<float>(y.size) / static_cast<float>(height));
    return BlitRegion(texture, static_cast<int>(std::lround(trimSize.x)), static_cast<int>(std::lround(trimSize.y)),
                      scale, offset);
}

std::shared_ptr<Engine::Texture2D> TextureUtility::ConvertTransparentToSolidColor(const Engine::Texture2D& original,
                                                                                  Engine::Color bgColor) {
    // In bytes: an opaque pixel comes back from floats unchanged, so only the others are blended
    // in floats, as they were before.
    std::vector<Engine::Color32> pixels = original.GetPixels32();
    auto result = Engine::Texture2D::Create(original.width(), original.height(), Engine::TextureFormat::RGBA32, true);
    for (Engine::Color32& stored : pixels) {
        if (stored.a == 255) continue;
        const Engine::Color p = stored;
        const float a = Engine::Mathf::Clamp01(p.a);
        // The alpha weighs the pixel against the background: background 1, pixel 0.2 and alpha
        // 0.25 give 0.8. The background's own alpha plays no part, and the result is opaque
        // throughout.
        stored = Engine::Color32(Engine::Color(Engine::Mathf::Lerp(bgColor.r, p.r, a),
                                               Engine::Mathf::Lerp(bgColor.g, p.g, a),
                                               Engine::Mathf::Lerp(bgColor.b, p.b, a), 1));
    }
    result->SetPixels32(pixels);
    result->Apply();
    return result;
}

std::shared_ptr<Engine::Texture2D> TextureUtility::LoadTextureFromBytes(std::span<const std::uint8_t> imageBytes) {
    // The 2 x 2 size is a placeholder; LoadImage replaces it with the picture's size.
    auto texture = Engine::Texture2D::Create(2, 2);
    if (texture->LoadImage(imageBytes)) return texture;
    Engine::Debug::LogWarning("Failed to load texture from byte array.");
    return nullptr;
}

std::shared_ptr<Engine::Texture2D> TextureUtility::LoadCappedTextureFromBytes(std::span<const std::uint8_t> imageBytes,
                                                                          int maxSide) {
    // A PNG states its size near the start, so one that is too large is turned away before the
    // cost of decoding it. Other formats are measured after decoding.
    if (Engine::ImageCodec::DetectType(imageBytes) == Engine::ImageFileType::Png) {
        // Signature (8), IHDR length (4) and type (4), then width and height, big-endian.
        constexpr std::size_t WidthAt = 16;
        // The two sides occupy bytes 16 to 23, so 24 bytes must be present before they are read.
        if (imageBytes.size() < WidthAt + 8) return nullptr;
        const auto side = [&](std::size_t at) {
            // Widened to unsigned before shifting, so a high first byte cannot overflow a signed
            // int. Bytes 0, 0, 4, 0 give 1024.
            return std::uint32_t{imageBytes[at]} << 24 | std::uint32_t{imageBytes[at + 1]} << 16 |
                   std::uint32_t{imageBytes[at + 2]} << 8 | std::uint32_t{imageBytes[at + 3]};
        };
        // A negative maxSide becomes 0; cast directly, it would wrap to a huge cap.
        const auto cap = static_cast<std::uint32_t>(std::max(maxSide, 0));
        if (side(WidthAt) > cap || side(WidthAt + 4) > cap) return nullptr;
    }
    auto texture = LoadTextureFromBytes(imageBytes);
    if (!texture) return nullptr;
    // Checks the decoded size for PNGs as well as other formats; a side equal to maxSide passes.
    if (texture->width() > maxSide || texture->height() > maxSide) {
        // Destroys the refused texture at once, as the caller receives null and has no handle to
        // do so.
        Engine::Object::DestroyImmediate(texture.get());
        return nullptr;
    }
    return texture;
}

}  // namespace App::Scripts::Utility
