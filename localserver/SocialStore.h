#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace LocalServer {

// Caps that refuse the call which would pass them; absent: no cap.
struct SocialLimits {
    std::optional<int> favorite{};     // favourite posts per account
    std::optional<int> wish{};         // wished items per account
    std::optional<int> followDaily{};  // follows per account and server day
    std::optional<int> reportDaily{};  // reports per account and server day
    std::optional<int> followPage{};   // entries of a follow list page; DefaultFollowPage when absent
    std::optional<int> block{};        // blocks an account holds; DefaultBlockLimit when absent
    std::optional<int> blockPage{};    // entries of a blocked-user page; DefaultBlockPage when absent
};

// One account's block of a user: `id` names the record (the blocked-list cursor), `time` is Unix ms.
struct BlockRecord {
    std::string id;
    std::string mid;
    std::int64_t time = 0;
};

// The social world of the local server, in memory: the users and posts that exist, and per
// account (token subject) whom it follows, its fan-club statuses, its favourite posts and its
// wishes. A user without an account (a seeded person) is kept under its mid. Follows are numbered
// in the order they happened, so lists can show the newest first. Results are the schema's numbers
// of each call's response. Thread-safe.
class SocialStore {
public:
    static constexpr int DefaultFollowPage = 10;
    static constexpr int DefaultBlockLimit = 100;
    static constexpr int DefaultBlockPage = 10;

    void AddUser(const std::string& mid);
    void AddPost(const std::string& postId);
    void SetLimits(SocialLimits limits);
    // The account's starting state; a new follow is the newest.
    void SetFollowing(const std::string& uid, const std::string& mid);
    // 2 (joined) or 1 (pending); 0 removes it.
    void SetFanclubStatus(const std::string& uid, const std::string& mid, int status);
    void SetWishes(const std::string& uid, std::vector<std::string> itemIds);

    // pb.FollowResponse results; `day` is the server day the follow counts against.
    int Follow(const std::string& uid, const std::string& mid, std::int64_t day);
    int Unfollow(const std::string& uid, const std::string& mid);
    // pb.RequestJoinFanclubResponse results.
    int RequestJoin(const std::string& uid, const std::string& mid, bool doFollow, std::int64_t day);
    // pb.LeaveFanclubResponse results.
    int Leave(const std::string& uid, const std::string& mid);
    // pb.FavoritePostResponse / pb.UnfavoritePostResponse results.
    int Favorite(const std::string& uid, const std::string& postId);
    int Unfavorite(const std::string& uid, const std::string& postId);
    // pb.WishResponse results: true when taken, false at the cap.
    bool Wish(const std::string& uid, const std::string& itemId);
    void Unwish(const std::string& uid, const std::string& itemId);
    // True when the report is taken; false over the daily cap.
    bool TakeReport(const std::string& uid, std::int64_t day);
    void RecordReadNews(const std::string& uid, const std::string& newsId);
    // pb.BlockUserResponse results for an existing user other than the caller. A block ends the
    // follows both ways and the fan-club ties (joined or requested) between the two: `callerMid`
    // is the caller's mid, `blockedKey` the blocked user's key. A new record is named here.
    int Block(const std::string& uid, const std::string& callerMid, const std::string& mid,
              const std::string& blockedKey, std::int64_t timeMs);
    // A block as the seed gives it, with the same ends; false when the account already blocks
    // that mid or has a record of that id.
    bool SeedBlock(const std::string& uid, const std::string& callerMid, const BlockRecord& record,
                   const std::string& blockedKey);
    // pb.UnblockUserResponse results: SUCCESS or NOT_BLOCKED.
    int Unblock(const std::string& uid, const std::string& mid);

    bool UserExists(const std::string& mid) const;
    bool PostExists(const std::string& postId) const;
    std::set<std::string> Following(const std::string& uid) const;
    // The mids `uid` follows, oldest follow first.
    std::vector<std::string> FollowingInOrder(const std::string& uid) const;
    // The accounts (uids) and people (mids) that follow `mid`, oldest follow first.
    std::vector<std::string> FollowersInOrder(const std::string& mid) const;
    int FollowPage() const;
    // Whether the account `uid` blocks the user `mid`.
    bool Blocks(const std::string& uid, const std::string& mid) const;
    // The account's blocks, newest first; the later block first among equal times.
    std::vector<BlockRecord> BlocksNewestFirst(const std::string& uid) const;
    int BlockPage() const;
    int FanclubStatus(const std::string& uid, const std::string& mid) const;
    std::set<std::string> Favorites(const std::string& uid) const;
    // In the order they were favourited, oldest first.
    std::vector<std::string> FavoritesInOrder(const std::string& uid) const;
    std::vector<std::string> Wishes(const std::string& uid) const;
    std::vector<std::string> ReadNews(const std::string& uid) const;

private:
    struct Account {
        // mid -> the number of the follow, counted over the whole store
        std::map<std::string, std::uint64_t> following;
        std::map<std::string, int> fanclubs;
        // oldest favourite first
        std::vector<std::string> favorites;
        std::vector<std::string> wishes;
        std::vector<std::string> readNews;
        // oldest block first
        std::vector<BlockRecord> blocks;
        std::int64_t followDay = -1;
        int followsToday = 0;
        std::int64_t reportDay = -1;
        int reportsToday = 0;
    };
    // Counts one follow against the day's cap; false when the cap is reached.
    bool CountFollow(Account& account, std::int64_t day);
    void AddFollow(Account& account, const std::string& mid);
    void EndTies(const std::string& uid, const std::string& callerMid, const std::string& mid,
                 const std::string& blockedKey);
    static bool HoldsBlockOf(const Account& account, const std::string& mid);

    mutable std::mutex mutex_;
    std::set<std::string> users_;
    std::set<std::string> posts_;
    SocialLimits limits_;
    std::map<std::string, Account> accounts_;
    std::uint64_t followCount_ = 0;
    std::uint64_t blockCount_ = 0;
};

}  // namespace LocalServer
