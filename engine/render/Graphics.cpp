#include "engine/render/Graphics.h"

#include <memory>

#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/render/Rasterizer.h"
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
    // The quad a camera would draw with a blit-copy material: the same filter, blending off.
    // The screen has no alpha channel.
    Rasterizer rasterizer(RenderTarget::Of(*target, dest == nullptr));
    RasterState state;
    state.texture = source;
    state.blend = BlendState::Off();
    rasterizer.DrawRect(Rect(0, 0, static_cast<float>(target->width()), static_cast<float>(target->height())), state,
                        Color::white(), Rect(offset.x, offset.y, scale.x, scale.y));
    if (snapshot) Object::DestroyImmediate(snapshot.get());
    target->IncrementUpdateCount();
    RenderTexture::SetActive(dest);
}

}  // namespace Engine
