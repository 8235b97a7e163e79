/*
 * Shows the hints around the create button, the new-post menus and the choice view, and hands the
 * item list's steps to a helper built on demand. A hook first checks the tutorial record, then
 * OpenOverlay asks the layer handler for an overlay, and the hook fills it with text. Screens or
 * the presenter itself may go while an overlay opens, so coroutines copy the `alive` flag before
 * suspending and test it before touching members again. Overlays and subscriptions are held in
 * `disposable`, so one Dispose ends them together.
 */
#include "app/tutorial/PostCreateTutorialPresenter.h"

#include <exception>
#include <string>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/tutorial/PostCreateAvatarSceneTutorial.h"
#include "app/tutorial/PostCreateTutorialModel.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/Operators.h"
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::Tutorial {

using UI::Tutorial::TutorialOverlayPopup;

// Leaves layerHandler null, so CanShow is false even when a model is given. OnOpenPostCreateMenu
// and OnCustomAvatarFromChoiceView need the model alone and still write to the record.
PostCreateTutorialPresenter::PostCreateTutorialPresenter(PostCreateTutorialModel* model) : model(model) {}

PostCreateTutorialPresenter::PostCreateTutorialPresenter(Engine::Guid id, PostCreateTutorialModel& model,
                                                         LayerHandler& layerHandler)
    : id(id), model(&model), layerHandler(&layerHandler) {
    // Done in the constructor that makes showing possible, so it precedes any request OpenOverlay
    // makes to the layer handler.
    TutorialOverlayPopup::RegisterTemplate();
}

// Dispose comes first, while `alive` is still true and the members are valid. The flag outlives
// the object through the copies that coroutines and callbacks hold, which is how they learn that
// `this` is gone.
PostCreateTutorialPresenter::~PostCreateTutorialPresenter() {
    Dispose();
    *alive = false;
}

// After an explicit Dispose `alive` stays true, so the disposed check is what stops later hooks
// and those resuming from a wait.
bool PostCreateTutorialPresenter::CanShow() const { return model && layerHandler && !disposable->IsDisposed(); }

TutorialOverlayPopup* PostCreateTutorialPresenter::PostCreateTutorialLayer() const {
    return postCreateTutorialLayer.Get();
}

TutorialOverlayPopup* PostCreateTutorialPresenter::CoordConfirmTutorialLayer() const {
    return coordConfirmTutorialLayer.Get();
}

// Gives an overlay that is open and usable at the moment of return, or null. Callers still test
// their own `live` copy, since null alone does not tell them whether members may be touched.
Engine::Task<TutorialOverlayPopup*> PostCreateTutorialPresenter::OpenOverlay(LayerType layer, bool keep) {
    const std::shared_ptr<bool> live = alive;
    TutorialOverlayPopup* overlay = nullptr;
    try {
        // A kept overlay is handed the presenter's `disposable` as its owner. Without `keep` the
        // owner is null, and the caller must arrange the closing.
        Engine::Task<TutorialOverlayPopup*> adding = layerHandler->AddOverlappingAsync<TutorialOverlayPopup>(
            layer, SubLayerType::TutorialOverlayPopup, Engine::Color{}, keep ? disposable : nullptr);
        overlay = co_await adding;
    } catch (const std::exception& error) {
        // A failed opening ends here as a warning and a null overlay, so the flow that asked for
        // the hint goes on without it.
        Engine::Debug::LogWarning(std::string("The post-creation hint did not open: ") + error.what());
    }
    if (!*live) {
        // Nobody is left to close one that the presenter does not hold.
        if (overlay && !keep && !overlay->Closed()) overlay->Dispose();
        co_return nullptr;
    }
    // Reading `disposable` is allowed here because the `live` test has passed. An overlay that was
    // not kept has to be disposed by hand when the presenter was disposed during the opening; a
    // kept one belongs to `disposable`.
    if (overlay && (overlay->Closed() || disposable->IsDisposed())) {
        if (!keep && !overlay->Closed()) overlay->Dispose();
        overlay = nullptr;
    }
    co_return overlay;
}

// ---- the create button

void PostCreateTutorialPresenter::SetupPostCreateTutorial(Engine::Rx::Observable<Engine::Rx::Unit> swipes,
                                                          Engine::RectTransform* createButton) {
    // Noted before the guards, so Calls also lists requests that show nothing.
    calls.push_back("SetupPostCreateTutorial");
    if (!CanShow() || !createButton || model->IsClickCreateButtonPostOnce()) return;
    const std::shared_ptr<bool> live = alive;
    const Engine::ObjectRef<Engine::RectTransform> button(createButton);
    // The count is saved, so a user who swiped in an earlier session gets the bubble without a new
    // swipe.
    if (model->GetPostSwipeCountUntilCreatePost() >= PostCreateTutorialModel::PostCreateSwipeCount) {
        ShowPostCreateTutorial(createButton, swipes).Forget();
        return;
    }
    PostCreateTutorialModel* const record = model;
    // Ends both subscriptions below at the first swipe after the button was recorded as clicked,
    // so counting stops too.
    const Engine::Rx::Observable<Engine::Rx::Unit> untilTapped =
        swipes.TakeWhile([record](Engine::Rx::Unit) { return !record->IsClickCreateButtonPostOnce(); });
    // Counting first, so that the swipe that reaches the count also shows the bubble.
    disposable->Add(untilTapped.Subscribe([record](Engine::Rx::Unit) { record->IncrementPostSwipeCountUntilCreatePost(); }));
    // With a required count of 1 and a saved count of 0, the first swipe raises the count to 1 and
    // passes this filter. Take(1) keeps further swipes from asking again.
    disposable->Add(untilTapped
                        .Where([record](Engine::Rx::Unit) {
                            return record->GetPostSwipeCountUntilCreatePost() >=
                                   PostCreateTutorialModel::PostCreateSwipeCount;
                        })
                        .Take(1)
                        .Subscribe([this, live, button, swipes](Engine::Rx::Unit) {
                            if (*live) ShowPostCreateTutorial(button.Get(), swipes).Forget();
                        }));
}

Engine::Task<AbstractSubLayer*> PostCreateTutorialPresenter::ShowPostCreateTutorial(
    Engine::RectTransform* createButton, Engine::Rx::Observable<Engine::Rx::Unit> swipes) {
    // The open bubble is returned ahead of the other checks. During the delay and the opening this
    // reference is still empty, and openingPostCreate turns a second caller away instead.
    if (TutorialOverlayPopup* open = postCreateTutorialLayer.Get()) co_return open;
    if (!CanShow() || !createButton || openingPostCreate) co_return nullptr;
    const std::shared_ptr<bool> live = alive;
    const Engine::ObjectRef<Engine::RectTransform> button(createButton);
    openingPostCreate = true;
    try {
        // Tied to the button's lifetime: if the button is destroyed during the 0.2 seconds, the
        // wait throws and the flag is reset, so a later call can try again.
        Engine::Task<void> waiting = Engine::Tasks::Delay(CreateButtonDelaySeconds, Engine::Clock::Game,
                                                          createButton->GetCancellationTokenOnDestroy());
        co_await waiting;
    } catch (const Engine::OperationCanceledException&) {
        if (*live) openingPostCreate = false;
        co_return nullptr;
    }
    if (!*live) co_return nullptr;
    // Gone, or tapped during the wait: no longer due.
    if (!button || !CanShow() || model->IsClickCreateButtonPostOnce()) {
        openingPostCreate = false;
        co_return nullptr;
    }
    Engine::Task<TutorialOverlayPopup*> opening = OpenOverlay(LayerType::Middle);
    TutorialOverlayPopup* overlay = co_await opening;
    if (!*live) co_return nullptr;
    openingPostCreate = false;
    if (!overlay) co_return nullptr;

    postCreateTutorialLayer = overlay;
    const Engine::ObjectRef<TutorialOverlayPopup> ref(overlay);
    // Forgets the bubble as soon as it starts closing, so the next call does not return one on its
    // way out. The comparison keeps an older bubble's closing from clearing the reference to a
    // newer one.
    disposable->Add(Engine::TakeUntilDestroy(overlay->ClosingObservable().Where([](bool starting) { return starting; }),
                                             *overlay)
                        .Take(1)
                        .Subscribe([this, live, ref](bool) {
                            if (*live && postCreateTutorialLayer == ref) postCreateTutorialLayer = {};
                        }));
    overlay->SetupTailCenterMessagePop(CreateButtonText, button.Get(), false, TutorialOverlayPopup::PopColorType::White,
                                       {0, 0}, {0, 0});
    PostCreateTutorialModel* const record = model;
    // A swipe away dismisses it for good, as a tap on the button does.
    disposable->Add(Engine::TakeUntilDestroy(swipes, *overlay).Take(1).Subscribe([live, ref, record](Engine::Rx::Unit) {
        if (!*live) return;
        if (TutorialOverlayPopup* open = ref.Get(); open && !open->Closed()) open->Close(false);
        record->SetClickCreateButtonPost();
    }));
    co_return overlay;
}

void PostCreateTutorialPresenter::OnOpenPostCreateMenu() {
    calls.push_back("OnOpenPostCreateMenu");
    if (!model || model->IsClickCreateButtonPostOnce()) return;
    // Recording the tap also cancels a bubble still in its delay, because ShowPostCreateTutorial
    // reads this record again when the delay ends.
    model->SetClickCreateButtonPost();
    if (TutorialOverlayPopup* open = postCreateTutorialLayer.Get(); open && !open->Closed()) open->Close(false);
}

// ---- the new-post menus and the choice view

Engine::Task<AbstractSubLayer*> PostCreateTutorialPresenter::SetupPostCreateMenuTutorial() {
    calls.push_back("SetupPostCreateMenuTutorial");
    // The post count alone decides, so the panel returns at each opening of the menu while the
    // count is 0, whatever SetOpenPostCreateMenu has stored.
    if (!CanShow() || model->GetPostCreateCount() > 0) co_return nullptr;
    const std::shared_ptr<bool> live = alive;
    Engine::Task<TutorialOverlayPopup*> opening = OpenOverlay(LayerType::Front);
    TutorialOverlayPopup* overlay = co_await opening;
    if (!*live || !overlay) co_return nullptr;
    overlay->SetupCoordDescriptionPop();
    model->SetOpenPostCreateMenu();
    co_return overlay;
}

Engine::Task<AbstractSubLayer*> PostCreateTutorialPresenter::SetupMultiPostCreateMenuTutorial() {
    // Reads the flag without setting it: showing the panel does not use it up.
    if (!CanShow() || model->HasCreatedMultiPostOnce()) co_return nullptr;
    const std::shared_ptr<bool> live = alive;
    Engine::Task<TutorialOverlayPopup*> opening = OpenOverlay(LayerType::Front);
    TutorialOverlayPopup* overlay = co_await opening;
    if (!*live || !overlay) co_return nullptr;
    overlay->SetupMultiCoordDescriptionPop();
    co_return overlay;
}

Engine::Task<AbstractSubLayer*> PostCreateTutorialPresenter::SetupChoiceTutorial(Engine::RectTransform* customButton) {
    if (!CanShow() || model->IsCustomAvatarFromChoiceViewOnce()) co_return nullptr;
    const std::shared_ptr<bool> live = alive;
    // The button may be destroyed while the overlay opens; the reference then gives null instead
    // of a dangling pointer.
    const Engine::ObjectRef<Engine::RectTransform> anchor(customButton);
    Engine::Task<TutorialOverlayPopup*> opening = OpenOverlay(LayerType::Front);
    TutorialOverlayPopup* overlay = co_await opening;
    if (!*live || !overlay) co_return nullptr;
    overlay->SetupTailCenterMessagePop(ChoiceCustomText, anchor.Get(), false, TutorialOverlayPopup::PopColorType::Black,
                                       {0, 0}, {30, 0});
    co_return overlay;
}

void PostCreateTutorialPresenter::OnCustomAvatarFromChoiceView() {
    if (model) model->SetCustomAvatarFromChoiceView();
}

// ---- the item list

Engine::Task<void> PostCreateTutorialPresenter::SetupAvatarSceneTutorialAsync(UI::ICoordList* coordList, bool isIntro,
                                                                              bool isSecondAvatarTutorial,
                                                                              Engine::CancellationToken cancellationToken) {
    if (!model || !layerHandler) return Engine::Tasks::CompletedTask();
    // Created once and reused, so state kept by the helper carries over between calls. It shares
    // `disposable` with the presenter and gets a second collection for the item list.
    if (!avatarScene)
        avatarScene = std::make_unique<PostCreateAvatarSceneTutorial>(*model, *layerHandler, disposable,
                                                                      avatarSceneDisposable);
    return avatarScene->SetupAvatarSceneTutorialAsync(coordList, isIntro, isSecondAvatarTutorial, cancellationToken);
}

// Runs again from the destructor after an explicit call. A coroutine still waiting for an overlay
// finds `disposable` disposed in OpenOverlay and gets null.
void PostCreateTutorialPresenter::Dispose() {
    disposable->Dispose();
    avatarSceneDisposable->Dispose();
    postCreateTutorialLayer = {};
    coordConfirmTutorialLayer = {};
}

}  // namespace Tamsine::Tutorial
