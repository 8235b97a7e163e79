/*
 * Lists the collab posts made from one parent post, page by page, and tracks their total.
 * LoadAsync remembers the parent and the filter, which the load-more and reload hooks pass back to
 * it. The total is taken from each successful answer and corrected between answers by the removal
 * stream that the constructor subscribes to.
 */
#include "app/post/MixListPostModel.h"

#include <limits>

#include "app/post/FeedPage.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/PostServiceRpcClient.h"
#include "framework/net/RequestArgs.h"

namespace Tamsine::Post {

MixListPostModel::MixListPostModel(UserFollowModel* followModel, UserFanModel* fanModel,
                                   IReadOnlyFavoritePostModel* favoritePostModel,
                                   const User::IReadOnlyAccount* account, ClientGetter getClient,
                                   Engine::Rx::Subject<PostEvent> postEventSubject,
                                   SaveData::ICoordDraftAccessor* coordDraftAccessor,
                                   SaveData::TrackEventCountAccessor* trackEventCountAccessor,
                                   const IMasterHandler* masterHandler, MessageCallback onMessage)
    : Model(followModel, fanModel, favoritePostModel, account, std::move(getClient), std::move(postEventSubject),
            coordDraftAccessor, trackEventCountAccessor, masterHandler, std::move(onMessage)) {
    // The handler owns a handle to the count rather than capturing this. The limit test keeps the
    // subtraction from overflowing at the smallest int32.
    disposable.Add(PostRemovedObservable().Subscribe([total = totalCollabCount](const PostInfoPtr&) mutable {
        if (total.Value() > std::numeric_limits<std::int32_t>::min()) total.SetValue(total.Value() - 1);
    }));
}

Engine::Task<void> MixListPostModel::LoadAsync(const std::string& postId, FilterType filter, bool isInit,
                                               Engine::CancellationToken ct) {
    FeedPage::HeldScope loading(LoadingScope());
    currentPostId = postId;
    filterType = filter;
    auto client = getClient ? getClient() : nullptr;
    if (!client) co_return;
    pb::GetCollabListRequest request;
    request.set_parent_post_id(postId);
    request.set_filter_type(filter);
    // Taken before the request so that the end of the method can tell whether the page moved the
    // end of the list.
    const auto offsetSent = isInit ? std::string() : FeedPage::LastListedId(*this);
    request.set_offset_id(offsetSent);
    request.set_include_parent_post(isInit);
    const FeedPage::PageRequest page(allCts, {ct}, isInit ? FeedPage::FirstPageFlag : FeedPage::NextPageFlag);
    Engine::Task<Brivel::Net::RpcResult<pb::GetCollabListResponse>> sending =
        client->PostService().GetCollabListAsync(std::move(request), page.Args());
    auto result = co_await sending;
    if (!page.Accepts(result)) co_return;
    const auto& response = *result.Result;
    // An answer can arrive without an error and still report a failure; list and total then stay
    // as they are.
    if (response.result() != pb::GetCollabListResponse::SUCCESS) co_return;
    // Must precede SetCanMoreLoad, because Clear sets that flag back to true.
    if (isInit) Clear();
    SetCanMoreLoad(response.has_next());
    totalCollabCount.SetValue(response.collab_count());
    {
        // Page and parent share one scope, so the count observers get one update for both.
        FeedPage::HeldScope scope(IgnoreViewUpdateScope());
        FeedPage::AppendPage(*this, response.post_list(), "collab");
        // Inserted after the page, at index 0. A parent that the page already listed stays at its
        // place, as AddPostInfo does not move it without the shift flag.
        if (isInit && response.has_parent_post_info()) AddPostInfo(response.parent_post_info(), true, false);
    }
    // A page that lists nothing new would be asked for again and again.
    if (CanMoreLoad() && FeedPage::LastListedId(*this) == offsetSent) SetCanMoreLoad(false);
}

Engine::Task<void> MixListPostModel::MoreLoadInternalAsync(Engine::CancellationToken ct) {
    Engine::Task<void> loading = LoadAsync(currentPostId, filterType, false, ct);
    co_await loading;
}

Engine::Task<void> MixListPostModel::ReloadInternalAsync(Engine::CancellationToken ct) {
    Engine::Task<void> loading = LoadAsync(currentPostId, filterType, true, ct);
    co_await loading;
}

}  // namespace Tamsine::Post
