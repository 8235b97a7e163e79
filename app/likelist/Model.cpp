#include "app/likelist/Model.h"

#include <utility>

#include "engine/core/ScopeExit.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RpcClients.h"
#include "framework/net/RpcResult.h"

namespace Tamsine::LikeList {

namespace {

using Brivel::Net::RpcResult;

}  // namespace

Model::Model(GetClient getClient, const User::IReadOnlyAccount& account, UserFollowModel& followModel,
             UserFanModel& fanModel)
    : getClient(std::move(getClient)), likeListDataModel(account, followModel, fanModel) {}

Model::~Model() {
    *alive = false;
    isLoading.Dispose();
}

std::shared_ptr<Brivel::Net::IGrpcClient> Model::Client() const { return getClient ? getClient() : nullptr; }

Engine::Disposable Model::GetLoadingScope() {
    // Scopes may overlap (a first page while a next page runs): loading ends with the last one.
    ++loadingScopes;
    isLoading.SetValue(true);
    const std::weak_ptr<bool> live = alive;
    return Engine::Disposable::Create([this, live] {
        if (live.expired() || !*live.lock()) return;
        if (--loadingScopes == 0) isLoading.SetValue(false);
    });
}

Engine::Task<bool> Model::Load(std::string postId) {
    const Engine::Disposable loading = GetLoadingScope();
    const Engine::ScopeExit loadEnd([loading] { loading.Dispose(); });
    const auto client = Client();
    if (!client) co_return false;
    const std::uint64_t run = ++loadRun;
    pb::GetLikeListRequest request;
    request.set_post_id(postId);
    const auto modelAlive = alive;
    Engine::Task<RpcResult<pb::GetLikeListResponse>> sending = client->PostService().GetLikeListAsync(std::move(request));
    auto result = co_await sending;
    // A later first page was asked for meanwhile (the list reopened): that one holds the rows.
    if (!*modelAlive || run != loadRun) co_return false;
    if (result.HasError() || !result.Result) {
        // Rows another post left must not pass for this post's likers.
        if (likeListDataModel.PostId != postId) {
            likeListDataModel.Dispose();
            likeListDataModel.HasNext = false;
            likeListDataModel.LastId.clear();
            ++rowsGeneration;
        }
        co_return false;
    }
    const pb::GetLikeListResponse& response = *result.Result;
    likeListDataModel.Init(postId, response.like_list());
    likeListDataModel.HasNext = response.has_next();
    likeListDataModel.LastId = response.tail_id();
    ++rowsGeneration;
    co_return true;
}

Engine::Task<void> Model::MoreLoad(std::string postId, Engine::CancellationToken ct) {
    const Engine::Disposable loading = GetLoadingScope();
    const Engine::ScopeExit loadEnd([loading] { loading.Dispose(); });
    if (isMoreLoading || !likeListDataModel.HasNext || likeListDataModel.PostId != postId) co_return;
    const auto client = Client();
    if (!client) co_return;
    isMoreLoading = true;
    const std::uint64_t run = ++moreLoadRun;
    const std::uint64_t generation = rowsGeneration;
    likeListDataModel.AddLoading();
    const auto modelAlive = alive;
    const Engine::ScopeExit pageEnd([this, modelAlive, run, generation] {
        // A Dispose meanwhile let a newer page start: its flag and loading row are its own.
        if (!*modelAlive || run != moreLoadRun) return;
        // The row goes while the flag still refuses: a failed page is asked again only when the
        // end comes into view anew, not at once for as long as the server fails.
        if (generation == rowsGeneration) likeListDataModel.RemoveLoading();
        isMoreLoading = false;
    });
    pb::GetLikeListRequest request;
    request.set_post_id(postId);
    request.set_offset_id(likeListDataModel.LastId);
    Engine::Task<RpcResult<pb::GetLikeListResponse>> sending = client->PostService().GetLikeListAsync(std::move(request));
    auto result = co_await sending;
    if (!*modelAlive || ct.IsCancellationRequested() || result.HasError() || !result.Result) co_return;
    // A first page that came meanwhile replaced the rows and the cursor this page continued.
    if (generation != rowsGeneration) co_return;
    const pb::GetLikeListResponse& response = *result.Result;
    likeListDataModel.HasNext = response.has_next();
    likeListDataModel.LastId = response.tail_id();
    for (const pb::LikeInfo& like : response.like_list()) likeListDataModel.AddData(like);
    // The flag is cleared before the loading row goes, so when the end is still in view once the
    // row has gone the list asks for the next page.
    isMoreLoading = false;
    likeListDataModel.RemoveLoading();
}

void Model::Dispose() {
    isMoreLoading = false;
    ++moreLoadRun;
    likeListDataModel.Dispose();
    ++rowsGeneration;
}

}  // namespace Tamsine::LikeList
