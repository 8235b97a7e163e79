/*
 * Makes resized copies of textures and averages the colour along a texture's edge. Resizing draws
 * the source through a pooled render target, so the source need not be readable, while GetColor
 * reads pixels directly and checks for that first.
 */
#include "app/utility/graphics/Texture2DExtension.h"

#include <algorithm>

#include "app/utility/graphics/RenderTargetScopes.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Rect.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"

namespace Tamsine {

std::shared_ptr<Engine::Texture2D> Texture2DExtension::ResizeTexture(const Engine::Texture& tex, int width,
                                                                     int height) {
    // Made first, so that it records the caller's target before this method activates its own.
    Detail::ActiveRenderTargetScope previous;
    Detail::PooledRenderTarget target(width, height);
    Engine::Graphics::Blit(&tex, target.get());
    Engine::RenderTexture::SetActive(target.get());
    auto texture = Engine::Texture2D::Create(width, height, Engine::TextureFormat::RGBA32, true);
    texture->ReadPixels(Engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    texture->Apply();
    return texture;
}

Engine::Color Texture2DExtension::GetColor(const Engine::Texture2D* tex, Engine::Color defColor, int sampleCount,
                                           Direction direction) {
    if (!tex || !tex->IsAlive() || !tex->isReadable()) return defColor;
    int length = 0;
    switch (direction) {
        case Direction::Top:
        case Direction::Bottom: length = tex->width(); break;
        case Direction::Left:
        case Direction::Right: length = tex->height(); break;
        default: throw Engine::ArgumentOutOfRangeException("direction");
    }
    if (sampleCount < 1) return defColor;
    // The minimum of 1 keeps the loop moving when there are fewer pixels than samples. A length of
    // 100 with sampleCount 10 gives step 9 and reads 0, 9 .. 99: twelve pixels, which is why the
    // sum is divided by count and not by sampleCount.
    const int step = std::max(1, (length - 1) / sampleCount);
    float r = 0, g = 0, b = 0;
    int count = 0;
    for (int i = 0; i < length; i += step) {
        Engine::Color p;
        switch (direction) {
            case Direction::Top: p = tex->GetPixel(i, 0); break;
            case Direction::Bottom: p = tex->GetPixel(i, tex->height() - 1); break;
            case Direction::Left: p = tex->GetPixel(0, i); break;
            case Direction::Right: p = tex->GetPixel(tex->width() - 1, i); break;
        }
        // A channel of 0.2 at alpha 0.5 adds 0.1 + 0.5 = 0.6; a fully transparent pixel adds
        // white.
        r += p.r * p.a + (1 - p.a);
        g += p.g * p.a + (1 - p.a);
        b += p.b * p.a + (1 - p.a);
        ++count;
    }
    return Engine::Color(r / count, g / count, b / count, 1);
}

}  // namespace Tamsine
