#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/rx/Observable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine

namespace Tamsine::UI::Chat {

// A voice message's clip from its address and the room's archive password.
using GetAudioClipFunc = std::function<Engine::Task<std::shared_ptr<Engine::AudioClip>>(
    const std::string& url, const std::string& password, Engine::CancellationToken cancellation)>;

// What the chat view asks of its cells when the list creates them. A cell that offers the message
// menu implements the first; a cell that plays voice the second as well.
class IMenuOpenCell {
public:
    virtual ~IMenuOpenCell() = default;
    // The message id of each long press.
    virtual Engine::Rx::Observable<std::string> MenuOpenObservable() const = 0;
};

class IVoicePlayCell {
public:
    virtual ~IVoicePlayCell() = default;
    // The view's one audio source (borrowed, it outlives its cells) and its clip loader.
    virtual void Initialize(Engine::AudioSource* audioSource, GetAudioClipFunc getAudioClip) = 0;
};

}  // namespace Tamsine::UI::Chat
