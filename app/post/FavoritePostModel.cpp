#include "app/post/FavoritePostModel.h"

#include "app/post/FeedPage.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/PostServiceRpcClient.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine::Post {

FavoritePostModel::~FavoritePostModel() { cancellation->Cancel(); }

void FavoritePostModel::Clear() {
    cancellation->Cancel();
    cancellation = std::make_shared<Engine::CancellationTokenSource>();
    offsetId.clear();
    Model::Clear();
}

Engine::Task<void> FavoritePostModel::Init(Engine::CancellationToken ct) {
    Engine::Task<void> loading = LoadPageAsync(true, ct);
    co_await loading;
}

Engine::Task<void> FavoritePostModel::MoreLoadInternalAsync(Engine::CancellationToken ct) {
    Engine::Task<void> loading = LoadPageAsync(false, ct);
    co_await loading;
}

Engine::Task<void> FavoritePostModel::ReloadInternalAsync(Engine::CancellationToken ct) {
    Engine::Task<void> loading = Init(ct);
    co_await loading;
}

Engine::Task<void> FavoritePostModel::LoadPageAsync(bool isInit, Engine::CancellationToken ct) {
    FeedPage::HeldScope loading(LoadingScope());
    if (!isInit && !hasNext) co_return;
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return;
    pb::GetFavoritePostListRequest request;
    const auto offsetSent = isInit ? std::string() : offsetId;
    request.set_offset_id(offsetSent);
    // Tied to the list too: the feed's own source alone would outlive nothing of a destroyed list.
    const auto own = cancellation;
    const FeedPage::PageRequest page(allCts, {own->Token(), ct},
                                     isInit ? Brivel::Net::RequestFlag::All : FeedPage::NextPageFlag);
    Engine::Task<Brivel::Net::RpcResult<pb::GetFavoritePostListResponse>> sending =
        client->PostService().GetFavoritePostListAsync(std::move(request), page.Args());
    auto result = co_await sending;
    if (!page.Accepts(result)) co_return;
    const auto& response = *result.Result;
    if (isInit) {
        // An empty first page is accepted: nothing is a favourite any more.
        Clear();
        if (response.post_info_size() == 0) {
            hasNext = false;
            co_return;
        }
    } else if (response.post_info_size() == 0) {
        co_return;
    }
    offsetId = response.next_offset_id();
    // A cursor that does not move would ask for the same page for ever.
    hasNext = response.has_next() && response.next_offset_id() != offsetSent;
    FeedPage::AppendPage(*this, response.post_info(), "favourites");
}

}  // namespace Tamsine::Post
