#pragma once

#include <memory>
#include <string>

#include "app/audio/ISePlayer.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine::Audio {

// A sound hook for controls and animation events wired in scene data: every instance forwards to
// the one player set with SetStaticMethod, while that player lives. At most one per object: a
// second one on the same object logs an error and removes itself.
class SoundEffectPlayer final : public Engine::MonoBehaviour {
public:
    static void SetStaticMethod(std::weak_ptr<ISePlayer> sePlayer);

    void PlaySe(const std::string& key, float delay);
    void StopSe(const std::string& key);
    void PlayJingle(const std::string& key, float delay);

protected:
    void Awake() override;
};

}  // namespace Tamsine::Audio
