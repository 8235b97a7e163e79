#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "proto/post.pb.h"

namespace LocalServer {

// Caps of the post calls; absent: the defaults below.
struct PostLimits {
    std::optional<int> likeDaily{};  // likes per account and server day; absent: no cap
    std::optional<int> imagePage{};  // pictures sent with a post and per picture page; default 10
    std::optional<int> pin{};        // pinned posts per owner; default 3
    std::optional<int> bookmark{};   // bookmarked posts per account; default 10
    std::optional<int> likePage{};   // likers per GetLikeList page; default 20
};

// One like of a post: who, and when (Unix ms; 0 when the seed did not say).
struct LikeOfPost {
    std::string mid;
    std::int64_t likeTimeMs = 0;
    bool operator==(const LikeOfPost&) const = default;
};

// A page of a post's likers, oldest like first; `tailId` is the mid sent last (empty for none).
struct LikePage {
    std::vector<LikeOfPost> likes;
    std::string tailId;
    bool hasNext = false;
};

// A shop whose items may be worn in a post without owning them until `endTimeMs` (Unix ms; 0: no end).
struct RentalShop {
    std::string id;
    std::int64_t endTimeMs = 0;
    std::vector<std::string> itemIds;
};

// The local server's posts as full wire posts, with each account's likes and each owner's pins.
// An account is known by its mid: a post's owner is the profile of its first picture. Results are
// the schema's numbers of each call's response. Thread-safe.
class PostStore {
public:
    static constexpr int DefaultImagePage = 10;
    static constexpr int DefaultPinLimit = 3;
    static constexpr int DefaultBookmarkLimit = 10;
    static constexpr int DefaultLikePage = 20;

    // Adds or replaces the post (by post_id); an owner's pinned posts keep their seed order and a
    // post's `is_bookmark` bookmarks it for its owner.
    void AddPost(pb::PostInfo post);
    void SetLimits(PostLimits limits);
    bool Exists(const std::string& postId) const;
    std::vector<std::string> PostIds() const;

    // The post as `mid` sees it: its first page of pictures, the paging fields, the like count
    // and the caller's like and bookmark; nothing for an unknown post.
    std::optional<pb::PostInfo> PostFor(const std::string& mid, const std::string& postId) const;
    // The page of pictures after `offsetId` (from the first when empty or unknown).
    pb::GetPostImageListResponse ImagesAfter(const std::string& postId, const std::string& offsetId) const;

    // pb.LikeToPostResponse / pb.UnlikeToPostResponse results; `day` is the server day the like
    // counts against, `nowMs` its time. A new like goes after the post's earlier ones.
    int Like(const std::string& mid, const std::string& postId, std::int64_t day, std::int64_t nowMs = 0);
    int Unlike(const std::string& mid, const std::string& postId);
    // pb.DeletePostResponse results; only the owner may delete; `pinCount` is the owner's pins after.
    int Delete(const std::string& mid, const std::string& postId, std::int32_t& pinCount);
    // pb.AddPinPostResponse / pb.RemovePinPostResponse results on the caller's own posts. Past the
    // pin limit the oldest pin gives way.
    int AddPin(const std::string& mid, const std::string& postId, std::int32_t& pinCount);
    int RemovePin(const std::string& mid, const std::string& postId, std::int32_t& pinCount);
    std::int32_t PinCount(const std::string& mid) const;
    // pb.AddPostBookmarkResponse / pb.DelPostBookmarkResponse results on the caller's own posts:
    // NOT_FOUND for an unknown post or another's; a new one at the limit replaces the oldest
    // bookmark (OVER_LIMIT only for a limit of 0); setting a set one or clearing a clear one
    // succeeds without change.
    int AddBookmark(const std::string& mid, const std::string& postId);
    int DelBookmark(const std::string& mid, const std::string& postId);
    // The account's bookmarked post ids, and the most it may keep.
    std::set<std::string> Bookmarks(const std::string& mid) const;
    int BookmarkLimit() const;

    // The seed's likers of the post, in order, before any like of a caller; a mid listed again
    // keeps its first place. False for an unknown post.
    bool SeedLikers(const std::string& postId, const std::vector<LikeOfPost>& likes);
    // The likers after the one `offsetId` names (from the first when empty), `limits.like_page` at
    // most. An offset that is no liker of the post (any more) ends the list: an empty last page, so
    // that no liker is sent twice. Nothing for an unknown post.
    std::optional<LikePage> LikesAfter(const std::string& postId, const std::string& offsetId) const;

    static std::string OwnerOf(const pb::PostInfo& post);

    // The post as stored, all pictures, without the caller's view; nothing for an unknown post.
    std::optional<pb::PostInfo> Stored(const std::string& postId) const;
    // A post id no post has yet ("post-<n>").
    std::string NewPostId();
    // The ids of the stored posts for which `keep` holds, newest first (create_time, then the later
    // added first).
    template <class Keep>
    std::vector<std::string> IdsNewestFirst(Keep keep) const;
    // Counts one more mix or mash-up made from the post, in its pictures' counts.
    void CountCollab(const std::string& postId, bool mix);

    // Rental shops by id; a shop set again replaces the old one.
    void SetRentalShop(RentalShop shop);
    std::optional<RentalShop> RentalShopOf(const std::string& shopId) const;
    // Items granted for every post made by NewPost; none at first.
    void SetPostRewards(std::vector<std::string> itemIds);
    std::vector<std::string> PostRewards() const;

private:
    struct Entry {
        pb::PostInfo post;
        // Likes the seed counts beyond those it lists.
        std::int64_t seedLikes = 0;
        std::set<std::string> likers;
        // The same likers in the order they liked.
        std::vector<LikeOfPost> likeOrder;
    };
    struct Liker {
        std::int64_t day = -1;
        int likesToday = 0;
    };
    int ImagePage() const;
    int LikePageSize() const;
    // Call with the lock held.
    std::vector<std::string>& PinsOf(const std::string& mid) { return pins_[mid]; }

    mutable std::mutex mutex_;
    std::map<std::string, Entry> posts_;
    std::vector<std::string> order_;
    std::map<std::string, Liker> likers_;
    // owner mid -> pinned post ids, oldest first
    std::map<std::string, std::vector<std::string>> pins_;
    // account mid -> bookmarked post ids
    // Per account, oldest bookmark first.
    std::map<std::string, std::vector<std::string>> bookmarks_;
    PostLimits limits_;
    std::map<std::string, RentalShop> rentalShops_;
    std::vector<std::string> postRewards_;
    std::uint64_t nextPostNumber_ = 1;
};

template <class Keep>
std::vector<std::string> PostStore::IdsNewestFirst(Keep keep) const {
    std::lock_guard lock(mutex_);
    std::vector<const pb::PostInfo*> kept;
    for (auto at = order_.rbegin(); at != order_.rend(); ++at) {
        const auto& post = posts_.at(*at).post;
        if (keep(post)) kept.push_back(&post);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto* a, const auto* b) { return a->create_time() > b->create_time(); });
    std::vector<std::string> ids;
    for (const auto* post : kept) ids.push_back(post->post_id());
    return ids;
}

}  // namespace LocalServer
