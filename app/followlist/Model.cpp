#include "app/followlist/Model.h"

#include <utility>

#include "engine/core/ScopeExit.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RpcClients.h"
#include "framework/net/RpcResult.h"

namespace Tamsine::FollowList {

namespace {

using Brivel::Net::RpcResult;

pb::FollowListType ListTypeOf(TabStatus tab) {
    return tab == TabStatus::Following ? pb::FOLLOWING_LIST : pb::FOLLOWER_LIST;
}

}  // namespace

Model::Model(GetClient getClient, const User::IReadOnlyAccount& account, UserFollowModel& followModel,
             UserFanModel& fanModel)
    : getClient(std::move(getClient)), followListDataModel(account, followModel, fanModel) {}

Model::~Model() {
    *alive = false;
    isLoading.Dispose();
}

std::shared_ptr<Brivel::Net::IGrpcClient> Model::Client() const { return getClient ? getClient() : nullptr; }

Engine::Disposable Model::LoadingScope() {
    // A first page and a next page may overlap: loading ends with the last of them.
    ++loadingScopes;
    isLoading.SetValue(true);
    const std::weak_ptr<bool> live = alive;
    return Engine::Disposable::Create([this, live] {
        if (auto l = live.lock(); !l || !*l) return;
        if (--loadingScopes == 0) isLoading.SetValue(false);
    });
}

Engine::Task<bool> Model::Load(std::string targetMid) {
    const Engine::Disposable loading = LoadingScope();
    const Engine::ScopeExit loadEnd([loading] { loading.Dispose(); });
    mid = targetMid;
    const auto client = Client();
    if (!client) co_return false;
    const std::uint64_t run = ++loadRun;
    pb::GetFollowListRequest request;
    request.set_mid(targetMid);
    request.set_order_type(currentOrder);
    const auto modelAlive = alive;
    Engine::Task<RpcResult<pb::GetFollowListResponse>> sending =
        client->SocialService().GetFollowListAsync(std::move(request));
    auto result = co_await sending;
    // A later load (another order, another user) was asked for meanwhile: that one holds the rows.
    if (!*modelAlive || run != loadRun) co_return false;
    if (result.HasError() || !result.Result) co_return false;
    const pb::GetFollowListResponse& response = *result.Result;
    followListDataModel.Init(targetMid, response.has_follower() ? &response.follower() : nullptr,
                             response.has_following() ? &response.following() : nullptr,
                             followListDataModel.CurrentTab);
    ++rowsGeneration;
    co_return true;
}

Engine::Task<void> Model::MoreLoad(std::string targetMid, Engine::CancellationToken ct) {
    const Engine::Disposable loading = LoadingScope();
    const Engine::ScopeExit loadEnd([loading] { loading.Dispose(); });
    if (isMoreLoading) co_return;
    const TabStatus tab = followListDataModel.CurrentTab;
    FollowListDataModel& data = followListDataModel;
    const bool hasNext = tab == TabStatus::Following ? data.FollowingHasNext : data.FollowerHasNext;
    // The cursor belongs to the loaded user: another user's page waits for that user's Load.
    if (!hasNext || targetMid.empty() || targetMid != data.Mid) co_return;
    const auto client = Client();
    if (!client) co_return;
    isMoreLoading = true;
    const std::uint64_t run = ++moreLoadRun;
    const std::uint64_t generation = rowsGeneration;
    data.AddLoading(tab);
    const auto modelAlive = alive;
    const Engine::ScopeExit pageEnd([this, modelAlive, run, generation, tab] {
        // A Dispose meanwhile let a newer page start: its flag and loading row are its own.
        if (!*modelAlive || run != moreLoadRun) return;
        // The flag is cleared before the loading row goes, so when the end is still in view once
        // the row has gone the list can ask for the next page; after a failure there is none.
        isMoreLoading = false;
        // Rows a load replaced took this page's loading row with them.
        if (generation == rowsGeneration) followListDataModel.RemoveLoading(tab);
    });
    pb::GetFollowListRequest request;
    request.set_mid(targetMid);
    request.set_order_type(currentOrder);
    request.set_list_type(ListTypeOf(tab));
    request.set_offset_id(tab == TabStatus::Following ? data.FollowingLastId : data.FollowerLastId);
    Engine::Task<RpcResult<pb::GetFollowListResponse>> sending =
        client->SocialService().GetFollowListAsync(std::move(request));
    auto result = co_await sending;
    if (!*modelAlive || run != moreLoadRun || ct.IsCancellationRequested()) co_return;
    // The lists were reloaded (another order) meanwhile: this page continues rows that are gone.
    if (generation != rowsGeneration) co_return;
    bool& listHasNext = tab == TabStatus::Following ? data.FollowingHasNext : data.FollowerHasNext;
    if (result.HasError() || !result.Result) {
        // No asking again in a loop while the server fails: the next full load pages anew.
        listHasNext = false;
        co_return;
    }
    const pb::GetFollowListResponse& response = *result.Result;
    const bool following = tab == TabStatus::Following;
    if (following ? response.has_following() : response.has_follower()) {
        const pb::FollowList& page = following ? response.following() : response.follower();
        listHasNext = page.has_next();
        (following ? data.FollowingLastId : data.FollowerLastId) = page.last_id();
        data.AddPage(ListTypeOf(tab), page);
    } else {
        listHasNext = false;
    }
}

void Model::UnFollow(const std::string& targetMid) { followListDataModel.OnFollow(targetMid); }

void Model::RemoveFollowingUser(const std::string& targetMid) { followListDataModel.RemoveFollowingUser(targetMid); }

void Model::RemoveFollowerUser(const std::string& targetMid) { followListDataModel.RemoveFollowerUser(targetMid); }

void Model::Dispose() {
    isMoreLoading = false;
    ++moreLoadRun;
    ++loadRun;
    followListDataModel.Dispose();
    ++rowsGeneration;
}

}  // namespace Tamsine::FollowList
