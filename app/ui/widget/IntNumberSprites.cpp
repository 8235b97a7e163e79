/*
 * Splits an integer into decimal digits and puts a sprite on one image for each, starting at the
 * units, then handles the sign image by itself. A redraw first hides the images and reactivates
 * just those the current value needs.
 */
#include "app/ui/widget/IntNumberSprites.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace Tamsine::UI {

IntNumberSprites::IntNumberSprites() = default;
IntNumberSprites::~IntNumberSprites() = default;

void IntNumberSprites::SetValue(std::int32_t value) {
    numberValue = value;
    UpdateNumber();
}

void IntNumberSprites::UpdateNumber() {
    for (const auto& digit : digitObjects)
        if (Engine::Image* image = digit.Get()) image->gameObject()->SetActive(false);

    // In 64 bits, so that the smallest 32-bit value has a magnitude.
    std::int64_t magnitude = numberValue;
    if (magnitude < 0) magnitude = -magnitude;
    // Bounded by the images at hand as well, so an empty list draws no digits. With four places
    // 12345 shows as 2345, since the higher digits are cut off.
    const std::size_t shown =
        std::min(static_cast<std::size_t>(std::max(maxDigitCount, std::int32_t{1})), digitObjects.size());
    for (std::size_t position = 0; position < shown; ++position) {
        if (Engine::Image* image = digitObjects[position].Get()) {
            ShowPicture(*image, numberSpriteArray[static_cast<std::size_t>(magnitude % 10)]);
        }
        magnitude /= 10;
        // Tested after drawing, so zero still shows one digit and higher places stay hidden
        // instead of showing leading zeros.
        if (magnitude == 0) break;
    }
    UpdateSign();
}

void IntNumberSprites::UpdateSign() {
    Engine::Image* sign = signImage.Get();
    if (!sign) return;
    sign->gameObject()->SetActive(false);
    if (!isShowSign) return;
    // Zero counts as positive here.
    if (numberValue >= 0 && isShowPlusSign)
        ShowPicture(*sign, plusSprite);
    else if (numberValue < 0)
        ShowPicture(*sign, minusSprite);
}

void IntNumberSprites::ShowPicture(Engine::Image& image, const std::shared_ptr<Engine::Sprite>& picture) const {
    image.SetSprite(picture);
    if (isSetNativeSize) image.SetNativeSize();
    image.gameObject()->SetActive(true);
}

}  // namespace Tamsine::UI
