#pragma once

#include <memory>
#include <vector>

#include "app/room/RoomItemType.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class AudioClip;
}  // namespace Engine

namespace Tamsine {

// On the root of every room item template: what the item is, its avatar slots (places), its
// music (music items) and its renderers.
class RoomItemObject : public Engine::MonoBehaviour {
public:
    ::Tamsine::RoomItemType roomItemType = ::Tamsine::RoomItemType::None;
    // One entry per avatar slot of a place item.
    std::vector<Engine::Vector3> position;
    std::vector<float> scale;
    // Euler angles in degrees.
    std::vector<Engine::Vector3> angle;
    std::shared_ptr<Engine::AudioClip> soundAsset;
    // Where a preview of the music starts; -1 when the template does not say.
    float previewStartAtSeconds = -1;

    ::Tamsine::RoomItemType RoomItemType() const { return roomItemType; }
    void SetRoomItemType(::Tamsine::RoomItemType value) { roomItemType = value; }
    const std::vector<Engine::Vector3>& Position() const { return position; }
    const std::vector<float>& Scale() const { return scale; }
    const std::vector<Engine::Vector3>& Angle() const { return angle; }
    const std::shared_ptr<Engine::AudioClip>& SoundAsset() const { return soundAsset; }
    void SetSoundAsset(std::shared_ptr<Engine::AudioClip> value) { soundAsset = std::move(value); }
    float PreviewStartAtSeconds() const { return previewStartAtSeconds; }

    // Every sprite renderer of the item's tree, inactive ones included, in hierarchy order.
    // Collected on first use and kept: renderers added later are not seen.
    // Inline so that the template kinds can register the component without linking the rooms.
    const std::vector<Engine::ObjectRef<Engine::SpriteRenderer>>& SpriteRenderers() {
        if (!spriteRenderersCollected_) {
            spriteRenderersCollected_ = true;
            for (auto* renderer : GetComponentsInChildren<Engine::SpriteRenderer>(true))
                spriteRenderers_.emplace_back(renderer);
        }
        return spriteRenderers_;
    }

private:
    std::vector<Engine::ObjectRef<Engine::SpriteRenderer>> spriteRenderers_;
    bool spriteRenderersCollected_ = false;
};

}  // namespace Tamsine
