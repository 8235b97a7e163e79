/*
 * Moves source volumes along straight lines over unscaled time. Add and Remove edit one static
 * list of fades, which the Update of the component on the root object walks each frame. A fade
 * leaves the list when its volume reaches the target, when it is replaced or removed, or when its
 * source is gone; only the first of these runs its completion.
 */
#include "framework/audio/AudioFader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace Brivel::Audio {

namespace {

// How close a faded volume must come to its target for the fade to be complete.
constexpr float fadeCompleteDistance = 0.01f;

struct FaderState {
    Engine::ObjectRef<Engine::GameObject> rootObject;
    std::vector<std::shared_ptr<AudioFader::Param>> items;
};

// The state is built on first use, and the shutdown hook is registered once along with it.
FaderState& AudioFaderState() {
    static FaderState state;
    // The fades and the fader object belong to one run of the engine.
    static Engine::PlayerLoopRegistration reset = Engine::Application::OnShutdown([] {
        auto& s = AudioFaderState();
        s.rootObject.Reset();
        s.items.clear();
    });
    return state;
}

// Matches the fade object itself, not its source, so a newer fade of the same source is left
// alone.
bool EraseFade(const std::shared_ptr<AudioFader::Param>& fade) {
    auto& items = AudioFaderState().items;
    auto it = std::find(items.begin(), items.end(), fade);
    if (it == items.end()) return false;
    items.erase(it);
    return true;
}

}  // namespace

void AudioFader::Add(Engine::AudioSource& source, float volume, float duration, std::function<void()> onComplete) {
    FaderState& state = AudioFaderState();
    // The added component claims the root role in its Awake.
    if (!state.rootObject && !source.GetComponent<AudioFader>()) source.gameObject()->AddComponent<AudioFader>();
    // Keeps at most one fade per source; two would overwrite each other's volume every frame.
    Remove(source);
    auto fade = std::make_shared<Param>();
    fade->addTime = Engine::Time::unscaledTime();
    fade->duration = duration;
    fade->endVolume = volume;
    fade->onComplete = std::move(onComplete);
    fade->src = &source;
    // Starting from the present volume avoids a jump: a fade replaced when the volume is at 0.4
    // goes on from 0.4.
    fade->startVolume = source.volume();
    state.items.push_back(std::move(fade));
}

void AudioFader::Remove(const Engine::AudioSource& source) {
    auto& items = AudioFaderState().items;
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&source](const auto& fade) { return fade->src.Get() == &source; }),
                items.end());
}

Engine::GameObject* AudioFader::RootObject() { return AudioFaderState().rootObject.Get(); }

const std::vector<std::shared_ptr<AudioFader::Param>>& AudioFader::Items() { return AudioFaderState().items; }

void AudioFader::Awake() {
    FaderState& state = AudioFaderState();
    if (!state.rootObject) {
        state.rootObject = gameObject();
        return;
    }
    // The comparison spares the root object when a second fader wakes on it.
    if (state.rootObject.Get() != gameObject()) Engine::Object::Destroy(gameObject());
}

void AudioFader::Update() {
    if (RootObject() != gameObject()) return;
    const float now = Engine::Time::unscaledTime();
    // A completion may add or replace fades: walk a copy, skipping fades that left the list.
    const auto fades = AudioFaderState().items;
    for (auto it = fades.rbegin(); it != fades.rend(); ++it) {
        const auto& fade = *it;
        const auto& items = AudioFaderState().items;
        // An earlier completion in this walk may have removed or replaced this fade; applying it
        // would overwrite the newer volume.
        if (std::find(items.begin(), items.end(), fade) == items.end()) continue;
        Engine::AudioSource* source = fade->src.Get();
        if (!source) {
            EraseFade(fade);  // its source is gone: nothing left to fade or finish
            continue;
        }
        // A zero duration counts as finished and avoids the division. Added at 10 s with a
        // duration of 2 s, a fade from 1 to 0 has t = 0.25 and volume 0.75 at 10.5 s.
        const float t =
            fade->duration != 0 ? std::clamp((now - fade->addTime) / fade->duration, 0.0f, 1.0f) : 1.0f;
        source->SetVolume(std::clamp(fade->startVolume + (fade->endVolume - fade->startVolume) * t, 0.0f, 1.0f));
        // A fade from 1 to 0 over 2 s completes once the volume is below 0.01, after about 1.98 s.
        if (!(std::fabs(source->volume() - fade->endVolume) < fadeCompleteDistance)) continue;
        // Erased before the completion runs, so an exception there cannot leave the fade to
        // complete again next frame.
        EraseFade(fade);
        if (!fade->onComplete) continue;
        try {
            fade->onComplete();
        } catch (const std::exception& error) {
            Engine::Debug::LogException(error, this);
        }
    }
}

void AudioFader::OnDestroy() {
    FaderState& state = AudioFaderState();
    // Clearing the root lets the next Add create a new fader. The list is kept, so unfinished
    // fades continue under it. A rejected duplicate leaves the root as it is.
    if (state.rootObject.Get() == gameObject() || !state.rootObject) state.rootObject.Reset();
}

}  // namespace Brivel::Audio
