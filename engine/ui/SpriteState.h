#pragma once

#include <memory>

namespace Engine {

class Sprite;

// The sprites a selectable's target image shows in each state; null keeps the image's own sprite.
struct SpriteState {
    SpriteState() = default;

    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> disabledSprite;

    friend bool operator==(const SpriteState&, const SpriteState&) = default;
};

}  // namespace Engine
