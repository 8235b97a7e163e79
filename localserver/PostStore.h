#pragma once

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
};

// The local server's posts as full wire posts, with each account's likes and each owner's pins.
// An account is known by its mid: a post's owner is the profile of its first picture. Results are
// the schema's numbers of each call's response. Thread-safe.
class PostStore {
public:
    static constexpr int DefaultImagePage = 10;
    static constexpr int DefaultPinLimit = 3;

    // Adds or replaces the post (by post_id); an owner's pinned posts keep their seed order.
    void AddPost(pb::PostInfo post);
    void SetLimits(PostLimits limits);
    bool Exists(const std::string& postId) const;
    std::vector<std::string> PostIds() const;

    // The post as `mid` sees it: its first page of pictures, the paging fields, the like count
    // and the caller's like; nothing for an unknown post.
    std::optional<pb::PostInfo> PostFor(const std::string& mid, const std::string& postId) const;
    // The page of pictures after `offsetId` (from the first when empty or unknown).
    pb::GetPostImageListResponse ImagesAfter(const std::string& postId, const std::string& offsetId) const;

    // pb.LikeToPostResponse / pb.UnlikeToPostResponse results; `day` is the server day the like
    // counts against.
    int Like(const std::string& mid, const std::string& postId, std::int64_t day);
    int Unlike(const std::string& mid, const std::string& postId);
    // pb.DeletePostResponse results; only the owner may delete; `pinCount` is the owner's pins after.
    int Delete(const std::string& mid, const std::string& postId, std::int32_t& pinCount);
    // pb.AddPinPostResponse / pb.RemovePinPostResponse results on the caller's own posts. Past the
    // pin limit the oldest pin gives way.
    int AddPin(const std::string& mid, const std::string& postId, std::int32_t& pinCount);
    int RemovePin(const std::string& mid, const std::string& postId, std::int32_t& pinCount);
    std::int32_t PinCount(const std::string& mid) const;

    static std::string OwnerOf(const pb::PostInfo& post);

private:
    struct Entry {
        pb::PostInfo post;
        std::int64_t seedLikes = 0;
        std::set<std::string> likers;
    };
    struct Liker {
        std::int64_t day = -1;
        int likesToday = 0;
    };
    int ImagePage() const;
    // Call with the lock held.
    std::vector<std::string>& PinsOf(const std::string& mid) { return pins_[mid]; }

    mutable std::mutex mutex_;
    std::map<std::string, Entry> posts_;
    std::vector<std::string> order_;
    std::map<std::string, Liker> likers_;
    // owner mid -> pinned post ids, oldest first
    std::map<std::string, std::vector<std::string>> pins_;
    PostLimits limits_;
};

}  // namespace LocalServer
