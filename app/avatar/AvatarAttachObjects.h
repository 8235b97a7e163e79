#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Color32.h"

namespace Engine {
class Sprite;
}  // namespace Engine

namespace Tamsine {

// The built-in objects body clips attach to bones, registered as templates under
// "Avatar/Attach/": the star "Avatar/Attach/Star", a yellow five-pointed star drawn over the body.
class AvatarAttachObjects {
public:
    static constexpr std::string_view StarPath = "Avatar/Attach/Star";
    static constexpr Engine::Color32 StarColor{250, 220, 40, 255};
    // Tip to tip, in rig units.
    static constexpr float StarWidth = 0.6f;
    static constexpr int StarSortingOrder = 950;
    static constexpr float PixelsPerUnit = 100.0f;

    // The star's sprite, made once and shared (a built-in object), its pivot at the star's centre.
    static std::shared_ptr<Engine::Sprite> StarSprite();
    // Registers the templates and their sprites, once.
    static void Register();
};

}  // namespace Tamsine
