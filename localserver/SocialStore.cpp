#include "localserver/SocialStore.h"

#include <algorithm>
#include <utility>

namespace LocalServer {
namespace {

// Response numbers, as the schema has them.
constexpr int followSuccess = 0, followNotFound = 1, followNotAllowUnfollowMember = 4, followOverDaily = 5;
constexpr int joinSuccess = 1, joinAlreadyJoined = 2, joinPending = 3, joinNotFound = 4, joinFollowOverDaily = 8;
constexpr int leaveSuccess = 1, leaveNotFound = 2;
constexpr int favoriteSuccess = 1, favoriteNotFound = 2, favoriteCapacityFull = 3;
constexpr int joinedStatus = 2, pendingStatus = 1;
constexpr int blockSuccess = 1, blockAlreadyBlocked = 3, blockLimitExceeded = 4;
constexpr int unblockSuccess = 1, unblockNotBlocked = 3;

std::vector<std::string> InFollowOrder(std::vector<std::pair<std::uint64_t, std::string>> follows) {
    std::sort(follows.begin(), follows.end());
    std::vector<std::string> names;
    names.reserve(follows.size());
    for (auto& [number, name] : follows) names.push_back(std::move(name));
    return names;
}

}  // namespace

void SocialStore::AddUser(const std::string& mid) {
    std::lock_guard lock(mutex_);
    users_.insert(mid);
}

void SocialStore::AddPost(const std::string& postId) {
    std::lock_guard lock(mutex_);
    posts_.insert(postId);
}

void SocialStore::SetLimits(SocialLimits limits) {
    std::lock_guard lock(mutex_);
    limits_ = limits;
}

void SocialStore::SetFollowing(const std::string& uid, const std::string& mid) {
    std::lock_guard lock(mutex_);
    AddFollow(accounts_[uid], mid);
}

void SocialStore::AddFollow(Account& account, const std::string& mid) {
    if (!account.following.contains(mid)) account.following.emplace(mid, ++followCount_);
}

void SocialStore::SetFanclubStatus(const std::string& uid, const std::string& mid, int status) {
    std::lock_guard lock(mutex_);
    auto& fanclubs = accounts_[uid].fanclubs;
    if (status == 0)
        fanclubs.erase(mid);
    else
        fanclubs[mid] = status;
}

void SocialStore::SetWishes(const std::string& uid, std::vector<std::string> itemIds) {
    std::lock_guard lock(mutex_);
    accounts_[uid].wishes = std::move(itemIds);
}

bool SocialStore::CountFollow(Account& account, std::int64_t day) {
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
    if (account.following.contains(mid)) return followSuccess;
    if (!CountFollow(account, day)) return followOverDaily;
    AddFollow(account, mid);
    return followSuccess;
}

int SocialStore::Unfollow(const std::string& uid, const std::string& mid) {
    std::lock_guard lock(mutex_);
    if (!users_.contains(mid)) return followNotFound;
    auto& account = accounts_[uid];
    const auto club = account.fanclubs.find(mid);
    if (club != account.fanclubs.end() && club->second == joinedStatus) return followNotAllowUnfollowMember;
    account.following.erase(mid);
    return followSuccess;
}

int SocialStore::RequestJoin(const std::string& uid, const std::string& mid, bool doFollow, std::int64_t day) {
    std::lock_guard lock(mutex_);
    if (!users_.contains(mid)) return joinNotFound;
    auto& account = accounts_[uid];
    const auto club = account.fanclubs.find(mid);
    if (club != account.fanclubs.end() && club->second == joinedStatus) return joinAlreadyJoined;
    if (club != account.fanclubs.end() && club->second == pendingStatus) return joinPending;
    if (doFollow && !account.following.contains(mid)) {
        if (!CountFollow(account, day)) return joinFollowOverDaily;
        AddFollow(account, mid);
    }
    account.fanclubs[mid] = pendingStatus;
    return joinSuccess;
}

int SocialStore::Leave(const std::string& uid, const std::string& mid) {
    std::lock_guard lock(mutex_);
    if (!users_.contains(mid)) return leaveNotFound;
    auto& fanclubs = accounts_[uid].fanclubs;
    if (fanclubs.erase(mid) == 0) return leaveNotFound;
    return leaveSuccess;
}

int SocialStore::Favorite(const std::string& uid, const std::string& postId) {
    std::lock_guard lock(mutex_);
    if (!posts_.contains(postId)) return favoriteNotFound;
    auto& favorites = accounts_[uid].favorites;
    if (std::find(favorites.begin(), favorites.end(), postId) != favorites.end()) return favoriteSuccess;
    if (limits_.favorite && static_cast<int>(favorites.size()) >= *limits_.favorite) return favoriteCapacityFull;
    favorites.push_back(postId);
    return favoriteSuccess;
}

int SocialStore::Unfavorite(const std::string& uid, const std::string& postId) {
    std::lock_guard lock(mutex_);
    if (!posts_.contains(postId)) return favoriteNotFound;
    auto& favorites = accounts_[uid].favorites;
    favorites.erase(std::remove(favorites.begin(), favorites.end(), postId), favorites.end());
    return favoriteSuccess;
}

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
    accounts_[uid].readNews.push_back(newsId);
}

bool SocialStore::HoldsBlockOf(const Account& account, const std::string& mid) {
    return std::any_of(account.blocks.begin(), account.blocks.end(),
                       [&](const BlockRecord& record) { return record.mid == mid; });
}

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
    if (HoldsBlockOf(account, mid)) return blockAlreadyBlocked;
    if (static_cast<std::int64_t>(account.blocks.size()) >= limits_.block.value_or(DefaultBlockLimit))
        return blockLimitExceeded;
    std::string id;
    // A seeded record may already hold a name of this form.
    do id = "block-" + std::to_string(++blockCount_);
    while (std::any_of(account.blocks.begin(), account.blocks.end(),
                       [&](const BlockRecord& record) { return record.id == id; }));
    account.blocks.push_back(BlockRecord{std::move(id), mid, timeMs});
    EndTies(uid, callerMid, mid, blockedKey);
    return blockSuccess;
}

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
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const BlockRecord& a, const BlockRecord& b) { return a.time < b.time; });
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

std::vector<std::string> SocialStore::FollowersInOrder(const std::string& mid) const {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<std::uint64_t, std::string>> follows;
    for (const auto& [uid, account] : accounts_) {
        const auto follow = account.following.find(mid);
        if (follow != account.following.end()) follows.emplace_back(follow->second, uid);
    }
    return InFollowOrder(std::move(follows));
}

int SocialStore::FollowPage() const {
    std::lock_guard lock(mutex_);
    return limits_.followPage.value_or(DefaultFollowPage);
}

int SocialStore::FanclubStatus(const std::string& uid, const std::string& mid) const {
    std::lock_guard lock(mutex_);
    const auto it = accounts_.find(uid);
    if (it == accounts_.end()) return 0;
    const auto club = it->second.fanclubs.find(mid);
    return club == it->second.fanclubs.end() ? 0 : club->second;
}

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

}  // namespace LocalServer
