#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/user/IClearable.h"
#include "app/utility/screen/ScreenOpenState.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "proto/chat.pb.h"

namespace Brivel::Net {
class IGrpcClient;
}

namespace Brivel::AsyncScrollListView {
class AsyncListCellView;
}

namespace Tamsine {
class LayerHandler;
namespace Chat {
class IGrpcChatClient;
}
namespace User {
class UserActivityModel;
class IReadOnlyUserModel;
}  // namespace User
namespace UI {
class UserListView;
}
}  // namespace Tamsine

namespace Tamsine::TalkList {

class Model;

// The talk list: the rooms of the signed-in user below the message-request entry, and the request
// list opened from it, both in the shared user list screen. While the talk list is open it owns a
// chat stream client, moves rows on the partners' new messages and hands the client to the chat
// screen. Main thread.
class Presenter final : public User::IClearable {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;
    using GetDisposable = std::function<Engine::Disposable()>;
    using RowCollection =
        Engine::Rx::ReactiveCollection<std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>>;

    static constexpr const char* Title = "メッセージ";
    static constexpr const char* RequestListTitle = "メッセージリクエスト";
    static constexpr const char* ListEmptyText = "メッセージが表示されます\n気になる人にメッセージを送ってみましょう";

    // Everything is borrowed and must outlive the presenter.
    Presenter(Engine::Guid id, LayerHandler& layerHandler, const User::IReadOnlyUserModel& userModel, Model& model,
              User::UserActivityModel& activityModel, GetClient getClient);
    ~Presenter() override;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Opens the talk list on the Back layer unless a user list is open there; an open talk list is
    // brought to the front instead. The scope from getDisposable (may be empty) lives as long as
    // the opened screen. Open reads true from the call until the screen starts closing, or until
    // no screen came. A call while one is on its way does nothing. Ignored once disposed.
    Engine::Task<void> Open(GetDisposable getDisposable);
    // Loads the talks again and rebuilds the open list's rows; a failed load shows the last rows.
    Engine::Task<void> ReloadView();
    // Opens the request list above the open talk list; a tap while one is open or on its way does
    // nothing.
    Engine::Task<void> OpenMessageRequestList();
    // The next request page, then again while the last row stays laid out.
    Engine::Task<void> MoreLoadMessageRequestList(Engine::ObjectRef<UI::UserListView> view);
    // A partner's new message moves their row up, below the request entry.
    void OnReceiveMessage(const pb::MessageInfo& message);
    // Closes the open talk list (and the request list above it).
    void Clear() override;
    // The back button's close, the same as Clear.
    void Close() { Clear(); }

    bool IsOpen() const { return openState.IsOpen(); }
    UI::UserListView* View() const;
    UI::UserListView* RequestListView() const;
    // The open talk list's rows, or null.
    const std::shared_ptr<RowCollection>& TalkListDisplayData() const { return talkListDisplayData; }
    // A tapped talk or request: the partner's mid and the room id; completes on Dispose.
    Engine::Rx::Observable<std::pair<std::string, std::string>> SelectUserObs() const { return selectUserSubject; }
    // The chat stream the open list owns, or null.
    const std::shared_ptr<Chat::IGrpcChatClient>& ChatClient() const { return chatClient; }
    // Fires each time an open list ends; completes on Dispose.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return openState.ClosedObservable(); }

    void Dispose();

private:
    // Builds the rows from the model: the request entry first when there are requests, then the
    // talks newest first.
    std::shared_ptr<RowCollection> GetTalkList() const;
    // Hands fresh rows to the open list, with its empty text when there are none.
    void ShowRows(UI::UserListView& view);
    // Wires a new cell's taps; the subscriptions go with `keep`, the list the cell belongs to.
    void OnListItemCreated(Brivel::AsyncScrollListView::AsyncListCellView* cell,
                           const std::weak_ptr<Engine::CompositeDisposable>& keep);
    void ResetChatBadge();
    void StartChatClient();
    void ReleaseChatClient();
    // Lets the talk list go: its subscriptions, the request list, the stream and the callers'
    // scopes. False when a released scope destroyed the presenter.
    bool ForgetView();
    void ForgetRequestList();
    // Puts the presenter's own fields back to closed.
    void ResetList();

    const Engine::Guid id;
    LayerHandler& layerHandler;
    const User::IReadOnlyUserModel& userModel;
    Model& model;
    User::UserActivityModel& activityModel;
    GetClient getClient;
    Engine::ObjectRef<UI::UserListView> talkListView;
    Engine::ObjectRef<UI::UserListView> requestListView;
    std::shared_ptr<RowCollection> talkListDisplayData;
    Engine::Rx::Subject<std::pair<std::string, std::string>> selectUserSubject;
    std::shared_ptr<Chat::IGrpcChatClient> chatClient;
    // The subscriptions of the open talk list.
    Engine::SerialDisposable viewDisposable;
    // The subscriptions of the open request list.
    Engine::SerialDisposable requestDisposable;
    // The open request list's pages: cancelled when the list is let go, before its screen closes.
    Engine::CancellationTokenSource requestPages;
    // The stream subscription of the current client.
    Engine::SerialDisposable chatDisposable;
    // What lives as long as the open talk list (the callers' scopes).
    std::shared_ptr<Engine::CompositeDisposable> screenScopes = std::make_shared<Engine::CompositeDisposable>();
    bool opening = false;
    bool requestOpening = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // Declared last: its ending may run the callers' code, after everything above is set.
    ScreenOpenState openState{[this] { ResetList(); }};
};

}  // namespace Tamsine::TalkList
