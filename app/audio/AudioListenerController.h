#pragma once

#include "engine/scene/MonoBehaviour.h"

namespace Tamsine::Audio {

// Puts the audio listener on its own object when it wakes, so the listener lives as long as it.
class AudioListenerController final : public Engine::MonoBehaviour {
protected:
    void Awake() override;
};

}  // namespace Tamsine::Audio
