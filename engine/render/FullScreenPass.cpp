#include "engine/render/FullScreenPass.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPass.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace Engine {

void FullScreenPass::Blit(const Texture& source, RenderTexture& destination, const Material* material) {
    ENGINE_ASSERT_MAIN_THREAD("FullScreenPass::Blit");
    if (!source.IsAlive() || !destination.IsAlive()) ThrowMissingObject();
    // Reading and writing one texture: the pass reads a snapshot, as a GPU reads the old pixels.
    std::shared_ptr<Texture2D> snapshot;
    const Texture* input = &source;
    if (&source == &destination) {
        snapshot = Texture2D::Create(source.width(), source.height());
        auto from = source.pixelBuffer();
        std::copy(from.begin(), from.end(), snapshot->pixelBuffer().begin());
        snapshot->SetFilterMode(source.filterMode());
        snapshot->SetWrapMode(source.wrapMode());
        input = snapshot.get();
    }
    std::shared_ptr<const MaterialPass> pass = material ? material->pass() : nullptr;
    if (pass) {
        MaterialContext context(material, nullptr, input);
        pass->Blit(context, *input, destination);
    } else if (input->width() == destination.width() && input->height() == destination.height()) {
        auto from = input->pixelBuffer();
        destination.DiscardDeferredClear();
        std::copy(from.begin(), from.end(), destination.pixelBuffer().begin());
    } else {
        Rasterizer rasterizer(RenderTarget::Of(destination));
        RasterState state;
        state.texture = input;
        state.blend = BlendState::Off();
        rasterizer.DrawRect(
            Rect(0, 0, static_cast<float>(destination.width()), static_cast<float>(destination.height())), state);
    }
    if (snapshot) Object::DestroyImmediate(snapshot.get());
    destination.IncrementUpdateCount();
    RenderTexture::SetActive(&destination);
}

}  // namespace Engine
