/*
 * Fetches the trend ranking page by page into the list the base model keeps. Reload and load-more
 * both go through LoadAsync; the tail rank of each accepted response is stored and becomes the
 * offset of the next request.
 */
#include "app/post/TrendPostModel.h"

#include "app/post/FeedPage.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/PostServiceRpcClient.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine::Post {

void TrendPostModel::Clear() {
    currentOffsetRank = 0;
    Model::Clear();
}

Engine::Task<void> TrendPostModel::LoadAsync(bool isInit, Engine::CancellationToken ct) {
    FeedPage::HeldScope loading(LoadingScope());
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return;
    pb::GetTrendListRequest request;
    const std::int32_t rankSent = isInit ? 0 : currentOffsetRank;
    request.set_offset_rank(rankSent);
    const FeedPage::PageRequest page(allCts, {ct}, isInit ? FeedPage::FirstPageFlag : FeedPage::NextPageFlag);
    Engine::Task<Brivel::Net::RpcResult<pb::GetTrendListResponse>> sending =
        client->PostService().GetTrendListAsync(std::move(request), page.Args());
    auto result = co_await sending;
    if (!page.Accepts(result)) co_return;
    const auto& response = *result.Result;
    // Clearing waits for an accepted response, so a refused one leaves the shown list alone. It
    // also resets the rank, hence it must come before the assignment below.
    if (isInit) Clear();
    // Sent back as it came: the server's rank, not one past it.
    currentOffsetRank = response.tail_rank();
    // A rank that does not advance ends paging: 40 sent and 40 received gives false whatever
    // has_next says.
    SetCanMoreLoad(response.has_next() && response.tail_rank() > rankSent);
    FeedPage::AppendPage(*this, response.post_list(), "trend");
}

Engine::Task<void> TrendPostModel::MoreLoadInternalAsync(Engine::CancellationToken ct) {
    Engine::Task<void> loading = LoadAsync(false, ct);
    co_await loading;
}

Engine::Task<void> TrendPostModel::ReloadInternalAsync(Engine::CancellationToken ct) {
    Engine::Task<void> loading = LoadAsync(true, ct);
    co_await loading;
}

}  // namespace Tamsine::Post
