// The feeds of pb.MeetUpService and pb.PostService over the feed, post and social stores.
#include <algorithm>
#include <cstdint>
#include <set>

#include "localserver/AccountStore.h"
#include "localserver/FeedStore.h"
#include "localserver/MeetUpServiceHandler.h"
#include "localserver/PostStore.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"
#include "localserver/SocialServiceHandlers.h"
#include "localserver/SocialStore.h"

namespace LocalServer {
namespace {

// Both keys are carried together because one list needs both: a post is read for the `mid`, its
// favourite mark for the `uid`.
struct FeedCaller {
    std::string uid;  // favourites are kept per token subject
    std::string mid;  // likes, pins and own posts per member id
};

// A caller without an account, or whose account has an empty mid, acts under the uid: uid "u1"
// with mid "m7" gives u1 and m7, otherwise u1 twice.
FeedCaller CallerOfFeed(const ServiceContext& context, const std::string& uid) {
    const auto profile = context.accounts.Profile(uid);
    return FeedCaller{uid, profile && !profile->mid().empty() ? profile->mid() : uid};
}

// The wire posts of the ids the post store knows, as the caller sees them; the rest are left out.
std::vector<pb::PostInfo> KnownPostsOfFeed(const ServiceContext& context, const FeedCaller& caller,
                                           const std::vector<std::string>& ids) {
    // Fetched once for the whole list, so marking a post costs one set lookup.
    const auto favorites = context.social->Favorites(caller.uid);
    std::vector<pb::PostInfo> posts;
    for (const auto& id : ids) {
        auto post = context.posts->PostFor(caller.mid, id);
        // Skipping here means the result can be shorter than `ids`. Callers therefore cut their
        // pages afterwards, or a page could come out short while more posts follow.
        if (!post) continue;
        // The favourites belong to the social store and go by uid, so the mark is added here to
        // what the post store returned for the mid.
        post->set_is_favorite(favorites.contains(id));
        posts.push_back(std::move(*post));
    }
    return posts;
}

// The defaults describe an empty last page, which PageAfterOffset returns as it is for an unknown
// offset.
struct PageOfFeed {
    std::vector<pb::PostInfo> posts;
    bool hasNext = false;
    std::string nextOffsetId;  // the last id sent
};

// The page after the post `offsetId` (from the first when empty); an id the feed does not list
// gives an empty last page.
PageOfFeed PageAfterOffset(std::vector<pb::PostInfo> all, const std::string& offsetId, int size) {
    PageOfFeed page;
    // For posts a, b, c, d, e with size 2, offset b gives start 2 and end 4: c and d are sent,
    // more follows, and the next offset is d. Offset d then gives start 4 and end 5: e alone, the
    // last page.
    std::size_t start = 0;
    if (!offsetId.empty()) {
        const auto at = std::find_if(all.begin(), all.end(), [&](const auto& post) { return post.post_id() == offsetId; });
        if (at == all.end()) return page;
        start = static_cast<std::size_t>(at - all.begin()) + 1;
    }
    // Clamped to the list, so an offset naming the last post gives start equal to end: an empty
    // page with nothing after it.
    const auto end = std::min(all.size(), start + static_cast<std::size_t>(size));
    // Moves the posts out of `all`, which is taken by value for that purpose. Only its size is
    // used afterwards, and moving elements does not change that.
    for (auto i = start; i < end; ++i) page.posts.push_back(std::move(all[i]));
    page.hasNext = end < all.size();
    // Left empty for an empty page, as there is no post to continue from.
    if (!page.posts.empty()) page.nextOffsetId = page.posts.back().post_id();
    return page;
}

// A template because the replies name their lists differently and this takes whichever one is
// passed. The posts are moved from, so nothing may read them after this call.
template <class Repeated>
void MoveIntoFeed(std::vector<pb::PostInfo>& posts, Repeated* into) {
    for (auto& post : posts) *into->Add() = std::move(post);
}

}  // namespace

// Has no offset: the app sends the posts it has already watched, and each answer is the start of
// what remains. The page is therefore cut here instead of by PageAfterOffset.
grpc::Status MeetUpServiceHandler::MeetUp(grpc::ServerContext* context, const pb::MeetUpRequest* request,
                                          pb::MeetUpResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const auto caller = CallerOfFeed(context_, auth.token->subject);
    std::vector<std::string> watched;
    for (const auto& info : request->watch_post_infos()) watched.push_back(info.post_id());
    auto posts = KnownPostsOfFeed(context_, caller, context_.feeds->Unwatched(caller.mid, watched));
    // Done before the cut, so the caller's own posts move up even from beyond the first page. The
    // stable form keeps the feed's order within both groups.
    if (request->is_self_post_first())
        std::stable_partition(posts.begin(), posts.end(),
                              [&](const pb::PostInfo& post) { return PostStore::OwnerOf(post) == caller.mid; });
    const auto size = static_cast<std::size_t>(context_.feeds->MeetUpPage());
    // Has to be read before the resize, which would hide the surplus: 12 posts with a size of 10
    // give true and 10 posts sent.
    response->set_has_next(posts.size() > size);
    if (posts.size() > size) posts.resize(size);
    MoveIntoFeed(posts, response->mutable_post_list());
    response->set_client_update_required(context_.feeds->ClientUpdateRequired());
    return grpc::Status::OK;
}

// The reply has no next offset set; since an offset is a post id, the id of the last post received
// continues the list.
grpc::Status MeetUpServiceHandler::GetTimeline(grpc::ServerContext* context, const pb::GetTimelineRequest* request,
                                               pb::GetTimelineResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const auto caller = CallerOfFeed(context_, auth.token->subject);
    auto page = PageAfterOffset(KnownPostsOfFeed(context_, caller, context_.feeds->Timeline()), request->offset_id(),
                                context_.feeds->FeedPage());
    MoveIntoFeed(page.posts, response->mutable_post_list());
    response->set_has_next(page.hasNext);
    return grpc::Status::OK;
}

grpc::Status PostServiceHandler::GetFavoritePostList(grpc::ServerContext* context,
                                                     const pb::GetFavoritePostListRequest* request,
                                                     pb::GetFavoritePostListResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const auto caller = CallerOfFeed(context_, auth.token->subject);
    auto ids = context_.social->FavoritesInOrder(caller.uid);
    // The store's order is turned round before paging, so its last entry leads the first page.
    // Offsets refer to this reversed order.
    std::reverse(ids.begin(), ids.end());
    auto page = PageAfterOffset(KnownPostsOfFeed(context_, caller, ids), request->offset_id(), context_.feeds->FeedPage());
    MoveIntoFeed(page.posts, response->mutable_post_info());
    response->set_has_next(page.hasNext);
    response->set_next_offset_id(page.nextOffsetId);
    return grpc::Status::OK;
}

grpc::Status PostServiceHandler::SearchPost(grpc::ServerContext* context, const pb::SearchPostRequest* request,
                                            pb::SearchPostResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const auto caller = CallerOfFeed(context_, auth.token->subject);
    // An unknown tag gives nothing, and the search then answers with an empty last page rather
    // than an error.
    const auto tag = context_.feeds->HashTag(request->tag());
    auto posts = tag ? KnownPostsOfFeed(context_, caller, tag->posts) : std::vector<pb::PostInfo>{};
    // The stored order serves as REG_DESC unchanged, and REG_ASC is its reverse. Any other number,
    // known or not, gets the trend order.
    switch (request->sort_type()) {
        case pb::SearchPostRequest::REG_DESC: break;
        case pb::SearchPostRequest::REG_ASC: std::reverse(posts.begin(), posts.end()); break;
        default:
            // The trend order: most liked first, the newer first among equals.
            std::stable_sort(posts.begin(), posts.end(), [](const pb::PostInfo& a, const pb::PostInfo& b) {
                // Strictly greater, as a sort comparison must be false for equals. Likes of 3, 7,
                // 3 come out as 7, 3, 3, with the two threes still in stored order.
                return a.like_state().count() > b.like_state().count();
            });
            break;
    }
    // Sorting has to be finished by now: the offset is a position in the sorted list, so the app
    // must repeat the sort type for each page.
    auto page = PageAfterOffset(std::move(posts), request->offset_id(), context_.feeds->FeedPage());
    MoveIntoFeed(page.posts, response->mutable_post_list());
    response->set_has_next(page.hasNext);
    response->set_next_offset_id(page.nextOffsetId);
    return grpc::Status::OK;
}

grpc::Status PostServiceHandler::GetCollabList(grpc::ServerContext* context, const pb::GetCollabListRequest* request,
                                               pb::GetCollabListResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const auto caller = CallerOfFeed(context_, auth.token->subject);
    // One lookup does two jobs: it tells whether the parent exists, and it supplies the wire post
    // that may be sent along at the end.
    const auto parent = KnownPostsOfFeed(context_, caller, {request->parent_post_id()});
    if (parent.empty()) {
        response->set_result(pb::GetCollabListResponse::NOT_FOUND);
        return grpc::Status::OK;
    }
    // A post that exists but has no collabs gets an empty entry, so the answer is SUCCESS with an
    // empty list and not NOT_FOUND.
    const auto collabs = context_.feeds->Collab(request->parent_post_id()).value_or(CollabEntry{});
    // Mixes come before mash-ups. Each filter only shuts out the other kind, so any value but the
    // two "only" ones lists both.
    std::vector<std::string> ids;
    if (request->filter_type() != pb::GetCollabListRequest::MASH_UP_ONLY)
        ids.insert(ids.end(), collabs.mixes.begin(), collabs.mixes.end());
    if (request->filter_type() != pb::GetCollabListRequest::MIX_ONLY)
        ids.insert(ids.end(), collabs.mashUps.begin(), collabs.mashUps.end());
    auto posts = KnownPostsOfFeed(context_, caller, ids);
    // Counted before paging but after filtering: 12 known collabs with a page size of 5 report 12
    // on every page.
    response->set_collab_count(static_cast<std::int32_t>(posts.size()));
    auto page = PageAfterOffset(std::move(posts), request->offset_id(), context_.feeds->FeedPage());
    MoveIntoFeed(page.posts, response->mutable_post_list());
    response->set_has_next(page.hasNext);
    if (request->include_parent_post()) *response->mutable_parent_post_info() = parent.front();
    response->set_result(pb::GetCollabListResponse::SUCCESS);
    return grpc::Status::OK;
}

grpc::Status PostServiceHandler::GetNewPostList(grpc::ServerContext* context, const pb::GetNewPostListRequest* request,
                                                pb::GetNewPostListResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const auto caller = CallerOfFeed(context_, auth.token->subject);
    // These are the ids a creation adds through AddNewPost, paged in the order the feed store
    // returns them.
    auto page = PageAfterOffset(KnownPostsOfFeed(context_, caller, context_.feeds->NewPosts()), request->offset_id(),
                                context_.feeds->FeedPage());
    MoveIntoFeed(page.posts, response->mutable_post_info());
    response->set_has_next(page.hasNext);
    response->set_next_offset_id(page.nextOffsetId);
    return grpc::Status::OK;
}

// Pages by rank instead of post id: the app sends back the tail rank of the last page. This relies
// on the entries coming in rising rank, since the walk stops at the first surplus entry.
grpc::Status PostServiceHandler::GetTrendList(grpc::ServerContext* context, const pb::GetTrendListRequest* request,
                                              pb::GetTrendListResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const auto caller = CallerOfFeed(context_, auth.token->subject);
    const auto size = static_cast<std::size_t>(context_.feeds->FeedPage());
    // Starts at the requested rank, so an empty page hands the same offset back instead of sending
    // the app to the top.
    std::int32_t tail = request->offset_rank();
    bool more = false;
    for (const auto& entry : context_.feeds->Trend()) {
        if (entry.rank <= request->offset_rank()) continue;
        // Looked up one at a time, so an unknown post takes no place on the page and cannot
        // announce a next page by itself.
        auto known = KnownPostsOfFeed(context_, caller, {entry.postId});
        if (known.empty()) continue;
        // Tested before adding: with ranks 1 to 5, offset 2 and size 2, ranks 3 and 4 are sent,
        // rank 5 only sets `more`, and the tail is 4.
        if (static_cast<std::size_t>(response->post_list_size()) == size) {
            more = true;
            break;
        }
        *response->add_post_list() = std::move(known.front());
        tail = entry.rank;
    }
    response->set_tail_rank(tail);
    response->set_has_next(more);
    return grpc::Status::OK;
}

grpc::Status PostServiceHandler::GetGiphyTrendList(grpc::ServerContext* context,
                                                   const pb::GetGiphyTrendListRequest* request,
                                                   pb::GetGiphyTrendListResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const auto entries = context_.feeds->GiphyTrend();
    // A negative offset starts at the top; one past the end gives an empty last page.
    const auto first = std::min(static_cast<std::size_t>(std::max(request->offset(), 0)), entries.size());
    // With 25 entries, offset 20 and a page of 10, `first` is 20 and `last` is 25, so 5 entries
    // are sent and no next page is announced.
    const auto last = std::min(entries.size(), first + static_cast<std::size_t>(context_.feeds->FeedPage()));
    for (std::size_t i = first; i < last; ++i) response->add_giphy_list(entries[i]);
    response->set_has_next(last < entries.size());
    return grpc::Status::OK;
}

namespace {

// Caps what the app may ask for in one page; it is not applied to the store's own page size.
constexpr int MaxPostListLimit = 100;

// The original post's owner of a mix or mash-up picture; empty for other pictures.
std::string OriginalOwnerOfFeed(const pb::PostImage& image) {
    if (image.has_mix_v2()) return image.mix_v2().original_post_profile().mid();
    if (image.has_mash_up_v2()) return image.mash_up_v2().original_post_profile().mid();
    // The empty result matches no member, because GetPostList does not walk the posts at all for
    // an empty member id.
    return {};
}

// Judges a post by its first picture and its owner. It runs inside the post store's walk, so it
// must work from its arguments alone and not call back into the store.
bool KeptByPostListFilter(const pb::PostInfo& post, const std::string& mid, pb::GetPostListRequest::FilterType filter,
                          const std::set<std::string>& bookmarks) {
    // A post without pictures has no kind to test, so no filter keeps it, not even ALL.
    if (post.image_list_size() == 0) return false;
    const auto& image = post.image_list(0);
    const bool own = PostStore::OwnerOf(post) == mid;
    switch (filter) {
        case pb::GetPostListRequest::ALL:
        // Same test as ALL; the difference lies in GetPostList, which puts the caller's own mid in
        // place of the requested one for the log.
        case pb::GetPostListRequest::LOG: return own;
        case pb::GetPostListRequest::SOLO: return own && (image.has_solo_v2() || image.has_shop_solo_v2());
        case pb::GetPostListRequest::MIX: return own && (image.has_mix_v2() || image.has_shop_mix_v2());
        case pb::GetPostListRequest::MASH_UP: return own && image.has_mash_up_v2();
        // Others' mixes and mash-ups of the member's posts.
        case pb::GetPostListRequest::MIX_OTHER: return !own && OriginalOwnerOfFeed(image) == mid;
        case pb::GetPostListRequest::LOG_BOOKMARK: return own && bookmarks.contains(post.post_id());
        // A filter number without a case keeps nothing, which makes for an empty list rather than
        // an error.
        default: return false;
    }
}

}  // namespace

grpc::Status PostServiceHandler::GetPostList(grpc::ServerContext* context, const pb::GetPostListRequest* request,
                                             pb::GetPostListResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (const auto forced = context_.script.TakeForcedReply(GetPostListMethod)) {
        // CopyFrom needs both messages to be of one type, so a forced reply of another type is
        // turned into an INTERNAL status instead of being copied.
        if (forced->GetDescriptor() != response->GetDescriptor())
            return grpc::Status(grpc::StatusCode::INTERNAL, "the forced reply is no GetPostListResponse");
        response->CopyFrom(*forced);
        return grpc::Status::OK;
    }
    const auto caller = CallerOfFeed(context_, auth.token->subject);
    // The outfit log is always the caller's own.
    const bool log = request->filter_type() == pb::GetPostListRequest::LOG ||
                     request->filter_type() == pb::GetPostListRequest::LOG_BOOKMARK;
    // For the log the requested member id is ignored, so nobody can list another member's log or
    // bookmarks.
    const auto mid = log ? caller.mid : request->mid();
    const auto filter = request->filter_type();
    // Taken before the walk: the store's lock is held while it asks the filter.
    const auto bookmarks = log ? context_.posts->Bookmarks(caller.mid) : std::set<std::string>{};
    // An empty member id skips the walk and ends as NOT_FOUND below.
    auto ids = mid.empty() ? std::vector<std::string>{} : context_.posts->IdsNewestFirst([&](const pb::PostInfo& post) {
        return KeptByPostListFilter(post, mid, filter, bookmarks);
    });
    // A member without posts is known by an account, a person or the seed's users.
    const bool known = !mid.empty() && (!ids.empty() || mid == caller.mid || context_.accounts.UidOfMid(mid) ||
                                        context_.social->UserExists(mid));
    // Separates a member who merely has nothing to show, answered with SUCCESS and an empty list,
    // from an id nobody knows.
    if (!known) {
        response->set_result(pb::GetPostListResponse::NOT_FOUND);
        return grpc::Status::OK;
    }
    auto posts = KnownPostsOfFeed(context_, caller, ids);
    // Done before paging, so pinned posts lead the first page and the offsets follow the same
    // order. Both groups stay newest first.
    if (request->is_pin_to_top())
        std::stable_partition(posts.begin(), posts.end(), [](const pb::PostInfo& post) { return post.is_pinned(); });
    // A limit of 0 or less means the store's page size; 30 stays 30, and 500 becomes 100.
    const int limit = request->limit() <= 0 ? context_.feeds->FeedPage() : std::min(request->limit(), MaxPostListLimit);
    auto page = PageAfterOffset(std::move(posts), request->last_id(), limit);
    MoveIntoFeed(page.posts, response->mutable_post_info());
    // Set only when another page follows, so an empty `last_id` goes with the end of the list.
    if (page.hasNext) response->set_last_id(page.nextOffsetId);
    if (log) {
        // Counts all of the caller's bookmarks, whatever the filter or page, so the app can
        // compare it with the limit sent next to it.
        response->set_bookmark_post_count(static_cast<std::int32_t>(bookmarks.size()));
        response->set_max_bookmark_post_count(context_.posts->BookmarkLimit());
    }
    response->set_result(pb::GetPostListResponse::SUCCESS);
    return grpc::Status::OK;
}

}  // namespace LocalServer
