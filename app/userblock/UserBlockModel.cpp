/*
 * Makes the block, unblock and blocked-list calls through a client fetched anew for each call, and
 * keeps the listed accounts as observable rows. A page load raises the loading flag through a
 * counted scope, and a scope exit lowers it on whichever path the coroutine leaves. After an await
 * the shared alive flag is checked before members are touched; page loads also compare
 * rowsGeneration, so an answer meant for replaced rows is discarded. Later pages depend on the
 * rows already held, because the last user row supplies the offset.
 */
#include "app/userblock/UserBlockModel.h"

#include <utility>

#include "app/ui/userlist/UserListUnblockItem.h"
#include "engine/core/Debug.h"
#include "engine/core/ScopeExit.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcClients.h"
#include "framework/net/RpcResult.h"
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"

namespace Tamsine::UserBlock {

namespace {

using Brivel::AsyncScrollListView::AsyncListLoadingItem;
using Brivel::Net::RequestArgs;
using Brivel::Net::RequestFlag;
using Brivel::Net::RpcResult;
using UnblockRow = UI::UserListUnblockItem::Data;

// Pages load quietly: no loading indicator, no retry, but failures still reach the error processor.
std::shared_ptr<const RequestArgs> PageArgs(Engine::CancellationToken cancellation) {
    return std::make_shared<const RequestArgs>(RequestFlag::None, cancellation);
}

UserBlockModel::BlockResult KnownBlockResult(int value) {
    // The field can carry a number this build does not know; casting it unchecked would hand
    // callers a value outside the known results.
    return pb::BlockUserResponse::ResultType_IsValid(value) ? static_cast<UserBlockModel::BlockResult>(value)
                                                            : pb::BlockUserResponse::NONE;
}

UserBlockModel::UnblockResult KnownUnblockResult(int value) {
    // An unknown number becomes NONE, which makes UnblockUser leave the row in place.
    return pb::UnblockUserResponse::ResultType_IsValid(value) ? static_cast<UserBlockModel::UnblockResult>(value)
                                                              : pb::UnblockUserResponse::NONE;
}

}  // namespace

UserBlockModel::UserBlockModel(GetClient getClient) : getClient(std::move(getClient)) {}

UserBlockModel::~UserBlockModel() {
    Dispose();
    *alive = false;
    // Done here and not in Dispose, because page loads still running after Dispose lower the flag
    // when they end. Once alive is false, their scopes no longer touch it.
    isLoading.Dispose();
}

std::shared_ptr<Brivel::Net::IGrpcClient> UserBlockModel::Client() const { return getClient ? getClient() : nullptr; }

void UserBlockModel::OnBlocked(const std::string& mid) {
    if (disposed || mid.empty()) return;
    blockUserSubject.OnNext(mid);
}

Engine::Task<UserBlockModel::BlockResult> UserBlockModel::BlockUser(std::string userMid) {
    // A disposed model takes the same path as a missing client: NONE, with no request sent.
    const auto client = disposed ? nullptr : Client();
    if (!client) co_return pb::BlockUserResponse::NONE;
    pb::BlockUserRequest request;
    request.set_target_user_mid(userMid);
    // Kept in the coroutine frame, so it can be read after the await even if the model is gone.
    const auto live = alive;
    Engine::Task<RpcResult<pb::BlockUserResponse>> sending = client->UserService().BlockUserAsync(std::move(request));
    auto answer = co_await sending;
    if (answer.HasError() || !answer.Result) co_return pb::BlockUserResponse::NONE;
    const BlockResult result = KnownBlockResult(answer.Result->result());
    // Only a block the server confirmed may take the user out of the loaded lists.
    if (result == pb::BlockUserResponse::SUCCESS && *live) OnBlocked(userMid);
    co_return result;
}

Engine::Task<UserBlockModel::UnblockResult> UserBlockModel::UnblockUser(std::string userMid) {
    const auto client = disposed ? nullptr : Client();
    if (!client) co_return pb::UnblockUserResponse::NONE;
    pb::UnblockUserRequest request;
    request.set_target_user_mid(userMid);
    const auto live = alive;
    Engine::Task<RpcResult<pb::UnblockUserResponse>> sending = client->UserService().UnblockUserAsync(std::move(request));
    auto answer = co_await sending;
    if (answer.HasError() || !answer.Result) co_return pb::UnblockUserResponse::NONE;
    const UnblockResult result = KnownUnblockResult(answer.Result->result());
    // NONE is no statement that the user is unblocked: the row stays, as after an error.
    if (result == pb::UnblockUserResponse::NONE || !*live) co_return result;
    // Searches by mid after the answer instead of remembering an index, since rows may have been
    // added, removed or reloaded during the call. Loading rows fail the cast and are skipped.
    for (int index = 0; index < blockedUserViewList.Count(); ++index) {
        const auto row = std::dynamic_pointer_cast<UnblockRow>(blockedUserViewList[index]);
        if (row && row->mid == userMid) {
            blockedUserViewList.RemoveAt(index);
            break;
        }
    }
    co_return result;
}

Engine::Disposable UserBlockModel::GetLoadingScope() {
    // Scopes may overlap: two make the count 2, disposing one leaves 1 and the flag stays true,
    // disposing the other reaches 0 and clears it.
    ++loadingScopes;
    isLoading.SetValue(true);
    const std::weak_ptr<bool> live = alive;
    return Engine::Disposable::Create([this, live] {
        // Two cases mean the model is gone: the flag has expired, or a suspended coroutine still
        // holds it and it reads false.
        if (live.expired() || !*live.lock()) return;
        if (--loadingScopes == 0) isLoading.SetValue(false);
    });
}

Engine::Disposable UserBlockModel::ListLoadingScope() {
    // Loading rows draw from the same id counter as user rows: after users 1 to 20 the loading row
    // is 21 and the next user row is 22.
    blockedUserViewList.Add(std::make_shared<AsyncListLoadingItem::Data>(NextRowId()));
    const std::weak_ptr<bool> live = alive;
    return Engine::Disposable::Create([this, live] {
        if (live.expired() || !*live.lock()) return;
        // The new page is appended before this runs, so the loading row may sit in the middle:
        // with 20 old and 20 new users it is found at index 20. If the rows were cleared
        // meanwhile, nothing is found and nothing is removed.
        for (int index = blockedUserViewList.Count() - 1; index >= 0; --index) {
            if (std::dynamic_pointer_cast<AsyncListLoadingItem::Data>(blockedUserViewList[index])) {
                blockedUserViewList.RemoveAt(index);
                return;
            }
        }
    });
}

void UserBlockModel::AddViewData(const pb::BlockedUserInfo& info) {
    const pb::UserProfileSummary& profile = info.profile();
    blockedUserViewList.Add(std::make_shared<UnblockRow>(NextRowId(), info.id(), profile.mid(), profile.thumb_url(),
                                                         profile.name(), profile.player_code()));
}

void UserBlockModel::AddPage(const pb::GetBlockedUserListResponse& response) {
    HasNext = response.has_next();
    int count = response.user_list_size();
    // A page of 250 entries logs the warning and adds the entries at index 0 to 199.
    if (count > MaxPageEntries) {
        Engine::Debug::LogWarning("blocked-user page of " + std::to_string(count) + " entries cut to " +
                                  std::to_string(MaxPageEntries));
        count = MaxPageEntries;
    }
    for (int index = 0; index < count; ++index) AddViewData(response.user_list(index));
}

Engine::Task<void> UserBlockModel::InitLoadBlockedUserList(Engine::CancellationToken cancellation) {
    if (isLoading.Value() || disposed) co_return;
    const Engine::Disposable loading = GetLoadingScope();
    // Covers the early returns as well; a path that left the flag raised would block every later
    // page load.
    const Engine::ScopeExit loadEnd([loading] { loading.Dispose(); });
    // Cleared before the client is fetched, so a missing client or failed call leaves an empty
    // list with nothing more to load.
    blockedUserViewList.Clear();
    HasNext = false;
    const std::uint64_t generation = ++rowsGeneration;
    const auto client = Client();
    if (!client) co_return;
    const auto live = alive;
    Engine::Task<RpcResult<pb::GetBlockedUserListResponse>> sending =
        client->UserService().GetBlockedUserListAsync(pb::GetBlockedUserListRequest(), PageArgs(cancellation));
    auto answer = co_await sending;
    // The alive flag is tested first because rowsGeneration is a member and must not be read once
    // the model is gone.
    if (!*live || generation != rowsGeneration) co_return;
    if (cancellation.IsCancellationRequested() || answer.HasError() || !answer.Result) co_return;
    AddPage(*answer.Result);
}

Engine::Task<void> UserBlockModel::LoadMoreBlockedUserList(Engine::CancellationToken cancellation) {
    if (!HasNext || isLoading.Value() || disposed) co_return;
    const Engine::Disposable loading = GetLoadingScope();
    const Engine::Disposable loadingRow = ListLoadingScope();
    // The row goes before the flag clears, so a list whose end is still in view asks again.
    const Engine::ScopeExit pageEnd([loading, loadingRow] {
        loadingRow.Dispose();
        loading.Dispose();
    });
    std::shared_ptr<UnblockRow> last;
    // The final row is the loading row just added, so the search walks back to the nearest user
    // row.
    for (int index = blockedUserViewList.Count() - 1; index >= 0 && !last; --index)
        last = std::dynamic_pointer_cast<UnblockRow>(blockedUserViewList[index]);
    // Without a user row there is no offset to continue from.
    if (!last) co_return;
    const auto client = Client();
    if (!client) co_return;
    // Read but not raised: this page extends the present rows and does not replace them.
    const std::uint64_t generation = rowsGeneration;
    pb::GetBlockedUserListRequest request;
    request.set_offset_id(last->dataId);
    const auto live = alive;
    Engine::Task<RpcResult<pb::GetBlockedUserListResponse>> sending =
        client->UserService().GetBlockedUserListAsync(std::move(request), PageArgs(cancellation));
    auto answer = co_await sending;
    // Rows replaced meanwhile (a new first page, Dispose) are not this page's to continue.
    if (!*live || generation != rowsGeneration) co_return;
    if (cancellation.IsCancellationRequested() || answer.HasError() || !answer.Result) {
        // The rows already loaded stay, but scrolling asks for no more until a first page is
        // loaded again.
        HasNext = false;
        co_return;
    }
    AddPage(*answer.Result);
}

void UserBlockModel::Dispose() {
    if (disposed) return;
    // Set before anything notifies observers, so a call they make back into the model finds it
    // disposed.
    disposed = true;
    // Makes a page load still waiting for its answer drop it instead of filling the cleared list.
    ++rowsGeneration;
    blockedUserViewList.Clear();
    HasNext = false;
    blockUserSubject.OnCompleted();
}

}  // namespace Tamsine::UserBlock
