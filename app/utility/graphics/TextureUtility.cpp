#include "app/utility/graphics/TextureUtility.h"

#include <algorithm>
#include <cmath>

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
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(value, -1.0e9f, 1.0e9f));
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
    const int totalWidth = TextureTrimPixels(totalSize.x), totalHeight = TextureTrimPixels(totalSize.y);
    Tamsine::Detail::ActiveRenderTargetScope previous;
    Tamsine::Detail::PooledRenderTarget target(totalWidth, totalHeight, 32);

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
    const Engine::Vector2 offset(static_cast<float>(x) / totalSize.x, static_cast<float>(y) / totalSize.y);
    const Engine::Vector2 scale(static_cast<float>(std::min(w, totalWidth - x)) / totalSize.x,
                                static_cast<float>(std::min(h, totalHeight - y)) / totalSize.y);
    Engine::Graphics::Blit(&texture, target.get(), scale, offset);
    return CreateTexture(*target, Engine::TextureFormat::ARGB32);
}

std::shared_ptr<Engine::Texture2D> TextureUtility::ConvertTransparentToSolidColor(const Engine::Texture2D& original,
                                                                                  Engine::Color bgColor) {
    std::vector<Engine::Color> pixels = original.GetPixels();
    auto result = Engine::Texture2D::Create(original.width(), original.height(), Engine::TextureFormat::RGBA32, true);
    for (Engine::Color& p : pixels) {
        if (p.a >= 1) continue;
        const float a = Engine::Mathf::Clamp01(p.a);
        p = Engine::Color(Engine::Mathf::Lerp(bgColor.r, p.r, a), Engine::Mathf::Lerp(bgColor.g, p.g, a),
                          Engine::Mathf::Lerp(bgColor.b, p.b, a), 1);
    }
    result->SetPixels(pixels);
    result->Apply();
    return result;
}

std::shared_ptr<Engine::Texture2D> TextureUtility::LoadTextureFromBytes(std::span<const std::uint8_t> imageBytes) {
    auto texture = Engine::Texture2D::Create(2, 2);
    if (texture->LoadImage(imageBytes)) return texture;
    Engine::Debug::LogWarning("Failed to load texture from byte array.");
    return nullptr;
}

std::shared_ptr<Engine::Texture2D> TextureUtility::LoadCappedTextureFromBytes(std::span<const std::uint8_t> imageBytes,
                                                                          int maxSide) {
    if (Engine::ImageCodec::DetectType(imageBytes) == Engine::ImageFileType::Png) {
        // Signature (8), IHDR length (4) and type (4), then width and height, big-endian.
        constexpr std::size_t WidthAt = 16;
        if (imageBytes.size() < WidthAt + 8) return nullptr;
        const auto side = [&](std::size_t at) {
            return std::uint32_t{imageBytes[at]} << 24 | std::uint32_t{imageBytes[at + 1]} << 16 |
                   std::uint32_t{imageBytes[at + 2]} << 8 | std::uint32_t{imageBytes[at + 3]};
        };
        const auto cap = static_cast<std::uint32_t>(std::max(maxSide, 0));
        if (side(WidthAt) > cap || side(WidthAt + 4) > cap) return nullptr;
    }
    auto texture = LoadTextureFromBytes(imageBytes);
    if (!texture) return nullptr;
    if (texture->width() > maxSide || texture->height() > maxSide) {
        Engine::Object::DestroyImmediate(texture.get());
        return nullptr;
    }
    return texture;
}

}  // namespace App::Scripts::Utility
