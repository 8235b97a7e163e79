#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/comment/CommentDispatcher.h"
#include "app/comment/CommentRowData.h"
#include "app/comment/CommentViewModels.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/comment.pb.h"

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine::Master {
class IBannedGiphyMaster;
}

namespace Tamsine::Post {
class PostInfo;
}

namespace Tamsine::Comment {

// The comments of one comment target: its thread list and the reply lists opened from it. Shows
// nothing itself: results and failure callbacks go back to the caller. Main thread.
class Model {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;
    using TargetCase = pb::CommentTargetId::TargetCase;

    // What a posted comment carries.
    enum class PostType : std::int32_t { Comment = 0, Gif = 1 };

    static constexpr int ThreadFetchLimit = 10;
    static constexpr int ReplyFetchLimit = 10;

    // The master is borrowed and must outlive the model.
    Model(GetClient getClient, const Master::IBannedGiphyMaster& bannedGiphyMaster);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    TargetCase TargetType() const { return targetType; }
    void SetTargetType(TargetCase value) { targetType = value; }

    // Starts a new thread list from its first page; only posts pass a post.
    Engine::Task<void> InitThreadData(TargetCase targetType, std::string targetId, pb::SORT_TYPE sortType,
                                      std::shared_ptr<Post::PostInfo> postInfo, Engine::CancellationToken ct);
    Engine::Task<void> MoreLoadThreadData(Engine::CancellationToken ct);
    bool CanMoreLoadThread() const;
    // Empty until the first InitThreadData.
    const RowCollection& ThreadDisplayCollection() const;

    // The reply list of a comment: reused without a request while the thread list holds the
    // comment, else fetched. Null when nothing could be loaded.
    Engine::Task<std::shared_ptr<ViewModel::CommentReplyModel>> LoadReply(TargetCase targetType, std::string targetId,
                                                                        std::string targetCommentId,
                                                                        Engine::CancellationToken ct);
    bool CanMoreLoadReply(const std::string& targetCommentId) const;
    Engine::Task<void> MoreLoadReply(std::string targetCommentId, Engine::CancellationToken ct);
    // A new empty collection when the comment has no reply list.
    RowCollection GetThreadReplyCollection(const std::string& targetCommentId) const;

    // A top-level comment with an empty targetCommentId, else a reply. NONE for a failed or
    // cancelled call.
    Engine::Task<pb::PostCommentResponse::ResultType> PostComment(std::string targetId, PostType postType,
                                                                  std::string content, std::string targetCommentId,
                                                                  Engine::CancellationToken ct);

    // The failure actions get NONE for a failed call, else the server's result.
    using LikeFailed = std::function<void(pb::LikeToCommentResponse::ResultType)>;
    using UnlikeFailed = std::function<void(pb::UnlikeToCommentResponse::ResultType)>;
    using DislikeFailed = std::function<void(pb::DislikeToCommentResponse::ResultType)>;
    using UnDislikeFailed = std::function<void(pb::UnDislikeToCommentResponse::ResultType)>;
    Engine::Task<void> SendGood(std::string commentId, bool isAdd, LikeFailed addFailedAction,
                                UnlikeFailed removeFailedAction);
    Engine::Task<void> SendBad(std::string commentId, bool isAdd, DislikeFailed addFailedAction,
                               UnDislikeFailed removeFailedAction);
    // True when the comment was deleted.
    Engine::Task<bool> DeleteComment(std::string commentId);

    // The thread list's record first, then the first reply list's; null when none holds it.
    CommentRecord FindComment(const std::string& commentId) const;
    // The thread list, then the first reply list holding the comment.
    std::vector<std::shared_ptr<ICommentEvaluable>> GetCommentEvaluable(const std::string& commentId) const;
    std::vector<std::shared_ptr<ICommentDeletable>> GetCommentDeletable(const std::string& commentId) const;

    // Refreshes the thread list's open-replies row of that comment.
    void UpdateCommentCount(const std::string& commentId);
    // Drops that user's comments from every list.
    void RemoveUserComment(const std::string& userMid);
    void Clear();

    // Sets TargetType, then dispatches on it.
    void DispatchCommentTargetTypeInternal(TargetCase targetType, const CommentDispatcher::Action& postAction,
                                           const CommentDispatcher::Action& newsAction,
                                           const CommentDispatcher::Action& scheduleAction);

    // The thread list; null until the first InitThreadData.
    const std::shared_ptr<ViewModel::ThreadModel>& Thread() const { return threadModel; }
    // The reply list of a comment, or null.
    std::shared_ptr<ViewModel::CommentReplyModel> ReplyModel(const std::string& targetCommentId) const;
    bool IsMoreLoadingThread() const { return isMoreLoadingThread; }
    bool IsMoreLoadingReply() const { return isMoreLoadingReply; }

private:
    // The thread list, then the first reply list, that hold the comment.
    template <class List>
    std::vector<std::shared_ptr<List>> ListsHolding(const std::string& commentId) const;
    // A reply list and the target its first page was fetched for.
    struct ReplyList {
        std::shared_ptr<ViewModel::CommentReplyModel> model;
        TargetCase targetType = pb::CommentTargetId::TARGET_NOT_SET;
        std::string targetId;
    };

    // A new target of that kind, through the dispatcher.
    pb::CommentTargetId MakeTarget(TargetCase kind, const std::string& targetId);
    std::shared_ptr<Brivel::Net::IGrpcClient> Client() const;

    GetClient getClient;
    const Master::IBannedGiphyMaster& bannedGiphyMaster;
    pb::SORT_TYPE sortType = pb::NEW;
    std::shared_ptr<ViewModel::ThreadModel> threadModel;
    std::map<std::string, ReplyList> replyModels;
    bool isMoreLoadingThread = false;
    bool isMoreLoadingReply = false;
    TargetCase targetType = pb::CommentTargetId::TARGET_NOT_SET;
    RowCollection emptyThreadRows;
    // Tells a request that outlived the model not to touch it.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Comment
