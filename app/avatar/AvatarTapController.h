#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Object.h"

namespace Engine {
class GameObject;
}  // namespace Engine

namespace Tamsine {

class Avatar;
namespace Home {
class ObjectTapHandler;
}  // namespace Home

// An invisible tap area over an avatar: a node under the avatar's node, on the "AvatarTap" layer,
// with a flat box collider over the figure and a tap handler. The area lives with the avatar's
// node, not with this object.
class AvatarTapController {
public:
    static constexpr std::string_view TARGET_LAYER = "AvatarTap";
    static constexpr std::string_view TARGET_OBJECT_NAME = "AvatarTapArea";
    static constexpr float DEFAULT_COLLIDER_CENTER_X = 0;
    static constexpr float DEFAULT_COLLIDER_CENTER_Y = 4.36f;
    static constexpr float DEFAULT_COLLIDER_SIZE_W = 5;
    static constexpr float DEFAULT_COLLIDER_SIZE_Y = 9.4f;

    explicit AvatarTapController(Avatar& avatar);

    // Every tap of the area calls tapAction with esaIndex, for as long as the area lives.
    void SetEsaTapAction(std::function<void(std::int32_t)> tapAction, std::int32_t esaIndex);

    // Null once the avatar's node is gone.
    Engine::GameObject* ColliderGameObject() const { return _colliderGameObject.Get(); }

private:
    Engine::ObjectRef<Engine::GameObject> _colliderGameObject;
    Engine::ObjectRef<Home::ObjectTapHandler> _esaTapHandler;
};

}  // namespace Tamsine
