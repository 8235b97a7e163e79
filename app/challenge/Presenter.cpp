#include "app/challenge/Presenter.h"

#include <exception>
#include <utility>

#include "app/challenge/Model.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/itemdetail/ItemDetailService.h"
#include "app/tutorial/ChallengeTutorialModel.h"
#include "app/ui/challenge/ChallengeView.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/popup/ItemDetailView.h"
#include "app/ui/popup/RewardEarnAnimationLayer.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "app/user/UserItemData.h"
#include "app/user/UserTicketModel.h"
#include "app/user/UserWalletModel.h"
#include "app/utility/device/Vibration.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/Operators.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::Challenge {

namespace {

using UI::Tutorial::TutorialOverlayPopup;

// Holds the loading indicator up until it goes out of scope, however the coroutine ends.
class HeldChallengeLoading {
public:
    explicit HeldChallengeLoading(Engine::Disposable scope) : scope(std::move(scope)) {}
    ~HeldChallengeLoading() { scope.Dispose(); }
    HeldChallengeLoading(const HeldChallengeLoading&) = delete;
    HeldChallengeLoading& operator=(const HeldChallengeLoading&) = delete;

private:
    Engine::Disposable scope;
};

constexpr ChallengeTab ChallengeTabsInOrder[] = {ChallengeTab::Post, ChallengeTab::Login};

}  // namespace

Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler, Challenge::Model& model,
                     const User::IReadOnlyUserWalletModel& wallet, const User::IReadOnlyUserTicketModel& ticket,
                     ItemDetail::ItemDetailService& itemDetailService, Tutorial::ChallengeTutorialModel& tutorialModel)
    : id(id),
      layerHandler(layerHandler),
      model(model),
      wallet(wallet),
      ticket(ticket),
      itemDetailService(itemDetailService),
      tutorialModel(tutorialModel) {}

Presenter::~Presenter() {
    *alive = false;
    viewSubscriptions.Dispose();
    disposable->Dispose();
}

ChallengeTab Presenter::CurrentTab() const {
    const View* view = ChallengeView();
    return view ? view->CurrentTabTypeRp().Value() : ChallengeTab::None;
}

Presenter::View* Presenter::ChallengeView() const {
    View* view = challengeView.Get();
    return IsOpen() && Standing(view) ? view : nullptr;
}

TutorialOverlayPopup* Presenter::DescriptionTutorialPop() const { return descriptionTutorialPop.Get(); }

bool Presenter::Standing(const View* view) const { return view && !view->Closed(); }

Engine::Task<Presenter::View*> Presenter::OpenChallenge(ChallengeTab openTabType) {
    return OpenChallengeCore(this, alive, openTabType);
}

Engine::Task<Presenter::View*> Presenter::OpenChallengeCore(Presenter* self, std::shared_ptr<bool> alive,
                                                            ChallengeTab openTabType) {
    if (self->disposed) co_return nullptr;
    // A notice naming no tab opens the first one rather than a load the server refuses.
    if (openTabType != ChallengeTab::Post && openTabType != ChallengeTab::Login) openTabType = ChallengeTab::Post;
    if (self->opening) {
        // The opening under way selects and loads the latest tab asked for.
        self->openingTab = openTabType;
        Engine::Task<void> waiting =
            Engine::Tasks::WaitWhile([alive, self] { return *alive && !self->disposed && self->opening; });
        co_await waiting;
        if (!*alive || self->disposed) co_return nullptr;
        co_return self->ChallengeView();
    }
    View::RegisterTemplates();
    View* view = nullptr;
    self->opening = true;
    self->openingTab = openTabType;
    try {
        Engine::Task<View*> adding = self->layerHandler.AddAsync<View>(LayerType::Middle, SubLayerType::ChallengeView,
                                                                       Engine::Color{}, self->disposable);
        view = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The challenge screen did not open: ") + error.what());
    }
    if (!*alive) co_return nullptr;
    self->opening = false;
    if (!view || view->Closed() || self->disposed) co_return nullptr;
    if (view == self->challengeView.Get() && self->IsOpen()) {
        // Wired already: forward it and switch the tab, which reloads through the tab switch.
        view->SelectTab(openTabType);
        co_return view;
    }

    Engine::ObjectRef<View> viewRef(view);
    self->challengeView = viewRef;
    self->Wire(*view);
    self->opening = true;
    {
        HeldChallengeLoading loading(self->layerHandler.LoadingScope());
        Engine::Task<void> waiting = Engine::Tasks::DelayFrame(OpeningTabFrames, view->GetCancellationTokenOnDestroy());
        try {
            co_await waiting;
        } catch (const Engine::OperationCanceledException&) {
        }
    }
    if (!*alive) co_return nullptr;
    view = viewRef.Get();
    // Closed during the wait: nothing to load into.
    if (!self->Standing(view) || self->disposed || !self->IsOpen() || self->challengeView.Get() != view) {
        self->opening = false;
        co_return nullptr;
    }
    const ChallengeTab loadedTab = self->openingTab;
    view->SelectTab(loadedTab);
    {
        Engine::Task<void> loading = LoadChallengeViewCore(self, alive, viewRef, loadedTab);
        co_await loading;
    }
    if (!*alive) co_return nullptr;
    self->opening = false;
    view = viewRef.Get();
    if (!self->Standing(view) || self->disposed || self->challengeView.Get() != view) co_return nullptr;

    for (const ChallengeTab tab : ChallengeTabsInOrder) {
        IReadOnlyChallengeClientTabStatus& status = self->model.GetChallengeTabStatus(tab);
        self->viewSubscriptions.Add(
            Engine::TakeUntilDestroy(status.TabStatusRp().AsObservable(), *view)
                .Subscribe([viewRef, tab](const ChallengeTabStatusData& badges) {
                    if (View* shown = viewRef.Get()) shown->SetClearTabBadge(tab, badges.isClear, badges.isNew);
                }));
        self->viewSubscriptions.Add(
            Engine::TakeUntilDestroy(status.RequiredUpdateObs(), *view)
                .Where([viewRef, tab](Engine::Rx::Unit) {
                    const View* shown = viewRef.Get();
                    return shown && shown->CurrentTabTypeRp().Value() == tab;
                })
                .Subscribe([self, alive, viewRef, tab](Engine::Rx::Unit) {
                    if (*alive && !self->disposed) self->StartLoad(viewRef, tab);
                }));
    }
    // Every tab switch loads that tab again; the opening has loaded its own already.
    self->viewSubscriptions.Add(Engine::TakeUntilDestroy(view->CurrentTabTypeRp().AsObservable(), *view)
                                    .Skip(1)
                                    .Subscribe([self, alive, viewRef](ChallengeTab tab) {
                                        if (*alive && !self->disposed) self->StartLoad(viewRef, tab);
                                    }));
    // A later open asked for another tab while this one loaded.
    if (self->openingTab != loadedTab) view->SelectTab(self->openingTab);

    if (!self->tutorialModel.IsOpenChallengeView() && self->model.HasAnyClearedChallenge())
        OpenChallengeDescriptionTutorial(self, alive, viewRef).Forget();
    co_return view;
}

void Presenter::Wire(View& view) {
    viewSubscriptions.Clear();
    const Engine::ObjectRef<View> viewRef(&view);
    const std::shared_ptr<bool> living = alive;
    openState.Open({}, [viewRef] {
        if (View* shown = viewRef.Get(); shown && !shown->Closed()) shown->Close(false);
    });
    viewSubscriptions.Add(Engine::TakeUntilDestroy(view.ClosingObservable(), view).Subscribe([this, living, viewRef](bool closing) {
        if (!closing || !*living || challengeView.Get() != viewRef.Get()) return;
        openState.CloseQuietly();
    }));
    viewSubscriptions.Add(view.OnDestroyAsObservable().Subscribe([this, living, viewRef](Engine::Rx::Unit) {
        if (!*living || challengeView.Get() != viewRef.Get()) return;
        openState.CloseQuietly();
    }));
    viewSubscriptions.Add(Engine::TakeUntilDestroy(view.OnReceiveRewardObs(), view)
                              .Subscribe([this, living, viewRef](const std::string& rewardId) {
                                  if (!*living || disposed) return;
                                  // The same reward tapped again while its receipt runs sends nothing.
                                  if (model.IsReceiving(rewardId)) return;
                                  ReceiveRewardCore(this, living, viewRef, rewardId).Forget();
                              }));
    viewSubscriptions.Add(Engine::TakeUntilDestroy(view.OnOpenItemDetailObs(), view)
                              .Subscribe([this, living](const std::string& itemId) {
                                  if (*living && !disposed) OpenItemDetailCore(this, living, itemId).Forget();
                              }));
}

void Presenter::StartLoad(const Engine::ObjectRef<View>& viewRef, ChallengeTab tabType) {
    if (tabType != ChallengeTab::Post && tabType != ChallengeTab::Login) return;
    if (loadingTabs.contains(tabType)) {
        reloadTabs.insert(tabType);
        return;
    }
    LoadChallengeViewCore(this, alive, viewRef, tabType).Forget();
}

Engine::Task<void> Presenter::LoadChallengeViewCore(Presenter* self, std::shared_ptr<bool> alive,
                                                    Engine::ObjectRef<View> viewRef, ChallengeTab tabType) {
    View* view = viewRef.Get();
    if (!self->Standing(view)) co_return;
    view->HideContents();
    const Engine::CancellationToken token = view->GetCancellationTokenOnDestroy();
    self->loadingTabs.insert(tabType);
    bool loaded = false;
    {
        Engine::Task<bool> loading = self->model.LoadChallenge(tabType, token);
        loaded = co_await loading;
    }
    if (!*alive) co_return;
    if (loaded && !token.IsCancellationRequested() && !self->disposed && self->reloadTabs.erase(tabType) > 0) {
        // Asked for again while this reply was on its way: the newer one fills the screen. The
        // finished call leaves the connection's pending calls only once this has resumed, so an
        // equal one sent from here would be refused.
        Engine::Task<void> waiting = Engine::Tasks::NextFrame(token);
        try {
            co_await waiting;
        } catch (const Engine::OperationCanceledException&) {
        }
        if (!*alive) co_return;
        self->loadingTabs.erase(tabType);
        self->reloadTabs.erase(tabType);
        if (!token.IsCancellationRequested() && !self->disposed) self->StartLoad(viewRef, tabType);
        co_return;
    }
    self->loadingTabs.erase(tabType);
    self->reloadTabs.erase(tabType);
    // A screen gone meanwhile ends its load quietly.
    if (token.IsCancellationRequested() || self->disposed) co_return;
    if (!loaded) {
        if (View* shown = viewRef.Get(); shown && !shown->Closed()) shown->Close(false);
        self->layerHandler.ShowSimpleDialog(LoadFailedMessage).Forget();
        co_return;
    }
    if (!self->Standing(viewRef.Get())) co_return;
    ChallengeDispatcher::DispatchTab(
        tabType, [&] { SetupPostTabChallenge(self, viewRef).Forget(); },
        [&] { SetupLoginTabChallenge(self, viewRef).Forget(); });
}

Engine::Task<void> Presenter::SetupPostTabChallenge(Presenter* self,
                                                    Engine::ObjectRef<View> viewRef) {
    View* view = viewRef.Get();
    if (!view) co_return;
    HeldChallengeLoading loading(self->layerHandler.LoadingScope());
    Engine::Task<void> setting = view->SetupPostTabChallenge(self->model.LikeDisplayModel(), self->model.PostDisplayModel(),
                                                             self->model.ReactionDisplayModel());
    try {
        co_await setting;
    } catch (const Engine::OperationCanceledException&) {
        // A newer fill of the page took over.
    }
}

Engine::Task<void> Presenter::SetupLoginTabChallenge(Presenter* self,
                                                     Engine::ObjectRef<View> viewRef) {
    View* view = viewRef.Get();
    if (!view) co_return;
    HeldChallengeLoading loading(self->layerHandler.LoadingScope());
    Engine::Task<void> setting =
        view->SetupLoginTabChallenge(self->model.LoopLoginDisplayModelList(), self->model.EventLoginDisplayModelList());
    try {
        co_await setting;
    } catch (const Engine::OperationCanceledException&) {
        // A newer fill of the page took over.
    }
}

Engine::Task<void> Presenter::ReceiveRewardCore(Presenter* self, std::shared_ptr<bool> alive,
                                                Engine::ObjectRef<View> viewRef, std::string rewardId) {
    const Engine::Decimal noteCoin = self->wallet.TotalPrimaryCoin().Value();
    const std::int32_t noteTicket = self->ticket.GetTotalTicketCount();
    const View* view = viewRef.Get();
    if (!view) co_return;
    const Engine::CancellationToken token = view->GetCancellationTokenOnDestroy();
    Model::ReceiveResult result;
    {
        Engine::Task<Model::ReceiveResult> receiving = self->model.ReceiveReward(rewardId, token);
        result = co_await receiving;
    }
    if (!*alive || self->disposed) co_return;
    self->CloseDescriptionTutorial();
    if (result.first != pb::ReceiveChallengeRewardResponse::SUCCESS) {
        self->layerHandler.ShowSimpleDialog(ReceiveFailedMessage).Forget();
        if (const View* shown = viewRef.Get(); self->Standing(shown))
            self->StartLoad(viewRef, shown->CurrentTabTypeRp().Value());
        co_return;
    }
    Vibration::Do(VibrationType::Tap);
    self->tutorialModel.SetOpenChallengeView();
    std::vector<std::shared_ptr<UserItemData>> items;
    if (result.second) items.push_back(result.second);
    UI::RewardEarnAnimationLayer* reward = nullptr;
    {
        Engine::Task<UI::RewardEarnAnimationLayer*> showing =
            self->layerHandler.ShowRewardEarnAnimationIfNeeded(noteCoin, noteTicket, items);
        reward = co_await showing;
    }
    if (!reward) co_return;
    if (!*alive || self->disposed) {
        reward->Dispose();
        co_return;
    }
    self->Keep(*reward);
    RewardAnimation started{noteCoin, noteTicket, self->wallet.TotalPrimaryCoin().Value(),
                            self->ticket.GetTotalTicketCount(), items};
    self->rewardAnimationSubject.OnNext(started);
    Engine::Task<bool> animating = reward->StartAnimation(started.toPrimaryCoin, started.toTicket, {});
    co_await animating;
}

Engine::Task<void> Presenter::OpenItemDetailCore(Presenter* self, std::shared_ptr<bool> alive, std::string itemId) {
    UI::ItemDetailView* detail = nullptr;
    {
        Engine::Task<UI::ItemDetailView*> opening = self->itemDetailService.OpenAsync(itemId, false, true);
        detail = co_await opening;
    }
    if (!detail || !*alive) co_return;
    if (self->disposed) {
        detail->Dispose();
        co_return;
    }
    self->Keep(*detail);
}

Engine::Task<void> Presenter::OpenChallengeDescriptionTutorial(Presenter* self, std::shared_ptr<bool> alive,
                                                               Engine::ObjectRef<View> viewRef) {
    TutorialOverlayPopup::RegisterTemplate();
    TutorialOverlayPopup* pop = nullptr;
    try {
        Engine::Task<TutorialOverlayPopup*> adding = self->layerHandler.AddOverlappingAsync<TutorialOverlayPopup>(
            LayerType::Middle, SubLayerType::TutorialOverlayPopup, Engine::Color{}, self->disposable);
        pop = co_await adding;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The challenge hint did not open: ") + error.what());
    }
    if (!pop || !*alive || pop->Closed()) co_return;
    View* view = viewRef.Get();
    if (!self->Standing(view) || self->disposed) {
        pop->Close(false);
        co_return;
    }
    // One hint at a time: a later opening replaces the earlier.
    self->CloseDescriptionTutorial();
    const Engine::ObjectRef<TutorialOverlayPopup> popRef(pop);
    self->descriptionTutorialPop = popRef;
    const auto closePop = [popRef](auto) {
        if (TutorialOverlayPopup* open = popRef.Get(); open && !open->Closed()) open->Close(false);
    };
    self->viewSubscriptions.Add(
        Engine::TakeUntilDestroy(view->ClosingObservable().Where([](bool closing) { return closing; }), *pop)
            .Take(1)
            .Subscribe(closePop));
    self->viewSubscriptions.Add(
        Engine::TakeUntilDestroy(pop->ClosingObservable().Where([](bool closing) { return closing; }), *pop)
            .Take(1)
            .Subscribe([self, alive, popRef](bool) {
                if (*alive && self->descriptionTutorialPop == popRef) self->descriptionTutorialPop = {};
            }));
    pop->SetupToastPop(DescriptionTutorialText);
    self->viewSubscriptions.Add(
        Engine::TakeUntilDestroy(Engine::Rx::Timer(DescriptionTutorialSeconds, Engine::Clock::Game), *pop)
            .Subscribe(closePop));
}

void Presenter::CloseDescriptionTutorial() {
    TutorialOverlayPopup* pop = descriptionTutorialPop.Get();
    descriptionTutorialPop = {};
    if (pop && !pop->Closed()) pop->Close(false);
}

void Presenter::Keep(AbstractSubLayer& screen) {
    const Engine::ObjectRef<AbstractSubLayer> ref(&screen);
    const Engine::Disposable entry = Engine::Disposable::Create([ref] {
        if (AbstractSubLayer* held = ref.Get(); held && !held->Closed()) held->Dispose();
    });
    disposable->Add(entry);
    // The entry goes with the screen, so a long-lived presenter keeps none of the screens gone.
    const std::weak_ptr<Engine::CompositeDisposable> owner = disposable;
    screen.OnDestroyAsObservable().Subscribe([owner, entry](Engine::Rx::Unit) {
        if (const auto held = owner.lock()) held->Remove(entry);
    });
}

void Presenter::Close() { openState.Close(); }

void Presenter::Dispose() {
    if (disposed) return;
    disposed = true;
    descriptionTutorialPop = {};
    const std::shared_ptr<bool> living = alive;
    // The closing stream may destroy this presenter; what it held still goes.
    const std::shared_ptr<Engine::CompositeDisposable> held = disposable;
    const bool stands = openState.DisposeWith(false, rewardAnimationSubject);
    held->Dispose();
    if (stands && *living) viewSubscriptions.Dispose();
}

}  // namespace Tamsine::Challenge
