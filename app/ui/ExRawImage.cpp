/*
 * Holds the loading sprite and texture loader that all raw image widgets share. Both are null
 * until SetLoadMethod runs.
 */
#include "app/ui/ExRawImage.h"

#include "engine/render/Sprite.h"

namespace Tamsine::UI {
namespace {

struct ExRawImageStatics {
    std::shared_ptr<Engine::Sprite> loadTexture;
    // Not owned, unlike the sprite: whoever installs the loader must keep it alive while widgets
    // may use it.
    ITextureLoader* textureLoader = nullptr;
};

ExRawImageStatics& RawImageStatics() {
    static ExRawImageStatics statics;
    return statics;
}

}  // namespace

void ExRawImage::SetLoadMethod(std::shared_ptr<Engine::Sprite> loadTexture, ITextureLoader* textureLoader) {
    RawImageStatics().loadTexture = std::move(loadTexture);
    RawImageStatics().textureLoader = textureLoader;
}

const std::shared_ptr<Engine::Sprite>& ExRawImage::LoadTexture() { return RawImageStatics().loadTexture; }
ITextureLoader* ExRawImage::TextureLoader() { return RawImageStatics().textureLoader; }

}  // namespace Tamsine::UI
