#include "app/room/RoomItemObject.h"

#include "engine/audio/AudioClip.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace Tamsine {

const std::vector<Engine::ObjectRef<Engine::SpriteRenderer>>& RoomItemObject::SpriteRenderers() {
    if (!spriteRenderersCollected_) {
        spriteRenderersCollected_ = true;
        for (auto* renderer : GetComponentsInChildren<Engine::SpriteRenderer>(true)) spriteRenderers_.emplace_back(renderer);
    }
    return spriteRenderers_;
}

}  // namespace Tamsine
