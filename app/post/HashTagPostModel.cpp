/*
 * Loads the posts of one hashtag page by page, following a cursor that the server returns with
 * each page. LoadAsync stores the tag, the order and the cursor, and the load-more and reload
 * hooks feed the stored tag and order back into it. The list changes after an answer has been
 * accepted, so a failed request leaves the old posts in place.
 */
#include "app/post/HashTagPostModel.h"

#include "app/post/FeedPage.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/PostServiceRpcClient.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine::Post {

const std::map<HashTagPostModel::SortType, std::string> HashTagPostModel::SortTypeDict = {
    {pb::SearchPostRequest::TREND, "トレンド"},
    {pb::SearchPostRequest::REG_DESC, "新着"},
    {pb::SearchPostRequest::REG_ASC, "古い順"},
};

void HashTagPostModel::Clear() {
    offsetId.clear();
    Model::Clear();
}

Engine::Task<void> HashTagPostModel::LoadAsync(const std::string& searchTag, SortType sortType, bool isInit,
                                               Engine::CancellationToken ct) {
    FeedPage::HeldScope loading(LoadingScope());
    currentSortType.SetValue(sortType);
    currentTag = searchTag;
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return;
    pb::SearchPostRequest request;
    request.set_tag(searchTag);
    request.set_sort_type(sortType);
    // Kept as a local copy because it is compared with the answer's cursor after the wait.
    const auto offsetSent = isInit ? std::string() : offsetId;
    request.set_offset_id(offsetSent);
    const FeedPage::PageRequest page(allCts, {ct}, isInit ? FeedPage::FirstPageFlag : FeedPage::NextPageFlag);
    Engine::Task<Brivel::Net::RpcResult<pb::SearchPostResponse>> sending =
        client->PostService().SearchPostAsync(std::move(request), page.Args());
    auto result = co_await sending;
    if (!page.Accepts(result)) co_return;
    const auto& response = *result.Result;
    // Clear also empties offsetId, so it has to run before the new cursor is stored.
    if (isInit) Clear();
    offsetId = response.next_offset_id();
    // A repeated cursor counts as the end: if "p2" was sent and "p2" comes back, has_next is
    // overruled, since the next request would ask for the same page.
    SetCanMoreLoad(response.has_next() && response.next_offset_id() != offsetSent);
    FeedPage::AppendPage(*this, response.post_list(), "hashtag");
}

Engine::Task<void> HashTagPostModel::MoreLoadInternalAsync(Engine::CancellationToken ct) {
    Engine::Task<void> loading = LoadAsync(currentTag, currentSortType.Value(), false, ct);
    co_await loading;
}

Engine::Task<void> HashTagPostModel::ReloadInternalAsync(Engine::CancellationToken ct) {
    Engine::Task<void> loading = LoadAsync(currentTag, currentSortType.Value(), true, ct);
    co_await loading;
}

}  // namespace Tamsine::Post
