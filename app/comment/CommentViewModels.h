#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/comment/CommentRowData.h"
#include "engine/rx/Disposable.h"
#include "proto/comment.pb.h"

namespace Tamsine::Master {
class IBannedGiphyMaster;
}

namespace Tamsine::Post {
class PostInfo;
}

namespace Tamsine::Comment {

// Comment records are shared: a reply list's top comment is the thread list's record, so a vote,
// a deletion or a posted reply shows in both. A post owner's reply under a comment is reached
// through its parent's record. The lists change a record's counts, vote and deleted mark, never
// its texts, which the rows read.
using CommentRecord = std::shared_ptr<pb::Comment>;

// A list whose comments can be voted on. The votes change the record and the list's row; with
// changeRecord false only the row changes (the record was already changed through another list).
class ICommentEvaluable {
public:
    virtual ~ICommentEvaluable() = default;

    virtual CommentRecord GetComment(const std::string& commentId) const = 0;
    // The first comment row with that id, or null.
    virtual std::shared_ptr<CommentThreadTopItemData> GetCommentViewModel(const std::string& commentId) const = 0;

    void AddGoodComment(const std::string& commentId, bool changeRecord = true);
    void AddBadComment(const std::string& commentId, bool changeRecord = true);
    void RevokeGoodComment(const std::string& commentId, bool changeRecord = true);
    void RevokeBadComment(const std::string& commentId, bool changeRecord = true);
};

// A list whose comments can be deleted.
class ICommentDeletable {
public:
    virtual ~ICommentDeletable() = default;

    virtual CommentRecord GetComment(const std::string& commentId) const = 0;
    // Turns the comment's row into a deleted row in place.
    virtual void CommentViewDataToDeleted(const std::string& commentId) = 0;
    // Marks the record deleted and turns its row; nothing when the list does not hold it.
    void DeleteComment(const std::string& commentId);
};

// Builds the row records of both comment lists and hands out their row ids.
class AbstractCommentViewModel {
public:
    // The master is borrowed and must outlive the list.
    explicit AbstractCommentViewModel(const Master::IBannedGiphyMaster& bannedGiphyMaster);
    virtual ~AbstractCommentViewModel();
    AbstractCommentViewModel(const AbstractCommentViewModel&) = delete;
    AbstractCommentViewModel& operator=(const AbstractCommentViewModel&) = delete;

    virtual void Dispose() = 0;

    std::shared_ptr<CommentCaptionItemData> CreateCaptionItemData(const Post::PostInfo& postInfo);
    // A deleted row, a banned-GIF row or a comment row; a comment row reads its texts from the
    // record and keeps it.
    RowRecord CreateTopItemData(const CommentRecord& comment, bool isEmphasize);
    // A deleted reply row, a banned-GIF reply row or a reply row.
    RowRecord CreateReplyItemData(CommentRecord comment);

    // The last row id handed out; 0 for a new or emptied list.
    std::uint64_t ListIndex() const { return listIndex; }

protected:
    std::uint64_t NextId() { return ++listIndex; }
    void AppendLoadingRow(RowCollection& rows);
    // The last loading row of the list, searched from the end.
    void RemoveLastLoadingRow(RowCollection& rows);
    static CommentThreadTopItemData::FromRecord RowSource(CommentRecord comment, bool isEmphasize);

    const Master::IBannedGiphyMaster& bannedGiphyMaster;
    std::uint64_t listIndex = 0;
    // The loading rows shown, in list order: rows are only appended after them and never moved.
    std::vector<std::weak_ptr<Brivel::AsyncScrollListView::AsyncListItemData>> loadingRows;
};

namespace ViewModel {

// The rows of one target's top-level comments: the caption, each comment with the post owner's
// reply under it and the button that opens its replies. Main thread.
class ThreadModel final : public AbstractCommentViewModel, public ICommentEvaluable, public ICommentDeletable {
public:
    // Rows past this stop further pages.
    static constexpr int MaxRows = 5000;

    explicit ThreadModel(const Master::IBannedGiphyMaster& bannedGiphyMaster);
    ~ThreadModel() override;

    const RowCollection& ListData() const { return listData; }
    const std::string& TargetId() const { return targetId; }
    const std::string& LastId() const { return lastId; }
    void SetLastId(std::string value) { lastId = std::move(value); }
    bool HasNext() const { return !lastId.empty(); }
    // No further comment fits.
    bool IsFull() const { return listData.Count() >= MaxRows; }
    const std::vector<CommentRecord>& FetchedComments() const { return fetchedComments; }

    // Fills the new list in server order; the caption row only for a post with caption or tags.
    void Init(std::string targetId, const std::vector<CommentRecord>& comments, const Post::PostInfo* postInfo);
    // Appends a comment of a next page with its rows.
    void AddComment(CommentRecord comment);
    // A comment the user just posted: first, below the caption row, alone.
    void InsertComment(CommentRecord comment);
    void AddLoading();
    // Removes the last loading row; nothing when there is none.
    void RemoveLoading();
    // Refreshes or adds the open-replies row of that comment.
    void UpdateCommentCount(const std::string& commentId);
    void RemoveCommentsByUserMid(const std::string& mid);
    void RemoveRelatedComments(const std::vector<CommentRecord>& comments);
    void CommentToDisplayList(const CommentRecord& comment);
    static std::string CreateCommentCountText(std::int64_t commentCount);

    void Dispose() override;

    CommentRecord GetComment(const std::string& commentId) const override;
    std::shared_ptr<CommentThreadTopItemData> GetCommentViewModel(const std::string& commentId) const override;
    void CommentViewDataToDeleted(const std::string& commentId) override;

private:
    RowCollection listData;
    std::string targetId;
    std::string lastId;
    std::vector<CommentRecord> fetchedComments;
    Engine::CompositeDisposable disposables;
};

// The rows of one comment (emphasised, first) and its replies. Main thread.
class CommentReplyModel final : public AbstractCommentViewModel, public ICommentEvaluable, public ICommentDeletable {
public:
    // Rows past this stop further pages.
    static constexpr int MaxRows = 1000;

    explicit CommentReplyModel(const Master::IBannedGiphyMaster& bannedGiphyMaster);
    ~CommentReplyModel() override;

    const RowCollection& ListData() const { return listData; }
    const CommentRecord& TargetComment() const { return targetComment; }
    void SetTargetComment(CommentRecord value) { targetComment = std::move(value); }
    const std::string& LastId() const { return lastId; }
    void SetLastId(std::string value) { lastId = std::move(value); }
    bool HasNext() const { return !lastId.empty(); }
    bool IsFull() const { return listData.Count() >= MaxRows; }
    const std::vector<CommentRecord>& FetchedReplies() const { return fetchedReplies; }

    void Init(CommentRecord targetComment, const std::vector<CommentRecord>& replies);
    // Rebuilds the top row from the record.
    void UpdateTargetComment(CommentRecord targetComment);
    // With incrementCommentCount the top comment's reply count goes up by one.
    void AddReply(CommentRecord reply, bool incrementCommentCount);
    void ReplyToDisplayList(const CommentRecord& reply);
    void AddLoading();
    void RemoveLoading();
    void RemoveCommentsByUserMid(const std::string& mid);

    void Dispose() override;

    CommentRecord GetComment(const std::string& commentId) const override;
    std::shared_ptr<CommentThreadTopItemData> GetCommentViewModel(const std::string& commentId) const override;
    void CommentViewDataToDeleted(const std::string& commentId) override;

private:
    RowCollection listData;
    CommentRecord targetComment;
    std::string lastId;
    std::vector<CommentRecord> fetchedReplies;
};

}  // namespace ViewModel

}  // namespace Tamsine::Comment
