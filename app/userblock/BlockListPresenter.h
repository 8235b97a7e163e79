#pragma once

#include <cstdint>
#include <memory>

#include "app/utility/screen/ScreenOpenState.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
namespace UI {
class UserListView;
}
}  // namespace Tamsine

namespace Tamsine::UserBlock {

class UserBlockModel;

// The list of accounts the signed-in user blocked, in the shared user list screen over the
// screens below, with an unblock button per row. Main thread.
class BlockListPresenter {
public:
    static constexpr const char* Title = "ブロックしたアカウント";
    static constexpr const char* EmptyText =
        "ブロックすると、そのユーザーはあなたをフォローすることや、メッセージを送信することができなくなります\n"
        "また、そのユーザーからの通知は表示されなくなります\n"
        "ユーザーのプロフィールからブロックできます";

    // The layer handler and the model are borrowed and must outlive the presenter.
    BlockListPresenter(Engine::Guid id, LayerHandler& layerHandler, UserBlockModel& model);
    ~BlockListPresenter();
    BlockListPresenter(const BlockListPresenter&) = delete;
    BlockListPresenter& operator=(const BlockListPresenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // Opens the blocked-accounts list and loads its first page; a second opening while it is open
    // changes nothing. Ignored once disposed.
    void OpenBlockedUserList();
    bool IsOpen() const { return openState.IsOpen(); }
    // Closes the open list; ClosedObservable tells it.
    void Close();
    // Fires each time an open list ends; completes on Dispose.
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedObservable() const { return openState.ClosedObservable(); }

    // The next page; asks again while the last row is still in view after it, until the list
    // fills the screen or the server has no more.
    Engine::Task<void> MoreLoadBlockedUserList(UI::UserListView* view, Engine::CancellationToken cancellation);

    // The open screen, or null.
    UI::UserListView* View() const;

    // Closes the list and ends the streams.
    void Dispose();

private:
    Engine::Task<void> ShowBlockedUserList(std::uint64_t opening);
    // Lets the screen go with its subscriptions.
    void ForgetView();

    const Engine::Guid id;
    LayerHandler& layerHandler;
    UserBlockModel& model;
    Engine::ObjectRef<UI::UserListView> blockListView;
    // The subscriptions of the open screen.
    Engine::SerialDisposable viewDisposable;
    // Counts openings: one that a close overtook while its screen was coming stops.
    std::uint64_t openCount = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // Declared last: its ending may run the callers' code, after everything above is set.
    ScreenOpenState openState;
};

}  // namespace Tamsine::UserBlock
