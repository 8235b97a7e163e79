/*
 * Shows the item list's hints as overlays and records them in the tutorial model.
 * SetupAvatarSceneTutorialAsync calls StartRun, which ends the previous run, sets the drawing
 * watch and arms the category bubbles, then hands the Run to RunSequence, which awaits the steps
 * in order. A step opens its overlay through CreateLayer, waits in WhileShownOfAvatarScene and
 * then writes its flag. The coroutines are static and hold the shared alive flag by value: after a
 * co_await they must test it before touching self, and must ask the run for the list again.
 */
#include "app/tutorial/PostCreateAvatarSceneTutorial.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "app/coord/UiEvent.h"
#include "app/coord/view/ICoordList.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/tutorial/PostCreateTutorialModel.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/Factories.h"
#include "engine/rx/Operators.h"
#include "engine/rx/TaskBridge.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/Canvas.h"

namespace Tamsine::Tutorial {

using UI::Tutorial::TutorialOverlayPopup;
using PopColorType = TutorialOverlayPopup::PopColorType;

// One run of the hints over one item list. Its items are registered in both of the presenter's
// collections; disposing them ends the run: its overlays close at once, its token is cancelled
// and its armed bubbles are dropped.
struct PostCreateAvatarSceneTutorial::Run {
    // The list is a raw pointer, so this reference decides whether it may still be used: List()
    // gives null once the screen's object is gone.
    Engine::ObjectRef<AbstractSubLayer> screen;
    UI::ICoordList* list = nullptr;
    bool isIntro = false;
    bool isSecondAvatarTutorial = false;
    // Kept so that a run begun later by the drawing watch still obeys the token of the original
    // call.
    Engine::CancellationToken callerToken;
    std::shared_ptr<Engine::CompositeDisposable> items = std::make_shared<Engine::CompositeDisposable>();
    // Stays null in a Run made for a covered list, which StartRun does not return; RunSequence can
    // therefore rely on it being set.
    std::shared_ptr<Engine::CancellationTokenSource> tokenSource;

    // The list while its screen's object lives.
    UI::ICoordList* List() const { return screen.Get() ? list : nullptr; }
    // Disposal of the items is the single sign that a run is over, whether the next StartRun, the
    // watch, the presenter or the destructor caused it.
    bool Ended() const { return items->IsDisposed(); }
};

namespace {

// Does nothing for an overlay that is null, destroyed or already closed, because several paths may
// try to close the same one: the step's end, a timer and the list's own closing.
void CloseOverlayOfAvatarScene(const Engine::ObjectRef<TutorialOverlayPopup>& ref) {
    if (TutorialOverlayPopup* open = ref.Get(); open && !open->Closed()) open->Close(false);
}

// A step's wait while its hint is up: the first event of `early`, or `seconds` on the frame clock
// when given. It also ends with the hint: one closed early was not read to its end. A cancelled
// wait closes the hint and goes on cancelling.
Engine::Task<void> WhileShownOfAvatarScene(TutorialOverlayPopup* overlay, Engine::Rx::Observable<Engine::Rx::Unit> early,
                                           std::optional<double> seconds, Engine::CancellationToken token) {
    // Taken before the wait, since the overlay may be destroyed during it and the raw pointer must
    // not be used afterwards.
    const Engine::ObjectRef<TutorialOverlayPopup> ref(overlay);
    // Linking the overlay's own token turns its early destruction into a cancellation rather than
    // a normal end. A hint destroyed 2 seconds into its 5 therefore throws below, and its step
    // never reaches the line that writes the flag.
    Engine::CancellationTokenSource shown =
        Engine::CancellationTokenSource::CreateLinkedTokenSource({token, overlay->GetCancellationTokenOnDestroy()});
    // Whichever comes first ends the wait. With 5 seconds given and an early event at 2, it ends
    // at 2; with no event it ends at 5. With no seconds given there is no timer, and the hint
    // stays until the event or a cancel.
    const Engine::Rx::Observable<Engine::Rx::Unit> ends =
        seconds ? Engine::Rx::Timer(*seconds, Engine::Clock::Game).AsUnitObservable().Merge(early) : early;
    try {
        Engine::Task<Engine::Rx::Unit> waiting = ends.Take(1).ToTask(shown.Token(), true);
        co_await waiting;
    } catch (const Engine::OperationCanceledException&) {
        CloseOverlayOfAvatarScene(ref);
        // Rethrown so that the calling step stops before recording its hint; RunSequence catches
        // it and ends the sequence.
        throw;
    }
}

}  // namespace

PostCreateAvatarSceneTutorial::PostCreateAvatarSceneTutorial(
    PostCreateTutorialModel& model, LayerHandler& layerHandler, std::shared_ptr<Engine::CompositeDisposable> disposable,
    std::shared_ptr<Engine::CompositeDisposable> avatarSceneDisposable)
    : model(model),
      layerHandler(layerHandler),
      disposable(std::move(disposable)),
      avatarSceneDisposable(std::move(avatarSceneDisposable)) {
    // Done before the first run can ask the layer handler for this popup type.
    TutorialOverlayPopup::RegisterTemplate();
    // The watch belongs to the scene's collection, not the run's: clearing the run when the list
    // is covered must leave the watch alive to see the list return. `this->` is needed because the
    // parameter of the same name has been moved from and is null.
    this->disposable->Add(Engine::Disposable(drawingWatch));
}

PostCreateAvatarSceneTutorial::~PostCreateAvatarSceneTutorial() {
    *alive = false;
    // The alive flag is cleared before these disposals, so any callback or coroutine they wake
    // finds the object gone and leaves it alone.
    drawingWatch->Dispose();
    // The run is held weakly here; an expired pointer means nothing is left to end.
    if (const std::shared_ptr<Run> run = currentRun.lock()) run->items->Dispose();
}

Engine::Task<void> PostCreateAvatarSceneTutorial::SetupAvatarSceneTutorialAsync(UI::ICoordList* coordList, bool isIntro,
                                                                               bool isSecondAvatarTutorial,
                                                                               Engine::CancellationToken cancellationToken) {
    // StartRun does its work synchronously, so the previous run has ended and the new bubbles are
    // armed before the first step of the sequence.
    std::shared_ptr<Run> run = StartRun(coordList, isIntro, isSecondAvatarTutorial, cancellationToken);
    if (!run) return Engine::Tasks::CompletedTask();
    // The alive flag goes in by value, so the coroutine can still read it if this object is
    // destroyed while a hint is up.
    return RunSequence(alive, this, std::move(run));
}

// A hint this run would not show counts as done. With both arguments false, the intro and avatar
// flags are ignored and the remaining four decide; with isIntro true, an unset intro flag alone
// makes the answer false. A sequence step or bubble added later needs its flag here, or a run may
// be refused while that hint is still due.
bool PostCreateAvatarSceneTutorial::NothingDue(bool isIntro, bool isSecondAvatarTutorial) const {
    // The finish-outfit flag takes no part: once all others are set, that bubble is not armed.
    return (model.IsShowIntroPopupOnce() || !isIntro) &&
           ((model.IsShowSecondAvatarIntroPopupOnce() && model.IsShowChangeAvatarPopupOnce()) ||
            !isSecondAvatarTutorial) &&
           model.IsShowItemSelectPopupOnce() && model.WasCategoryTabDescriptionDisplayed() &&
           model.IsSelectAvatarAccessoryTabOnce() && model.IsSelectFacePartsCategoryOnce();
}

std::shared_ptr<PostCreateAvatarSceneTutorial::Run> PostCreateAvatarSceneTutorial::StartRun(
    UI::ICoordList* coordList, bool isIntro, bool isSecondAvatarTutorial, Engine::CancellationToken cancellationToken) {
    // A disposed collection means the presenter has let go of the scene or the list, so nothing
    // may be started in it.
    if (disposable->IsDisposed() || avatarSceneDisposable->IsDisposed() || !coordList) return nullptr;
    AbstractSubLayer& screen = coordList->SubLayer();
    Engine::ObjectRef<AbstractSubLayer> screenRef(&screen);
    if (!screenRef) return nullptr;
    // Comes before the NothingDue test, so a call with nothing left to show still ends the
    // previous run. The collection is cleared, not disposed: once disposed, it would make the
    // check above turn away every later run.
    avatarSceneDisposable->Clear();
    if (NothingDue(isIntro, isSecondAvatarTutorial)) return nullptr;

    auto run = std::make_shared<Run>();
    run->screen = screenRef;
    run->list = coordList;
    run->isIntro = isIntro;
    run->isSecondAvatarTutorial = isSecondAvatarTutorial;
    run->callerToken = cancellationToken;
    // A list under a full screen shows no hint: the run begins once it is uncovered.
    const bool covered = !screen.DrawingEnabled();
    // Set before the covered case returns, because for a covered list this watch is the one thing
    // that will start the run later.
    WatchDrawing(run, covered);
    if (covered) return nullptr;

    // Cancelled by the caller or by the screen's destruction; the second item added below makes
    // the end of the run cancel it too.
    run->tokenSource = std::make_shared<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({cancellationToken, screen.GetCancellationTokenOnDestroy()}));
    // One handle goes into both collections. Through the avatar scene's, the next StartRun or the
    // watch ends the run; through the scene's, the presenter ends it with everything else. The
    // same handle is what the callback below removes.
    const Engine::Disposable entry(run->items);
    avatarSceneDisposable->Add(entry);
    disposable->Add(entry);
    // The presenter's collection lasts the scene: an ended run leaves it.
    std::weak_ptr<Engine::CompositeDisposable> sceneItems = disposable;
    // The scene's collection is captured weakly, as a strong pointer would let the collection keep
    // itself alive through its own entry.
    run->items->Add(Engine::Disposable::Create([sceneItems, entry] {
        if (const auto held = sceneItems.lock()) held->Remove(entry);
    }));
    // This is what stops a sequence in the middle of a wait: the wait throws, closes its overlay
    // and skips the flag. The test covers a source that was already cancelled by then.
    run->items->Add(Engine::Disposable::Create([source = run->tokenSource] {
        if (!source->IsCancellationRequested()) source->Cancel();
    }));
    currentRun = run;
    // Armed after the run has joined both collections, so that a bubble set off right on
    // subscribing already belongs to a run that can be ended.
    ArmCategoryHints(run);
    return run;
}

// Polls the screen on each update and switches between two states. While the list shows, it waits
// for drawing to stop and then clears the run; while the list is covered, it waits for drawing to
// resume and then starts a new run with the same arguments. Starting with covered false, a full
// screen opening triggers Clear() on the next poll, and the first poll after it is gone calls the
// setup again.
void PostCreateAvatarSceneTutorial::WatchDrawing(const std::shared_ptr<Run>& run, bool covered) {
    AbstractSubLayer* screen = run->screen.Get();
    if (!screen) return;
    const std::shared_ptr<bool> live = alive;
    // Shared by the two callbacks below, so the completion callback knows which state the watch
    // was in.
    auto waitingToShow = std::make_shared<bool>(covered);
    // These are copied out instead of capturing the run, because the watch outlives the run it was
    // set for and should not keep it in memory.
    const Engine::ObjectRef<AbstractSubLayer> screenRef = run->screen;
    UI::ICoordList* list = run->list;
    const bool isIntro = run->isIntro;
    const bool isSecond = run->isSecondAvatarTutorial;
    const Engine::CancellationToken callerToken = run->callerToken;
    // A SerialDisposable disposes what it held when given something new, so the watch of an
    // earlier run stops here.
    drawingWatch->SetDisposable(Engine::TakeUntilDestroy(Engine::Rx::EveryUpdate(), *screen)
                                    .Subscribe(
                                        [this, live, waitingToShow, screenRef, list, isIntro, isSecond,
                                         callerToken](std::int64_t) {
                                            AbstractSubLayer* shown = screenRef.Get();
                                            // The alive flag must be read before any member, since
                                            // `this` may already be gone.
                                            if (!*live || !shown) return;
                                            if (!*waitingToShow) {
                                                if (shown->DrawingEnabled()) return;
                                                *waitingToShow = true;
                                                // A sequence step cut short here has not written its
                                                // flag, so the run begun after the list returns
                                                // shows that hint again.
                                                avatarSceneDisposable->Clear();
                                                return;
                                            }
                                            if (!shown->DrawingEnabled()) return;
                                            // Ends here; the new run sets its own when something is due.
                                            drawingWatch->SetDisposable(Engine::Disposable());
                                            // Passes through all of StartRun's checks again, so
                                            // hints recorded in the meantime are left out and a
                                            // disposed collection starts nothing.
                                            SetupAvatarSceneTutorialAsync(list, isIntro, isSecond, callerToken)
                                                .Forget();
                                        },
                                        [this, live, waitingToShow] {
                                            // Runs when the screen's object is destroyed and the
                                            // updates end. In the waiting state there is nothing
                                            // to clear: the run was cleared when the list was
                                            // covered, or had not begun.
                                            if (*live && !*waitingToShow) avatarSceneDisposable->Clear();
                                        }));
}

// Subscribes a bubble for each hint whose flag is unset. These subscriptions are independent of
// the sequence, so a bubble may open while a step is waiting or after the sequence has ended.
void PostCreateAvatarSceneTutorial::ArmCategoryHints(const std::shared_ptr<Run>& run) {
    UI::ICoordList* list = run->List();
    if (!list) return;
    const Engine::Rx::Observable<pb::ItemCategory> categories = list->CategoryObservable();
    const std::shared_ptr<bool> live = alive;
    // The subscriptions keep the run; they go with its items.
    const auto start = [this, live, run](CategoryHint hint) {
        return [this, live, run, hint](const pb::ItemCategory&) {
            if (*live && !run->Ended()) ShowCategoryHint(live, this, run, hint).Forget();
        };
    };
    // The filter stands before Take(1), so other categories do not use up the one event. Opening a
    // face category and then an accessory category sets off this bubble at the second event.
    if (!model.IsSelectAvatarAccessoryTabOnce())
        run->items->Add(categories.Where(&ItemTypeExtension::IsAccessoryType).Take(1).Subscribe(start(CategoryHint::Accessory)));
    // The two model flags are read at the moment of the event, not when arming. A room category
    // opened before both are set is filtered out without using up Take(1), so opening one again
    // later in the same run can still show the bubble. The alive flag is tested first because the
    // filter reads the model through `this`.
    if (!model.IsShowFinishCoordTutorial())
        run->items->Add(categories
                            .Where([this, live](const pb::ItemCategory& category) {
                                return *live && ItemTypeExtension::IsRoomType(category) &&
                                       model.WasCategoryTabDescriptionDisplayed() &&
                                       model.IsSelectAvatarAccessoryTabOnce();
                            })
                            .Take(1)
                            .Subscribe(start(CategoryHint::FinishCoord)));
    if (!model.IsSelectFacePartsCategoryOnce())
        run->items->Add(categories.Where(&ItemTypeExtension::IsFaceType).Take(1).Subscribe(start(CategoryHint::FaceParts)));
}

// Flags are read just before their step. On an empty record with isIntro true and
// isSecondAvatarTutorial false, the order is the intro for 5 seconds, item selection for at most
// 5, then the category tabs with no time limit.
Engine::Task<void> PostCreateAvatarSceneTutorial::RunSequence(std::shared_ptr<bool> alive, Self* self,
                                                             std::shared_ptr<Run> run) {
    const Engine::CancellationToken token = run->tokenSource->Token();
    PostCreateTutorialModel& model = self->model;
    // Each step is awaited to its end; a step cut short records nothing and ends the sequence.
    try {
        if (run->isIntro && !model.IsShowIntroPopupOnce()) {
            Engine::Task<void> step = ShowIntroTutorial(alive, self, run, false, token);
            co_await step;
            // A step also returns normally, unrecorded, when its overlay did not open. The
            // sequence then goes on to the next hint, unless this object or the run is gone.
            if (!*alive || run->Ended()) co_return;
        }
        if (run->isSecondAvatarTutorial && !model.IsShowSecondAvatarIntroPopupOnce()) {
            Engine::Task<void> step = ShowIntroTutorial(alive, self, run, true, token);
            co_await step;
            if (!*alive || run->Ended()) co_return;
        }
        if (run->isSecondAvatarTutorial && !model.IsShowChangeAvatarPopupOnce()) {
            Engine::Task<void> step = ShowChangeAvatarTutorial(alive, self, run, token);
            co_await step;
            if (!*alive || run->Ended()) co_return;
        }
        if (!model.IsShowItemSelectPopupOnce()) {
            Engine::Task<void> step = ShowItemSelectTutorial(alive, self, run, token);
            co_await step;
            if (!*alive || run->Ended()) co_return;
        }
        // The last step, so no check is needed after it: self and the run are not used again.
        if (!model.WasCategoryTabDescriptionDisplayed()) {
            Engine::Task<void> step = ShowCategoryTutorial(alive, self, run, token);
            co_await step;
        }
    } catch (const Engine::OperationCanceledException&) {
    } catch (const std::exception& error) {
        // Other failures are logged and swallowed, so the returned task completes normally for a
        // caller that awaits it or forgets it. Cancellation is an ordinary end and is not logged.
        Engine::Debug::LogWarning(std::string("The item list's hints ended early: ") + error.what());
    }
}

Engine::Task<TutorialOverlayPopup*> PostCreateAvatarSceneTutorial::CreateLayer(std::shared_ptr<bool> alive, Self* self,
                                                                              std::shared_ptr<Run> run,
                                                                              Engine::CancellationToken token) {
    // Stays null when opening throws, which leads to the null return below; the calling step then
    // leaves its flag unset.
    TutorialOverlayPopup* overlay = nullptr;
    try {
        // Kept by the run: a run thrown away while this opened closes it at once.
        Engine::Task<TutorialOverlayPopup*> adding = self->layerHandler.AddOverlappingAsync<TutorialOverlayPopup>(
            LayerType::Middle, SubLayerType::TutorialOverlayPopup, Engine::Color{}, run->items);
        overlay = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("An item list hint did not open: ") + error.what());
    }
    const Engine::ObjectRef<TutorialOverlayPopup> ref(overlay);
    // Tested before the other conditions, so a cancelled step throws instead of returning null,
    // which RunSequence would take as leave to try the next hint.
    if (token.IsCancellationRequested()) {
        CloseOverlayOfAvatarScene(ref);
        token.ThrowIfCancellationRequested();
    }
    // Nothing is closed here, because the overlay was opened with the run's items and goes with
    // them when the run ends.
    if (!*alive || !overlay || overlay->Closed() || run->Ended()) co_return nullptr;
    UI::ICoordList* list = run->List();
    if (!list) {
        CloseOverlayOfAvatarScene(ref);
        co_return nullptr;
    }
    // The filter passes the false event, which marks the end of the list's closing rather than its
    // start. The subscription is tied to the overlay and so needs no place in the run's items.
    Engine::TakeUntilDestroy(list->SubLayer().ClosingObservable().Where([](bool starting) { return !starting; }),
                             *overlay)
        .Take(1)
        .Subscribe([ref](bool) { CloseOverlayOfAvatarScene(ref); });
    co_return overlay;
}

// Serves both banners; isSecond picks the text, the flag tested and the flag written.
Engine::Task<void> PostCreateAvatarSceneTutorial::ShowIntroTutorial(std::shared_ptr<bool> alive, Self* self,
                                                                   std::shared_ptr<Run> run, bool isSecond,
                                                                   Engine::CancellationToken token) {
    PostCreateTutorialModel& model = self->model;
    if (isSecond ? model.IsShowSecondAvatarIntroPopupOnce() : model.IsShowIntroPopupOnce()) co_return;
    Engine::Task<TutorialOverlayPopup*> creating = CreateLayer(alive, self, run, token);
    TutorialOverlayPopup* overlay = co_await creating;
    if (!*alive || !overlay) co_return;
    const Engine::ObjectRef<TutorialOverlayPopup> ref(overlay);
    overlay->SetupFixedPop(isSecond ? SecondAvatarIntroText : IntroText, TutorialOverlayPopup::IconType::None,
                           TutorialOverlayPopup::FixedPopPosType::Center);
    // Never() supplies no early event, so the banner keeps its full 5 seconds, and nothing but a
    // cancel or its own destruction cuts it short.
    Engine::Task<void> waiting =
        WhileShownOfAvatarScene(overlay, Engine::Rx::Never<Engine::Rx::Unit>(), SequenceHintSeconds, token);
    co_await waiting;
    if (!*alive) co_return;
    CloseOverlayOfAvatarScene(ref);
    // Reached after a complete wait only, so a banner cut off at 3 seconds is still due in the
    // next run.
    if (isSecond)
        model.SetShowSecondAvatarIntroPopup();
    else
        model.SetShowIntroPopup();
}

Engine::Task<void> PostCreateAvatarSceneTutorial::ShowChangeAvatarTutorial(std::shared_ptr<bool> alive, Self* self,
                                                                          std::shared_ptr<Run> run,
                                                                          Engine::CancellationToken token) {
    Engine::Task<TutorialOverlayPopup*> creating = CreateLayer(alive, self, run, token);
    TutorialOverlayPopup* overlay = co_await creating;
    if (!*alive || !overlay) co_return;
    const Engine::ObjectRef<TutorialOverlayPopup> ref(overlay);
    // Looked up after the overlay has opened, as the screen may have been destroyed in the
    // meantime. Returning here leaves the flag unset.
    UI::ICoordList* list = run->List();
    if (!list) {
        CloseOverlayOfAvatarScene(ref);
        co_return;
    }
    overlay->SetupTailTopMessagePop(ChangeAvatarText, list->ChangeAvatarTutorialPos(), false, PopColorType::Black,
                                    {0, 0}, {-150, 0});
    // Of the list's UI events, just the avatar change ends the hint early; the others leave it up.
    const Engine::Rx::Observable<Engine::Rx::Unit> changed =
        list->UiEventObservable()
            .Where([](const Coord::UiEvent& uiEvent) { return uiEvent == Coord::UiEvent::ChangeAvatar; })
            .AsUnitObservable();
    Engine::Task<void> waiting = WhileShownOfAvatarScene(overlay, changed, SequenceHintSeconds, token);
    co_await waiting;
    if (!*alive) co_return;
    CloseOverlayOfAvatarScene(ref);
    // Both the avatar change and the 5-second limit lead here, so the hint counts as shown even if
    // the user did not act on it.
    self->model.SetShowChangeAvatarPopup();
}

Engine::Task<void> PostCreateAvatarSceneTutorial::ShowItemSelectTutorial(std::shared_ptr<bool> alive, Self* self,
                                                                        std::shared_ptr<Run> run,
                                                                        Engine::CancellationToken token) {
    Engine::Task<TutorialOverlayPopup*> creating = CreateLayer(alive, self, run, token);
    TutorialOverlayPopup* overlay = co_await creating;
    if (!*alive || !overlay) co_return;
    const Engine::ObjectRef<TutorialOverlayPopup> ref(overlay);
    UI::ICoordList* list = run->List();
    if (!list) {
        CloseOverlayOfAvatarScene(ref);
        co_return;
    }
    overlay->SetupTailCenterMessagePop(ItemSelectText, list->ItemSelectTutorialPos(), false, PopColorType::Black,
                                       {0, 0}, {0, 0});
    // Any selection in the list ends the hint before its 5 seconds are up.
    Engine::Task<void> waiting =
        WhileShownOfAvatarScene(overlay, list->SelectObservable().AsUnitObservable(), SequenceHintSeconds, token);
    co_await waiting;
    if (!*alive) co_return;
    CloseOverlayOfAvatarScene(ref);
    // This setter also notifies the model's item-select subscribers, so they hear of it after the
    // overlay has been told to close.
    self->model.SetShowItemSelectPopup();
}

// Unlike the other steps, this one has no time limit: it is recorded once the user really changes
// category.
Engine::Task<void> PostCreateAvatarSceneTutorial::ShowCategoryTutorial(std::shared_ptr<bool> alive, Self* self,
                                                                      std::shared_ptr<Run> run,
                                                                      Engine::CancellationToken token) {
    UI::ICoordList* list = run->List();
    if (!list) co_return;
    const Engine::ObjectRef<Engine::Canvas> surface(list->SubLayer().GetComponentInParent<Engine::Canvas>(true));
    if (!surface) co_return;
    {
        // Holds the hint back until the canvas is drawn. A destroyed canvas can never meet the
        // condition, so in that case it is the token, linked to the screen's destruction, that
        // ends the wait.
        Engine::Task<void> drawn = Engine::Tasks::WaitUntil(
            [surface] {
                const Engine::Canvas* canvas = surface.Get();
                return canvas && canvas->enabled();
            },
            token);
        co_await drawn;
    }
    if (!*alive) co_return;
    Engine::Task<TutorialOverlayPopup*> creating = CreateLayer(alive, self, run, token);
    TutorialOverlayPopup* overlay = co_await creating;
    if (!*alive || !overlay) co_return;
    const Engine::ObjectRef<TutorialOverlayPopup> ref(overlay);
    // Two waits have passed since the first lookup, so the earlier pointer must not be reused.
    list = run->List();
    if (!list) {
        CloseOverlayOfAvatarScene(ref);
        co_return;
    }
    overlay->SetupTailCenterMessagePop(CategoryTabText, list->CategoryTabPos(), true, PopColorType::Black, {0, 0},
                                       {0, 0});
    // Taken a frame late, so that at a change's own event the category it was made from is still
    // the one remembered: a change made from the theme list does not count.
    auto previous = std::make_shared<pb::ItemCategory>(list->CategoryRp().Value());
    // Skip(1) drops the current value, which was just read above. Starting from THEME_ALL, a
    // change to category A finds THEME_ALL remembered and is ignored; a frame later A is
    // remembered, so the next change to B ends the wait.
    Engine::TakeUntilDestroy(list->CategoryRp().Skip(1).DelayFrame(1), *overlay)
        .Subscribe([previous](const pb::ItemCategory& category) { *previous = category; });
    const Engine::Rx::Observable<Engine::Rx::Unit> changedFromCategory =
        list->CategoryObservable()
            .Where([previous](const pb::ItemCategory&) { return *previous != pb::THEME_ALL; })
            .AsUnitObservable();
    // With no seconds given, the hint stays up until a counted change, or until it is cancelled or
    // destroyed.
    Engine::Task<void> waiting = WhileShownOfAvatarScene(overlay, changedFromCategory, std::nullopt, token);
    co_await waiting;
    if (!*alive) co_return;
    // From here on the room filter in ArmCategoryHints can pass, provided the accessory flag is
    // set too.
    self->model.SetCategoryTabDescriptionDisplayed();
    CloseOverlayOfAvatarScene(ref);
}

// Sets up one bubble and returns without waiting for it to close; the timer and the events
// subscribed at the end do that.
Engine::Task<void> PostCreateAvatarSceneTutorial::ShowCategoryHint(std::shared_ptr<bool> alive, Self* self,
                                                                  std::shared_ptr<Run> run, CategoryHint hint) {
    // The empty token means CreateLayer cannot throw a cancellation here. The run's end reaches
    // this bubble through the run's items instead.
    Engine::Task<TutorialOverlayPopup*> creating = CreateLayer(alive, self, run, {});
    TutorialOverlayPopup* overlay = co_await creating;
    if (!*alive || !overlay) co_return;
    const Engine::ObjectRef<TutorialOverlayPopup> ref(overlay);
    UI::ICoordList* list = run->List();
    Engine::RectTransform* anchor = nullptr;
    if (list) {
        switch (hint) {
            case CategoryHint::Accessory: anchor = list->AccessoryListPos(); break;
            case CategoryHint::FaceParts: anchor = list->TranslateButtonPos(); break;
            case CategoryHint::FinishCoord: anchor = list->FinishButtonPos(); break;
        }
    }
    // No anchor means the list has gone or gave no position. The flag has not been written yet, so
    // a later run can arm this bubble again.
    if (!anchor) {
        CloseOverlayOfAvatarScene(ref);
        co_return;
    }
    PostCreateTutorialModel& model = self->model;
    Engine::Rx::Observable<Engine::Rx::Unit> closing =
        Engine::Rx::Timer(CategoryHintSeconds, Engine::Clock::Game).AsUnitObservable();
    const Engine::Rx::Observable<pb::ItemCategory> categories = list->CategoryObservable();
    switch (hint) {
        case CategoryHint::Accessory:
            // Written as the bubble opens, not after it has been read, so one cut short by a
            // covering screen does not come back. It is also one of the two flags the room bubble
            // waits for.
            model.SetSelectAvatarAccessoryTabOnce();
            overlay->SetupTailLeftMessagePop(AccessoryText, anchor, false, {0, 0}, {0, 0});
            // Leaving the accessory categories closes the bubble early. A face category opened at
            // 2 seconds closes it then; moving between accessory categories leaves it up until the
            // timer at 6.
            closing = closing.Merge(categories
                                        .Where([](const pb::ItemCategory& category) {
                                            return !ItemTypeExtension::IsAccessoryType(category);
                                        })
                                        .AsUnitObservable());
            break;
        case CategoryHint::FaceParts:
            model.SetSelectFacePartsCategoryOnce();
            overlay->SetupTailCenterMessagePop(FacePartsText, anchor, false, PopColorType::Black, {0, 0}, {0, 0});
            // Follows the same rule for face parts: the first category of another type closes the
            // bubble before its 6 seconds are over.
            closing = closing.Merge(
                categories
                    .Where([](const pb::ItemCategory& category) { return !ItemTypeExtension::IsFaceType(category); })
                    .AsUnitObservable());
            break;
        // No category event is merged here, so changing category does not close this bubble; the
        // timer does, unless the run or the list ends first.
        case CategoryHint::FinishCoord:
            model.SetShowFinishCoordTutorial();
            overlay->SetupTailCenterMessagePop(FinishCoordText, anchor, false, PopColorType::Black, {0, 0},
                                               {-150, 0});
            break;
    }
    // Placed in the run's items so the subscription is dropped with the run, and tied to the
    // overlay so the timer does not outlast a bubble that closed by another path.
    run->items->Add(Engine::TakeUntilDestroy(closing.Take(1), *overlay).Subscribe([ref](const Engine::Rx::Unit&) {
        CloseOverlayOfAvatarScene(ref);
    }));
}

}  // namespace Tamsine::Tutorial
