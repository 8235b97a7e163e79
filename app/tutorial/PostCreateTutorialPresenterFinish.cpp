// The finish screen's hints and those of the two screens that follow it: the avatar list for
// adding an avatar and the post dialog.
#include <memory>

#include "app/define/LayerType.h"
#include "app/define/UserEvent.h"
#include "app/tracking/UserEventTracker.h"
#include "app/tutorial/PostCreateTutorialModel.h"
#include "app/tutorial/PostCreateTutorialPresenter.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/coord/CoordConfirm.h"
#include "app/coord/view/ICoordPost.h"
#include "app/ui/deco/Dragger.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "app/ui/tutorial/TutorialPopObject.h"
#include "engine/core/Clock.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/Operators.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/ActiveStateTrigger.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::Tutorial {

using UI::Tutorial::TutorialOverlayPopup;
using UI::Tutorial::TutorialPopObject;

namespace {

// One row of the decoration tools' hints, by the number of posts made.
struct FinishDecoStep {
    UserEvent event;
    const char* text;
    // A pointer to a member of CoordConfirm, so the static table can name an anchor before any
    // screen exists. It is resolved against the current screen when the bubble is made.
    Engine::ObjectRef<Engine::RectTransform> UI::CoordConfirm::*anchor;
    Engine::Vector2 popOffset;
};

// The post count is the row index: 0 gives the stamp hint, 1 the text hint, 2 the hashtag hint and
// 3 the layer mode hint. A new row therefore shifts which post sees which hint unless it goes
// last.
const FinishDecoStep* FinishDecoStepOf(std::int32_t postCount) {
    static const FinishDecoStep steps[] = {
        {UserEvent::PostDecoTutorial2, PostCreateTutorialPresenter::StampText, &UI::CoordConfirm::stampButtonPos, {220, 0}},
        {UserEvent::PostDecoTutorial3, PostCreateTutorialPresenter::DecoTextText, &UI::CoordConfirm::decoTextButtonPos,
         {50, 0}},
        {UserEvent::PostDecoTutorial4, PostCreateTutorialPresenter::HashTagText, &UI::CoordConfirm::hashTagButtonPos,
         {30, 0}},
        {UserEvent::PostDecoTutorial5, PostCreateTutorialPresenter::LayerModeText,
         &UI::CoordConfirm::layerModeChangeButtonPos, {150, 0}},
    };
    // The caller lets counts up to MaxPostCreateCount, 4, through, but the table has four rows, so
    // 4 gives null here.
    if (postCount < 0 || postCount >= static_cast<std::int32_t>(std::size(steps))) return nullptr;
    return &steps[postCount];
}

// Does nothing for an overlay that is gone or already closed, so a timer, a closing screen and a
// user action may all ask for the same one.
void CloseFinishOverlay(const Engine::ObjectRef<TutorialOverlayPopup>& ref) {
    if (TutorialOverlayPopup* open = ref.Get(); open && !open->Closed()) open->Close(false);
}

// Returns the bubble itself so that a caller can hide it while its overlay stays open.
TutorialPopObject* BlackFinishBubble(TutorialOverlayPopup& overlay, const char* text, Engine::RectTransform* anchor,
                                     Engine::Vector2 popOffset) {
    return overlay.SetupTailCenterMessagePop(text, anchor, false, TutorialOverlayPopup::PopColorType::Black, {0, 0},
                                             popOffset);
}

}  // namespace

void PostCreateTutorialPresenter::OnClosePostConfirmTutorial() {
    calls.push_back("OnClosePostConfirmTutorial");
    CloseCoordConfirmLayer();
}

// The member is cleared before Close, so anything that runs as a result of the closing finds no
// tracked hint, and a nested call has nothing to do.
void PostCreateTutorialPresenter::CloseCoordConfirmLayer() {
    const Engine::ObjectRef<TutorialOverlayPopup> open = coordConfirmTutorialLayer;
    coordConfirmTutorialLayer = {};
    CloseFinishOverlay(open);
}

// Hiding keeps the overlay tracked and its timer running, so a hidden hint can still expire.
void PostCreateTutorialPresenter::ShowCoordConfirmTutorial(bool show) {
    if (TutorialOverlayPopup* open = coordConfirmTutorialLayer.Get(); open && !open->Closed()) open->Show(show);
}

// Call after CloseCoordConfirmLayer: the reference is simply overwritten, and a previous overlay
// would no longer be reachable through it. What is added to the returned collection lasts as long
// as the hint does.
std::shared_ptr<Engine::CompositeDisposable> PostCreateTutorialPresenter::TrackCoordConfirmLayer(
    TutorialOverlayPopup& overlay, UI::CoordConfirm& confirm) {
    const std::shared_ptr<bool> live = alive;
    coordConfirmTutorialLayer = &overlay;
    auto hint = std::make_shared<Engine::CompositeDisposable>();
    // Lets the presenter's Dispose end the hint's subscriptions even if the overlay has not
    // reported a closing.
    disposable->Add(Engine::Disposable(hint));
    // The hint's subscriptions end as soon as it starts closing, however it closes.
    hint->Add(overlay.ClosingObservable().Where([](bool starting) { return starting; }).Subscribe([hint](bool) {
        hint->Dispose();
    }));
    // Covers an overlay destroyed without a closing being announced first.
    hint->Add(overlay.OnDestroyAsObservable().Subscribe([hint](Engine::Rx::Unit) { hint->Dispose(); }));
    // Waits for the false value, unlike the overlay's own subscription above, which reacts to the
    // true sent when closing starts.
    hint->Add(Engine::TakeUntilDestroy(confirm.ClosingObservable().Where([](bool starting) { return !starting; }),
                                       confirm)
                  .Subscribe([this, live](bool) {
                      if (*live) CloseCoordConfirmLayer();
                  }));
    return hint;
}

// The timer must live in the hint's collection. CloseCoordConfirmLayer closes whichever hint is
// tracked at that moment, so a timer outliving its own hint would cut the next one short.
void PostCreateTutorialPresenter::CloseCoordConfirmLayerAfter(const std::shared_ptr<Engine::CompositeDisposable>& hint,
                                                              double seconds) {
    const std::shared_ptr<bool> live = alive;
    hint->Add(Engine::Rx::Timer(seconds, Engine::Clock::Game).Subscribe([this, live](std::int64_t) {
        if (*live) CloseCoordConfirmLayer();
    }));
}

Engine::Task<void> PostCreateTutorialPresenter::SetupPostConfirmTutorial(
    UI::CoordConfirm* confirm, Dragger* currentMover, bool isInitialTrial, bool isSecondAvatarTutorial,
    std::int32_t myAvatarShowCount, Engine::Rx::Observable<Engine::Rx::Unit> onAddShowAvatar) {
    calls.push_back("SetupPostConfirmTutorial");
    if (!CanShow() || !confirm) co_return;
    const std::int32_t postCount = model->GetPostCreateCount();
    // IncrementPostCreateCount stops at 5, one above the maximum, so from the fifth recorded post
    // on this exit is taken at every opening.
    if (postCount > PostCreateTutorialModel::MaxPostCreateCount) co_return;
    const std::shared_ptr<bool> live = alive;
    const Engine::ObjectRef<UI::CoordConfirm> confirmRef(confirm);
    const Engine::ObjectRef<Dragger> moverRef(currentMover);
    // Removes the old hint at once rather than leaving it up while the new overlay loads.
    CloseCoordConfirmLayer();

    Engine::Task<TutorialOverlayPopup*> opening = OpenOverlay(LayerType::Middle);
    TutorialOverlayPopup* overlay = co_await opening;
    if (!*live || !overlay) co_return;
    UI::CoordConfirm* screen = confirmRef.Get();
    // A screen gone or going while the overlay opened has no hint to show.
    if (!screen || screen->Closed()) {
        overlay->Dispose();
        co_return;
    }
    // Repeated after the wait, because another call may have tracked a hint in the meantime.
    CloseCoordConfirmLayer();
    const std::shared_ptr<Engine::CompositeDisposable> hint = TrackCoordConfirmLayer(*overlay, *screen);
    const Engine::ObjectRef<TutorialOverlayPopup> ref(overlay);
    // A very first post (count 0) and the second-avatar trial get no timer; their hint stays until
    // the user acts or the screen ends it. With a count of 1 it closes after 6 seconds.
    if (postCount > 0 && !isSecondAvatarTutorial) CloseCoordConfirmLayerAfter(hint, PostConfirmShowSeconds);

    // Tested first, so it wins if both trial flags are set.
    if (isInitialTrial) {
        UserEventTracker::TrackEvent(UserEvent::PostDecoTutorial1, "");
        if (Dragger* mover = moverRef.Get()) {
            // The first drag shows the user has understood: this hint goes and the bubble at the
            // post button follows. Without a mover the text still appears, but no drag ends it.
            hint->Add(Engine::TakeUntilDestroy(mover->DragObservable(), *mover)
                          .Take(1)
                          .Subscribe([this, live, confirmRef](Engine::Vector3) {
                              if (!*live) return;
                              CloseCoordConfirmLayer();
                              OnAvatarMoveTutorialCompleted(confirmRef.Get()).Forget();
                          }));
            // The hint follows the avatar's selection frame: hidden while another element is current.
            hint->Add(Engine::ActiveInHierarchyChangedAsObservable(mover->inActiveObj.Get()).Subscribe([ref](bool shown) {
                if (TutorialOverlayPopup* open = ref.Get(); open && !open->Closed()) open->Show(shown);
            }));
        }
        overlay->SetupFixedPop(AvatarMoveText, TutorialOverlayPopup::IconType::Pinch,
                               TutorialOverlayPopup::FixedPopPosType::Top);
        co_return;
    }

    if (isSecondAvatarTutorial) {
        // Shared by the copies of the lambda below, so that however many avatars are added, the
        // overlay receives a single post bubble.
        auto postBubbleMade = std::make_shared<bool>(false);
        // Holds references rather than pointers, since it may run long after this method has
        // returned, when the overlay or the screen may be gone.
        auto showPostBubble = [ref, confirmRef, postBubbleMade] {
            TutorialOverlayPopup* open = ref.Get();
            UI::CoordConfirm* view = confirmRef.Get();
            if (*postBubbleMade || !open || open->Closed()) return;
            *postBubbleMade = true;
            BlackFinishBubble(*open, TwoAvatarPostText, view ? view->postButtonPos.Get() : nullptr, {-25, 0});
        };
        // With one avatar placed, the bubble asks for another; when one is added, that bubble is
        // hidden and the post bubble appears. With two already placed, the post bubble appears at
        // once and later additions change nothing.
        if (myAvatarShowCount == 1) {
            const Engine::ObjectRef<TutorialPopObject> addBubble(
                BlackFinishBubble(*overlay, AddAvatarText, screen->addAvatarTutorialPos.Get(), {100, 0}));
            hint->Add(onAddShowAvatar.Subscribe([addBubble](Engine::Rx::Unit) {
                // Hides the bubble alone; closing the overlay would take away the place where the
                // post bubble is about to appear.
                if (TutorialPopObject* bubble = addBubble.Get()) bubble->gameObject()->SetActive(false);
            }));
        } else {
            showPostBubble();
        }
        // Subscribed after the one that hides the first bubble, so the hiding is set up before the
        // replacement.
        hint->Add(onAddShowAvatar.Subscribe([showPostBubble](Engine::Rx::Unit) { showPostBubble(); }));
        co_return;
    }

    // The fifth post's finish screen keeps an empty overlay until its timer or the screen ends it.
    if (const FinishDecoStep* step = FinishDecoStepOf(postCount)) {
        UserEventTracker::TrackEvent(step->event, "");
        BlackFinishBubble(*overlay, step->text, (screen->*(step->anchor)).Get(), step->popOffset);
    }
}

// The overlay is separate from the tracked hint, so CloseCoordConfirmLayer and
// ShowCoordConfirmTutorial do not affect it.
Engine::Task<void> PostCreateTutorialPresenter::OnAvatarMoveTutorialCompleted(UI::CoordConfirm* confirm) {
    return ShowScreenBubble(confirm, FinishCoordText, false, {0, 0}, AvatarMoveShowSeconds);
}

// There is no guard against repeats: a second tap within the 3 seconds gets an overlay and a wait
// of its own.
Engine::Task<void> PostCreateTutorialPresenter::ShowNotPostMessage(UI::CoordConfirm* confirm) {
    calls.push_back("ShowNotPostMessage");
    return ShowScreenBubble(confirm, NotPostText, true, {-25, 0}, NotPostShowSeconds);
}

// Opens an overlay the presenter does not keep, points it at the enabled or disabled post button,
// waits and closes it. The task completes when the bubble's time is up or the overlay is
// destroyed.
Engine::Task<void> PostCreateTutorialPresenter::ShowScreenBubble(UI::CoordConfirm* confirm, const char* text,
                                                                 bool toDisabledButton, Engine::Vector2 popOffset,
                                                                 double seconds) {
    if (!CanShow()) co_return;
    const std::shared_ptr<bool> live = alive;
    const Engine::ObjectRef<UI::CoordConfirm> confirmRef(confirm);
    // Bound to the finish screen rather than kept by the presenter.
    Engine::Task<TutorialOverlayPopup*> opening = OpenOverlay(LayerType::Middle, false);
    TutorialOverlayPopup* overlay = co_await opening;
    if (!*live || !overlay) co_return;
    UI::CoordConfirm* screen = confirmRef.Get();
    if (!screen) {
        overlay->Close(false);
        co_return;
    }
    const Engine::ObjectRef<TutorialOverlayPopup> ref(overlay);
    // Not stored in any collection of the presenter: the subscription ends with the overlay, and
    // the screen's destruction takes the overlay along.
    Engine::TakeUntilDestroy(screen->OnDestroyAsObservable(), *overlay).Subscribe([ref](Engine::Rx::Unit) {
        if (TutorialOverlayPopup* open = ref.Get()) open->Dispose();
    });
    BlackFinishBubble(*overlay, text, (toDisabledButton ? screen->disablePostButtonPos : screen->postButtonPos).Get(),
                      popOffset);
    try {
        Engine::Task<void> waiting =
            Engine::Tasks::Delay(seconds, Engine::Clock::Game, overlay->GetCancellationTokenOnDestroy());
        co_await waiting;
    } catch (const Engine::OperationCanceledException&) {
        // The wait is cancelled by the overlay's own destruction, so nothing is left to close.
        co_return;
    }
    // Works on the local reference alone, so it stays valid even if the presenter was destroyed
    // during the wait.
    CloseFinishOverlay(ref);
}

Engine::Task<void> PostCreateTutorialPresenter::SetupPostConfirmDecoListTutorial(UI::CoordConfirm* confirm,
                                                                                 std::optional<Engine::Rect> area) {
    calls.push_back("SetupPostConfirmDecoListTutorial");
    // Stored before any guard, because a call without an area may arrive while an earlier call is
    // still opening its overlay. That earlier call reads the flag after its wait and drops the
    // overlay.
    decoListWanted = area.has_value();
    if (!area) {
        // Closes whichever hint is tracked, so a post-confirm hint goes as well.
        CloseCoordConfirmLayer();
        co_return;
    }
    if (!CanShow() || !confirm || model->IsShowDecoListTutorial() || openingDecoList) co_return;
    const std::shared_ptr<bool> live = alive;
    const Engine::ObjectRef<UI::CoordConfirm> confirmRef(confirm);
    CloseCoordConfirmLayer();
    openingDecoList = true;
    Engine::Task<TutorialOverlayPopup*> opening = OpenOverlay(LayerType::Middle);
    TutorialOverlayPopup* overlay = co_await opening;
    if (!*live) co_return;
    // Reset before the null check, so a failed opening does not block later attempts.
    openingDecoList = false;
    if (!overlay) co_return;
    UI::CoordConfirm* screen = confirmRef.Get();
    // The list left its custom mode, or the screen went, while the overlay opened.
    if (!screen || screen->Closed() || !decoListWanted) {
        overlay->Dispose();
        co_return;
    }
    CloseCoordConfirmLayer();
    const std::shared_ptr<Engine::CompositeDisposable> hint = TrackCoordConfirmLayer(*overlay, *screen);
    CloseCoordConfirmLayerAfter(hint, DecoListShowSeconds);
    UserEventTracker::TrackEvent(UserEvent::PostDecoTutorial6, "");
    overlay->SetupTailLeftMessagePop(DecoListText, screen->decoListTutorialPos.Get(), false, {0, 0}, {0, 0});
    // Recorded once the bubble is up; an opening that failed or was abandoned leaves the hint due
    // for the next time.
    model->SetShowDecoListTutorial();
}

Engine::Task<AbstractSubLayer*> PostCreateTutorialPresenter::SetupSelectAddAvatarTutorialAsync(
    UI::Avatar::AvatarSelectListView* list) {
    if (!CanShow() || !list || model->HasShowedSelectAddAvatarTutorial()) co_return nullptr;
    const std::shared_ptr<bool> live = alive;
    const Engine::ObjectRef<UI::Avatar::AvatarSelectListView> listRef(list);
    Engine::Task<TutorialOverlayPopup*> opening = OpenOverlay(LayerType::Front);
    TutorialOverlayPopup* overlay = co_await opening;
    if (!*live || !overlay) co_return nullptr;
    UI::Avatar::AvatarSelectListView* shown = listRef.Get();
    if (!shown || shown->Closed()) {
        overlay->Dispose();
        co_return nullptr;
    }
    const Engine::ObjectRef<TutorialOverlayPopup> ref(overlay);
    // The target button is looked up after the wait, from the list as it is now, rather than
    // captured before the overlay opened.
    BlackFinishBubble(*overlay, SelectAddAvatarText, shown->GetFirstSelectableButtonTopRectTransform(), {100, 0});
    // Ends with the list or the overlay, whichever goes first. Closing the list closes the bubble
    // but records nothing, so the hint can return.
    disposable->Add(Engine::TakeUntilDestroy(
                        Engine::TakeUntilDestroy(shown->ClosingObservable().Where([](bool starting) { return starting; }),
                                                 *shown),
                        *overlay)
                        .Take(1)
                        .Subscribe([ref](bool) { CloseFinishOverlay(ref); }));
    // The record is reached through its own pointer, so the callback needs no access to the
    // presenter's members. The model must outlive the presenter, and `live` is tested before it is
    // used.
    PostCreateTutorialModel* const record = model;
    disposable->Add(Engine::TakeUntilDestroy(Engine::TakeUntilDestroy(shown->SelectObservable(), *shown), *overlay)
                        .Take(1)
                        .Subscribe([live, ref, record](std::int64_t avatarId) {
                            if (!*live || avatarId == 0) return;
                            record->SetShowSelectAddAvatarTutorial();
                            CloseFinishOverlay(ref);
                        }));
    co_return overlay;
}

Engine::Task<AbstractSubLayer*> PostCreateTutorialPresenter::SetupPostDialogTutorialAsync(UI::ICoordPostDialog* dialog) {
    calls.push_back("SetupPostDialogTutorialAsync");
    // Reached through its contract and as a screen: the dialog's own library builds on this one.
    AbstractSubLayer* const screen = dynamic_cast<AbstractSubLayer*>(dialog);
    // The cast gives null for a null dialog too, so this one test covers both cases and must stay
    // ahead of the anchor lookup below.
    if (!CanShow() || !screen) co_return nullptr;
    const std::shared_ptr<bool> live = alive;
    // The dialog's interface pointer is not used after the wait; this reference and the anchor's
    // tell whether their objects still exist.
    const Engine::ObjectRef<AbstractSubLayer> dialogRef(screen);
    const Engine::ObjectRef<Engine::RectTransform> anchor(dialog->SaveTutorialPosRectTransform());
    Engine::Task<TutorialOverlayPopup*> opening = OpenOverlay(LayerType::Front);
    TutorialOverlayPopup* overlay = co_await opening;
    if (!*live || !overlay) co_return nullptr;
    AbstractSubLayer* shown = dialogRef.Get();
    if (!shown || shown->Closed()) {
        overlay->Dispose();
        co_return nullptr;
    }
    const Engine::ObjectRef<TutorialOverlayPopup> ref(overlay);
    // Destruction disposes the overlay at once, while an announced closing, handled below, lets it
    // close in the ordinary way. No step is recorded in either case, so the bubble returns at the
    // next opening.
    disposable->Add(Engine::TakeUntilDestroy(shown->OnDestroyAsObservable(), *overlay).Subscribe([ref](Engine::Rx::Unit) {
        if (TutorialOverlayPopup* open = ref.Get()) open->Dispose();
    }));
    BlackFinishBubble(*overlay, PostDialogText, anchor.Get(), {0, 0});
    disposable->Add(Engine::TakeUntilDestroy(
                        Engine::TakeUntilDestroy(shown->ClosingObservable().Where([](bool starting) { return starting; }),
                                                 *shown),
                        *overlay)
                        .Take(1)
                        .Subscribe([ref](bool) { CloseFinishOverlay(ref); }));
    co_return overlay;
}

}  // namespace Tamsine::Tutorial
