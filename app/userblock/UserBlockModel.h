#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "proto/user.pb.h"

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine::UserBlock {

// The signed-in user's blocks: the block and unblock calls, and the paged list of blocked
// accounts. Every block the server accepted is told on BlockUserObs, so the lists that show
// that user can drop them. Main thread.
class UserBlockModel {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;
    using RowCollection =
        Engine::Rx::ReactiveCollection<std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>>;
    using BlockResult = pb::BlockUserResponse::ResultType;
    using UnblockResult = pb::UnblockUserResponse::ResultType;

    // A page longer than this is cut to it: a list nobody can scroll through is no list.
    static constexpr int MaxPageEntries = 200;

    explicit UserBlockModel(GetClient getClient);
    ~UserBlockModel();
    UserBlockModel(const UserBlockModel&) = delete;
    UserBlockModel& operator=(const UserBlockModel&) = delete;

    // The server's answer; NONE when the call failed or the answer is not one of the known ones.
    // Only SUCCESS publishes the mid.
    Engine::Task<BlockResult> BlockUser(std::string userMid);
    // The first row of that user goes for SUCCESS, NOT_FOUND_USER and NOT_BLOCKED (the user is
    // not blocked either way); NONE leaves it.
    Engine::Task<UnblockResult> UnblockUser(std::string userMid);
    // Replaces the rows with the first page. Dropped while a page loads; a failed or cancelled
    // page leaves the list empty.
    Engine::Task<void> InitLoadBlockedUserList(Engine::CancellationToken cancellation);
    // The page after the last blocked-user row, with a loading row meanwhile. Nothing while a
    // page loads or when the server has no more; a failed page ends the paging.
    Engine::Task<void> LoadMoreBlockedUserList(Engine::CancellationToken cancellation);

    // The mid of each user just blocked; completes on Dispose.
    Engine::Rx::Observable<std::string> BlockUserObs() const { return blockUserSubject; }
    // Records a block the server accepted and publishes the mid once. An empty mid, or a call
    // after Dispose, publishes nothing.
    void OnBlocked(const std::string& mid);

    const RowCollection& BlockedUserViewList() const { return blockedUserViewList; }
    Engine::Rx::ReadOnlyReactiveProperty<bool> IsLoading() const { return isLoading; }
    // IsLoading is true until the result is disposed.
    Engine::Disposable GetLoadingScope();
    // A loading row at the end until the result is disposed, which takes the loading row nearest
    // the end.
    Engine::Disposable ListLoadingScope();
    // One row for the entry, with the next row id.
    void AddViewData(const pb::BlockedUserInfo& info);

    // Empties the rows and ends the stream; pages still on their way are dropped.
    void Dispose();
    bool IsDisposed() const { return disposed; }

    // The server has more blocked users after the last row.
    bool HasNext = false;

private:
    std::shared_ptr<Brivel::Net::IGrpcClient> Client() const;
    std::uint64_t NextRowId() { return ++listIndex; }
    void AddPage(const pb::GetBlockedUserListResponse& response);

    GetClient getClient;
    Engine::Rx::Subject<std::string> blockUserSubject;
    RowCollection blockedUserViewList;
    Engine::Rx::ReactiveProperty<bool> isLoading{false};
    int loadingScopes = 0;
    // The last row id handed out; never reset, so a cell never mistakes a new row for an old one.
    std::uint64_t listIndex = 0;
    // Counts replacements of the rows: a page meant for rows since replaced is dropped.
    std::uint64_t rowsGeneration = 0;
    bool disposed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::UserBlock
