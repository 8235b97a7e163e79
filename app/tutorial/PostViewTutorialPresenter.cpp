/*
 * Opens overlay hints over the feed when swipes, taps and screen openings reach set points, and
 * records finished steps in the model. The Setup methods subscribe to those streams and start Show
 * coroutines, which get their overlay from OpenOverlay, fill it in and attach what closes it. The
 * steps depend on each other through the model: a selected reward lets the like and profile hints
 * appear, and an opened profile lets the sharing hint appear. Coroutines copy alive before waiting
 * and test it on resuming, because the presenter may be gone by then; subscriptions are kept in
 * disposable until Dispose.
 */
#include "app/tutorial/PostViewTutorialPresenter.h"

#include <exception>
#include <string>
#include <utility>

#include "app/define/SubLayerType.h"
#include "app/define/UserEvent.h"
#include "app/notification/ActivityListAchievementItem.h"
#include "app/notification/ActivityListChallengeItem.h"
#include "app/notification/ActivityListContent.h"
#include "app/notification/ActivityModel.h"
#include "app/notification/NotificationTopView.h"
#include "app/post/cell/PostRelationGroupItem.h"
#include "app/tracking/UserEventTracker.h"
#include "app/tutorial/PostViewTutorialModel.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/postsharing/PostSharingView.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/Operators.h"
#include "engine/rx/TaskBridge.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::Tutorial {

using UI::Tutorial::TutorialOverlayPopup;
using Unit = Engine::Rx::Unit;
using OverlayRef = Engine::ObjectRef<TutorialOverlayPopup>;

namespace {

// Does nothing for an empty ref, a destroyed overlay or one already closed, so several streams may
// compete to close the same hint and callers need no check of their own.
void CloseFeedHint(const OverlayRef& ref) {
    if (TutorialOverlayPopup* open = ref.Get(); open && !open->Closed()) open->Close(false);
}

// The overlay's closing stream for as long as it lives: true as it starts closing, false once done.
Engine::Rx::Observable<bool> FeedHintClosing(TutorialOverlayPopup& overlay, bool starting) {
    // If the stream gives true and then false, starting = true passes the first and starting =
    // false the second. Callers pick true to free their slot at once and false to keep it taken
    // until the closing has finished.
    return Engine::TakeUntilDestroy(
        overlay.ClosingObservable().Where([starting](bool value) { return value == starting; }), overlay);
}

bool HasRewardNotice(const Notification::ActivityModel::Rows& rows) {
    for (const auto& row : rows) {
        if (dynamic_cast<const UI::Notification::ActivityListChallengeItem::Data*>(row.get()) ||
            dynamic_cast<const UI::Notification::ActivityListAchievementItem::Data*>(row.get()))
            return true;
    }
    return false;
}

}  // namespace

PostViewTutorialPresenter::PostViewTutorialPresenter(Engine::Guid id, PostViewTutorialModel& model,
                                                     LayerHandler& layerHandler)
    : id(id), model(model), layerHandler(layerHandler) {
    TutorialOverlayPopup::RegisterTemplate();
}

// Dispose runs while alive is still true, so code it triggers can still use the members and sees
// Disposed() instead. Clearing the flag afterwards tells coroutines that are still waiting, each
// with its own copy of the pointer, not to touch this object.
PostViewTutorialPresenter::~PostViewTutorialPresenter() {
    Dispose();
    *alive = false;
}

bool PostViewTutorialPresenter::HasProfileTutorialLayer() const { return profileTutorialLayer.Get() != nullptr; }

bool PostViewTutorialPresenter::Disposed() const { return disposable->IsDisposed(); }

// Opens one hint overlay on the given layer. A null result covers failure, disposal during the
// wait and an overlay that closed before this resumed. Callers must still test their own live copy
// before using a member, as null does not say whether the presenter exists.
Engine::Task<TutorialOverlayPopup*> PostViewTutorialPresenter::OpenOverlay(LayerType layer) {
    const std::shared_ptr<bool> live = alive;
    TutorialOverlayPopup* overlay = nullptr;
    try {
        Engine::Task<TutorialOverlayPopup*> adding = layerHandler.AddOverlappingAsync<TutorialOverlayPopup>(
            layer, SubLayerType::TutorialOverlayPopup, Engine::Color{}, disposable);
        overlay = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The feed hint did not open: ") + error.what());
    }
    if (!*live || (overlay && Disposed())) {
        // Disposal while it opened: nothing of it stays on screen.
        if (overlay && !overlay->Closed()) overlay->Dispose();
        co_return nullptr;
    }
    if (overlay && overlay->Closed()) co_return nullptr;
    co_return overlay;
}

// Shows the swipe hint for SwipeShownSeconds, hides it without closing, then brings the same
// overlay back every SwipePeriodSeconds until the first swipe. A tab change or a swipe closes it
// for good. The callbacks outlast this coroutine, so they hold a ref and not the raw pointer.
Engine::Task<void> PostViewTutorialPresenter::ShowPostSwipeTutorial(Swipes swipes, TabChanges tabChanges) {
    const std::shared_ptr<bool> live = alive;
    if (model.IsSwipePostFirst() || Disposed()) co_return;
    Engine::Task<TutorialOverlayPopup*> opening = OpenOverlay(LayerType::Back);
    TutorialOverlayPopup* overlay = co_await opening;
    if (!*live || !overlay) co_return;
    const OverlayRef ref(overlay);
    auto hide = [ref](std::int64_t) {
        if (TutorialOverlayPopup* open = ref.Get(); open && !open->Closed()) open->Show(false);
    };
    disposable->Add(Engine::TakeUntilDestroy(Engine::Rx::Timer(SwipeShownSeconds, Engine::Clock::Game), *overlay)
                        .Subscribe(hide));
    disposable->Add(
        Engine::TakeUntilDestroy(tabChanges, *overlay).Take(1).Subscribe([ref](Home::UiEvent) { CloseFeedHint(ref); }));
    overlay->SetupFixedPop(SwipeText, TutorialOverlayPopup::IconType::Swipe,
                           TutorialOverlayPopup::FixedPopPosType::Center);
    disposable->Add(
        Engine::TakeUntilDestroy(swipes, *overlay).Take(1).Subscribe([ref](std::int32_t) { CloseFeedHint(ref); }));
    // The repeat outlives a hidden overlay, so it checks for it rather than ending with it.
    std::shared_ptr<Engine::CompositeDisposable> keep = disposable;
    // The condition runs on each tick before the overlay is shown again. Once a swipe has been
    // counted, or the overlay is gone or closed, the stream completes and the second callback
    // closes whatever is left.
    disposable->Add(Engine::Rx::Interval(SwipePeriodSeconds, Engine::Clock::Game)
                        .TakeWhile([this, ref](std::int64_t) {
                            TutorialOverlayPopup* open = ref.Get();
                            return open && !open->Closed() && !model.IsSwipePostFirst();
                        })
                        .Subscribe(
                            [ref, keep, hide](std::int64_t) {
                                TutorialOverlayPopup* open = ref.Get();
                                if (!open) return;
                                open->Show(true);
                                // Each reappearance needs its own timer to hide it, because the
                                // one set at opening fires once.
                                keep->Add(Engine::TakeUntilDestroy(
                                              Engine::Rx::Timer(SwipeShownSeconds, Engine::Clock::Game), *open)
                                              .Subscribe(hide));
                            },
                            [ref] { CloseFeedHint(ref); }));
}

// Two streams share the work. One ends the step by swipe count even if no like comes; the other
// offers the hint on each current cell once a reward has been selected, and stops at the first
// like or when the step is marked done.
void PostViewTutorialPresenter::SetupLikeTutorial(CurrentCell currentCell, Units likes, std::function<void()> show,
                                                  TabChanges tabChanges, Swipes swipes) {
    if (model.IsLikeOnce() || Disposed()) return;
    // Swipes made before the reward is selected are filtered out ahead of Skip, so they do not use
    // up the allowance. With LikeStepSwipes at n, the next n - 1 are dropped and the nth marks the
    // step done.
    disposable->Add(swipes.Where([this](std::int32_t) { return model.IsRewardActivitySelected(); })
                        .Skip(LikeStepSwipes - 1)
                        .Take(1)
                        .Subscribe([this](std::int32_t) {
                            if (!Disposed()) model.SetLikeOnce();
                        }));
    const std::shared_ptr<bool> live = alive;
    disposable->Add(
        currentCell.TakeUntil(likes)
            .TakeWhile([this](UI::PostRelationGroupItem*) { return !model.IsLikeOnce(); })
            .Where([this](UI::PostRelationGroupItem* item) { return item && model.IsRewardActivitySelected(); })
            .Subscribe([this, live, currentCell, likes, tabChanges, show](UI::PostRelationGroupItem* item) {
                if (!*live || Disposed()) return;
                ShowLikeTutorialThen(live, currentCell, Engine::ObjectRef<UI::PostRelationGroupItem>(item), likes,
                                     tabChanges, show)
                    .Forget();
            }));
}

// Takes its arguments by value since it runs detached and may resume after the callback that
// started it has returned. show is called even if no overlay opened, because ShowLikeTutorial
// gives no result; it is skipped when the cell was already gone or the presenter ended.
Engine::Task<void> PostViewTutorialPresenter::ShowLikeTutorialThen(std::shared_ptr<bool> live, CurrentCell currentCell,
                                                                   Engine::ObjectRef<UI::PostRelationGroupItem> item,
                                                                   Units likes, TabChanges tabChanges,
                                                                   std::function<void()> show) {
    UI::PostRelationGroupItem* cell = item.Get();
    if (!cell) co_return;
    Engine::Task<void> showing = ShowLikeTutorial(currentCell, cell, likes, tabChanges);
    co_await showing;
    if (!*live || Disposed()) co_return;
    if (show) show();
}

// The cell is held by ref across the wait, as it may be destroyed while the overlay opens; the new
// overlay is then closed unused.
Engine::Task<void> PostViewTutorialPresenter::ShowLikeTutorial(CurrentCell currentCell,
                                                               UI::PostRelationGroupItem* item, Units likes,
                                                               TabChanges tabChanges) {
    const std::shared_ptr<bool> live = alive;
    if (!item || Disposed()) co_return;
    const Engine::ObjectRef<UI::PostRelationGroupItem> itemRef(item);
    Engine::Task<TutorialOverlayPopup*> opening = OpenOverlay(LayerType::Back);
    TutorialOverlayPopup* overlay = co_await opening;
    if (!*live || !overlay) co_return;
    const OverlayRef ref(overlay);
    UI::PostRelationGroupItem* cell = itemRef.Get();
    if (!cell) {
        CloseFeedHint(ref);
        co_return;
    }
    overlay->SetupTailCenterMessagePop(LikeText, cell->LikeTutorialPosRect(), true,
                                       TutorialOverlayPopup::PopColorType::Black, {0, 0}, {-190, 0});
    disposable->Add(Engine::TakeUntilDestroy(likes, *overlay).Subscribe([this](Unit) {
        if (!Disposed()) model.SetLikeOnce();
    }));
    // Whichever comes first closes the hint: the cell is destroyed, the feed moves to another
    // cell, or a like arrives. Skip(1) ignores the first cell delivered after subscribing, so a
    // further value is needed before a cell change closes it.
    disposable->Add(Engine::TakeUntilDestroy(cell->OnDestroyAsObservable().Merge(currentCell.Skip(1).AsUnitObservable(),
                                                                                  likes),
                                             *overlay)
                        .Take(1)
                        .Subscribe([ref](Unit) { CloseFeedHint(ref); }));
    disposable->Add(
        Engine::TakeUntilDestroy(tabChanges, *overlay).Subscribe([ref](Home::UiEvent) { CloseFeedHint(ref); }));
}

// With at least one swipe and isClickCreateButtonOnce true, the hint opens now or, if a reward was
// selected, not at all. Otherwise it waits for the first step signal. activityModel is kept by
// address in the subscription, so it must outlive it.
void PostViewTutorialPresenter::SetupNotificationTutorial(Notification::ActivityModel& activityModel,
                                                          Engine::RectTransform* anchor, ViewOpens viewOpens,
                                                          Units steps, bool isClickCreateButtonOnce) {
    if (Disposed()) return;
    Notification::ActivityModel* activity = &activityModel;
    const Engine::ObjectRef<Engine::RectTransform> anchorRef(anchor);
    if (model.GetPostSwipeCount() >= 1 && isClickCreateButtonOnce) {
        if (!model.IsRewardActivitySelected()) ShowNotificationTutorial(activityModel, anchor, viewOpens).Forget();
        return;
    }
    const std::shared_ptr<bool> live = alive;
    // TakeWhile stands before Take(1), so a first signal that comes after the reward was selected
    // ends the stream without a hint.
    disposable->Add(steps.TakeWhile([this](Unit) { return !model.IsRewardActivitySelected(); })
                        .Take(1)
                        .Subscribe([this, live, activity, anchorRef, viewOpens](Unit) {
                            if (*live && !Disposed())
                                ShowNotificationTutorial(*activity, anchorRef.Get(), viewOpens).Forget();
                        }));
}

// Points at the anchor and, when the notification screen opens, hands over to the reward hint. If
// that screen is destroyed with the reward still unselected it starts itself again, so the two
// hints alternate until the reward step is done.
Engine::Task<void> PostViewTutorialPresenter::ShowNotificationTutorial(Notification::ActivityModel& activityModel,
                                                                       Engine::RectTransform* anchor,
                                                                       ViewOpens viewOpens) {
    const std::shared_ptr<bool> live = alive;
    if (Disposed()) co_return;
    Notification::ActivityModel* activity = &activityModel;
    const Engine::ObjectRef<Engine::RectTransform> anchorRef(anchor);
    Engine::Task<TutorialOverlayPopup*> opening = OpenOverlay(LayerType::Middle);
    TutorialOverlayPopup* overlay = co_await opening;
    if (!*live || !overlay) co_return;
    const OverlayRef ref(overlay);
    Engine::RectTransform* shownAnchor = anchorRef.Get();
    if (!shownAnchor) {
        CloseFeedHint(ref);
        co_return;
    }
    // Gates the view event, not the hint: the event is tracked the first time and skipped when the
    // hint comes back.
    if (!model.IsTutorialPopShownOnce()) {
        UserEventTracker::TrackEvent(UserEvent::ViewTutorialNotification, "");
        if (!*live) co_return;
        model.SetTutorialPopShowOnce();
    }
    notificationTutorialLayer = overlay;
    // The comparison matters when hints overlap: an old overlay's closing must not empty the slot
    // if a newer one has taken it.
    disposable->Add(FeedHintClosing(*overlay, true).Take(1).Subscribe([this, live, ref](bool) {
        if (*live && notificationTutorialLayer == ref) notificationTutorialLayer = {};
    }));
    overlay->SetupTailCenterIconMessagePop(NotificationText, TutorialOverlayPopup::IconType::Notice, shownAnchor, true,
                                           TutorialOverlayPopup::PopColorType::White, {0, 0}, {-100, 0});
    disposable->Add(Engine::TakeUntilDestroy(shownAnchor->OnDestroyAsObservable(), *overlay).Take(1).Subscribe(
        [ref](Unit) { CloseFeedHint(ref); }));
    disposable->Add(
        Engine::TakeUntilDestroy(viewOpens, *overlay)
            .Take(1)
            .Subscribe([this, live, ref, activity, anchorRef, viewOpens](UI::Notification::NotificationTopView* view) {
                if (!*live || Disposed()) return;
                CloseFeedHint(ref);
                model.SetOpenNoticeView();
                ShowActivityRewardTutorial(*activity, view).Forget();
                // ShowActivityRewardTutorial handles a null view itself, so this test can follow
                // it. The subscription below is not tied to the hint overlay, because it has to
                // wait for the screen after that overlay has closed.
                if (!view) return;
                // The screen is gone once its close has finished: the hint comes back while the reward waits.
                disposable->Add(view->OnDestroyAsObservable().Take(1).Subscribe(
                    [this, live, activity, anchorRef, viewOpens](Unit) {
                        if (!*live || Disposed() || model.IsRewardActivitySelected()) return;
                        ShowNotificationTutorial(*activity, anchorRef.Get(), viewOpens).Forget();
                    }));
            }));
}

// Waits for the first page of notices and shows a toast if it holds a challenge or achievement
// row. rewardView names the screen being served from before the wait until the toast starts
// closing or an early exit clears it, which stops a second toast for one opening.
Engine::Task<void> PostViewTutorialPresenter::ShowActivityRewardTutorial(Notification::ActivityModel& activityModel,
                                                                         UI::Notification::NotificationTopView* view) {
    const std::shared_ptr<bool> live = alive;
    if (!view || model.IsRewardActivitySelected() || Disposed()) co_return;
    // The home's reward trigger and the notification hint may both start it for one opening.
    if (rewardView == view) co_return;
    const Engine::ObjectRef<UI::Notification::NotificationTopView> viewRef(view);
    rewardView = viewRef;
    Notification::ActivityModel::Rows rows;
    // Separates a page that came back empty from no page at all: the first completes the step, the
    // second must not.
    bool loaded = false;
    try {
        Engine::Task<Notification::ActivityModel::Rows> waiting =
            activityModel.ListInitObservable().ToTask(view->GetCancellationTokenOnDestroy(), true);
        rows = co_await waiting;
        loaded = true;
    } catch (const std::exception&) {
        // The screen went (or the model ended) before a first page came: nothing to show.
    }
    if (!*live) co_return;
    // Another screen may have claimed rewardView during the wait, so each exit clears it only if
    // it still names this view.
    const bool mine = rewardView == viewRef;
    if (!loaded || Disposed() || !viewRef || model.IsRewardActivitySelected()) {
        if (mine) rewardView = {};
        co_return;
    }
    // With no such row there is nothing to tap that would finish the step, so it is marked done
    // here. The like and profile hints depend on that flag and would otherwise stay blocked.
    if (!HasRewardNotice(rows)) {
        if (mine) rewardView = {};
        model.SetRewardActivitySelected();
        co_return;
    }
    Engine::Task<TutorialOverlayPopup*> opening = OpenOverlay(LayerType::Back);
    TutorialOverlayPopup* overlay = co_await opening;
    if (!*live) co_return;
    UI::Notification::NotificationTopView* shown = viewRef.Get();
    if (!overlay || !shown) {
        if (rewardView == viewRef) rewardView = {};
        if (overlay) CloseFeedHint(OverlayRef(overlay));
        co_return;
    }
    const OverlayRef ref(overlay);
    overlay->SetupToastPop(ActivityRewardText);
    disposable->Add(shown->OnDestroyAsObservable().Take(1).Subscribe([ref](Unit) { CloseFeedHint(ref); }));
    disposable->Add(FeedHintClosing(*overlay, true).Take(1).Subscribe([this, live, viewRef](bool) {
        if (*live && rewardView == viewRef) rewardView = {};
    }));
    if (UI::Notification::ActivityListContent* content = shown->ActivityList()) {
        disposable->Add(
            Engine::TakeUntilDestroy(content->OpenChallengeObs().AsUnitObservable().Merge(content->OpenAchievementObs()),
                                     *overlay)
                .Take(1)
                .Subscribe([this, ref](Unit) {
                    if (Disposed()) return;
                    CloseFeedHint(ref);
                    model.SetRewardActivitySelected();
                }));
    }
}

// Returns the hint already held, possibly one that is closing, or opens a new one. openingShare
// covers the wait in between, when postShareTutorialLayer is still empty, and makes a second
// caller get null rather than a second overlay.
Engine::Task<TutorialOverlayPopup*> PostViewTutorialPresenter::ShowPostShareTutorial() {
    const std::shared_ptr<bool> live = alive;
    if (TutorialOverlayPopup* open = postShareTutorialLayer.Get()) co_return open;
    if (openingShare || Disposed()) co_return nullptr;
    openingShare = true;
    Engine::Task<TutorialOverlayPopup*> opening = OpenOverlay(LayerType::Back);
    TutorialOverlayPopup* overlay = co_await opening;
    if (!*live) co_return nullptr;
    // Reset before the null test, so a failed opening does not block later tries.
    openingShare = false;
    if (!overlay) co_return nullptr;
    postShareTutorialLayer = overlay;
    UserEventTracker::TrackEvent(UserEvent::ViewTutorialChange, "");
    if (!*live) co_return nullptr;
    disposable->Add(Engine::TakeUntilDestroy(Engine::Rx::Timer(ShareShownSeconds, Engine::Clock::Game), *overlay)
                        .Subscribe([this, live](std::int64_t) {
                            if (*live) CloseFeedHint(postShareTutorialLayer);
                        }));
    const OverlayRef ref(overlay);
    disposable->Add(FeedHintClosing(*overlay, false).Take(1).Subscribe([this, live, ref](bool) {
        if (*live && postShareTutorialLayer == ref) postShareTutorialLayer = {};
    }));
    overlay->SetupFixedPop(ShareText, TutorialOverlayPopup::IconType::Tap,
                           TutorialOverlayPopup::FixedPopPosType::Center);
    co_return overlay;
}

// Once the profile has been opened, offers the sharing hint on swipes while the count is from 10
// to 15. At 9 the swipe is ignored, at 16 the stream ends, and it ends earlier if a sharing view
// was recorded. Swipes before the profile step are filtered out first and so do not end it.
void PostViewTutorialPresenter::SetupPostSharingTutorial(Units swipes, Units postTaps, Units ownerlessSwipes) {
    if (Disposed()) return;
    auto held = std::make_shared<SharingHint>();
    const std::shared_ptr<bool> live = alive;
    disposable->Add(swipes.Where([this](Unit) { return model.IsOpenProfileView(); })
                        .TakeWhile([this](Unit) {
                            return model.GetPostSwipeCount() <= PostViewTutorialModel::SwipeMaxCountForShare &&
                                   !model.IsOpenSharingViewOnce();
                        })
                        .Subscribe([this, live, held](Unit) {
                            if (!*live || Disposed() || held->open) return;
                            if (model.GetPostSwipeCount() < PostViewTutorialModel::SwipeMinCountForShare) return;
                            held->open = true;
                            HoldPostShareTutorial(live, held).Forget();
                        }));
    disposable->Add(postTaps.Merge(ownerlessSwipes).Subscribe([held](Unit) { CloseFeedHint(held->overlay); }));
}

// Keeps held in step with the overlay: open stays true from the swipe until the hint starts to
// close, and both fields are then reset so that another swipe in range can show it again.
Engine::Task<void> PostViewTutorialPresenter::HoldPostShareTutorial(std::shared_ptr<bool> live,
                                                                    std::shared_ptr<SharingHint> held) {
    Engine::Task<TutorialOverlayPopup*> showing = ShowPostShareTutorial();
    TutorialOverlayPopup* overlay = co_await showing;
    if (!*live) co_return;
    // None opened, or the last one is on its way out: the next swipe in range tries again.
    if (!overlay || overlay->Closed()) {
        held->open = false;
        co_return;
    }
    held->overlay = overlay;
    // Destruction is merged in because an overlay can go without a closing signal, which would
    // leave held->open true and silence later swipes.
    disposable->Add(FeedHintClosing(*overlay, true)
                        .AsUnitObservable()
                        .Merge(overlay->OnDestroyAsObservable())
                        .Take(1)
                        .Subscribe([held](Unit) {
                            held->overlay = {};
                            held->open = false;
                        }));
}

// Picks one hint per opening: capture first on a normal post, then the item list. On a shop post
// capture is passed over, so with capture undone and the item list done neither applies and the
// overlay is closed again. With both done nothing opens at all.
Engine::Task<void> PostViewTutorialPresenter::ShowPostSharingTutorial(UI::PostSharing::PostSharingView* view) {
    const std::shared_ptr<bool> live = alive;
    if (!view || Disposed()) co_return;
    if (model.IsLookUsingItemListOnce() && model.IsClickShareButtonOnce()) co_return;
    const Engine::ObjectRef<UI::PostSharing::PostSharingView> viewRef(view);
    Engine::Task<TutorialOverlayPopup*> opening = OpenOverlay(LayerType::Back);
    TutorialOverlayPopup* overlay = co_await opening;
    if (!*live || !overlay) co_return;
    const OverlayRef ref(overlay);
    UI::PostSharing::PostSharingView* shown = viewRef.Get();
    if (!shown || shown->Closed()) {
        CloseFeedHint(ref);
        co_return;
    }
    // Fires as the view starts to close, so the hint does not wait for the view's destruction
    // before closing too.
    disposable->Add(
        Engine::TakeUntilDestroy(shown->ClosingObservable().Where([](bool starting) { return starting; }), *shown)
            .Take(1)
            .Subscribe([ref](bool) { CloseFeedHint(ref); }));
    if (!model.IsClickShareButtonOnce() && !shown->IsShopPost()) {
        overlay->SetupTailCenterMessagePop(CaptureText, shown->ShareTutorialPopRect(), false,
                                           TutorialOverlayPopup::PopColorType::Black, {0, 0}, {-200, 0});
        disposable->Add(Engine::TakeUntilDestroy(shown->TakeMovieObs().Merge(shown->TakeImageObs()), *overlay)
                            .Take(1)
                            .Subscribe([this, ref](Unit) {
                                if (Disposed()) return;
                                model.SetClickShareButton();
                                CloseFeedHint(ref);
                            }));
    } else if (model.IsLookUsingItemListOnce()) {
        CloseFeedHint(ref);
    } else {
        overlay->SetupTailCenterMessagePop(ItemListText, shown->ItemListTutorialPopRect(), false,
                                           TutorialOverlayPopup::PopColorType::Black, {0, 0}, {220, 0});
        disposable->Add(Engine::TakeUntilDestroy(shown->ItemListOpenObs(), *overlay)
                            .Take(1)
                            .Subscribe([this, ref](Unit) {
                                if (Disposed()) return;
                                model.SetLookUsingItemListOnce();
                                CloseFeedHint(ref);
                            }));
    }
}

// A second call is refused both while the hint is up and while it is opening. The slot is filled
// only after the anchor has been found, so HasProfileTutorialLayer stays false when the anchor was
// lost during the wait.
Engine::Task<void> PostViewTutorialPresenter::ShowProfileTutorial(Engine::RectTransform* anchor) {
    const std::shared_ptr<bool> live = alive;
    if (profileTutorialLayer || openingProfile || Disposed()) co_return;
    const Engine::ObjectRef<Engine::RectTransform> anchorRef(anchor);
    openingProfile = true;
    Engine::Task<TutorialOverlayPopup*> opening = OpenOverlay(LayerType::Middle);
    TutorialOverlayPopup* overlay = co_await opening;
    if (!*live) co_return;
    openingProfile = false;
    if (!overlay) co_return;
    const OverlayRef ref(overlay);
    Engine::RectTransform* shownAnchor = anchorRef.Get();
    if (!shownAnchor) {
        CloseFeedHint(ref);
        co_return;
    }
    profileTutorialLayer = overlay;
    UserEventTracker::TrackEvent(UserEvent::ViewTutorialProfile, "");
    if (!*live) co_return;
    // Listens for the end of the closing, so a done signal that arrives while the hint is closing
    // still finds the layer and completes the step.
    disposable->Add(FeedHintClosing(*overlay, false).Take(1).Subscribe([this, live, ref](bool) {
        if (*live && profileTutorialLayer == ref) profileTutorialLayer = {};
    }));
    overlay->SetupTailCenterMessagePop(ProfileText, shownAnchor, true, TutorialOverlayPopup::PopColorType::White,
                                       {0, 0}, {-110, 0});
}

// The hint needs a count strictly above ProfileSwipeCountAbove and a selected reward, and one
// passing swipe at most starts it. A done signal with no hint held is ignored and leaves the step
// open.
void PostViewTutorialPresenter::SetupOpenProfileTutorial(Swipes swipes, Units done, Engine::RectTransform* anchor) {
    if (Disposed()) return;
    const std::shared_ptr<bool> live = alive;
    const Engine::ObjectRef<Engine::RectTransform> anchorRef(anchor);
    disposable->Add(swipes.Where([this](std::int32_t) {
                              return model.GetPostSwipeCount() > ProfileSwipeCountAbove &&
                                     model.IsRewardActivitySelected();
                          })
                        .Take(1)
                        .Subscribe([this, live, anchorRef](std::int32_t) {
                            if (*live && !Disposed()) ShowProfileTutorial(anchorRef.Get()).Forget();
                        }));
    disposable->Add(done.Subscribe([this, live](Unit) {
        if (!*live || Disposed() || !profileTutorialLayer) return;
        CloseFeedHint(profileTutorialLayer);
        model.SetOpenProfileView();
    }));
}

Engine::Task<void> PostViewTutorialPresenter::ShowSubMenuTutorial(Engine::RectTransform* anchor) {
    const std::shared_ptr<bool> live = alive;
    if (Disposed()) co_return;
    const Engine::ObjectRef<Engine::RectTransform> anchorRef(anchor);
    Engine::Task<TutorialOverlayPopup*> opening = OpenOverlay(LayerType::Back);
    TutorialOverlayPopup* overlay = co_await opening;
    if (!*live || !overlay) co_return;
    const OverlayRef ref(overlay);
    Engine::RectTransform* shownAnchor = anchorRef.Get();
    if (!shownAnchor) {
        CloseFeedHint(ref);
        co_return;
    }
    subMenuTutorialLayer = overlay;
    // Frees the slot as the closing starts, unlike the profile hint, so a done signal during the
    // closing no longer counts.
    disposable->Add(FeedHintClosing(*overlay, true).Take(1).Subscribe([this, live, ref](bool) {
        if (*live && subMenuTutorialLayer == ref) subMenuTutorialLayer = {};
    }));
    overlay->SetupTailTopMessagePop(SubMenuText, shownAnchor, false, TutorialOverlayPopup::PopColorType::White, {0, 0},
                                    {160, 0});
}

// A done signal completes the step only while the hint is held; earlier ones are ignored. The
// first one after the step is recorded ends that stream.
void PostViewTutorialPresenter::SetupSubMenuTutorial(Units swipes, Units done, Engine::RectTransform* anchor) {
    if (Disposed()) return;
    const std::shared_ptr<bool> live = alive;
    const Engine::ObjectRef<Engine::RectTransform> anchorRef(anchor);
    disposable->Add(swipes.Where([this](Unit) { return model.GetPostSwipeCount() > SubMenuSwipeCountAbove; })
                        .Take(1)
                        .Subscribe([this, live, anchorRef](Unit) {
                            if (*live && !Disposed()) ShowSubMenuTutorial(anchorRef.Get()).Forget();
                        }));
    disposable->Add(done.TakeWhile([this](Unit) { return !model.IsOpenSubMenu(); }).Subscribe([this, live](Unit) {
        if (!*live || Disposed() || !subMenuTutorialLayer) return;
        CloseFeedHint(subMenuTutorialLayer);
        model.SetOpenSubMenu();
    }));
}

// Ends the subscriptions before emptying the refs they work on. alive is left true: a waiting
// coroutine learns of this through Disposed(). The destructor calls it again after an explicit
// call, so it must tolerate a repeat.
void PostViewTutorialPresenter::Dispose() {
    disposable->Dispose();
    notificationTutorialLayer = {};
    postShareTutorialLayer = {};
    profileTutorialLayer = {};
    subMenuTutorialLayer = {};
    rewardView = {};
}

}  // namespace Tamsine::Tutorial
