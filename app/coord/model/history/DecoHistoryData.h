#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/coord/DecoHistoryAction.h"
#include "app/coord/DecoHistoryType.h"
#include "app/coord/DecoItem.h"
#include "app/coord/TextSize.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "framework/input/NativeEditText.h"

namespace Engine {
class GameObject;
}

namespace Tamsine {
class Avatar;
class Dragger;
}  // namespace Tamsine

namespace Tamsine::Coord {

// One entry of a decoration undo step: what a decoration or a placed avatar was before the
// change.
struct DecoHistoryData {
    // The decoration's id, or the avatar id as decimal text.
    std::string Id;
    DecoHistoryType Type = DecoHistoryType::Avatar;
    std::int64_t AvatarId = 0;
    DecoHistoryAction Action = DecoHistoryAction::Add;
    // Local placement before the change.
    Engine::Vector3 Position;
    Engine::Quaternion Rotation;
    Engine::Vector3 Scale = Engine::Vector3::one();
    Engine::ObjectRef<Engine::GameObject> SceneObject;
    std::int32_t TextType = 0;
    Engine::Color TextColor;
    Engine::Color TextBgColor;
    Coord::TextSize TextSize = Coord::TextSize::S;
    Brivel::Input::NativeEditText::HAlign TextAlign{};
    // The text, the GIF address or the balloon's text.
    std::optional<std::string> Value;
    std::optional<std::string> BalloonKey;
    bool IsFlip = false;

    DecoHistoryData() = default;
    // A placed avatar, by its drag handle.
    DecoHistoryData(DecoHistoryAction action, std::int64_t avatarId, const Dragger& dragger);
    // A rendered avatar taken out of the picture, relative to the default avatar place.
    DecoHistoryData(std::int64_t avatarId, const Tamsine::Avatar& avatar);
    // A decoration moved by its drag handle.
    explicit DecoHistoryData(const Dragger& dragger);
    DecoHistoryData(DecoHistoryAction action, const DecoItem& deco);

    // The avatar that another one replaced.
    static DecoHistoryData CreateReplaceAvatarHistoryData(std::int64_t previousAvatarId);
};

}  // namespace Tamsine::Coord
