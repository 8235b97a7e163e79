#pragma once

#include <memory>

#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
namespace UI::Chat {
class NativeChatView;
}
namespace UI::Tutorial {
class TutorialOverlayPopup;
}
}  // namespace Tamsine

namespace Tamsine::Tutorial {

// The chat screen's voice hint: who can receive voice messages, in a bubble at the voice button.
// Shown as often as asked, one at a time; it closes by itself and stores nothing.
class ChatTutorialPresenter {
public:
    static constexpr const char* VoiceMessageText =
        "ボイスメッセージを送ることができるユーザー\n・相互フォロー\n・フォローされている\n・あなたのファン";

    // The layer facade is borrowed and must outlive the presenter.
    ChatTutorialPresenter(Engine::Guid id, LayerHandler& layerHandler);
    ~ChatTutorialPresenter();
    ChatTutorialPresenter(const ChatTutorialPresenter&) = delete;
    ChatTutorialPresenter& operator=(const ChatTutorialPresenter&) = delete;

    const Engine::Guid& Guid() const { return id; }

    // Unless a hint is open, opens one at the view's voice button that closes after closeSec
    // seconds or when the view starts closing. Ends once the hint is set up or skipped.
    Engine::Task<void> ShowVoiceMessageTutorial(UI::Chat::NativeChatView* view, float closeSec);
    // True from the hint's opening until it starts closing.
    bool IsTipOpen() const;
    UI::Tutorial::TutorialOverlayPopup* VoiceTutorialLayer() const;

    // Ends the subscriptions and closes an open hint at once.
    void Dispose();

private:
    const Engine::Guid id;
    LayerHandler& layerHandler;
    std::shared_ptr<Engine::CompositeDisposable> disposable = std::make_shared<Engine::CompositeDisposable>();
    Engine::ObjectRef<UI::Tutorial::TutorialOverlayPopup> voiceTutorialLayer;
    // Set while an overlay is being opened: a second call then is as one while it is open.
    bool opening = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Tutorial
