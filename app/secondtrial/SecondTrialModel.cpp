#include "app/secondtrial/SecondTrialModel.h"

#include "app/home/HomeSceneParam.h"
#include "app/user/IReadOnlyAccount.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/PostServiceRpcClient.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine::SecondTrial {
namespace {

using Brivel::Net::ErrorNotifyRule;
using Brivel::Net::RequestArgs;
using Brivel::Net::RequestFlag;
using Brivel::Net::RpcResult;

bool HasPicture(const pb::PostInfo& post) {
    if (post.image_list_size() > 0) return !post.image_list(0).thumb_url().empty();
    return !post.thumb_url().empty();
}

}  // namespace

SecondTrialModel::SecondTrialModel(ClientGetter getClient, const User::IReadOnlyAccount& account,
                                   const Master::IBannedGiphyMaster& bannedGiphyMaster,
                                   const User::IReadOnlyProfileModel& profile)
    : getClient(std::move(getClient)), account(account), bannedGiphyMaster(bannedGiphyMaster), profile(profile) {}

SecondTrialModel::~SecondTrialModel() { *alive = false; }

Engine::Task<bool> SecondTrialModel::TrySetPreviousPostThumbInfo(const SceneArgs& args,
                                                                 Engine::CancellationToken cancellationToken) {
    cancellationToken.ThrowIfCancellationRequested();
    previousPost.reset();
    if (disposed) co_return false;
    using Param = Home::HomeSceneParam;
    std::shared_ptr<const pb::PostInfo> post;
    if (const auto* solo = Param::Find<Home::SoloPostFinishedParam>(args, Param::SoloPostFinishedParamKey))
        post = solo->newPostInfo;
    if (!post) {
        if (const auto* collab = Param::Find<Home::CollabFinishedParam>(args, Param::CollabFinishedParamKey))
            post = collab->newPostInfo;
    }
    if (!post) {
        const auto keep = alive;
        Engine::Task<std::shared_ptr<const pb::PostInfo>> fetching = FetchLatestPost(cancellationToken);
        auto fetched = co_await fetching;
        if (!*keep) co_return false;
        cancellationToken.ThrowIfCancellationRequested();
        if (disposed) co_return false;
        post = std::move(fetched);
    }
    if (!post) co_return false;
    previousPost = post;
    co_return HasPicture(*post);
}

Engine::Task<std::shared_ptr<const pb::PostInfo>> SecondTrialModel::FetchLatestPost(
    Engine::CancellationToken cancellationToken) {
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return nullptr;
    pb::GetPostListRequest request;
    request.set_mid(account.Mid());
    request.set_limit(1);
    request.set_filter_type(pb::GetPostListRequest::ALL);
    // A failure falls back to the feed quietly: no error dialog over the splash.
    Engine::Task<RpcResult<pb::GetPostListResponse>> sending = client->PostService().GetPostListAsync(
        std::move(request), std::make_shared<const RequestArgs>(RequestFlag::None, ErrorNotifyRule::Ignore,
                                                                cancellationToken));
    auto result = co_await sending;
    if (result.HasError() || !result.Result) co_return nullptr;
    const auto& response = *result.Result;
    if (response.result() != pb::GetPostListResponse::SUCCESS || response.post_info_size() == 0) co_return nullptr;
    co_return std::make_shared<const pb::PostInfo>(response.post_info(0));
}

void SecondTrialModel::SetNextPostThumbCreateParams(pb::AddAvatarInfo info) {
    if (disposed) return;
    nextPostThumbCreateParams = std::move(info);
}

void SecondTrialModel::Dispose() {
    disposed = true;
    previousPost.reset();
    nextPostThumbCreateParams.reset();
}

}  // namespace Tamsine::SecondTrial
