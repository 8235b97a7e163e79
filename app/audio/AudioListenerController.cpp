/*
 * Adds the listener component during Awake and keeps no reference to it.
 */
#include "app/audio/AudioListenerController.h"

#include "engine/audio/AudioListener.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::Audio {

void AudioListenerController::Awake() { gameObject()->AddComponent<Engine::AudioListener>(); }

}  // namespace Tamsine::Audio
