/*
 * Turns a clip's "PlaySe" event into a call of one handler shared by all receivers, which
 * SetStaticMethod stores and engine shutdown clears.
 */
#include "app/utility/animation/AnimationEventReceiver.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/MainThread.h"

namespace Tamsine {
namespace {

struct SoundRequestHandler {
    SoundRequestHandler() : shutdown(Engine::Application::OnShutdown([this] { playAudio = nullptr; })) {}

    AnimationEventReceiver::PlayAudioDelegate playAudio;
    Engine::PlayerLoopRegistration shutdown;
};

SoundRequestHandler& SoundRequestHandlerOf(const char* what) {
    ENGINE_ASSERT_MAIN_THREAD(what);
    // Built on first use, by binding or by playing, so the shutdown hook is registered from that
    // moment on.
    static SoundRequestHandler handler;
    return handler;
}

}  // namespace

AnimationEventReceiver::AnimationEventReceiver() {
    RegisterAnimationEventString("PlaySe", [this](const std::string& value) { PlaySe(value); });
}

void AnimationEventReceiver::SetStaticMethod(PlayAudioDelegate playAudio) {
    SoundRequestHandlerOf("AnimationEventReceiver::SetStaticMethod").playAudio = std::move(playAudio);
}

void AnimationEventReceiver::PlaySe(const std::string& value) {
    if (value.empty()) return;
    // A copy is called, so the running handler stays alive even if it rebinds or clears the shared
    // one.
    const auto playAudio = SoundRequestHandlerOf("AnimationEventReceiver::PlaySe").playAudio;
    if (playAudio) playAudio(Audio::AudioGroup::Se, value, false, 0.0f);
}

}  // namespace Tamsine
