/*
 * Builds an avatar's tap area and routes its taps to callers. The constructor creates the node
 * with collider and handler, hangs it under the avatar, then puts it on the tap layer. It keeps
 * only object references, so SetEsaTapAction checks that the handler is still there before
 * subscribing.
 */
#include "app/avatar/AvatarTapController.h"

#include <string>
#include <utility>

#include "app/avatar/Avatar.h"
#include "app/define/LayerDefine.h"
#include "app/home/ObjectTapHandler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Debug.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"

namespace Tamsine {
namespace {

// Looks the layer up by name and, if that fails, registers the layers and tries once more; a
// negative result means it is still unknown.
int TapLayer() {
    int layer = Engine::LayerMask::NameToLayer(AvatarTapController::TARGET_LAYER);
    if (layer < 0) {
        LayerDefine::RegisterLayers();
        layer = Engine::LayerMask::NameToLayer(AvatarTapController::TARGET_LAYER);
    }
    // On the default layer the area would take clicks from cameras that leave taps out.
    if (layer < 0) Engine::Debug::LogError("The layer AvatarTap could not be named; the tap area stays on Default.");
    return layer;
}

}  // namespace

AvatarTapController::AvatarTapController(Avatar& avatar) {
    Engine::GameObject* area = Engine::GameObject::Create(std::string(TARGET_OBJECT_NAME));
    auto* collider = area->AddComponent<Engine::BoxCollider>();
    collider->SetCenter({DEFAULT_COLLIDER_CENTER_X, DEFAULT_COLLIDER_CENTER_Y, 0});
    collider->SetSize({DEFAULT_COLLIDER_SIZE_W, DEFAULT_COLLIDER_SIZE_Y, 0});
    auto* handler = area->AddComponent<Home::ObjectTapHandler>();
    // Local placement kept: the area sits at the avatar's origin, in the avatar's space.
    area->transform()->SetParent(avatar.transform(), false);
    if (const int layer = TapLayer(); layer >= 0) area->SetLayer(layer);
    _colliderGameObject = area;
    _esaTapHandler = handler;
}

// Each call adds a subscription and replaces none: after two calls one tap runs both actions. An
// empty action or a destroyed area is ignored. The subscription owns the action and does not refer
// to this controller.
void AvatarTapController::SetEsaTapAction(std::function<void(std::int32_t)> tapAction, std::int32_t esaIndex) {
    Home::ObjectTapHandler* handler = _esaTapHandler.Get();
    if (!handler || !tapAction) return;
    Engine::TakeUntilDestroy(handler->OnTapped(), *handler)
        .Subscribe([tapAction = std::move(tapAction), esaIndex](Engine::Rx::Unit) { tapAction(esaIndex); });
}

}  // namespace Tamsine
