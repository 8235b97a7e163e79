#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace LocalServer {

// Page sizes of the feeds; absent: DefaultPage.
struct FeedLimits {
    std::optional<int> meetupPage{};  // posts a recommendation page
    std::optional<int> feedPage{};    // posts a page of every other feed
};

// One hashtag with the ids of the posts carrying it, newest first.
struct HashTagEntry {
    std::int64_t id = 0;
    std::string tag;
    std::int64_t count = 0;
    std::vector<std::string> posts;
};

// One post of the trend ranking.
struct TrendEntry {
    std::string postId;
    std::int32_t rank = 0;
};

// The mixes and mash-ups made from one post.
struct CollabEntry {
    std::vector<std::string> mixes;
    std::vector<std::string> mashUps;
};

// Which post ids each feed lists, in order, and what each caller has told the recommendation
// feed it watched. The handlers turn ids into wire posts from the post store and leave out the
// ids it does not know. Thread-safe.
class FeedStore {
public:
    static constexpr int DefaultPage = 10;

    void SetMeetUp(std::vector<std::string> ids);
    void SetTimeline(std::vector<std::string> ids);
    void SetNewPosts(std::vector<std::string> ids);
    // The stickers most used in posts: GIF ids or addresses, most used first.
    void SetGiphyTrend(std::vector<std::string> entries);
    // Kept ordered by rank; equal ranks keep their order.
    void SetTrend(std::vector<TrendEntry> entries);
    void SetHashTags(std::vector<HashTagEntry> entries);
    void SetCollab(const std::string& parentId, CollabEntry entry);
    // A post just made: first of the new arrivals.
    void AddNewPost(const std::string& postId);
    // A mix or mash-up just made from the parent: first of its kind in the parent's collabs.
    void AddCollab(const std::string& parentId, const std::string& postId, bool mix);
    void SetClientUpdateRequired(bool required);
    void SetLimits(FeedLimits limits);

    // Records `watched` as sent by `caller` and answers the recommended ids it has not sent yet.
    std::vector<std::string> Unwatched(const std::string& caller, const std::vector<std::string>& watched);
    // The recommended ids, whatever any caller watched.
    std::vector<std::string> MeetUp() const;
    std::vector<std::string> Timeline() const;
    std::vector<std::string> NewPosts() const;
    std::vector<std::string> GiphyTrend() const;
    std::vector<TrendEntry> Trend() const;
    std::vector<HashTagEntry> HashTags() const;
    // Nothing for a tag no entry has.
    std::optional<HashTagEntry> HashTag(const std::string& tag) const;
    std::optional<CollabEntry> Collab(const std::string& parentId) const;
    bool ClientUpdateRequired() const;
    int MeetUpPage() const;
    int FeedPage() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> meetUp_;
    std::vector<std::string> timeline_;
    std::vector<std::string> newPosts_;
    std::vector<std::string> giphyTrend_;
    std::vector<TrendEntry> trend_;
    std::vector<HashTagEntry> hashTags_;
    std::map<std::string, CollabEntry> collabs_;
    // caller mid -> the post ids it reported as watched
    std::map<std::string, std::set<std::string>> watched_;
    bool clientUpdateRequired_ = false;
    FeedLimits limits_;
};

}  // namespace LocalServer
