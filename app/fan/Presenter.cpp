/*
 * Drives the fan-club screens: it opens the shared list screen for one of two lists, has the model
 * load pages, shows rows, empty texts and toasts, and runs the option, leave and join dialogs.
 * Taps arrive as streams, from the model for rows and from the views for tabs, sorting, paging and
 * buttons. A wait may outlast the screen, the opening or the presenter, so coroutines copy the
 * alive flag beforehand and check it before touching members again. openCount tells list openings
 * apart, while openState holds the caller's scope and close action.
 */
#include "app/fan/Presenter.h"

#include <optional>
#include <utility>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/fan/Model.h"
#include "app/ui/fan/FanJoinDialog.h"
#include "app/ui/fan/FanOptionDialog.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/ui/userlist/UserListView.h"
#include "app/ui/userlist/UserListViewOpening.h"
#include "app/user/ProfileBasicModel.h"
#include "app/user/UserFollowModel.h"
#include "engine/scene/Component.h"

namespace Tamsine::Fan {

namespace {

using UI::UserListView;

// False unless the lookup succeeded, filled in the property and that property holds true, so a
// user without follow information counts as not following.
bool FlagOf(bool found, const std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>>& info) {
    return found && info.has_value() && info->Value();
}

}  // namespace

const std::vector<std::pair<TabStatus, std::string>>& Presenter::TabLabelDict() {
    static const std::vector<std::pair<TabStatus, std::string>> labels = {
        {TabStatus::Fan, "ファン"},
        {TabStatus::Request, "リクエスト"},
    };
    return labels;
}

// A result without its own case, such as the NONE the model gives after a failed call, gets the
// general failure text.
const char* Presenter::JoinResultText(JoinResult result) {
    switch (result) {
        case pb::RequestJoinFanclubResponse::SUCCESS: return "ファンリクエストを送りました";
        case pb::RequestJoinFanclubResponse::ALREADY_JOINED: return "ファンクラブに加入済みです";
        case pb::RequestJoinFanclubResponse::PENDING: return "ファンクラブにリクエスト中です";
        case pb::RequestJoinFanclubResponse::NOT_FOUND: return "ユーザーが見つかりませんでした";
        case pb::RequestJoinFanclubResponse::NOT_FOLLOWED: return "相手をフォローしていません";
        case pb::RequestJoinFanclubResponse::FOLLOWING_OVER_SELF: return "フォロー上限に達しています";
        case pb::RequestJoinFanclubResponse::FOLLOWER_OVER_TARGET: return "フォロワー上限に達しています";
        case pb::RequestJoinFanclubResponse::FOLLOW_OVER_DAILY:
            return "1日のフォロー回数上限に達したためフォローできませんでした";
        default: return "ファンリクエストに失敗しました";
    }
}

Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler, const UserFollowModel& followModel, Model& model)
    : id(id), layerHandler(layerHandler), followModel(followModel), model(model) {
    UserListView::RegisterTemplates();
    // These three callbacks hold a bare this, so the subscriptions must end before the presenter
    // does; Dispose sees to that.
    disposable.Add(model.ProfileObservable().Subscribe([this](const std::string& mid) { Select(mid); }));
    disposable.Add(model.AcceptOrRejectObservable().Subscribe(
        [this](const std::pair<std::string, bool>& request) { AcceptOrReject(request).Forget(); }));
    disposable.Add(model.OptionObservable().Subscribe(
        [this](const std::pair<std::string, bool>& option) { OpenOption(option).Forget(); }));
}

// The flag is cleared even if Dispose ran earlier, so coroutines and callbacks still holding a
// copy of it stop before they touch the freed presenter.
Presenter::~Presenter() {
    Dispose();
    *alive = false;
}

UserListView* Presenter::View() const { return fanListView.Get(); }

// False means that nothing opened or that the old opening's callbacks destroyed the presenter; the
// caller must then stop without touching a member.
bool Presenter::Show(Screen next, std::string listTitle, GetDisposable getDisposable, OnSelect select,
                     std::function<void()> close) {
    const auto live = alive;
    viewDisposable.SetDisposable({});
    noItemDisposable.SetDisposable({});
    // The opening before ends first: its close action and closing stream run.
    if (!openState.Open(std::move(getDisposable), std::move(close)) || !*live) return false;
    // Set only after Open, because the end of the former opening runs ResetScreen, which would
    // wipe these three fields.
    screen = next;
    title = std::move(listTitle);
    onSelect = std::move(select);
    return true;
}

// Returns the held screen if it has not closed, otherwise drops it and waits for a new one. On
// null the caller must give up, since the presenter itself may be gone.
Engine::Task<UserListView*> Presenter::AddListView(std::uint64_t opening) {
    const auto live = alive;
    Engine::ObjectRef<UserListView> view = fanListView;
    if (view.Get() && !view->Closed()) co_return view.Get();
    ForgetView();
    // The first check compares with the newest count: if opening 3 waits while opening 4 starts,
    // it turns false for 3.
    Engine::Task<UI::AddedUserListView> adding = UI::AddUserListViewFor(
        layerHandler, live, [this, opening] { return opening == openCount; }, [this] { return openState.IsOpen(); });
    UI::AddedUserListView added = co_await adding;
    if (!*live) co_return nullptr;
    if (!added.view.Get()) {
        // No screen came for the latest opening: it ends without telling anyone it closed.
        if (added.stands && openState.IsOpen()) openState.CloseQuietly();
        co_return nullptr;
    }
    fanListView = added.view;
    co_return added.view.Get();
}

// Both lists watch paging and closing; only the own club adds tabs and sorting. fanListView must
// be set before, since the closing callback compares against it.
void Presenter::WatchView(UserListView& view, bool myFanClub) {
    auto subscriptions = std::make_shared<Engine::CompositeDisposable>();
    // Replacing the composite ends the former opening's watches, so a reused screen is not
    // subscribed twice.
    viewDisposable.SetDisposable(Engine::Disposable(subscriptions));
    const auto live = alive;
    const Engine::ObjectRef<UserListView> ref(&view);
    if (myFanClub) {
        // The property hands its current value to a new subscriber; skipping that one keeps the
        // opening tab from being shown before its pages are loaded.
        subscriptions->Add(currentTabStatus.Skip(1).Subscribe([this](TabStatus tab) { OnChangeTab(tab); }));
        subscriptions->Add(view.MoreLoadObs().Subscribe([this](Engine::Rx::Unit) { MoreLoadFanClub().Forget(); }));
        subscriptions->Add(view.SortObservable().Subscribe([this](Sort sort) { OnSort(sort).Forget(); }));
    } else {
        subscriptions->Add(view.MoreLoadObs().Subscribe([this](Engine::Rx::Unit) { MoreLoadFanList().Forget(); }));
    }
    // A closing signal from a screen already forgotten or replaced is ignored, so it cannot end an
    // opening that is no longer its own.
    subscriptions->Add(view.ClosingObservable().Subscribe([this, live, ref](bool closing) {
        if (!closing || !*live || fanListView.Get() != ref.Get()) return;
        // Forgetting the screen ends this very subscription: nothing of it is read after.
        Presenter* self = this;
        self->ForgetView();
        self->openState.Close();
    }));
}

// Waits twice, for the screen and then for the pages. After each wait the flag, the opening number
// and the open state are checked again, as the list may have been closed or reopened meanwhile; a
// mismatch yields null and leaves the newer opening alone.
Engine::Task<UserListView*> Presenter::OpenMyFanClub(std::string listTitle, TabStatus defaultTab,
                                                     GetDisposable getDisposable, OnSelect select,
                                                     std::function<void()> close) {
    if (openState.IsDisposed()) co_return nullptr;
    const std::uint64_t opening = ++openCount;
    const auto live = alive;
    if (!Show(Screen::MyFanClub, std::move(listTitle), std::move(getDisposable), std::move(select), std::move(close)))
        co_return nullptr;
    // Both copies of the tab are set before WatchView subscribes: the model's picks the list that
    // paging extends, the property goes to the tab row.
    model.SetCurrentTab(defaultTab);
    currentTabStatus.SetValue(defaultTab);

    Engine::Task<UserListView*> adding = AddListView(opening);
    UserListView* added = co_await adding;
    if (!*live || !added || opening != openCount || !openState.IsOpen()) co_return nullptr;
    // The screen may be destroyed during the load, which would leave the plain pointer dangling;
    // this reference then gives null.
    const Engine::ObjectRef<UserListView> view(added);

    WatchView(*added, true);
    added->SetupTab(currentTabStatus, TabLabelDict());
    added->SetupOption(UserListView::TabSort, title, "", "");
    // The rows of an earlier opening stay hidden until this one's pages are in.
    added->ChangeViewDescriptionObject(false);
    added->MoveFront();

    // The outcome is not looked at: after a failed load the model keeps its rows, and the tab is
    // shown with those.
    Engine::Task<bool> loading = model.Load();
    co_await loading;
    UserListView* shown = view.Get();
    if (!*live || opening != openCount || !openState.IsOpen() || !shown || fanListView.Get() != shown) co_return nullptr;
    if (describedView.Get() != shown) {
        shown->AddDescriptionObject(UserListView::DescriptionKey::FanRequestDesc);
        describedView = view;
    }
    // The tab picked while the pages loaded stands.
    OnChangeTab(currentTabStatus.Value());
    co_return shown;
}

// Returns before anything is loaded; ShowFanList carries on by itself and stops if the list closes
// or another opening takes over.
void Presenter::OpenFanList(std::string listTitle, GetDisposable getDisposable, OnSelect select,
                            std::function<void()> close) {
    if (openState.IsDisposed()) return;
    const std::uint64_t opening = ++openCount;
    if (!Show(Screen::FanList, std::move(listTitle), std::move(getDisposable), std::move(select), std::move(close)))
        return;
    ShowFanList(opening).Forget();
}

Engine::Task<void> Presenter::ShowFanList(std::uint64_t opening) {
    const auto live = alive;
    Engine::Task<UserListView*> adding = AddListView(opening);
    UserListView* added = co_await adding;
    if (!*live || !added || opening != openCount || !openState.IsOpen()) co_return;
    const Engine::ObjectRef<UserListView> view(added);

    WatchView(*added, false);
    added->SetupOption(UserListView::BackButton, title, "", "");
    added->ChangeViewDescriptionObject(false);
    added->SetNoneObjectText(FanListEmptyText, UserListView::HorizontalAlignment::Center,
                             UserListView::VerticalAlignment::Middle);
    // Started before the load, so the text stays hidden while it runs.
    WatchEmpty(model.FanList());
    added->MoveFront();

    Engine::Task<bool> loading = model.LoadFanList();
    co_await loading;
    UserListView* shown = view.Get();
    if (!*live || opening != openCount || !openState.IsOpen() || !shown || fanListView.Get() != shown) co_return;
    shown->UpdateList(model.FanList());
}

// Runs for a tab tap and also as the refresh after a load or a sort, so it must stand being called
// again for the same tab.
void Presenter::OnChangeTab(TabStatus tab) {
    noItemDisposable.SetDisposable({});
    // Set even without a screen, since the model's MoreLoadFanClub extends the list of its current
    // tab.
    model.SetCurrentTab(tab);
    UserListView* view = fanListView.Get();
    if (!view || screen != Screen::MyFanClub) return;
    RowCollection& rows = tab == TabStatus::Request ? model.RequestList() : model.MemberList();
    view->UpdateList(rows);
    view->ChangeViewDescriptionObject(tab == TabStatus::Request && rows.Count() > 0);
    view->SetNoneObjectText(tab == TabStatus::Request ? RequestEmptyText : FanEmptyText,
                            UserListView::HorizontalAlignment::Center, UserListView::VerticalAlignment::Middle);
    WatchEmpty(rows);
}

// With 0 rows the text is hidden during a load and shown after it; with 1 row it is hidden either
// way. The callbacks keep a reference to rows, so the list must outlive the watch.
void Presenter::WatchEmpty(RowCollection& rows) {
    auto watch = std::make_shared<Engine::CompositeDisposable>();
    noItemDisposable.SetDisposable(Engine::Disposable(watch));
    const Engine::ObjectRef<UserListView> shown = fanListView;
    // A loading row counts as a row: the text shows only once nothing loads and nothing is left.
    auto showNone = [this, shown, &rows] {
        if (UserListView* list = shown.Get()) list->ShowNoneObject(rows.Count() == 0 && !model.IsLoading().Value());
    };
    // Both streams are needed: a load may end with 0 rows before and after, and a list may lose
    // its last row while nothing loads.
    watch->Add(rows.ObserveCountChanged(true).Subscribe([showNone](int) { showNone(); }));
    watch->Add(model.IsLoading().Subscribe([showNone](bool) { showNone(); }));
}

Engine::Task<void> Presenter::OnSort(Sort sort) {
    if (openState.IsDisposed() || !fanListView.Get() || screen != Screen::MyFanClub) co_return;
    const auto order = sort == Sort::Asc ? pb::GetMyFanclubInfoRequest::ASC : pb::GetMyFanclubInfoRequest::DESC;
    if (order == model.CurrentOrder) co_return;
    const auto live = alive;
    const Engine::ObjectRef<UserListView> view = fanListView;
    // Set before Load, which asks for its pages in CurrentOrder.
    model.CurrentOrder = order;
    Engine::Task<bool> loading = model.Load();
    co_await loading;
    // During the load the user may have closed the list or moved to the joined clubs, where the
    // own club's rows must not appear.
    if (!*live || !view.Get() || fanListView.Get() != view.Get() || screen != Screen::MyFanClub) co_return;
    OnChangeTab(model.CurrentTab());
}

// Nothing of the presenter is used after the wait, so the alive flag is not checked here.
Engine::Task<void> Presenter::MoreLoadFanClub() {
    if (openState.IsDisposed() || !fanListView.Get()) co_return;
    Engine::Task<void> loading = model.MoreLoadFanClub();
    co_await loading;
}

Engine::Task<void> Presenter::MoreLoadFanList() {
    if (openState.IsDisposed() || !fanListView.Get()) co_return;
    Engine::Task<void> loading = model.MoreLoadFanList();
    co_await loading;
}

void Presenter::ShowToast(const std::string& text) {
    Engine::Task<UI::TopToastLayer*> toast = layerHandler.AddTopToast(text, ToastSeconds, toastCancel.Token());
    toast.Forget();
}

Engine::Task<void> Presenter::AcceptOrReject(std::pair<std::string, bool> request) {
    if (openState.IsDisposed()) co_return;
    const auto live = alive;
    // Read before the pair is moved into the call, as the toast needs it after the wait.
    const bool accept = request.second;
    Engine::Task<bool> answering = model.OnAcceptOrReject(std::move(request));
    const bool done = co_await answering;
    // A false result, from a failed call or a request without a loaded row, ends without a toast.
    if (!*live || openState.IsDisposed() || !done) co_return;
    ShowToast(accept ? AcceptedToast : RejectedToast);
}

// The pair holds a mid and whether the row belongs to the own club; the button then kicks that
// member or, for a joined club, asks before leaving it.
Engine::Task<void> Presenter::OpenOption(std::pair<std::string, bool> option) {
    if (openState.IsDisposed()) co_return;
    const auto live = alive;
    Engine::Task<UI::FanOptionDialog*> adding = layerHandler.AddAsync<UI::FanOptionDialog>(
        LayerType::Middle, SubLayerType::FanOptionDialog, Engine::Color{}, dialogs);
    UI::FanOptionDialog* added = co_await adding;
    const Engine::ObjectRef<UI::FanOptionDialog> dialog(added);
    if (!dialog.Get()) co_return;
    // The dialog came too late, so it is closed here: no watch would answer its button.
    if (!*live || openState.IsDisposed()) {
        dialog->Close(true);
        co_return;
    }
    const std::string mid = option.first;
    const bool isMyFanClub = option.second;
    dialog->Setup(isMyFanClub);
    // A second tap while the first one's work runs is not a second request.
    auto pressed = std::make_shared<bool>(false);
    // Ends the watch of the former opening, whose callback would otherwise act for the earlier
    // mid.
    optionWatch.SetDisposable(Engine::TakeUntilDestroy(dialog->ButtonObs(), *added)
                       .Subscribe([this, live, dialog, mid, isMyFanClub, pressed](Engine::Rx::Unit) {
                           if (*pressed || !*live || openState.IsDisposed()) return;
                           *pressed = true;
                           // The values are passed as parameters because those are copied into the
                           // coroutine's frame, while captures would die with the temporary lambda
                           // once it waits.
                           [](Presenter* self, std::shared_ptr<bool> live, Engine::ObjectRef<UI::FanOptionDialog> dialog,
                              std::string mid, bool isMyFanClub) -> Engine::Task<void> {
                               if (isMyFanClub) {
                                   // The dialog closes whether or not the kick succeeded.
                                   Engine::Task<bool> kicking = self->model.KickRequest(mid);
                                   co_await kicking;
                                   if (!*live) co_return;
                               } else {
                                   // Not waited for, so the option dialog closes without the
                                   // user's answer to the confirmation.
                                   self->LeaveConfirmDialog(mid).Forget();
                                   if (!*live) co_return;
                               }
                               if (UI::FanOptionDialog* open = dialog.Get(); open && !open->Closed()) open->Close(false);
                           }(this, live, dialog, mid, isMyFanClub)
                                       .Forget();
                       }));
}

Engine::Task<void> Presenter::LeaveConfirmDialog(std::string mid) {
    if (openState.IsDisposed()) co_return;
    const auto live = alive;
    Engine::Task<UI::DialogLayer*> adding = layerHandler.AddDialog(LayerType::Middle, dialogs);
    UI::DialogLayer* added = co_await adding;
    const Engine::ObjectRef<UI::DialogLayer> dialog(added);
    if (!dialog.Get() || dialog->Closed()) co_return;
    if (!*live || openState.IsDisposed()) {
        dialog->Close(true);
        co_return;
    }
    dialog->AddTitle(LeaveTitle).AddBody(LeaveBody).SetupTwoButton(LeaveOk, LeaveCancel);
    disposable.Add(Engine::TakeUntilDestroy(dialog->ButtonObs(), *added).Subscribe([this, live, mid](std::int32_t index) {
        // Index 0 is the first button, LeaveOk; any other index makes no request.
        if (index != 0 || !*live || openState.IsDisposed()) return;
        // The result is not shown: on success the model drops the row, and the empty-list watch
        // reacts if it was the last.
        model.Leave(mid).Forget();
    }));
}

// The target is recorded before the dialog exists, so JoinTarget answers while it is still
// opening. No list has to be open.
void Presenter::OpenFanJoinDialog(BasicProfile profile, bool withFollow) {
    if (openState.IsDisposed() || !profile) return;
    joinTarget = profile;
    joinWithFollow = withFollow;
    ShowJoinDialog(std::move(profile), withFollow, ++joinCount).Forget();
}

Engine::Task<void> Presenter::ShowJoinDialog(BasicProfile profile, bool withFollow, std::uint64_t joining) {
    const auto live = alive;
    Engine::Task<UI::FanJoinDialog*> adding =
        layerHandler.AddAsync<UI::FanJoinDialog>(LayerType::Front, SubLayerType::FanJoinDialog, Engine::Color{}, dialogs);
    UI::FanJoinDialog* added = co_await adding;
    const Engine::ObjectRef<UI::FanJoinDialog> dialog(added);
    if (!*live) {
        if (dialog.Get()) dialog->Close(true);
        co_return;
    }
    // Only the latest opening may clear the join fields: if opening 1 closes after opening 2 set
    // its target, 1 differs from joinCount and the target stays.
    auto forget = [this, joining] {
        if (joining != joinCount) return;
        joinTarget.reset();
        joinWithFollow = false;
    };
    if (!dialog.Get() || dialog->Closed() || openState.IsDisposed()) {
        if (dialog.Get()) dialog->Close(true);
        forget();
        co_return;
    }
    const std::string mid = profile->Mid();
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> following;
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> followed;
    // Read once per opening, so a follow change while the dialog is up alters neither its texts
    // nor the request.
    const bool isFollowing = FlagOf(followModel.TryGetFollowingInfo(mid, following), following);
    const bool isFollowed = FlagOf(followModel.TryGetFollowedInfo(mid, followed), followed);
    // Already following: the request goes without follow, as the button says.
    const bool sendFollow = withFollow && !isFollowing;
    auto pressed = std::make_shared<bool>(false);
    auto watch = std::make_shared<Engine::CompositeDisposable>();
    joinWatch.SetDisposable(Engine::Disposable(watch));
    // Also runs when the join button closes the dialog, which is why the request works from its
    // own copies of mid and sendFollow.
    watch->Add(dialog->ClosingObservable().Subscribe([live, forget](bool closing) {
        if (closing && *live) forget();
    }));
    watch->Add(Engine::TakeUntilDestroy(dialog->JoinObs(), *added)
                   .Subscribe([this, live, dialog, mid, sendFollow, pressed](Engine::Rx::Unit) {
                       if (*pressed || !*live || openState.IsDisposed()) return;
                       *pressed = true;
                       if (UI::FanJoinDialog* open = dialog.Get(); open && !open->Closed()) open->Close(false);
                       if (*live) RequestJoin(mid, sendFollow).Forget();
                   }));
    added->Setup(profile, isFollowing, isFollowed, withFollow);
}

Engine::Task<void> Presenter::RequestJoin(std::string mid, bool withFollow) {
    if (openState.IsDisposed()) co_return;
    const auto live = alive;
    Engine::Task<JoinResult> asking = model.RequestJoin(mid, withFollow);
    const JoinResult result = co_await asking;
    if (!*live || openState.IsDisposed()) co_return;
    // withFollow is the dialog's sendFollow here, so the toggle of a user already followed is left
    // alone.
    if (withFollow && result == pb::RequestJoinFanclubResponse::SUCCESS) {
        // The server followed within the join: the toggle only shows it, a second follow would fail.
        if (const std::shared_ptr<IToggleModel> toggle = followModel.GetFollowingInfoModel(mid)) {
            toggle->SetIsOnWithoutNotify(true);
            if (!*live || openState.IsDisposed()) co_return;
        }
    }
    ShowToast(JoinResultText(result));
}

// The action is copied because closing from inside it runs ResetScreen, which would empty the very
// function being run.
void Presenter::Select(const std::string& mid) {
    if (screen != Screen::FanList && screen != Screen::MyFanClub) return;
    // The action may close or destroy this presenter.
    const auto action = onSelect;
    if (action) action(mid);
}

// Run by openState as an opening ends. describedView stays, because a reused screen still carries
// its explanation.
void Presenter::ResetScreen() {
    screen = Screen::None;
    title.clear();
    onSelect = nullptr;
}

// An empty disposable ends the current watches yet leaves the holders usable for the next screen.
// The screen is not closed and the opening not ended; callers do that themselves.
void Presenter::ForgetView() {
    viewDisposable.SetDisposable({});
    noItemDisposable.SetDisposable({});
    fanListView = nullptr;
}

void Presenter::Close() {
    Engine::ObjectRef<UserListView> view = fanListView;
    ForgetView();
    // Forgotten first, so the screen's closing stream finds nothing more to do.
    if (UserListView* shown = view.Get(); shown && !shown->Closed()) shown->Close(false);
    openState.Close();
}

// Works once; later calls return at once. The streams end first, so closing the screen and dialogs
// below cannot start new work through them.
void Presenter::Dispose() {
    if (openState.IsDisposed()) return;
    const auto live = alive;
    disposable.Dispose();
    optionWatch.Dispose();
    joinWatch.Dispose();
    toastCancel.Cancel();
    Engine::ObjectRef<UserListView> view = fanListView;
    ForgetView();
    viewDisposable.Dispose();
    noItemDisposable.Dispose();
    if (UserListView* shown = view.Get(); shown && !shown->Closed()) shown->Dispose();
    // Swapped first: a dialog's end may reach back here.
    auto opened = std::exchange(dialogs, std::make_shared<Engine::CompositeDisposable>());
    opened->Dispose();
    // Closing the dialogs may run code that destroys the presenter; the local copy of the flag
    // tells, and no member is touched then.
    if (!*live) return;
    joinTarget.reset();
    joinWithFollow = false;
    // Comes last because it may run the caller's close action, which then finds the screen,
    // dialogs and join fields already cleared.
    openState.Dispose(true);
}

}  // namespace Tamsine::Fan
