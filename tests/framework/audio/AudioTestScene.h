#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"

namespace AudioTests {

// A silent mono clip of `seconds` at the output rate: the tests watch positions and states.
inline std::shared_ptr<Engine::AudioClip> Clip(const std::string& name, float seconds = 10) {
    return Engine::AudioClip::Create(name, static_cast<int>(seconds * 44100), 1, 44100);
}

// The test clock and an object to hang the library's sources on.
class AudioScene {
public:
    Engine::GameObject& root() { return *root_; }
    std::shared_ptr<Engine::AudioMixerGroup> Group(const std::string& path) {
        return Engine::AudioMixer::Load("AudioMixer")->FindMatchingGroups(path).front();
    }
    std::vector<Engine::AudioSource*> Sources() { return root_->GetComponents<Engine::AudioSource>(); }
    static std::string ClipName(const Engine::AudioSource* source) {
        return source->clip() ? source->clip()->name() : "";
    }

    Engine::TestClock clock;

private:
    Engine::GameObject* root_ = Engine::GameObject::Create("Audio");
};

}  // namespace AudioTests
