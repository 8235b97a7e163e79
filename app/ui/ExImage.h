#pragma once

#include <memory>

#include "engine/ui/Image.h"

namespace Engine {
class Sprite;
}

namespace Tamsine {
class ISpriteLoader;
}

namespace Tamsine::UI {

// The app's image widget. Every instance shows the same icon when there is nothing to show and
// while its sprite loads, and loads through the same source; start-up installs them.
class ExImage : public Engine::Image {
public:
    static void SetLoadMethod(std::shared_ptr<Engine::Sprite> noneIcon, std::shared_ptr<Engine::Sprite> loadIcon,
                              ISpriteLoader* spriteLoader);
    static const std::shared_ptr<Engine::Sprite>& NoneIcon();
    static const std::shared_ptr<Engine::Sprite>& LoadIcon();
    static ISpriteLoader* SpriteLoader();
};

}  // namespace Tamsine::UI
