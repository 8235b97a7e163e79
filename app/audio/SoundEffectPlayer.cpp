/*
 * Passes sound requests from scene components on to one shared player that this code does not own.
 * Until a player is set, or once it is gone, requests do nothing.
 */
#include "app/audio/SoundEffectPlayer.h"

#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::Audio {

namespace {

std::weak_ptr<ISePlayer>& SharedSePlayer() {
    static std::weak_ptr<ISePlayer> player;
    return player;
}

}  // namespace

void SoundEffectPlayer::SetStaticMethod(std::weak_ptr<ISePlayer> sePlayer) { SharedSePlayer() = std::move(sePlayer); }

void SoundEffectPlayer::PlaySe(const std::string& key, float delay) {
    // The locked pointer keeps the player alive until the call returns, even if its last other
    // owner lets go meanwhile.
    if (auto player = SharedSePlayer().lock()) player->PlaySe(key, delay);
}

void SoundEffectPlayer::StopSe(const std::string& key) {
    if (auto player = SharedSePlayer().lock()) player->StopSe(key);
}

void SoundEffectPlayer::PlayJingle(const std::string& key, float delay) {
    if (auto player = SharedSePlayer().lock()) player->PlayJingle(key, delay);
}

void SoundEffectPlayer::Awake() {
    // The instance GetComponent returns is the one that stays.
    if (GetComponent<SoundEffectPlayer>() == this) return;
    Engine::Debug::LogError("The object '" + name() + "' already has a SoundEffectPlayer; another is not added.", this);
    Engine::Object::Destroy(this);
}

}  // namespace Tamsine::Audio
