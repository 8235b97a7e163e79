#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EnumInfo.h"

namespace Engine {
class Sprite;
}

namespace Tamsine {

// The icons the tutorial bubbles show beside their text.
class TutorialSpriteHolder {
public:
    enum class IconType : std::int32_t { None = 0, Swipe = 1, Tap = 2, Pinch = 3, Notice = 4 };
    ENGINE_ENUM_IN_CLASS(IconType, None, Swipe, Tap, Pinch, Notice)

    struct IconData {
        IconType iconType = IconType::None;
        std::shared_ptr<Engine::Sprite> icon;
    };

    // The picture of the first entry of that type; none when there is no such entry.
    std::shared_ptr<Engine::Sprite> GetIcon(IconType iconType) const;

    // The table an overlay's template carries: a freshly drawn picture for each type but None.
    static std::shared_ptr<const TutorialSpriteHolder> BuiltIn();

    std::vector<IconData> iconList;
};

}  // namespace Tamsine
