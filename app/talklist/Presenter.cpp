/*
 * Runs the talk list screen and the request list above it, from opening to letting go. Open waits
 * for the layer, wires the screen's streams, loads and shows the talks and then starts the chat
 * stream, whose messages reach OnReceiveMessage and move rows in the collection on display. The
 * presenter or a screen may end during an await, so the code after one checks the alive flag and
 * compares the stored view with its own. Clear, Dispose and the screen's own closing share
 * ForgetView, which empties the stored view so that an ending is handled once.
 */
#include "app/talklist/Presenter.h"

#include <limits>
#include <typeinfo>
#include <utility>

#include "app/chat/GrpcChatClient.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/talklist/Model.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/talklist/MessageRequestItem.h"
#include "app/ui/talklist/TalkListItem.h"
#include "app/ui/talklist/TalkListRows.h"
#include "app/ui/userlist/UserListView.h"
#include "app/user/IReadOnlyAccount.h"
#include "app/user/IReadOnlyUserModel.h"
#include "app/user/UserActivityModel.h"
#include "app/utility/time/TimeUtility.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "proto/activity_notify.pb.h"

namespace Tamsine::TalkList {

namespace {

using UI::UserListView;
using UI::TalkList::TalkListItemData;

constexpr UserListView::HorizontalAlignment Centre = UserListView::HorizontalAlignment::Center;
constexpr UserListView::VerticalAlignment Middle = UserListView::VerticalAlignment::Middle;

}  // namespace

Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler, const User::IReadOnlyUserModel& userModel, Model& model,
                     User::UserActivityModel& activityModel, GetClient getClient)
    : id(id),
      layerHandler(layerHandler),
      userModel(userModel),
      model(model),
      activityModel(activityModel),
      getClient(std::move(getClient)) {
    UserListView::RegisterTemplates();
}

Presenter::~Presenter() {
    // Must run while the flag is still true: ForgetView returns the flag, and Dispose would
    // otherwise stop before it closes the screen and ends the streams.
    Dispose();
    *alive = false;
}

UserListView* Presenter::View() const { return talkListView.Get(); }

UserListView* Presenter::RequestListView() const { return requestListView.Get(); }

Engine::Task<void> Presenter::Open(GetDisposable getDisposable) {
    if (openState.IsDisposed() || opening) co_return;
    // Our own list is what keeps the layer from giving another one.
    if (UserListView* held = talkListView.Get(); held && !held->Closed()) {
        held->MoveFront();
        co_return;
    }
    const auto live = alive;
    if (!openState.IsOpen() && (!openState.Open() || !*live)) co_return;
    // Stays set through the whole wait, even past a Clear, so a second Open cannot ask for another
    // screen before this one has come.
    opening = true;
    UserListView* given = nullptr;
    try {
        Engine::Task<UserListView*> adding =
            layerHandler.AddFirstAsync<UserListView>(LayerType::Back, SubLayerType::UserListView);
        given = co_await adding;
    } catch (...) {
        if (*live) {
            opening = false;
            openState.CloseQuietly();
        }
        throw;
    }
    Engine::ObjectRef<UserListView> view(given);
    if (!*live) {
        if (view.Get()) view->Close(false);
        co_return;
    }
    opening = false;
    if (!view.Get()) {
        // Another user list holds the layer.
        openState.CloseQuietly();
        co_return;
    }
    if (!openState.IsOpen()) {
        // Cleared or disposed while the screen was on its way.
        view->Close(false);
        co_return;
    }
    // Stored before the callbacks are wired, since they take a view that differs from talkListView
    // as one already let go.
    talkListView = view;
    auto subscriptions = std::make_shared<Engine::CompositeDisposable>();
    viewDisposable.SetDisposable(Engine::Disposable(subscriptions));
    if (getDisposable) {
        Engine::Disposable scope = getDisposable();
        // The factory is the caller's code and may have closed the list or ended the presenter.
        if (!*live || talkListView.Get() != view.Get()) {
            scope.Dispose();
            co_return;
        }
        if (!scope.IsEmpty()) screenScopes->Add(scope);
    }

    view->SetupOption(UserListView::BackButton, Title, "", "");
    subscriptions->Add(view->ClosingObservable().Subscribe([this, live, view](bool closing) {
        // After Clear or Dispose the stored view is already empty, so their own Close call stops
        // at this test and the ending isn't run twice.
        if (!closing || !*live || talkListView.Get() != view.Get()) return;
        ResetChatBadge();
        if (!ForgetView()) return;
        openState.Close();
    }));
    if (auto* list = view->ScrollListView()) {
        // Held weakly because the callback itself is stored in this set: a strong reference would
        // make the set own itself and keep it from being freed.
        std::weak_ptr<Engine::CompositeDisposable> keep = subscriptions;
        subscriptions->Add(list->OnCreateObs().Subscribe([this, live, keep](Brivel::AsyncScrollListView::AsyncListCellView* cell) {
            if (*live) OnListItemCreated(cell, keep);
        }));
    }

    Engine::Task<bool> loading = model.LoadTalkList();
    const bool loaded = co_await loading;
    if (!*live) co_return;
    if (loaded) ResetChatBadge();
    if (!view.Get() || talkListView.Get() != view.Get()) co_return;
    // A failed load gets here as well and shows the talks the model still holds.
    ShowRows(*view);
    // Started after the rows are in place, because OnReceiveMessage drops a message while there is
    // no row collection to look in.
    StartChatClient();
}

Engine::Task<void> Presenter::ReloadView() {
    if (openState.IsDisposed()) co_return;
    const auto live = alive;
    // Empties the rows the screen follows, and the blank text set next keeps the empty-list
    // message away during the load. With no screen open, the model and the badge are still
    // refreshed.
    if (talkListDisplayData) talkListDisplayData->Clear();
    if (UserListView* view = talkListView.Get()) view->SetNoneObjectText("", Centre, Middle);
    Engine::Task<bool> loading = model.LoadTalkList();
    const bool loaded = co_await loading;
    if (!*live) co_return;
    if (loaded) ResetChatBadge();
    if (UserListView* view = talkListView.Get(); view && !view->Closed()) ShowRows(*view);
}

std::shared_ptr<Presenter::RowCollection> Presenter::GetTalkList() const {
    auto rows = std::make_shared<RowCollection>();
    // Ids restart with each build: a request entry gets 1 and the talks 2, 3 and on; without the
    // entry the talks start at 1.
    std::uint64_t rowId = 0;
    if (model.HasMessageRequest())
        rows->Add(std::make_shared<UI::MessageRequestItemData>(++rowId, model.UnreadMessageRequestCount()));
    for (const pb::TalkListInfo* info : model.TalkListByNewest()) rows->Add(model.CreateViewData(*info, ++rowId));
    return rows;
}

void Presenter::ShowRows(UserListView& view) {
    talkListDisplayData = GetTalkList();
    view.UpdateList(*talkListDisplayData);
    const bool none = talkListDisplayData->Count() == 0;
    view.SetNoneObjectText(none ? ListEmptyText : "", Centre, Middle);
    view.ShowNoneObject(none);
}

void Presenter::OnListItemCreated(Brivel::AsyncScrollListView::AsyncListCellView* cell,
                                  const std::weak_ptr<Engine::CompositeDisposable>& keep) {
    // Empty once the list the cell was made for has been let go, and the cell is then left
    // unwired. Both screens come through here, each with its own set.
    const std::shared_ptr<Engine::CompositeDisposable> target = keep.lock();
    if (!cell || !target) return;
    const auto live = alive;
    if (auto* entry = dynamic_cast<UI::MessageRequestItem*>(cell)) {
        target->Add(entry->OpenRequestObs().Subscribe([this, live](Engine::Rx::Unit) {
            if (*live) OpenMessageRequestList().Forget();
        }));
    } else if (auto* talk = dynamic_cast<UI::TalkList::TalkListItem*>(cell)) {
        target->Add(talk->OnSelectObs().Subscribe([this, live](const std::pair<std::string, std::string>& row) {
            if (!*live) return;
            // Taken by value: a handler may dispose the presenter.
            auto subject = selectUserSubject;
            subject.OnNext(row);
        }));
    }
}

void Presenter::OnReceiveMessage(const pb::MessageInfo& message) {
    // A message without content has nothing to show on a row.
    if (openState.IsDisposed() || !message.has_content()) return;
    const User::IReadOnlyAccount* account = userModel.Account();
    // A message from the user's own account changes no row and adds nothing to the unread count.
    if (account && message.from_mid() == account->Mid()) return;
    UserListView* view = talkListView.Get();
    if (!view || !talkListDisplayData) return;
    RowCollection& rows = *talkListDisplayData;
    int found = -1;
    // Every live message walks the whole list: rows are told apart by their exact type, which
    // costs far less than a cast that fails through the class tree.
    for (int i = 0; i < rows.Count(); ++i) {
        const Brivel::AsyncScrollListView::AsyncListItemData* row = rows[i].get();
        auto* talk = row && typeid(*row) == typeid(TalkListItemData) ? static_cast<const TalkListItemData*>(row) : nullptr;
        if (talk && talk->mid == message.from_mid()) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        // A new partner: the server knows the room, the list does not yet.
        ReloadView().Forget();
        return;
    }
    auto* talk = static_cast<TalkListItemData*>(rows[found].get());
    talk->loginStatus = pb::LoginStatus::OLINE;
    talk->latestMessage = model.GetContentString(message);
    talk->latestMessageDate = TimeUtility::ServerTimeToUtcDateTime(message.time());
    // Stops at 2147483647, since one more would overflow the signed count.
    if (talk->unReadCount < std::numeric_limits<std::int32_t>::max()) ++talk->unReadCount;

    Brivel::AsyncScrollListView::AsyncScrollListView* list = view->ScrollListView();
    const int firstShown = list ? list->CurrentDisplayIndexRp().Value().first : -1;
    // The request entry keeps index 0. With it present, a partner at index 5 moves to 1 and the
    // rows at 1 to 4 shift to 2 to 5; without it the partner moves to 0.
    const bool entryFirst = rows.Count() > 0 && dynamic_cast<UI::MessageRequestItemData*>(rows[0].get());
    // A move rebinds the row even when it stays in place.
    if (firstShown > 0 || !list) {
        // Scrolled down, or without a list view: the row moves and no jump to the top follows.
        rows.Move(found, entryFirst ? 1 : 0);
        return;
    }
    // Shown from the top: the move and the jump back up are laid out once, at the scope's end.
    Brivel::AsyncScrollListView::ListScope oneLayout = list->IgnoreDisplayUpdateScope(false);
    rows.Move(found, entryFirst ? 1 : 0);
    list->ToTop();
}

Engine::Task<void> Presenter::OpenMessageRequestList() {
    if (openState.IsDisposed() || requestOpening || requestListView.Get()) co_return;
    // Remembered to compare after the wait: the request list belongs to this talk list, not to one
    // opened in its place.
    Engine::ObjectRef<UserListView> talks = talkListView;
    if (!talks.Get()) co_return;
    const auto live = alive;
    requestOpening = true;
    UserListView* given = nullptr;
    try {
        Engine::Task<UserListView*> adding =
            layerHandler.AddOverlappingAsync<UserListView>(LayerType::Back, SubLayerType::UserListView);
        given = co_await adding;
    } catch (...) {
        if (*live) requestOpening = false;
        throw;
    }
    Engine::ObjectRef<UserListView> view(given);
    if (!*live) {
        if (view.Get()) view->Close(false);
        co_return;
    }
    requestOpening = false;
    if (!view.Get()) co_return;
    if (!talks.Get() || talkListView.Get() != talks.Get()) {
        view->Close(false);
        co_return;
    }
    requestListView = view;
    // Pages are cancelled from two sides: by the screen's destruction and by ForgetRequestList.
    requestPages = Engine::CancellationTokenSource::CreateLinkedTokenSource({view->GetCancellationTokenOnDestroy()});
    auto subscriptions = std::make_shared<Engine::CompositeDisposable>();
    requestDisposable.SetDisposable(Engine::Disposable(subscriptions));
    view->SetupOption(UserListView::BackButton, RequestListTitle, "", "");
    if (auto* list = view->ScrollListView()) {
        std::weak_ptr<Engine::CompositeDisposable> keep = subscriptions;
        subscriptions->Add(list->OnCreateObs().Subscribe([this, live, keep](Brivel::AsyncScrollListView::AsyncListCellView* cell) {
            if (*live) OnListItemCreated(cell, keep);
        }));
    }
    subscriptions->Add(view->ClosingObservable().Subscribe([this, live, view](bool closing) {
        // ForgetRequestList empties requestListView before it closes the screen, so the reload
        // below runs when the screen closes by other means, not when the talk list takes it down.
        if (!closing || !*live || requestListView.Get() != view.Get()) return;
        ForgetRequestList();
        // Approvals and deletions change the entry's count and the talks.
        ReloadView().Forget();
    }));

    MessageRequestListModel& requests = model.MessageRequestListModel();
    // A copy of this screen's token: requestPages may belong to a later request list by the time
    // the wait ends.
    const Engine::CancellationToken cancellation = requestPages.Token();
    Engine::Task<void> loading = requests.InitList(cancellation);
    co_await loading;
    if (!*live || cancellation.IsCancellationRequested() || !view.Get() || requestListView.Get() != view.Get())
        co_return;

    view->UpdateList(requests.RequestViewDataList());
    subscriptions->Add(view->MoreLoadObs().Subscribe([this, live, view](Engine::Rx::Unit) {
        if (*live) MoreLoadMessageRequestList(view).Forget();
    }));
    // Subscribed after InitList, whose Clear could otherwise pass for the last request leaving. A
    // loading row counts too: with one request and a loading row, removing the request leaves 1,
    // and the screen closes when the loading row goes and no new row came.
    subscriptions->Add(requests.RequestViewDataList().ObserveCountChanged().Subscribe([this, live, view](int count) {
        // The last request was approved or deleted.
        if (count >= 1 || !*live || requestListView.Get() != view.Get()) return;
        if (UserListView* shown = view.Get(); shown && !shown->Closed()) shown->Close(false);
    }));
    auto showNone = [this, view] {
        UserListView* shown = view.Get();
        if (!shown) return;
        const MessageRequestListModel& current = model.MessageRequestListModel();
        shown->ShowNoneObject(current.RequestViewDataList().Count() == 0 && !current.IsLoading().Value());
    };
    subscriptions->Add(requests.RequestViewDataList().ObserveCountChanged(true).Subscribe([showNone](int) { showNone(); }));
    // The rows can reach 0 while a load still runs, so the end of the load has to be looked at as
    // well.
    subscriptions->Add(requests.IsLoading().Subscribe([showNone](bool) { showNone(); }));
}

Engine::Task<void> Presenter::MoreLoadMessageRequestList(Engine::ObjectRef<UserListView> view) {
    MessageRequestListModel& requests = model.MessageRequestListModel();
    if (openState.IsDisposed() || !requests.HasNext() || requests.IsLoading().Value()) co_return;
    UserListView* shown = view.Get();
    if (!shown || requestListView.Get() != shown) co_return;
    const auto live = alive;
    // Taken before the loading row goes in and compared after it has gone, so it doesn't count as
    // a gain: 20 before and 40 after, with index 39 still the last on display, asks for a further
    // page.
    const int before = requests.RequestViewDataList().Count();
    Engine::Task<void> loading = requests.MoreLoadList(requestPages.Token());
    co_await loading;
    if (!*live) co_return;
    shown = view.Get();
    if (!shown || requestListView.Get() != shown) co_return;
    const int count = requests.RequestViewDataList().Count();
    // A page that brought no row would ask for the same page again, endlessly.
    if (count > before && shown->CurrentLastDisplayIndex() == count - 1) MoreLoadMessageRequestList(view).Forget();
}

void Presenter::ResetChatBadge() { activityModel.ResetBadgeTimestamp(pb::NotifyBadge::CHAT); }

void Presenter::StartChatClient() {
    ReleaseChatClient();
    std::shared_ptr<Chat::GrpcChatClient> client = Chat::GrpcChatClient::Create(getClient, userModel.UpdateAccessTokenObs());
    chatClient = client;
    const auto live = alive;
    chatDisposable.SetDisposable(client->ReceiveObs().Subscribe([this, live](const pb::ChatStreamResponse& response) {
        if (*live && response.has_new_message()) OnReceiveMessage(response.new_message());
    }));
}

void Presenter::ReleaseChatClient() {
    // The subscription ends before the client, so nothing sent during its ending reaches
    // OnReceiveMessage. The exchange then empties chatClient before Dispose, so a call that comes
    // back in here finds nothing to end.
    chatDisposable.SetDisposable({});
    // Only the presenter's reference: a chat screen holding its own keeps the stream.
    if (std::shared_ptr<Chat::IGrpcChatClient> client = std::exchange(chatClient, nullptr)) client->Dispose();
}

void Presenter::ForgetRequestList() {
    // Has to come before Cancel and Close: taking out the loading row can bring the count to 0,
    // and closing the screen would start a reload, if the subscriptions still listened.
    requestDisposable.SetDisposable({});
    Engine::ObjectRef<UserListView> view = std::exchange(requestListView, Engine::ObjectRef<UserListView>());
    // A page still on its way ends here, while the screen's list still follows the rows: once the
    // screen is being destroyed, taking its loading row out would move a dying cell.
    requestPages.Cancel();
    if (UserListView* shown = view.Get(); shown && !shown->Closed()) shown->Close(false);
}

bool Presenter::ForgetView() {
    viewDisposable.SetDisposable({});
    // From here on, waiting coroutines and callbacks see a view that is not theirs and stop.
    talkListView = nullptr;
    talkListDisplayData.reset();
    ForgetRequestList();
    ReleaseChatClient();
    // Swapped first: a scope's end may reach back here.
    auto scopes = std::exchange(screenScopes, std::make_shared<Engine::CompositeDisposable>());
    // A local reference, because after the scopes end the presenter and its members may be gone.
    const auto live = alive;
    scopes->Dispose();
    return *live;
}

void Presenter::ResetList() { talkListDisplayData.reset(); }

void Presenter::Clear() {
    Engine::ObjectRef<UserListView> view = talkListView;
    if (view.Get()) ResetChatBadge();
    // Forgotten first, so the screen's closing stream finds nothing more to do.
    if (!ForgetView()) return;
    if (UserListView* shown = view.Get(); shown && !shown->Closed()) shown->Close(false);
    // Also runs when no screen has come yet: a waiting Open then finds the state closed and closes
    // its screen on arrival.
    openState.Close();
}

void Presenter::Dispose() {
    if (openState.IsDisposed()) return;
    Engine::ObjectRef<UserListView> view = talkListView;
    if (!ForgetView()) return;
    // ForgetView left these empty but usable; once disposed, they end at once whatever is put in
    // later.
    viewDisposable.Dispose();
    requestDisposable.Dispose();
    chatDisposable.Dispose();
    if (UserListView* shown = view.Get(); shown && !shown->Closed()) shown->Close(false);
    // Last because completing the streams can run the callers' code, which then finds the views
    // already let go.
    openState.DisposeWith(false, selectUserSubject);
}

}  // namespace Tamsine::TalkList
