#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/ui/chat/ChatCellHooks.h"
#include "app/ui/chat/NativeChatItemData.h"
#include "app/ui/chat/NativeChatMessageCell.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {
class AudioClip;
class AudioSource;
class GameObject;
class Slider;
}  // namespace Engine

namespace Tamsine::UI {
class ExButton;
class ExTmpText;
}  // namespace Tamsine::UI

namespace Tamsine::UI::Chat {

class NativeChatMessageBalloon;

// A voice message with its player. Every voice cell of a list shares the list's one audio source,
// so starting one stops the other; the position lives in the record, so a re-bound cell resumes it.
class NativeChatVoiceItem : public NativeChatMessageCell, public IMenuOpenCell, public IVoicePlayCell {
public:
    class Data final : public NativeChatItemData {
    public:
        Data(Fields fields, std::string voiceUrl, std::string voicePassword)
            : NativeChatItemData(std::move(fields)),
              voiceUrl(std::move(voiceUrl)),
              voicePassword(std::move(voicePassword)) {}

        const std::string voiceUrl;
        // The room's archive password: a secret, never logged or shown.
        const std::string voicePassword;
        // Playback position in seconds.
        float voiceTimeSec = 0;
        std::shared_ptr<Engine::AudioClip> voiceClip;
    };

    static constexpr const char* TemplatePath = "UI/Chat/NativeChatVoiceItem";

    // Set by the template.
    Engine::ObjectRef<ExButton> voiceButton;
    Engine::ObjectRef<NativeChatMessageBalloon> messageBalloon;
    Engine::ObjectRef<Engine::Slider> slider;
    Engine::ObjectRef<ExTmpText> playTimeText;
    Engine::ObjectRef<ExButton> menuButton;
    Engine::ObjectRef<Engine::GameObject> playIcon;
    Engine::ObjectRef<Engine::GameObject> pauseIcon;

    // Once per new cell, by the list's owner: the list's one source and the voice loader, which
    // downloads or reads from its cache, opens the archive with the password and decodes the clip.
    void Initialize(Engine::AudioSource* audioSource, GetAudioClipFunc getAudioClip) override;

    // The message id of the row whose menu button was held.
    Engine::Rx::Observable<std::string> MenuOpenObservable() const override { return menuOpen; }

    // Loads the record's clip when it has none and plays it from its position until it ends, is
    // paused or another voice takes the source; one that played to its end starts over next time.
    Engine::Task<void> PlayVoice(std::shared_ptr<Data> item);
    // Playing until disposed: the pause icon, and the next press of the voice button pauses.
    Engine::Disposable PlayingScope();
    void ResetPlayTime();
    bool CanReuse() override { return !isPlaying; }

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    bool IsPlaying() const { return isPlaying; }
    const std::shared_ptr<Data>& CurrentData() const { return current; }
    // "MM:SS" of a position; a position that is not a finite number of seconds shows as 0.
    static std::string FormatPlayTime(float seconds);
    // Whether a position ends the clip: both rounded to whole seconds, halves to even, are equal.
    static bool IsAtEnd(float positionSec, float lengthSec);

protected:
    void OnDestroy() override;

private:
    void ShowPosition(float seconds, float lengthSec);
    void ShowPlaying(bool playing);

    std::shared_ptr<Data> current;
    Engine::ObjectRef<Engine::AudioSource> audioSource;
    GetAudioClipFunc getAudioClip;
    bool isPlaying = false;
    // The voice button was pressed again within the current playing scope.
    bool pauseRequested = false;
    Engine::Rx::Subject<std::string> menuOpen;
    Engine::CompositeDisposable created;
};

}  // namespace Tamsine::UI::Chat
