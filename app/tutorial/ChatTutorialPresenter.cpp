/*
 * Opens the voice hint over the chat view and ties its life to a timer, the view's closing and the
 * presenter's own disposal. Opening is asynchronous, so the presenter, the view and the overlay
 * are all checked again after the wait. The composite disposable goes to the overlay and also
 * holds the subscriptions; once it is disposed, no further hint opens.
 */
#include "app/tutorial/ChatTutorialPresenter.h"

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/chat/view/NativeChatView.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "engine/core/Debug.h"
#include "engine/rx/Operators.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/Component.h"

namespace Tamsine::Tutorial {

using UI::Tutorial::TutorialOverlayPopup;

ChatTutorialPresenter::ChatTutorialPresenter(Engine::Guid id, LayerHandler& layerHandler)
    : id(id), layerHandler(layerHandler) {
    TutorialOverlayPopup::RegisterTemplate();
}

ChatTutorialPresenter::~ChatTutorialPresenter() {
    Dispose();
    *alive = false;
}

bool ChatTutorialPresenter::IsTipOpen() const { return voiceTutorialLayer.Get() != nullptr; }
TutorialOverlayPopup* ChatTutorialPresenter::VoiceTutorialLayer() const { return voiceTutorialLayer.Get(); }

Engine::Task<void> ChatTutorialPresenter::ShowVoiceMessageTutorial(UI::Chat::NativeChatView* view, float closeSec) {
    const std::shared_ptr<bool> live = alive;
    // The layer reference is set only after the wait, so the opening flag is what stops a second
    // call in between.
    if (!view || voiceTutorialLayer.Get() || opening || disposable->IsDisposed()) co_return;
    Engine::ObjectRef<UI::Chat::NativeChatView> viewRef(view);
    opening = true;
    TutorialOverlayPopup* overlay = nullptr;
    try {
        Engine::Task<TutorialOverlayPopup*> adding = layerHandler.AddOverlappingAsync<TutorialOverlayPopup>(
            LayerType::Middle, SubLayerType::TutorialOverlayPopup, Engine::Color{}, disposable);
        overlay = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The voice hint did not open: ") + error.what());
    }
    // This must come before any member is used, because the presenter may have been destroyed
    // during the wait.
    if (!*live) co_return;
    // Also reached after a failed open, so a later call can try again.
    opening = false;
    if (!overlay || overlay->Closed() || disposable->IsDisposed()) co_return;
    UI::Chat::NativeChatView* shown = viewRef.Get();
    // The view went away while the overlay was opening, so there is no button left to point at.
    if (!shown || shown->Closed()) {
        overlay->Dispose();
        co_return;
    }
    voiceTutorialLayer = overlay;
    Engine::ObjectRef<TutorialOverlayPopup> ref(overlay);
    auto closeOverlay = [ref](auto) {
        if (TutorialOverlayPopup* open = ref.Get(); open && !open->Closed()) open->Close(false);
    };
    // The reference is dropped when closing starts, so a new hint may open while the old one is
    // still closing. The comparison keeps a late event of an old overlay from clearing a newer
    // one.
    disposable->Add(Engine::TakeUntilDestroy(overlay->ClosingObservable().Where([](bool starting) { return starting; }),
                                             *overlay)
                        .Take(1)
                        .Subscribe([this, live, ref](bool) {
                            if (*live && voiceTutorialLayer == ref) voiceTutorialLayer = {};
                        }));
    disposable->Add(Engine::TakeUntilDestroy(Engine::Rx::Timer(closeSec, Engine::Clock::Game), *overlay)
                        .Subscribe(closeOverlay));
    disposable->Add(Engine::TakeUntilDestroy(shown->ClosingObservable().Where([](bool starting) { return starting; }),
                                             *overlay)
                        .Take(1)
                        .Subscribe(closeOverlay));
    overlay->SetupTailCenterMessagePop(VoiceMessageText, shown->VoiceMessageTutorialRect(), true,
                                       TutorialOverlayPopup::PopColorType::Black, {0, 0}, {-250, 0});
}

void ChatTutorialPresenter::Dispose() {
    disposable->Dispose();
    // Cleared by hand because the subscription that would do it has just ended.
    voiceTutorialLayer = {};
}

}  // namespace Tamsine::Tutorial
