/*
 * Fetches one post by id over RPC and makes it the model's whole list. A missing client, a reply
 * the page does not accept or any result but SUCCESS ends the load with null.
 */
#include "app/post/OnePostModel.h"

#include "app/post/FeedPage.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/PostServiceRpcClient.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine::Post {

Engine::Task<Model::PostInfoPtr> OnePostModel::LoadPostAsync(const std::string& postId, Engine::CancellationToken ct) {
    FeedPage::HeldScope loading(LoadingScope());
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return nullptr;
    pb::GetPostRequest request;
    request.set_post_id(postId);
    const FeedPage::PageRequest page(allCts, {ct}, FeedPage::FirstPageFlag);
    Engine::Task<Brivel::Net::RpcResult<pb::GetPostResponse>> sending =
        client->PostService().GetPostAsync(std::move(request), page.Args());
    auto result = co_await sending;
    if (!page.Accepts(result)) co_return nullptr;
    if (result.Result->result() != pb::GetPostResponse::SUCCESS) co_return nullptr;
    // Clearing waits until the reply has passed every check, so each early return above leaves the
    // former list in place.
    Clear();
    SetCanMoreLoad(false);
    FeedPage::HeldScope scope(IgnoreViewUpdateScope());
    co_return AddPostInfo(result.Result->post_info(), false, false);
}

}  // namespace Tamsine::Post
