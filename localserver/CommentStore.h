#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "proto/comment.pb.h"

namespace LocalServer {

// Caps that refuse the call which would pass them, per account and server day; absent: no cap.
struct CommentLimits {
    std::optional<int> commentDaily{};        // comments and replies
    std::optional<int> commentThreadDaily{};  // of them, replies into one thread
    std::optional<int> commentLikeDaily{};    // likes given
};

// Who looks at the comments: the caller's mid, whose votes each answered comment carries, and the
// owner of the post the comments are on, when the server knows it.
struct CommentViewer {
    std::string mid;
    std::optional<std::string> postOwnerMid{};
    std::string postOwnerThumbUrl{};
};

// One page of a comment list. `lastId` is the id of the page's last comment while more follow,
// empty on the last page.
template <class Result>
struct CommentPage {
    Result result{};
    std::vector<pb::Comment> comments;
    std::string lastId;
    std::optional<pb::Comment> targetComment;  // the thread's top-level comment (reply pages)
};

// What a new comment holds besides its target; exactly one of text and gifUrl is not empty.
struct NewComment {
    pb::CommentTargetId target;
    std::string parentId;  // the top-level comment a reply answers; empty for a top-level comment
    std::string text;
    std::string gifUrl;
    pb::UserProfileSummary writer;
    bool fanOfPostOwner = false;  // the writer is a joined member of the post owner's fan club
};

// The comments of the local server's comment targets (posts, news, schedules), in memory: the
// top-level comments with their one level of replies and each account's (mid's) vote on each.
// A deleted comment stays in its list, marked, without its text or GIF. Counts saturate at the
// int64 ends. Thread-safe.
class CommentStore {
public:
    static constexpr int DefaultPageSize = 10;
    static constexpr int MaxPageSize = 100;

    // "post:ID", "news:ID" or "schedule:ID"; empty for no target or an empty id.
    static std::string TargetKey(const pb::CommentTargetId& target);
    // Page size of a request: DefaultPageSize for 0 or less, at most MaxPageSize.
    static int PageSize(std::int32_t limit);

    void SetLimits(CommentLimits limits);
    // Adds a seeded comment as it stands (its replies after their parent). The answer says why it
    // cannot be added: an empty or taken id, no target, an unknown or non-top-level parent, or a
    // parent of another target; nothing when added.
    std::optional<std::string> Seed(pb::Comment comment);

    std::optional<pb::CommentTargetId> TargetOf(const std::string& commentId) const;
    // The comment as stored (without anyone's vote), for tests.
    std::optional<pb::Comment> Stored(const std::string& commentId) const;
    std::size_t Count() const;

    // The top-level comments of a target: NEW newest first, SCORE most likes first and then
    // newest; other orders as NEW. NOT_FOUND for a `lastId` the list lacks.
    CommentPage<pb::FetchPostCommentResponse::ResultType> TopLevel(const CommentViewer& viewer, const std::string& targetKey,
                                                                    pb::SORT_TYPE order, std::int32_t limit,
                                                                    const std::string& lastId) const;
    // The replies to a top-level comment of the target, oldest first. NOT_FOUND for a comment that
    // is no top-level comment of the target, or a `lastId` the list lacks.
    CommentPage<pb::FetchThreadCommentResponse::ResultType> Replies(const CommentViewer& viewer,
                                                                     const std::string& targetKey,
                                                                     const std::string& parentId, std::int32_t limit,
                                                                     const std::string& lastId) const;
    // The comments of the list the comment is in, by time: OLDER those before it (nearest first),
    // NEWER those after it (nearest first), AROUND a window with it in the middle, oldest first,
    // that pages on towards newer ones. NOT_FOUND for an unknown comment or `lastId`.
    CommentPage<pb::FetchPostCommentByIdResponse::ResultType> ByComment(const CommentViewer& viewer,
                                                                         const std::string& commentId,
                                                                         pb::FETCH_TYPE fetchType, std::int32_t limit,
                                                                         const std::string& lastId) const;

    // Stores the comment under a fresh id at `nowMs` when the day's caps allow it: NOT_FOUND for a
    // parent that is no live top-level comment of the target, then OVER_DAILY_POST_COMMENT_LIMIT and
    // OVER_DAILY_PER_THREAD_COMMENT_LIMIT. `stored` is the comment as the writer sees it.
    pb::PostCommentResponse::ResultType Post(const CommentViewer& viewer, NewComment comment, std::int64_t day,
                                             std::int64_t nowMs, pb::Comment& stored);
    // NOT_FOUND for an unknown or deleted comment; NOT_MY_COMMENT unless the viewer wrote it or owns
    // the post it is on.
    pb::DeleteCommentResponse::ResultType Delete(const CommentViewer& viewer, const std::string& commentId,
                                                 std::int64_t nowMs);

    // Votes of the viewer's mid; a like takes back the mid's dislike and the reverse. A vote on an
    // unknown or deleted comment is NOT_FOUND; a like the mid already gives succeeds without counting.
    pb::LikeToCommentResponse::ResultType Like(const std::string& mid, const std::string& commentId, std::int64_t day);
    pb::UnlikeToCommentResponse::ResultType Unlike(const std::string& mid, const std::string& commentId);
    pb::DislikeToCommentResponse::ResultType Dislike(const std::string& mid, const std::string& commentId);
    pb::UnDislikeToCommentResponse::ResultType UnDislike(const std::string& mid, const std::string& commentId);

private:
    struct Entry {
        pb::Comment comment;  // as stored: no vote, no reply count, no owner reply
        std::string targetKey;
        std::uint64_t order = 0;  // the later added, the newer among equal times
        std::vector<std::string> replies;  // of a top-level comment, in the order added
        std::map<std::string, pb::Comment::REACTION_TYPE> votes;  // by mid
    };
    struct DayCount {
        std::int64_t day = -1;
        int count = 0;
    };

    // Calls with the lock held.
    const Entry* Find(const std::string& commentId) const;
    std::vector<const Entry*> TopLevelOf(const std::string& targetKey) const;
    std::vector<const Entry*> RepliesOf(const Entry& parent) const;
    pb::Comment Answer(const CommentViewer& viewer, const Entry& entry) const;
    template <class Page>
    void FillPage(const CommentViewer& viewer, const std::vector<const Entry*>& list, std::size_t start, int size,
                  Page& page) const;
    std::string FreshId();
    static bool Within(DayCount& count, std::int64_t day, const std::optional<int>& cap);
    static void Take(DayCount& count, std::int64_t day);

    mutable std::mutex mutex_;
    CommentLimits limits_;
    std::map<std::string, Entry> comments_;
    std::uint64_t added_ = 0;
    std::map<std::string, DayCount> postsToday_;                                 // by mid
    std::map<std::pair<std::string, std::string>, DayCount> threadRepliesToday_;  // by (mid, top-level id)
    std::map<std::string, DayCount> likesToday_;                                 // by mid
};

}  // namespace LocalServer
