/*
 * Opens and drives the screen with a user's follower and following lists. An opening binds a view
 * to the model's rows, subscribes to its tab, sort and paging events and loads the first pages;
 * status taps come back from the model and open a menu. Waits and callbacks can close the list or
 * end the presenter, so the code after them checks a copied alive flag, the opening number or the
 * current view before going on. Closing, replacing a closed view and disposing share ForgetView.
 */
#include "app/followlist/Presenter.h"

#include <utility>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/followlist/Model.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/layer/OverlayMenu.h"
#include "app/ui/userlist/UserListView.h"
#include "app/ui/userlist/UserListViewOpening.h"
#include "engine/scene/RectTransform.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"

namespace Tamsine::FollowList {

const std::vector<std::pair<TabStatus, std::string>>& Presenter::TabLabelDict() {
    static const std::vector<std::pair<TabStatus, std::string>> labels = {
        {TabStatus::Follower, "フォロワー"},
        {TabStatus::Following, "フォロー中"},
    };
    return labels;
}

// Both subscriptions belong to the presenter, not to a view: they last through closing and
// reopening until Dispose.
Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler, Model& model)
    : id(id), layerHandler(layerHandler), model(model) {
    UI::UserListView::RegisterTemplates();
    disposable.Add(model.ProfileObservable().Subscribe([this](const std::string& mid) { selectSubject.OnNext(mid); }));
    disposable.Add(model.UnFollowObservable().Subscribe(
        [this](const UnFollowRequest& request) { OpenOverlayMenu(request).Forget(); }));
}

Presenter::~Presenter() {
    // Has to run while the flag is still true: Dispose stops after ForgetView when it reads false,
    // which would leave the view undisposed.
    Dispose();
    *alive = false;
}

UI::UserListView* Presenter::View() const { return followListView.Get(); }

void Presenter::Open(std::string mid, std::string userName, TabStatus defaultTab, GetDisposable getDisposable,
                     std::function<void()> onViewAdded, std::function<void()> onClose) {
    OpenAsync(std::move(mid), std::move(userName), defaultTab, std::move(getDisposable), std::move(onViewAdded),
              std::move(onClose))
        .Forget();
}

Engine::Task<void> Presenter::OpenAsync(std::string mid, std::string userName, TabStatus defaultTab,
                                        GetDisposable getDisposable, std::function<void()> onViewAdded,
                                        std::function<void()> onClose) {
    if (openState.IsDisposed()) co_return;
    // Numbers the openings so that an overtaken one can tell: if a second Open makes the count 2
    // while the first waits, the first resumes with 1, sees the difference and stops.
    const std::uint64_t opening = ++openCount;
    const auto live = alive;
    // On a reused view the earlier subscriptions would still answer, and their paging handler
    // would ask for the earlier mid.
    viewDisposable.SetDisposable({});
    noItemDisposable.SetDisposable({});
    // A reuse replaces the callbacks: the earlier opening's close action is not run.
    if (!openState.Open({}, std::move(onClose), false) || !*live) co_return;

    Engine::ObjectRef<UI::UserListView> view = followListView;
    if (!view.Get() || view->Closed()) {
        if (!ForgetView()) co_return;
        Engine::Task<UI::AddedUserListView> adding = UI::AddUserListViewFor(
            layerHandler, live, [this, opening] { return opening == openCount; },
            [this] { return openState.IsOpen(); });
        UI::AddedUserListView added = co_await adding;
        if (!added.view.Get()) {
            if (added.stands) openState.CloseQuietly();
            co_return;
        }
        view = added.view;
        followListView = view;
        // ForgetView cancelled the previous source. With its token, Model::MoreLoad would drop
        // every page after fetching it.
        viewCancel = Engine::CancellationTokenSource();
    }
    auto subscriptions = std::make_shared<Engine::CompositeDisposable>();
    viewDisposable.SetDisposable(Engine::Disposable(subscriptions));

    model.SetCurrentTab(defaultTab);
    model.SetCurrentOrder(pb::GetFollowListRequest::DESC);
    // Set before subscribing, and Skip(1) passes over the value the property already holds, so
    // OnChangeTab first runs for a real tab change or after the load below.
    currentTabStatus.SetValue(defaultTab);
    subscriptions->Add(currentTabStatus.Skip(1).Subscribe([this](TabStatus tab) { OnChangeTab(tab); }));

    view->SetupTab(currentTabStatus, TabLabelDict());
    view->SetupOption(UI::UserListView::TabSort, userName, "", "");

    subscriptions->Add(view->MoreLoadObs().Subscribe([this, mid](Engine::Rx::Unit) { MoreLoad(mid); }));
    subscriptions->Add(view->SortObservable().Subscribe([this](Sort sort) { OnSort(sort).Forget(); }));
    subscriptions->Add(view->ClosingObservable().Subscribe([this, live, view](bool closing) {
        // A view that Close or Dispose has already let go no longer matches followListView, so its
        // closing event does not close the state a second time.
        if (!closing || !*live || followListView.Get() != view.Get()) return;
        if (!ForgetView()) return;
        openState.Close();
    }));

    view->MoveFront();
    if (onViewAdded) {
        onViewAdded();
        // The caller's code may have closed the list or ended the presenter.
        if (!*live || opening != openCount || followListView.Get() != view.Get()) co_return;
    }
    if (getDisposable) {
        Engine::Disposable scope = getDisposable();
        // ForgetView normally ends these scopes. If getDisposable itself closed the list, that has
        // already happened, so the new scope must be ended here.
        if (!*live || followListView.Get() != view.Get()) {
            scope.Dispose();
            co_return;
        }
        if (!scope.IsEmpty()) screenScopes->Add(scope);
    }

    Engine::Task<bool> loading = model.Load(mid);
    // The result is not consulted: after a failed load the tab still binds whatever rows the model
    // holds, and an empty list can show its none object.
    co_await loading;
    if (!*live || opening != openCount || !openState.IsOpen() || followListView.Get() != view.Get()) co_return;
    // The tab the user picked while the lists loaded stands.
    OnChangeTab(currentTabStatus.Value());
}

void Presenter::OnChangeTab(TabStatus tab) {
    // Ends the watch on the previous tab's rows first, so their changes no longer decide whether
    // the none object shows.
    noItemDisposable.SetDisposable({});
    model.SetCurrentTab(tab);
    UI::UserListView* view = followListView.Get();
    if (!view) return;
    RowCollection& rows = tab == TabStatus::Following ? model.FollowingDisplayData() : model.FollowerDisplayData();
    view->UpdateList(rows);
    auto watch = std::make_shared<Engine::CompositeDisposable>();
    noItemDisposable.SetDisposable(Engine::Disposable(watch));
    const Engine::ObjectRef<UI::UserListView> shown = followListView;
    // A loading row counts as a row: the object shows only once nothing loads and nothing is left.
    auto showNone = [this, shown, &rows] {
        if (UI::UserListView* list = shown.Get()) list->ShowNoneObject(rows.Count() == 0 && !model.IsLoading().Value());
    };
    // Both sources are needed: an empty answer leaves the count at 0, so just the end of loading
    // reveals the none object, while removing the last row changes the count alone.
    watch->Add(rows.ObserveCountChanged(true).Subscribe([showNone](int) { showNone(); }));
    watch->Add(model.IsLoading().Subscribe([showNone](bool) { showNone(); }));
}

Engine::Task<void> Presenter::OnSort(Sort sort) {
    // Every value but Asc, None included, asks for DESC; an unchanged order then returns without a
    // reload.
    const auto order = sort == Sort::Asc ? pb::GetFollowListRequest::ASC : pb::GetFollowListRequest::DESC;
    if (order == model.CurrentOrder()) co_return;
    const auto live = alive;
    const Engine::ObjectRef<UI::UserListView> view = followListView;
    // Lives in the coroutine frame across the wait, so it covers both the replaced rows and the
    // rebinding and also ends on the early return.
    std::optional<Brivel::AsyncScrollListView::ListScope> quiet;
    if (view.Get() && view->ScrollListView()) quiet.emplace(view->ScrollListView()->IgnoreDisplayUpdateScope(false));
    model.SetCurrentOrder(order);
    Engine::Task<bool> loading = model.Load(model.Mid());
    co_await loading;
    if (!*live) co_return;
    // The tab is read after the wait, so a switch made during the reload counts.
    if (view.Get() && followListView.Get() == view.Get()) OnChangeTab(model.CurrentTab());
    // Positions and visible cells are recomputed as the scope ends.
}

void Presenter::MoreLoad(const std::string& mid) {
    if (openState.IsDisposed() || !followListView.Get()) return;
    // The token is cancelled when the view is forgotten, and the model then drops a page still on
    // its way.
    model.MoreLoad(mid, viewCancel.Token()).Forget();
}

Engine::Task<void> Presenter::OpenOverlayMenu(UnFollowRequest request) {
    if (openState.IsDisposed()) co_return;
    const auto live = alive;
    Engine::Task<UI::OverlayMenu*> adding = layerHandler.AddAsync<UI::OverlayMenu>(LayerType::Front, SubLayerType::OverlayMenu);
    UI::OverlayMenu* added = co_await adding;
    // The raw pointer is wrapped at once, because the menu may be gone by the time the handlers
    // below look at it.
    const Engine::ObjectRef<UI::OverlayMenu> menu(added);
    if (!menu.Get()) co_return;
    if (!*live || openState.IsDisposed()) {
        menu->Close(true);
        co_return;
    }
    // Disposing the presenter closes the menu with it.
    disposable.Add(Engine::Disposable::Create([menu] {
        if (UI::OverlayMenu* open = menu.Get(); open && !open->Closed()) open->Dispose();
    }));
    // The type is fixed when the menu opens: PENDING and JOINED have their own, and any other
    // status gets UnFollow. A later change of status does not alter what the open menu does.
    UI::OverlayMenuType type = UI::OverlayMenuType::UnFollow;
    if (request.status == pb::FanclubJoinStatus::PENDING) type = UI::OverlayMenuType::Pending;
    else if (request.status == pb::FanclubJoinStatus::JOINED) type = UI::OverlayMenuType::JoiningFanClub;
    const std::string mid = request.mid;
    // The menu closes for each type before the presenter is checked. Pending does nothing further;
    // UnFollow flips the following toggle through the model.
    menu->Show(type, UI::OverlayDirection::BottomRight, request.anchor.Get(), [this, live, menu, type, mid] {
        if (UI::OverlayMenu* open = menu.Get(); open && !open->Closed()) open->Close(false);
        if (!*live || openState.IsDisposed()) return;
        // A member of the user's fan club cannot unfollow: the joined clubs are offered instead.
        if (type == UI::OverlayMenuType::UnFollow) model.UnFollow(mid);
        else if (type == UI::OverlayMenuType::JoiningFanClub) openFanListSubject.OnNext(Engine::Rx::Unit{});
    });
}

// Lets go of the current view without closing it and returns whether the presenter still exists.
// On false the caller must return without touching a member.
bool Presenter::ForgetView() {
    viewCancel.Cancel();
    viewDisposable.SetDisposable({});
    noItemDisposable.SetDisposable({});
    followListView = nullptr;
    // Swapped first: a scope's end may reach back here.
    auto scopes = std::exchange(screenScopes, std::make_shared<Engine::CompositeDisposable>());
    // Copied to the stack, since a scope's end may destroy the presenter and its members with it.
    const auto live = alive;
    scopes->Dispose();
    return *live;
}

// Works without a view too: the state is still closed, after the view has been forgotten, so a
// reopening from the close action starts with a new view.
void Presenter::Close() {
    Engine::ObjectRef<UI::UserListView> view = followListView;
    if (!ForgetView()) return;
    // Forgotten first, so the screen's closing stream finds nothing more to do.
    if (UI::UserListView* shown = view.Get(); shown && !shown->Closed()) shown->Close(false);
    openState.Close();
}

void Presenter::Dispose() {
    if (openState.IsDisposed()) return;
    const auto live = alive;
    // Goes first, so row taps stop arriving and open menus are disposed before the view is.
    disposable.Dispose();
    Engine::ObjectRef<UI::UserListView> view = followListView;
    if (!ForgetView()) return;
    viewDisposable.Dispose();
    noItemDisposable.Dispose();
    if (UI::UserListView* shown = view.Get(); shown && !shown->Closed()) shown->Dispose();
    // The flag is read again before the last member is touched, as this call may end the
    // presenter.
    if (!openState.DisposeWith(true, selectSubject, openFanListSubject) || !*live) return;
    screenScopes->Dispose();
}

}  // namespace Tamsine::FollowList
