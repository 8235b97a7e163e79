/*
 * Keeps per-user social state in memory: follows, fan club ties, favourites, wishes, blocks, read
 * news and daily counters, and answers in the schema's response numbers. Accounts are keyed by
 * uid, while follows, clubs and blocks inside an account name the other side by mid, so questions
 * about an owner's members or a user's followers scan the accounts. Calls work under one mutex;
 * the helpers AddFollow, LiveTie, CountFollow, HoldsBlockOf and EndTies take no lock and rely on
 * the caller holding it. Users and posts must be registered before follow, join or favourite calls
 * accept them. Getters return copies, so nothing handed out refers to guarded state.
 */
#include "localserver/SocialStore.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <tuple>
#include <utility>

#include "localserver/ServerClock.h"

namespace LocalServer {
namespace {

// Response numbers, as the schema has them.
constexpr int followSuccess = 0, followNotFound = 1, followNotAllowUnfollowMember = 4, followOverDaily = 5;
// Success is 1 here but 0 for follows, so the two families of numbers can't be mixed.
constexpr int joinSuccess = 1, joinAlreadyJoined = 2, joinPending = 3, joinNotFound = 4, joinNotFollowed = 5,
              joinFollowOverDaily = 8;
constexpr int leaveSuccess = 1, leaveNotFound = 2;
// AcceptJoin, RejectJoin and Kick share these numbers.
constexpr int answerSuccess = 1, answerNotFound = 2;
constexpr int favoriteSuccess = 1, favoriteNotFound = 2, favoriteCapacityFull = 3;
// Tie states, not response numbers. FanclubStatus answers 0 where there is no tie, and
// SetFanclubStatus takes 0 as the order to remove one.
constexpr int joinedStatus = 2, pendingStatus = 1;
constexpr int blockSuccess = 1, blockAlreadyBlocked = 3, blockLimitExceeded = 4;
constexpr int unblockSuccess = 1, unblockNotBlocked = 3;

// Turns pairs of follow number and name into names, oldest follow first. The number leads the
// pair, so the default pair comparison sorts by it: (7, "b") and (3, "a") give "a", "b". The list
// is taken by value so that the names can be moved out.
std::vector<std::string> InFollowOrder(std::vector<std::pair<std::uint64_t, std::string>> follows) {
    std::sort(follows.begin(), follows.end());
    std::vector<std::string> names;
    names.reserve(follows.size());
    for (auto& [number, name] : follows) names.push_back(std::move(name));
    return names;
}

// `time` plus `span`, held at the int64 end.
std::int64_t SaturatedAdd(std::int64_t time, std::int64_t span) {
    // Compares before adding because signed overflow is undefined. With `time` 10 below the
    // maximum and a `span` of 100, max - 100 is less than `time`, so the maximum is returned.
    // `span` must not be negative, or the subtraction itself would overflow.
    return time > std::numeric_limits<std::int64_t>::max() - span ? std::numeric_limits<std::int64_t>::max()
                                                                   : time + span;
}

// A join request counts as absent from its expiry on.
bool Lapsed(const FanclubTie& tie, std::int64_t now) { return tie.status == pendingStatus && tie.expire <= now; }

// Oldest first, with `who` settling equal times so that repeated calls list the same entries in
// the same order: "b" and "a" both at 5 come out as "a", "b".
void SortByTime(std::vector<FanclubEntry>& entries) {
    std::sort(entries.begin(), entries.end(), [](const FanclubEntry& a, const FanclubEntry& b) {
        return std::tie(a.time, a.who) < std::tie(b.time, b.who);
    });
}

}  // namespace

// Milliseconds since the Unix epoch, from the server clock when one is set and from the system
// clock otherwise. It takes no lock, and the methods here call it before taking theirs.
std::int64_t SocialStore::NowMs() const {
    if (clock_) return clock_->NowUnixMilliseconds();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Makes the mid known to Follow, Unfollow, RequestJoin and Leave, which answer not found for
// others.
void SocialStore::AddUser(const std::string& mid) {
    std::lock_guard lock(mutex_);
    users_.insert(mid);
}

void SocialStore::AddPost(const std::string& postId) {
    std::lock_guard lock(mutex_);
    posts_.insert(postId);
}

// Replaces the limits as a whole. Lists already longer than a new cap are not trimmed; they just
// take no more entries until they shrink below it.
void SocialStore::SetLimits(SocialLimits limits) {
    std::lock_guard lock(mutex_);
    limits_ = limits;
}

// Sets a follow directly: neither the user register nor the daily cap is consulted, and the day's
// count stays as it was.
void SocialStore::SetFollowing(const std::string& uid, const std::string& mid) {
    std::lock_guard lock(mutex_);
    AddFollow(accounts_[uid], mid);
}

// followCount_ is shared by the whole store, so numbers from different accounts can be compared,
// which FollowersInOrder depends on. An existing follow keeps its number and so its place in the
// order.
void SocialStore::AddFollow(Account& account, const std::string& mid) {
    if (!account.following.contains(mid)) account.following.emplace(mid, ++followCount_);
}

// Status 0 removes the tie; another status overwrites it with the current time. A pending tie also
// gets an expiry, while other states carry 0, which Lapsed does not look at.
void SocialStore::SetFanclubStatus(const std::string& uid, const std::string& mid, int status) {
    const auto now = NowMs();
    std::lock_guard lock(mutex_);
    auto& fanclubs = accounts_[uid].fanclubs;
    if (status == 0)
        fanclubs.erase(mid);
    else
        fanclubs[mid] = FanclubTie{status, now, status == pendingStatus ? SaturatedAdd(now, JoinRequestLifetimeMs) : 0};
}

// Stores the tie as given, times included, so a pending tie whose expiry has passed already counts
// as absent.
void SocialStore::SetFanclubTie(const std::string& uid, const std::string& mid, FanclubTie tie) {
    std::lock_guard lock(mutex_);
    accounts_[uid].fanclubs[mid] = tie;
}

// Finds the tie between an account and a club, or null when there is none. The pointer leads into
// the stored tie, so AcceptJoin can overwrite it in place; use it only while the lock is held and
// the tie is not erased.
FanclubTie* SocialStore::LiveTie(const std::string& uid, const std::string& mid, std::int64_t now) {
    const auto account = accounts_.find(uid);
    if (account == accounts_.end()) return nullptr;
    const auto club = account->second.fanclubs.find(mid);
    if (club == account->second.fanclubs.end()) return nullptr;
    // A lapsed request is dropped when it is next looked up here. A request with expiry 5000 is
    // still live at 4999 and gone at 5000.
    if (Lapsed(club->second, now)) {
        account->second.fanclubs.erase(club);
        return nullptr;
    }
    return &club->second;
}

void SocialStore::SetWishes(const std::string& uid, std::vector<std::string> itemIds) {
    std::lock_guard lock(mutex_);
    accounts_[uid].wishes = std::move(itemIds);
}

void SocialStore::SetRecommendedUsers(const std::string& uid, RecommendedUsers users) {
    std::lock_guard lock(mutex_);
    accounts_[uid].recommended = std::move(users);
}

// Takes one follow from the day's allowance, or returns false with the count unchanged. With a cap
// of 2, two calls raise the count to 2 and the third is refused. Without a cap the count still
// runs, so a cap set later in the day applies to follows already made.
bool SocialStore::CountFollow(Account& account, std::int64_t day) {
    // A day number other than the stored one starts a fresh count.
    if (account.followDay != day) {
        account.followDay = day;
        account.followsToday = 0;
    }
    if (limits_.followDaily && account.followsToday >= *limits_.followDaily) return false;
    ++account.followsToday;
    return true;
}

int SocialStore::Follow(const std::string& uid, const std::string& mid, std::int64_t day) {
    std::lock_guard lock(mutex_);
    if (!users_.contains(mid)) return followNotFound;
    auto& account = accounts_[uid];
    // Repeating a follow succeeds without using up the allowance, even at the cap, so this check
    // must come before CountFollow.
    if (account.following.contains(mid)) return followSuccess;
    if (!CountFollow(account, day)) return followOverDaily;
    AddFollow(account, mid);
    return followSuccess;
}

// Unfollowing someone not followed still succeeds. The day's allowance is not given back.
int SocialStore::Unfollow(const std::string& uid, const std::string& mid) {
    std::lock_guard lock(mutex_);
    if (!users_.contains(mid)) return followNotFound;
    auto& account = accounts_[uid];
    const auto club = account.fanclubs.find(mid);
    // Only membership holds the follow in place; a pending join request does not, and it stays in
    // the account after the unfollow.
    if (club != account.fanclubs.end() && club->second.status == joinedStatus) return followNotAllowUnfollowMember;
    account.following.erase(mid);
    return followSuccess;
}

// The checks run from unknown owner to existing tie to missing follow, and the first that fails
// decides the answer with no follow or request added.
int SocialStore::RequestJoin(const std::string& uid, const std::string& mid, bool doFollow, std::int64_t day) {
    const auto now = NowMs();
    std::lock_guard lock(mutex_);
    if (!users_.contains(mid)) return joinNotFound;
    // LiveTie has removed a lapsed request by now, so the user can ask again after expiry instead
    // of being told it is pending.
    if (const auto* tie = LiveTie(uid, mid, now)) return tie->status == joinedStatus ? joinAlreadyJoined : joinPending;
    auto& account = accounts_[uid];
    // A follow made here counts against the same daily cap as Follow. A caller who already follows
    // the owner skips this step and can join even at the cap.
    if (!account.following.contains(mid)) {
        if (!doFollow) return joinNotFollowed;
        if (!CountFollow(account, day)) return joinFollowOverDaily;
        AddFollow(account, mid);
    }
    account.fanclubs[mid] = FanclubTie{pendingStatus, now, SaturatedAdd(now, JoinRequestLifetimeMs)};
    return joinSuccess;
}

// Serves members and waiting requesters alike, since either status is a live tie. A lapsed request
// answers not found.
int SocialStore::Leave(const std::string& uid, const std::string& mid) {
    const auto now = NowMs();
    std::lock_guard lock(mutex_);
    if (!users_.contains(mid) || !LiveTie(uid, mid, now)) return leaveNotFound;
    accounts_[uid].fanclubs.erase(mid);
    return leaveSuccess;
}

int SocialStore::AcceptJoin(const std::string& ownerMid, const std::string& requesterKey) {
    const auto now = NowMs();
    std::lock_guard lock(mutex_);
    auto* tie = LiveTie(requesterKey, ownerMid, now);
    // An existing membership also answers not found, so accepting twice does not reset the join
    // time.
    if (!tie || tie->status != pendingStatus) return answerNotFound;
    *tie = FanclubTie{joinedStatus, now, 0};
    return answerSuccess;
}

int SocialStore::RejectJoin(const std::string& ownerMid, const std::string& requesterKey) {
    const auto now = NowMs();
    std::lock_guard lock(mutex_);
    const auto* tie = LiveTie(requesterKey, ownerMid, now);
    if (!tie || tie->status != pendingStatus) return answerNotFound;
    // LiveTie found a tie, so the account exists and the index creates nothing.
    accounts_[requesterKey].fanclubs.erase(ownerMid);
    return answerSuccess;
}

// Needs no clock because memberships do not lapse. A pending request is left alone and answers not
// found; RejectJoin handles those.
int SocialStore::Kick(const std::string& ownerMid, const std::string& memberKey) {
    std::lock_guard lock(mutex_);
    const auto account = accounts_.find(memberKey);
    if (account == accounts_.end()) return answerNotFound;
    const auto club = account->second.fanclubs.find(ownerMid);
    if (club == account->second.fanclubs.end() || club->second.status != joinedStatus) return answerNotFound;
    account->second.fanclubs.erase(club);
    return answerSuccess;
}

int SocialStore::Favorite(const std::string& uid, const std::string& postId) {
    std::lock_guard lock(mutex_);
    if (!posts_.contains(postId)) return favoriteNotFound;
    auto& favorites = accounts_[uid].favorites;
    // Checked before the cap, so favouriting a post again succeeds even when the list is full.
    if (std::find(favorites.begin(), favorites.end(), postId) != favorites.end()) return favoriteSuccess;
    if (limits_.favorite && static_cast<int>(favorites.size()) >= *limits_.favorite) return favoriteCapacityFull;
    // Appending keeps the list oldest first, the order FavoritesInOrder hands out.
    favorites.push_back(postId);
    return favoriteSuccess;
}

// A known post that is not in the list still answers success; an unknown post answers not found.
int SocialStore::Unfavorite(const std::string& uid, const std::string& postId) {
    std::lock_guard lock(mutex_);
    if (!posts_.contains(postId)) return favoriteNotFound;
    auto& favorites = accounts_[uid].favorites;
    favorites.erase(std::remove(favorites.begin(), favorites.end(), postId), favorites.end());
    return favoriteSuccess;
}

// Returns true when the item is in the list afterwards, newly added or not, and false only when
// the cap stops it. The item id is not checked against any register.
bool SocialStore::Wish(const std::string& uid, const std::string& itemId) {
    std::lock_guard lock(mutex_);
    auto& wishes = accounts_[uid].wishes;
    if (std::find(wishes.begin(), wishes.end(), itemId) != wishes.end()) return true;
    if (limits_.wish && static_cast<int>(wishes.size()) >= *limits_.wish) return false;
    wishes.push_back(itemId);
    return true;
}

void SocialStore::Unwish(const std::string& uid, const std::string& itemId) {
    std::lock_guard lock(mutex_);
    auto& wishes = accounts_[uid].wishes;
    wishes.erase(std::remove(wishes.begin(), wishes.end(), itemId), wishes.end());
}

// Counts reports per day in the same way as CountFollow, with its own day and counter, so follows
// and reports don't use up each other's allowance.
bool SocialStore::TakeReport(const std::string& uid, std::int64_t day) {
    std::lock_guard lock(mutex_);
    auto& account = accounts_[uid];
    if (account.reportDay != day) {
        account.reportDay = day;
        account.reportsToday = 0;
    }
    if (limits_.reportDaily && account.reportsToday >= *limits_.reportDaily) return false;
    ++account.reportsToday;
    return true;
}

void SocialStore::RecordReadNews(const std::string& uid, const std::string& newsId) {
    std::lock_guard lock(mutex_);
    auto& read = accounts_[uid].readNews;
    // Each id is kept once, in the order of first reading.
    if (std::find(read.begin(), read.end(), newsId) == read.end()) read.push_back(newsId);
}

void SocialStore::SetScheduleRead(const std::string& uid, bool read) {
    std::lock_guard lock(mutex_);
    accounts_[uid].scheduleRead = read;
}

// Uses find rather than indexing, as this const method must not create an account; a user without
// one has not read the schedule.
bool SocialStore::ScheduleRead(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    const auto it = accounts_.find(uid);
    return it != accounts_.end() && it->second.scheduleRead;
}

bool SocialStore::HoldsBlockOf(const Account& account, const std::string& mid) {
    return std::any_of(account.blocks.begin(), account.blocks.end(),
                       [&](const BlockRecord& record) { return record.mid == mid; });
}

// Removes follows and fan club ties in both directions. Each person is needed under two names:
// `uid` and `blockedKey` find the accounts, `callerMid` and `mid` are the names the other side
// stored. A blocked user without an account has nothing to clear and gets none created.
void SocialStore::EndTies(const std::string& uid, const std::string& callerMid, const std::string& mid,
                          const std::string& blockedKey) {
    auto& caller = accounts_[uid];
    caller.following.erase(mid);
    caller.fanclubs.erase(mid);
    const auto blocked = accounts_.find(blockedKey);
    if (blocked == accounts_.end()) return;
    blocked->second.following.erase(callerMid);
    blocked->second.fanclubs.erase(callerMid);
}

int SocialStore::Block(const std::string& uid, const std::string& callerMid, const std::string& mid,
                       const std::string& blockedKey, std::int64_t timeMs) {
    std::lock_guard lock(mutex_);
    auto& account = accounts_[uid];
    // Comes before the limit check, so blocking the same user again reports the existing block
    // even when the list is full.
    if (HoldsBlockOf(account, mid)) return blockAlreadyBlocked;
    if (static_cast<std::int64_t>(account.blocks.size()) >= limits_.block.value_or(DefaultBlockLimit))
        return blockLimitExceeded;
    // blockCount_ runs across the whole store, but the id only has to be unique within this
    // account. If the count is 0 and a seeded record is already "block-1", the first pass collides
    // and the second yields "block-2".
    std::string id;
    // A seeded record may already hold a name of this form.
    do id = "block-" + std::to_string(++blockCount_);
    while (std::any_of(account.blocks.begin(), account.blocks.end(),
                       [&](const BlockRecord& record) { return record.id == id; }));
    account.blocks.push_back(BlockRecord{std::move(id), mid, timeMs});
    EndTies(uid, callerMid, mid, blockedKey);
    return blockSuccess;
}

// Adds a ready-made record with its own id and time, without applying the block limit. It is
// refused, changing nothing, if the account already holds that mid or that id; otherwise ties end
// just as in Block.
bool SocialStore::SeedBlock(const std::string& uid, const std::string& callerMid, const BlockRecord& record,
                            const std::string& blockedKey) {
    std::lock_guard lock(mutex_);
    auto& account = accounts_[uid];
    if (HoldsBlockOf(account, record.mid) ||
        std::any_of(account.blocks.begin(), account.blocks.end(),
                    [&](const BlockRecord& other) { return other.id == record.id; }))
        return false;
    account.blocks.push_back(record);
    EndTies(uid, callerMid, record.mid, blockedKey);
    return true;
}

// Removes the record only; follows and memberships ended by the block are not restored.
int SocialStore::Unblock(const std::string& uid, const std::string& mid) {
    std::lock_guard lock(mutex_);
    const auto it = accounts_.find(uid);
    if (it == accounts_.end()) return unblockNotBlocked;
    auto& blocks = it->second.blocks;
    const auto record = std::find_if(blocks.begin(), blocks.end(), [&](const BlockRecord& r) { return r.mid == mid; });
    if (record == blocks.end()) return unblockNotBlocked;
    blocks.erase(record);
    return unblockSuccess;
}

bool SocialStore::Blocks(const std::string& uid, const std::string& mid) const {
    std::lock_guard lock(mutex_);
    const auto it = accounts_.find(uid);
    return it != accounts_.end() && HoldsBlockOf(it->second, mid);
}

std::vector<BlockRecord> SocialStore::BlocksNewestFirst(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    const auto it = accounts_.find(uid);
    if (it == accounts_.end()) return {};
    // Kept oldest first, so a stable sort by time keeps the later of equal times after the earlier.
    std::vector<BlockRecord> blocks = it->second.blocks;
    // Seeded records may be appended with older times, so insertion order alone is not enough.
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const BlockRecord& a, const BlockRecord& b) { return a.time < b.time; });
    // Reversing puts the later of equal times first: A at 10, B at 20, C at 20 becomes C, B, A. A
    // stable sort in descending order would give B before C instead.
    std::reverse(blocks.begin(), blocks.end());
    return blocks;
}

int SocialStore::BlockPage() const {
    std::lock_guard lock(mutex_);
    return limits_.blockPage.value_or(DefaultBlockPage);
}

bool SocialStore::UserExists(const std::string& mid) const {
    std::lock_guard lock(mutex_);
    return users_.contains(mid);
}

bool SocialStore::PostExists(const std::string& postId) const {
    std::lock_guard lock(mutex_);
    return posts_.contains(postId);
}

// Ordered by mid, for lookups; FollowingInOrder gives the order of following.
std::set<std::string> SocialStore::Following(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    std::set<std::string> mids;
    const auto it = accounts_.find(uid);
    if (it != accounts_.end())
        for (const auto& [mid, number] : it->second.following) mids.insert(mid);
    return mids;
}

std::vector<std::string> SocialStore::FollowingInOrder(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<std::uint64_t, std::string>> follows;
    const auto it = accounts_.find(uid);
    if (it != accounts_.end())
        for (const auto& [mid, number] : it->second.following) follows.emplace_back(number, mid);
    return InFollowOrder(std::move(follows));
}

// Scans the accounts, since followers are not indexed by the followed user. The result holds
// account keys, not mids, oldest follow first.
std::vector<std::string> SocialStore::FollowersInOrder(const std::string& mid) const {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<std::uint64_t, std::string>> follows;
    for (const auto& [uid, account] : accounts_) {
        const auto follow = account.following.find(mid);
        if (follow != account.following.end()) follows.emplace_back(follow->second, uid);
    }
    return InFollowOrder(std::move(follows));
}

// An unset cap is reported as 0; Wish applies no cap in that case.
int SocialStore::WishLimit() const {
    std::lock_guard lock(mutex_);
    return limits_.wish.value_or(0);
}

int SocialStore::FollowPage() const {
    std::lock_guard lock(mutex_);
    return limits_.followPage.value_or(DefaultFollowPage);
}

int SocialStore::FanclubStatus(const std::string& uid, const std::string& mid) const {
    const auto now = NowMs();
    std::lock_guard lock(mutex_);
    const auto it = accounts_.find(uid);
    if (it == accounts_.end()) return 0;
    const auto club = it->second.fanclubs.find(mid);
    if (club == it->second.fanclubs.end()) return 0;
    // A const method can't erase the lapsed request as LiveTie does, so it only reports it as
    // absent.
    if (Lapsed(club->second, now)) return 0;
    return club->second.status;
}

// Collects the accounts tied to one club in the given status, oldest first. `who` is the account
// key, the same key AcceptJoin, RejectJoin and Kick take.
std::vector<FanclubEntry> SocialStore::ClubEntries(const std::string& ownerMid, int status) const {
    const auto now = NowMs();
    std::lock_guard lock(mutex_);
    std::vector<FanclubEntry> entries;
    for (const auto& [key, account] : accounts_) {
        const auto club = account.fanclubs.find(ownerMid);
        if (club == account.fanclubs.end() || club->second.status != status) continue;
        if (Lapsed(club->second, now)) continue;
        entries.push_back(FanclubEntry{key, club->second.time, club->second.expire});
    }
    SortByTime(entries);
    return entries;
}

std::vector<FanclubEntry> SocialStore::FanclubMembers(const std::string& ownerMid) const {
    return ClubEntries(ownerMid, joinedStatus);
}

std::vector<FanclubEntry> SocialStore::FanclubRequests(const std::string& ownerMid) const {
    return ClubEntries(ownerMid, pendingStatus);
}

// Here `who` is the club owner's mid, unlike in ClubEntries. No Lapsed check is needed because
// only pending ties can lapse.
std::vector<FanclubEntry> SocialStore::JoinedFanclubs(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    std::vector<FanclubEntry> entries;
    const auto it = accounts_.find(uid);
    if (it != accounts_.end())
        for (const auto& [mid, tie] : it->second.fanclubs)
            if (tie.status == joinedStatus) entries.push_back(FanclubEntry{mid, tie.time, 0});
    SortByTime(entries);
    return entries;
}

// At least 1 whatever is configured: a setting of 0 or -3 gives 1, and an unset one the default.
int SocialStore::FanPage() const {
    std::lock_guard lock(mutex_);
    // A page of none would read as full for ever.
    return std::max(1, limits_.fanPage.value_or(DefaultFanPage));
}

// A set for membership tests, which loses the order of favouriting.
std::set<std::string> SocialStore::Favorites(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    const auto it = accounts_.find(uid);
    if (it == accounts_.end()) return {};
    return std::set<std::string>(it->second.favorites.begin(), it->second.favorites.end());
}

std::vector<std::string> SocialStore::FavoritesInOrder(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    const auto it = accounts_.find(uid);
    return it == accounts_.end() ? std::vector<std::string>{} : it->second.favorites;
}

std::vector<std::string> SocialStore::Wishes(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    const auto it = accounts_.find(uid);
    return it == accounts_.end() ? std::vector<std::string>{} : it->second.wishes;
}

std::vector<std::string> SocialStore::ReadNews(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    const auto it = accounts_.find(uid);
    return it == accounts_.end() ? std::vector<std::string>{} : it->second.readNews;
}

// A user without an account gets a default-constructed value.
RecommendedUsers SocialStore::RecommendedUsersOf(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    const auto it = accounts_.find(uid);
    return it == accounts_.end() ? RecommendedUsers{} : it->second.recommended;
}

}  // namespace LocalServer
