#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace LocalServer {

class ServerClock;

// Caps that refuse the call which would pass them; absent: no cap.
struct SocialLimits {
    std::optional<int> favorite{};     // favourite posts per account
    std::optional<int> wish{};         // wished items per account
    std::optional<int> followDaily{};  // follows per account and server day
    std::optional<int> reportDaily{};  // reports per account and server day
    std::optional<int> followPage{};   // entries of a follow list page; DefaultFollowPage when absent
    std::optional<int> block{};        // blocks an account holds; DefaultBlockLimit when absent
    std::optional<int> blockPage{};    // entries of a blocked-user page; DefaultBlockPage when absent
    std::optional<int> fanPage{};      // entries of a fan-club list page; DefaultFanPage when absent
};

// One tie of a fan club: the member's join time, or the request's time and end (Unix ms); a
// request whose `expire` has come counts as absent.
struct FanclubTie {
    int status = 0;  // 2 joined, 1 pending
    std::int64_t time = 0;
    std::int64_t expire = 0;
};

// An entry of a fan-club list: `who` is the member's or requester's social key, or the owner's
// mid in a joined-club list.
struct FanclubEntry {
    std::string who;
    std::int64_t time = 0;
    std::int64_t expire = 0;
};

// One account's block of a user: `id` names the record (the blocked-list cursor), `time` is Unix ms.
struct BlockRecord {
    std::string id;
    std::string mid;
    std::int64_t time = 0;
};

// The users recommended to one account: mids, as the seed lists them.
struct RecommendedUsers {
    std::vector<std::string> indirect;  // much in touch with the account's followers
    std::vector<std::string> direct;    // much in touch with the account itself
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
    static constexpr int DefaultFanPage = 10;
    static constexpr std::int64_t JoinRequestLifetimeMs = 3LL * 24 * 60 * 60 * 1000;

    // Fan-club requests expire on the machine's clock, or on `clock`, which must outlive the store.
    SocialStore() = default;
    explicit SocialStore(const ServerClock& clock) : clock_(&clock) {}

    void AddUser(const std::string& mid);
    void AddPost(const std::string& postId);
    void SetLimits(SocialLimits limits);
    // The account's starting state; a new follow is the newest.
    void SetFollowing(const std::string& uid, const std::string& mid);
    // 2 (joined) or 1 (pending), made now; 0 removes it.
    void SetFanclubStatus(const std::string& uid, const std::string& mid, int status);
    // The tie of `uid` (a social key) with the fan club of `mid` as it stands.
    void SetFanclubTie(const std::string& uid, const std::string& mid, FanclubTie tie);
    void SetWishes(const std::string& uid, std::vector<std::string> itemIds);
    void SetRecommendedUsers(const std::string& uid, RecommendedUsers users);

    // pb.FollowResponse results; `day` is the server day the follow counts against.
    int Follow(const std::string& uid, const std::string& mid, std::int64_t day);
    int Unfollow(const std::string& uid, const std::string& mid);
    // pb.RequestJoinFanclubResponse results: a request made now, which expires after
    // JoinRequestLifetimeMs; without `doFollow` only a follower of `mid` may ask, with it the
    // follow is made in the same step under the daily cap of `day`.
    int RequestJoin(const std::string& uid, const std::string& mid, bool doFollow, std::int64_t day);
    // pb.LeaveFanclubResponse results; leaving also withdraws a waiting request.
    int Leave(const std::string& uid, const std::string& mid);
    // The owner `ownerMid` answers the live request of `requesterKey`: pb.AcceptJoinFanclubResponse
    // results (the requester joins now) and pb.RejectJoinFanclubResponse results.
    int AcceptJoin(const std::string& ownerMid, const std::string& requesterKey);
    int RejectJoin(const std::string& ownerMid, const std::string& requesterKey);
    // pb.KickFanclubMemberResponse results.
    int Kick(const std::string& ownerMid, const std::string& memberKey);
    // pb.FavoritePostResponse / pb.UnfavoritePostResponse results.
    int Favorite(const std::string& uid, const std::string& postId);
    int Unfavorite(const std::string& uid, const std::string& postId);
    // pb.WishResponse results: true when taken, false at the cap.
    bool Wish(const std::string& uid, const std::string& itemId);
    void Unwish(const std::string& uid, const std::string& itemId);
    // True when the report is taken; false over the daily cap.
    bool TakeReport(const std::string& uid, std::int64_t day);
    void RecordReadNews(const std::string& uid, const std::string& newsId);
    // Whether the account has seen the schedule published now; false until it says so.
    void SetScheduleRead(const std::string& uid, bool read);
    bool ScheduleRead(const std::string& uid) const;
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
    // 2 joined, 1 a live request, 0 none.
    int FanclubStatus(const std::string& uid, const std::string& mid) const;
    // The club of `ownerMid`: its members by join time and its live requests by request time,
    // oldest first, equal times by key.
    std::vector<FanclubEntry> FanclubMembers(const std::string& ownerMid) const;
    std::vector<FanclubEntry> FanclubRequests(const std::string& ownerMid) const;
    // The clubs `uid` joined (the owners' mids) by join time, oldest first, equal times by mid.
    std::vector<FanclubEntry> JoinedFanclubs(const std::string& uid) const;
    int FanPage() const;
    std::int64_t NowMs() const;
    std::set<std::string> Favorites(const std::string& uid) const;
    // In the order they were favourited, oldest first.
    std::vector<std::string> FavoritesInOrder(const std::string& uid) const;
    std::vector<std::string> Wishes(const std::string& uid) const;
    // The cap of wished items per account; 0 when there is none.
    int WishLimit() const;
    std::vector<std::string> ReadNews(const std::string& uid) const;
    // Empty lists for an account without.
    RecommendedUsers RecommendedUsersOf(const std::string& uid) const;

private:
    struct Account {
        // mid -> the number of the follow, counted over the whole store
        std::map<std::string, std::uint64_t> following;
        // the owner's mid -> the tie with that club
        std::map<std::string, FanclubTie> fanclubs;
        // oldest favourite first
        std::vector<std::string> favorites;
        std::vector<std::string> wishes;
        std::vector<std::string> readNews;
        bool scheduleRead = false;
        // oldest block first
        std::vector<BlockRecord> blocks;
        RecommendedUsers recommended;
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
    // The live tie of `uid` with the club of `mid`: an expired request is dropped here.
    FanclubTie* LiveTie(const std::string& uid, const std::string& mid, std::int64_t now);
    std::vector<FanclubEntry> ClubEntries(const std::string& ownerMid, int status) const;

    const ServerClock* clock_ = nullptr;
    mutable std::mutex mutex_;
    std::set<std::string> users_;
    std::set<std::string> posts_;
    SocialLimits limits_;
    std::map<std::string, Account> accounts_;
    std::uint64_t followCount_ = 0;
    std::uint64_t blockCount_ = 0;
};

}  // namespace LocalServer
