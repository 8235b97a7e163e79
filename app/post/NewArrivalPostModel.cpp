/*
 * Loads the new arrivals page by page into the list inherited from Model. Reload and further pages
 * share one request routine, which keeps the offset from the last accepted answer for the next
 * page and sends an empty one for a reload.
 */
#include "app/post/NewArrivalPostModel.h"

#include "app/post/FeedPage.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/PostServiceRpcClient.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine::Post {

void NewArrivalPostModel::Clear() {
    offsetId.clear();
    Model::Clear();
}

Engine::Task<void> NewArrivalPostModel::LoadAsync(bool isInit, Engine::CancellationToken ct) {
    FeedPage::HeldScope loading(LoadingScope());
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return;
    pb::GetNewPostListRequest request;
    const auto offsetSent = isInit ? std::string() : offsetId;
    request.set_offset_id(offsetSent);
    const FeedPage::PageRequest page(allCts, {ct}, isInit ? FeedPage::FirstPageFlag : FeedPage::NextPageFlag);
    Engine::Task<Brivel::Net::RpcResult<pb::GetNewPostListResponse>> sending =
        client->PostService().GetNewPostListAsync(std::move(request), page.Args());
    auto result = co_await sending;
    if (!page.Accepts(result)) co_return;
    const auto& response = *result.Result;
    // Runs only once the answer is accepted, so a failed reload keeps the old posts. It must
    // precede the next line because it also empties offsetId.
    if (isInit) Clear();
    offsetId = response.next_offset_id();
    // An answer that repeats the offset just sent ends the paging, even with has_next set;
    // otherwise the same page would be requested again and again.
    SetCanMoreLoad(response.has_next() && response.next_offset_id() != offsetSent);
    FeedPage::AppendPage(*this, response.post_info(), "new arrivals");
}

Engine::Task<void> NewArrivalPostModel::MoreLoadInternalAsync(Engine::CancellationToken ct) {
    Engine::Task<void> loading = LoadAsync(false, ct);
    co_await loading;
}

Engine::Task<void> NewArrivalPostModel::ReloadInternalAsync(Engine::CancellationToken ct) {
    Engine::Task<void> loading = LoadAsync(true, ct);
    co_await loading;
}

}  // namespace Tamsine::Post
