#include "engine/render/Graphics.h"

#include <memory>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/render/Texture2D.h"

namespace Engine {

void Graphics::Blit(const Texture* source, RenderTexture* dest, Vector2 scale, Vector2 offset) {
    ENGINE_ASSERT_MAIN_THREAD("Graphics::Blit");
    if (!source) throw ArgumentNullException("source");
    RenderTexture* target = dest ? dest : &ScreenBuffer::texture();
    // Blitting a texture onto itself samples a snapshot, as a GPU would read the old contents.
    std::shared_ptr<Texture2D> snapshot;
    if (source == target) {
        snapshot = Texture2D::Create(source->width(), source->height());
        auto from = source->pixelBuffer();
        auto to = snapshot->pixelBuffer();
        std::copy(from.begin(), from.end(), to.begin());
        snapshot->SetFilterMode(source->filterMode());
        snapshot->SetWrapMode(source->wrapMode());
        source = snapshot.get();
    } else {
        source->pixelBuffer();  // throws for a destroyed source before anything is written
    }
    auto pixels = target->pixelBuffer();
    const int width = target->width();
    const int height = target->height();
    for (int y = 0; y < height; ++y) {
        float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * scale.y + offset.y;
        for (int x = 0; x < width; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * scale.x + offset.x;
            pixels[static_cast<std::size_t>(y) * width + x] = Color32(source->Sample(u, v));
        }
    }
    if (snapshot) Object::DestroyImmediate(snapshot.get());
    target->IncrementUpdateCount();
    RenderTexture::SetActive(dest);
}

}  // namespace Engine
