#pragma once

#include <memory>

#include "engine/ui/RawImage.h"

namespace Engine {
class Sprite;
}

namespace Tamsine {
class ITextureLoader;
}

namespace Tamsine::UI {

// The app's raw image widget: textures by address through one source, with the loading sprite
// shown meanwhile; start-up installs both.
class ExRawImage : public Engine::RawImage {
public:
    static void SetLoadMethod(std::shared_ptr<Engine::Sprite> loadTexture, ITextureLoader* textureLoader);
    static const std::shared_ptr<Engine::Sprite>& LoadTexture();
    static ITextureLoader* TextureLoader();
};

}  // namespace Tamsine::UI
