/*
 * Keeps the id lists and entries the feeds are served from, together with page sizes and a client
 * update flag, behind one mutex. Set methods replace a whole value, Add methods put one id at the
 * front, and getters return copies that callers can use without the lock. Unwatched is the
 * exception among the reads, as it also records what a caller has seen. Ids are stored as given,
 * with no check that a post exists for them.
 */
#include "localserver/FeedStore.h"

#include <algorithm>

namespace LocalServer {

void FeedStore::SetMeetUp(std::vector<std::string> ids) {
    std::lock_guard lock(mutex_);
    meetUp_ = std::move(ids);
}

void FeedStore::SetTimeline(std::vector<std::string> ids) {
    std::lock_guard lock(mutex_);
    timeline_ = std::move(ids);
}

void FeedStore::SetNewPosts(std::vector<std::string> ids) {
    std::lock_guard lock(mutex_);
    newPosts_ = std::move(ids);
}

// Sorts before taking the lock, while the entries are still private to this call. Equal ranks keep
// their given order: A(2), B(1), C(2) becomes B, A, C.
void FeedStore::SetTrend(std::vector<TrendEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TrendEntry& a, const TrendEntry& b) { return a.rank < b.rank; });
    std::lock_guard lock(mutex_);
    trend_ = std::move(entries);
}

void FeedStore::SetHashTags(std::vector<HashTagEntry> entries) {
    std::lock_guard lock(mutex_);
    hashTags_ = std::move(entries);
}

// Replaces the parent's whole entry, including ids that AddCollab put there before.
void FeedStore::SetCollab(const std::string& parentId, CollabEntry entry) {
    std::lock_guard lock(mutex_);
    collabs_[parentId] = std::move(entry);
}

void FeedStore::AddNewPost(const std::string& postId) {
    std::lock_guard lock(mutex_);
    newPosts_.insert(newPosts_.begin(), postId);
}

void FeedStore::AddCollab(const std::string& parentId, const std::string& postId, bool mix) {
    std::lock_guard lock(mutex_);
    // Indexing creates an empty entry for a parent not seen before, so Collab finds it from then
    // on. The reference is used only while the lock is held.
    auto& ids = mix ? collabs_[parentId].mixes : collabs_[parentId].mashUps;
    ids.insert(ids.begin(), postId);
}

void FeedStore::SetClientUpdateRequired(bool required) {
    std::lock_guard lock(mutex_);
    clientUpdateRequired_ = required;
}

void FeedStore::SetLimits(FeedLimits limits) {
    std::lock_guard lock(mutex_);
    limits_ = limits;
}

// What a caller has watched adds up over calls. With a, b, c listed, reporting a returns b and c;
// reporting only b next returns just c.
std::vector<std::string> FeedStore::Unwatched(const std::string& caller, const std::vector<std::string>& watched) {
    std::lock_guard lock(mutex_);
    auto& seen = watched_[caller];
    // Merged before the filter below, so ids reported in this call are already left out of its
    // answer.
    seen.insert(watched.begin(), watched.end());
    std::vector<std::string> ids;
    for (const auto& id : meetUp_)
        if (!seen.contains(id)) ids.push_back(id);
    return ids;
}

// The copy can be extended and handed back through SetMeetUp, as DemoPosts::AddTo does.
std::vector<std::string> FeedStore::MeetUp() const {
    std::lock_guard lock(mutex_);
    return meetUp_;
}

std::vector<std::string> FeedStore::Timeline() const {
    std::lock_guard lock(mutex_);
    return timeline_;
}

std::vector<std::string> FeedStore::NewPosts() const {
    std::lock_guard lock(mutex_);
    return newPosts_;
}

void FeedStore::SetGiphyTrend(std::vector<std::string> entries) {
    std::lock_guard lock(mutex_);
    giphyTrend_ = std::move(entries);
}

std::vector<std::string> FeedStore::GiphyTrend() const {
    std::lock_guard lock(mutex_);
    return giphyTrend_;
}

std::vector<TrendEntry> FeedStore::Trend() const {
    std::lock_guard lock(mutex_);
    return trend_;
}

std::vector<HashTagEntry> FeedStore::HashTags() const {
    std::lock_guard lock(mutex_);
    return hashTags_;
}

// Scans in stored order, so the first entry wins if a tag is listed twice.
std::optional<HashTagEntry> FeedStore::HashTag(const std::string& tag) const {
    std::lock_guard lock(mutex_);
    for (const auto& entry : hashTags_)
        if (entry.tag == tag) return entry;
    return std::nullopt;
}

std::optional<CollabEntry> FeedStore::Collab(const std::string& parentId) const {
    std::lock_guard lock(mutex_);
    // Uses find so that asking about an unknown parent adds no entry. Nothing means no entry at
    // all, which differs from an entry whose lists are empty.
    const auto found = collabs_.find(parentId);
    if (found == collabs_.end()) return std::nullopt;
    return found->second;
}

bool FeedStore::ClientUpdateRequired() const {
    std::lock_guard lock(mutex_);
    return clientUpdateRequired_;
}

int FeedStore::MeetUpPage() const {
    std::lock_guard lock(mutex_);
    // An unset limit gives DefaultPage, and a limit of 0 or less gives 1, so a page can hold at
    // least one post.
    return std::max(1, limits_.meetupPage.value_or(DefaultPage));
}

// Same rule as MeetUpPage, but with its own limit, so the two sizes can be set apart.
int FeedStore::FeedPage() const {
    std::lock_guard lock(mutex_);
    return std::max(1, limits_.feedPage.value_or(DefaultPage));
}

}  // namespace LocalServer
