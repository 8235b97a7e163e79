#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class Image;
class Sprite;
}  // namespace Engine

namespace Tamsine::UI {

// Draws an integer with one picture per digit, units first, and an optional sign picture.
class IntNumberSprites : public Engine::MonoBehaviour {
public:
    IntNumberSprites();
    ~IntNumberSprites() override;

    std::int32_t Value() const { return numberValue; }
    // Redraws.
    void SetValue(std::int32_t value);
    void UpdateNumber();

    std::int32_t numberValue = 0;
    // The pictures of the digits 0 to 9.
    std::array<std::shared_ptr<Engine::Sprite>, 10> numberSpriteArray;
    // At most this many digits are drawn (at least one).
    std::int32_t maxDigitCount = 4;
    // Units first.
    std::vector<Engine::ObjectRef<Engine::Image>> digitObjects;
    bool isShowSign = false;
    bool isShowPlusSign = true;
    Engine::ObjectRef<Engine::Image> signImage;
    std::shared_ptr<Engine::Sprite> plusSprite;
    std::shared_ptr<Engine::Sprite> minusSprite;
    bool isSetNativeSize = false;

private:
    void ShowPicture(Engine::Image& image, const std::shared_ptr<Engine::Sprite>& picture) const;
    void UpdateSign();
};

}  // namespace Tamsine::UI
