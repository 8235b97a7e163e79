/*
 * Keeps comments in memory by id, with threads one level deep: a top-level comment lists the ids
 * of its replies, and a reply names its parent. One mutex guards the comments, the limits and the
 * daily counts; public operations on them take it, while helpers such as Find, Answer and FillPage
 * rely on the caller holding it. Reads sort a list of entry pointers, find the cursor in it and
 * return copies made for one viewer. Deletion blanks a comment but keeps its entry, so threads and
 * page cursors continue to work. Posting and liking check the daily caps before they change any
 * comment.
 */
#include "localserver/CommentStore.h"

#include <algorithm>
#include <limits>

namespace LocalServer {
namespace {

// Adds without the undefined behaviour of signed overflow. A count already at the maximum stays
// there on +1 and one at the minimum stays there on -1, instead of wrapping round.
std::int64_t SaturatingAddOfComments(std::int64_t value, std::int64_t by) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(value, by, &sum))
        return by > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

// Compared as size_t before the cast, so a count too large for 32 bits becomes the maximum rather
// than a negative number.
std::int32_t CountOfReplies(std::size_t count) {
    return static_cast<std::int32_t>(std::min<std::size_t>(count, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// The prefix keeps the kinds apart: post "7" becomes "post:7" and news "7" becomes "news:7". An
// empty string means there is no usable target, and no stored entry ever has that key.
std::string CommentStore::TargetKey(const pb::CommentTargetId& target) {
    switch (target.target_case()) {
        case pb::CommentTargetId::kPostId: return target.post_id().empty() ? std::string() : "post:" + target.post_id();
        case pb::CommentTargetId::kNewsId: return target.news_id().empty() ? std::string() : "news:" + target.news_id();
        case pb::CommentTargetId::kScheduleId:
            return target.schedule_id().empty() ? std::string() : "schedule:" + target.schedule_id();
        default: return {};
    }
}

// Zero and negative limits get the default size; larger requests are cut to the maximum without an
// error.
int CommentStore::PageSize(std::int32_t limit) {
    if (limit <= 0) return DefaultPageSize;
    return std::min(limit, MaxPageSize);
}

// Counts already taken today are kept, so a lowered cap applies to the very next post or like.
void CommentStore::SetLimits(CommentLimits limits) {
    std::lock_guard lock(mutex_);
    limits_ = limits;
}

// Returns nothing on success and otherwise the reason for refusal, with the store unchanged.
// Parents must be seeded before their replies. Times and like counts are taken as given, so
// like_count can exceed the number of votes held in the entry.
std::optional<std::string> CommentStore::Seed(pb::Comment comment) {
    std::lock_guard lock(mutex_);
    if (comment.comment_id().empty()) return "has no comment_id";
    if (comments_.count(comment.comment_id())) return "the comment id " + comment.comment_id() + " is taken";
    Entry* parent = nullptr;
    if (!comment.target_comment_id().empty()) {
        const auto found = comments_.find(comment.target_comment_id());
        // A reply cannot itself be a parent; this keeps threads one level deep, which Answer and
        // ByComment depend on.
        if (found == comments_.end() || !found->second.comment.target_comment_id().empty())
            return "target_comment_id names no top-level comment before it";
        parent = &found->second;
        // A reply is on its thread's target.
        if (!comment.has_target_id()) *comment.mutable_target_id() = parent->comment.target_id();
    }
    const auto key = TargetKey(comment.target_id());
    if (key.empty()) return "has no target_id";
    if (parent && parent->targetKey != key) return "target_id is not its thread's";
    // Brings a seeded deleted comment into the state Delete leaves behind, so its text can never
    // be answered.
    if (comment.deleted()) {
        comment.clear_comment();
        comment.clear_giphy_url();
    }
    Entry entry;
    entry.targetKey = key;
    // The counter is shared with FreshId, so order rises with every comment added, seeded or
    // posted, and can break ties between equal times.
    entry.order = ++added_;
    entry.comment = std::move(comment);
    // A copy, because the entry is moved into the map below while its id is still needed.
    const auto id = entry.comment.comment_id();
    if (parent) parent->replies.push_back(id);
    comments_.emplace(id, std::move(entry));
    return std::nullopt;
}

// Returns a copy, so the caller can use the target after the lock is gone.
std::optional<pb::CommentTargetId> CommentStore::TargetOf(const std::string& commentId) const {
    std::lock_guard lock(mutex_);
    const auto* entry = Find(commentId);
    if (!entry) return std::nullopt;
    return entry->comment.target_id();
}

// The record as kept, without what Answer works out for a viewer, such as the viewer's own vote
// and the number of replies.
std::optional<pb::Comment> CommentStore::Stored(const std::string& commentId) const {
    std::lock_guard lock(mutex_);
    const auto* entry = Find(commentId);
    if (!entry) return std::nullopt;
    return entry->comment;
}

std::size_t CommentStore::Count() const {
    std::lock_guard lock(mutex_);
    return comments_.size();
}

// The pointer leads into the map, so use it only while the lock is held; null means the id is
// unknown.
const CommentStore::Entry* CommentStore::Find(const std::string& commentId) const {
    const auto found = comments_.find(commentId);
    return found == comments_.end() ? nullptr : &found->second;
}

namespace {

// Oldest first, with the order of adding deciding between equal times. No two entries tie
// completely, so std::sort gives the same sequence on each call and pages neither repeat nor skip
// comments posted in the same millisecond.
template <class Entry>
bool OlderOfComments(const Entry* a, const Entry* b) {
    if (a->comment.create_time() != b->comment.create_time()) return a->comment.create_time() < b->comment.create_time();
    return a->order < b->order;
}

}  // namespace

// Scans every stored comment. Deleted ones are included, so a cursor naming one is still found.
std::vector<const CommentStore::Entry*> CommentStore::TopLevelOf(const std::string& targetKey) const {
    std::vector<const Entry*> list;
    for (const auto& [id, entry] : comments_)
        if (entry.targetKey == targetKey && entry.comment.target_comment_id().empty()) list.push_back(&entry);
    std::sort(list.begin(), list.end(), OlderOfComments<Entry>);
    return list;
}

std::vector<const CommentStore::Entry*> CommentStore::RepliesOf(const Entry& parent) const {
    std::vector<const Entry*> list;
    for (const auto& id : parent.replies)
        if (const auto* reply = Find(id)) list.push_back(reply);
    // The ids are in order of adding, which for seeded replies need not be the order of their
    // times.
    std::sort(list.begin(), list.end(), OlderOfComments<Entry>);
    return list;
}

// Builds one viewer's copy of a comment; the stored entry is not changed. Fields about the post
// owner are filled in only when the owner is known.
pb::Comment CommentStore::Answer(const CommentViewer& viewer, const Entry& entry) const {
    auto comment = entry.comment;
    const auto vote = entry.votes.find(viewer.mid);
    comment.set_my_reaction(vote == entry.votes.end() ? pb::Comment::NONE : vote->second);
    const bool topLevel = comment.target_comment_id().empty();
    // Deleted replies count too, as their ids stay in the list.
    if (topLevel) comment.set_comment_count(CountOfReplies(entry.replies.size()));
    if (!viewer.postOwnerMid) return comment;
    const auto& owner = *viewer.postOwnerMid;
    comment.set_post_user_mid(owner);
    comment.set_is_post_user(!owner.empty() && comment.writer_profile().mid() == owner);
    const auto ownerVote = entry.votes.find(owner);
    comment.set_is_post_user_liked(ownerVote != entry.votes.end() && ownerVote->second == pb::Comment::LIKE);
    if (!viewer.postOwnerThumbUrl.empty()) comment.set_post_user_thumbnail(viewer.postOwnerThumbUrl);
    // Replies stop here, which ends the recursion below after one step.
    if (!topLevel || owner.empty()) return comment;
    // The owner's newest live reply is shown under the comment.
    const auto replies = RepliesOf(entry);
    // Walks the oldest-first list backwards. For an owner's live reply, then an owner's deleted
    // one, then a fan's, it skips the last two and shows the first.
    for (auto reply = replies.rbegin(); reply != replies.rend(); ++reply) {
        const auto& stored = (*reply)->comment;
        if (stored.deleted() || stored.writer_profile().mid() != owner) continue;
        *comment.mutable_post_user_comment() = Answer(viewer, **reply);
        break;
    }
    return comment;
}

// Appends up to `size` answers from `start` and names a cursor only if more follow. With 5
// comments and size 2, start 0 ends at 2 and lastId is the second comment's id; start 4 ends at 5
// and lastId stays empty, which marks the last page.
template <class Page>
void CommentStore::FillPage(const CommentViewer& viewer, const std::vector<const Entry*>& list, std::size_t start,
                            int size, Page& page) const {
    const auto end = std::min(list.size(), start + static_cast<std::size_t>(size));
    for (auto at = start; at < end; ++at) page.comments.push_back(Answer(viewer, *list[at]));
    if (end < list.size() && end > start) page.lastId = list[end - 1]->comment.comment_id();
}

namespace {

// Where a page continues: 0 for the first page, after the cursor for a later one; nothing when the
// list lacks the cursor.
template <class Entry>
std::optional<std::size_t> StartOfCommentPage(const std::vector<const Entry*>& list, const std::string& lastId) {
    // A cursor at index 2 continues at 3. A cursor on the last entry gives the list's size, which
    // makes an empty page and not an error.
    if (lastId.empty()) return 0;
    for (std::size_t at = 0; at < list.size(); ++at)
        if (list[at]->comment.comment_id() == lastId) return at + 1;
    return std::nullopt;
}

}  // namespace

CommentPage<pb::FetchPostCommentResponse::ResultType> CommentStore::TopLevel(const CommentViewer& viewer,
                                                                             const std::string& targetKey,
                                                                             pb::SORT_TYPE order, std::int32_t limit,
                                                                             const std::string& lastId) const {
    std::lock_guard lock(mutex_);
    CommentPage<pb::FetchPostCommentResponse::ResultType> page;
    auto list = TopLevelOf(targetKey);
    // Newest first, and also the starting order for the score sort.
    std::reverse(list.begin(), list.end());
    // A stable sort keeps the newer comment first among equal counts: likes of 3, 5, 3 from newest
    // to oldest become 5, the newer 3, the older 3.
    if (order == pb::SCORE)
        std::stable_sort(list.begin(), list.end(),
                         [](const Entry* a, const Entry* b) { return a->comment.like_count() > b->comment.like_count(); });
    // The list is rebuilt on each call and the cursor is an id, not an offset, so comments added
    // ahead of it do not shift the next page.
    const auto start = StartOfCommentPage(list, lastId);
    if (!start) {
        page.result = pb::FetchPostCommentResponse::NOT_FOUND;
        return page;
    }
    page.result = pb::FetchPostCommentResponse::SUCCESS;
    FillPage(viewer, list, *start, PageSize(limit), page);
    return page;
}

CommentPage<pb::FetchThreadCommentResponse::ResultType> CommentStore::Replies(const CommentViewer& viewer,
                                                                              const std::string& targetKey,
                                                                              const std::string& parentId,
                                                                              std::int32_t limit,
                                                                              const std::string& lastId) const {
    std::lock_guard lock(mutex_);
    CommentPage<pb::FetchThreadCommentResponse::ResultType> page;
    page.result = pb::FetchThreadCommentResponse::NOT_FOUND;
    const auto* parent = Find(parentId);
    // The parent must be top-level and on the requested target. A deleted parent is accepted, so
    // its replies remain readable.
    if (!parent || !parent->comment.target_comment_id().empty() || parent->targetKey != targetKey) return page;
    const auto list = RepliesOf(*parent);
    const auto start = StartOfCommentPage(list, lastId);
    if (!start) return page;
    page.result = pb::FetchThreadCommentResponse::SUCCESS;
    // Sent with every page of the thread, not just the first.
    page.targetComment = Answer(viewer, *parent);
    FillPage(viewer, list, *start, PageSize(limit), page);
    return page;
}

CommentPage<pb::FetchPostCommentByIdResponse::ResultType> CommentStore::ByComment(const CommentViewer& viewer,
                                                                                  const std::string& commentId,
                                                                                  pb::FETCH_TYPE fetchType,
                                                                                  std::int32_t limit,
                                                                                  const std::string& lastId) const {
    std::lock_guard lock(mutex_);
    CommentPage<pb::FetchPostCommentByIdResponse::ResultType> page;
    page.result = pb::FetchPostCommentByIdResponse::NOT_FOUND;
    const auto* reference = Find(commentId);
    if (!reference) return page;
    const auto& parentId = reference->comment.target_comment_id();
    const auto* parent = parentId.empty() ? nullptr : Find(parentId);
    // The neighbours are the comment's siblings: replies in the same thread, or top-level comments
    // on the same target.
    auto list = parent ? RepliesOf(*parent) : TopLevelOf(reference->targetKey);
    // Reversed so that going forward means going older; the other fetch types go from older to
    // newer.
    if (fetchType == pb::OLDER) std::reverse(list.begin(), list.end());
    // Comparing pointers is enough, since the list points at the same stored entries that Find
    // returns.
    const auto self = static_cast<std::size_t>(std::find(list.begin(), list.end(), reference) - list.begin());
    if (self == list.size()) return page;
    const int size = PageSize(limit);
    // By default the page begins just past the reference, which is therefore not part of it.
    std::size_t start = self + 1;
    // A cursor overrides the fetch type's starting point, so later AROUND pages simply carry on
    // after the previous one.
    if (!lastId.empty()) {
        const auto after = StartOfCommentPage(list, lastId);
        if (!after) return page;
        start = *after;
    } else if (fetchType == pb::AROUND) {
        // Puts the reference near the middle. With size 5, index 10 starts at 8 and the page
        // covers 8 to 12; index 1 can step back only 1 and starts at 0. Taking the minimum keeps
        // the unsigned subtraction from wrapping below zero.
        start = self - std::min<std::size_t>(self, static_cast<std::size_t>((size - 1) / 2));
    }
    page.result = pb::FetchPostCommentByIdResponse::SUCCESS;
    FillPage(viewer, list, start, size, page);
    return page;
}

// Skips ids that seeds have taken: with added_ at 3 and a seeded "comment-4", the result is
// "comment-5". It leaves added_ at the number used, which Post then takes as the entry's order.
std::string CommentStore::FreshId() {
    std::string id;
    do id = "comment-" + std::to_string(++added_);
    while (comments_.count(id));
    return id;
}

// Tells whether one more fits, without counting it. A different day number starts again from zero.
// With a cap of 3, a count of 2 passes and 3 does not; an unset cap allows everything, and a cap
// of 0 nothing.
bool CommentStore::Within(DayCount& count, std::int64_t day, const std::optional<int>& cap) {
    if (count.day != day) count = DayCount{day, 0};
    return !cap || count.count < *cap;
}

// Counts one use, apart from the check, so that Post can test two caps before charging either. The
// count stops at the largest int instead of overflowing.
void CommentStore::Take(DayCount& count, std::int64_t day) {
    if (count.day != day) count = DayCount{day, 0};
    if (count.count < std::numeric_limits<int>::max()) ++count.count;
}

pb::PostCommentResponse::ResultType CommentStore::Post(const CommentViewer& viewer, NewComment comment,
                                                       std::int64_t day, std::int64_t nowMs, pb::Comment& stored) {
    std::lock_guard lock(mutex_);
    const auto key = TargetKey(comment.target);
    // The key is computed before the target is moved into the record further down.
    if (key.empty()) return pb::PostCommentResponse::NOT_FOUND;
    Entry* parent = nullptr;
    if (!comment.parentId.empty()) {
        const auto found = comments_.find(comment.parentId);
        if (found == comments_.end()) return pb::PostCommentResponse::NOT_FOUND;
        parent = &found->second;
        // Replies go only to a live top-level comment on the same target; anything else looks the
        // same to the caller as a missing one.
        if (!parent->comment.target_comment_id().empty() || parent->targetKey != key || parent->comment.deleted())
            return pb::PostCommentResponse::NOT_FOUND;
    }
    auto& today = postsToday_[viewer.mid];
    if (!Within(today, day, limits_.commentDaily)) return pb::PostCommentResponse::OVER_DAILY_POST_COMMENT_LIMIT;
    // Replies have a second count for each pair of poster and thread; top-level comments have
    // none.
    DayCount* threadToday = parent ? &threadRepliesToday_[{viewer.mid, comment.parentId}] : nullptr;
    if (threadToday && !Within(*threadToday, day, limits_.commentThreadDaily))
        return pb::PostCommentResponse::OVER_DAILY_PER_THREAD_COMMENT_LIMIT;
    // Reached only after both caps have passed, so a refusal for the thread does not use up the
    // overall daily allowance.
    Take(today, day);
    if (threadToday) Take(*threadToday, day);
    const auto id = FreshId();

    Entry entry;
    entry.targetKey = key;
    // The number FreshId has just used, so this must not be separated from that call by another
    // addition.
    entry.order = added_;
    auto& record = entry.comment;
    record.set_comment_id(id);
    record.set_target_comment_id(comment.parentId);
    record.set_comment(std::move(comment.text));
    record.set_giphy_url(std::move(comment.gifUrl));
    *record.mutable_writer_profile() = std::move(comment.writer);
    *record.mutable_target_id() = std::move(comment.target);
    record.set_create_time(nowMs);
    record.set_fan_of_post_owner(comment.fanOfPostOwner);
    // Linked before the insertion below, so the parent pointer is not used once the map has
    // changed.
    if (parent) parent->replies.push_back(id);
    const auto& added = comments_.emplace(id, std::move(entry)).first->second;
    // Answered like a fetched comment, so the poster gets the same viewer fields that a later read
    // would add.
    stored = Answer(viewer, added);
    return pb::PostCommentResponse::SUCCESS;
}

pb::DeleteCommentResponse::ResultType CommentStore::Delete(const CommentViewer& viewer, const std::string& commentId,
                                                           std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    const auto found = comments_.find(commentId);
    // Deleting twice answers NOT_FOUND the second time, and the first delete time is kept.
    if (found == comments_.end() || found->second.comment.deleted()) return pb::DeleteCommentResponse::NOT_FOUND;
    auto& comment = found->second.comment;
    // The check for an empty mid stops a caller without one from matching a comment whose writer
    // has none either.
    const bool writer = !viewer.mid.empty() && comment.writer_profile().mid() == viewer.mid;
    const bool postOwner = viewer.postOwnerMid && !viewer.postOwnerMid->empty() && *viewer.postOwnerMid == viewer.mid;
    if (!writer && !postOwner) return pb::DeleteCommentResponse::NOT_MY_COMMENT;
    // The entry, its replies and its votes stay in place; only the text and the GIF address are
    // dropped.
    comment.set_deleted(true);
    comment.set_delete_time(nowMs);
    comment.clear_comment();
    comment.clear_giphy_url();
    return pb::DeleteCommentResponse::SUCCESS;
}

pb::LikeToCommentResponse::ResultType CommentStore::Like(const std::string& mid, const std::string& commentId,
                                                         std::int64_t day) {
    std::lock_guard lock(mutex_);
    const auto found = comments_.find(commentId);
    if (found == comments_.end() || found->second.comment.deleted()) return pb::LikeToCommentResponse::NOT_FOUND;
    auto& entry = found->second;
    // The lookup adds a zero-valued vote for someone who has none yet, so a refusal below has to
    // clean it up.
    auto& vote = entry.votes[mid];
    // Liking again succeeds without touching the count or the daily cap.
    if (vote == pb::Comment::LIKE) return pb::LikeToCommentResponse::SUCCESS;
    auto& today = likesToday_[mid];
    if (!Within(today, day, limits_.commentLikeDaily)) {
        // Removes the placeholder; an earlier dislike is a real vote and survives the refusal.
        if (vote == pb::Comment::NONE) entry.votes.erase(mid);
        return pb::LikeToCommentResponse::OVER_DAILY_COMMENT_LIKE_LIMIT;
    }
    Take(today, day);
    // Each mid has one vote per comment, so this also replaces a dislike.
    vote = pb::Comment::LIKE;
    entry.comment.set_like_count(SaturatingAddOfComments(entry.comment.like_count(), 1));
    return pb::LikeToCommentResponse::SUCCESS;
}

// The daily like is not given back: like, unlike and like again uses two of the day's allowance.
pb::UnlikeToCommentResponse::ResultType CommentStore::Unlike(const std::string& mid, const std::string& commentId) {
    std::lock_guard lock(mutex_);
    const auto found = comments_.find(commentId);
    if (found == comments_.end() || found->second.comment.deleted()) return pb::UnlikeToCommentResponse::NOT_FOUND;
    auto& entry = found->second;
    const auto vote = entry.votes.find(mid);
    if (vote == entry.votes.end() || vote->second != pb::Comment::LIKE) return pb::UnlikeToCommentResponse::NOT_LIKED;
    // The vote is removed rather than set to NONE, so a voter without an entry is the one form of
    // having no vote.
    entry.votes.erase(vote);
    entry.comment.set_like_count(SaturatingAddOfComments(entry.comment.like_count(), -1));
    return pb::UnlikeToCommentResponse::SUCCESS;
}

// Has no daily cap, and repeating it succeeds without further effect. Replacing a like lowers
// like_count by one, say from 5 to 4.
pb::DislikeToCommentResponse::ResultType CommentStore::Dislike(const std::string& mid, const std::string& commentId) {
    std::lock_guard lock(mutex_);
    const auto found = comments_.find(commentId);
    if (found == comments_.end() || found->second.comment.deleted()) return pb::DislikeToCommentResponse::NOT_FOUND;
    auto& entry = found->second;
    auto& vote = entry.votes[mid];
    // Dislikes are not counted; a like they replace is.
    if (vote == pb::Comment::LIKE) entry.comment.set_like_count(SaturatingAddOfComments(entry.comment.like_count(), -1));
    vote = pb::Comment::DISLIKE;
    return pb::DislikeToCommentResponse::SUCCESS;
}

// Leaves like_count alone, because a like that the dislike replaced was already subtracted then.
// That earlier like does not come back; the voter ends with no vote.
pb::UnDislikeToCommentResponse::ResultType CommentStore::UnDislike(const std::string& mid,
                                                                   const std::string& commentId) {
    std::lock_guard lock(mutex_);
    const auto found = comments_.find(commentId);
    if (found == comments_.end() || found->second.comment.deleted()) return pb::UnDislikeToCommentResponse::NOT_FOUND;
    auto& entry = found->second;
    const auto vote = entry.votes.find(mid);
    if (vote == entry.votes.end() || vote->second != pb::Comment::DISLIKE)
        return pb::UnDislikeToCommentResponse::NOT_DISLIKED;
    entry.votes.erase(vote);
    return pb::UnDislikeToCommentResponse::SUCCESS;
}

}  // namespace LocalServer
