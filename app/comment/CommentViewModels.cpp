/*
 * Builds and edits the row lists that show comment records: a thread with its caption, and one
 * comment with its replies. Records come in through Init and the add methods, are kept in a
 * fetched list, and are turned into rows by the shared factory methods, which pick a live, deleted
 * or banned-GIF row. A live row refers to its record's texts but holds its own copies of the vote
 * values, so votes are applied to the record and the row separately. Later changes look up record
 * and row by comment id; deleted and banned-GIF rows carry no id and are not found that way.
 */
#include "app/comment/CommentViewModels.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "app/master/IBannedGiphyMaster.h"
#include "app/post/PostInfo.h"
#include "app/user/ClientUserModel.h"
#include "app/user/ProfileBasicModel.h"
#include "app/utility/text/StringUtility.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Debug.h"
#include "engine/core/Utf16.h"

namespace Tamsine::Comment {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;

// Counts from the server may sit at the type's ends.
template <class T>
T SaturatingAdd(T value, T delta) {
    T sum{};
    // An overflow can only go the way delta points, so its sign picks the end. For a 32-bit count,
    // 2147483647 plus 1 stays 2147483647.
    if (__builtin_add_overflow(value, delta, &sum))
        return delta > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    return sum;
}

// The first `limit` code points of a text; nothing when it is no longer. Texts from the wire are
// well-formed UTF-8 (the schema's strings are checked when parsed); a cut one comes out well-formed
// whatever it held.
std::optional<std::string> CutAtCodePoints(const std::string& text, std::size_t limit) {
    // A code point takes at least one byte in UTF-8, so a text with no more bytes than the limit
    // needs no conversion or counting.
    if (text.size() <= limit) return std::nullopt;
    const std::u16string units = Engine::ToUtf16(text);
    std::size_t counted = 0;
    std::size_t end = 0;
    while (end < units.size()) {
        // Tested before the next code point is taken, so a text of exactly `limit` code points
        // leaves the loop uncut. With limit 2, "abc" stops at end 2 and gives "ab".
        if (counted == limit) return Engine::ToUtf8(std::u16string_view(units).substr(0, end));
        // A surrogate pair is one code point in two units; stepping over both keeps the cut from
        // splitting it. A lone surrogate counts as one.
        const bool pair = Engine::IsHighSurrogate(units[end]) && end + 1 < units.size() &&
                          Engine::IsLowSurrogate(units[end + 1]);
        end += pair ? 2 : 1;
        ++counted;
    }
    return std::nullopt;
}

// Null when the record is empty or of another class. Derived rows match too: asking for
// CommentThreadTopItemData also finds CommentThreadReplyItemData.
template <class Row>
Row* As(const RowRecord& record) {
    return dynamic_cast<Row*>(record.get());
}

bool IsCommentRow(const RowRecord& record) { return As<CommentThreadTopItemData>(record) != nullptr; }

// A record without a writer profile matches no mid. Without the first test, its default profile
// would be compared and could match an empty mid.
bool WrittenBy(const pb::Comment& comment, const std::string& mid) {
    return comment.has_writer_profile() && comment.writer_profile().mid() == mid;
}

// Searches live comments and replies from the top and gives the first match, or -1. The index
// holds only until the collection next changes.
int FindCommentRow(const RowCollection& rows, const std::string& commentId) {
    for (int i = 0; i < rows.Count(); ++i) {
        const auto* row = As<CommentThreadTopItemData>(rows[i]);
        if (row && row->commentId == commentId) return i;
    }
    return -1;
}

// Turns the comment's row into a deleted row at the same place.
void ReplaceWithDeletedRow(RowCollection& rows, const std::string& commentId, std::uint64_t id) {
    const int index = FindCommentRow(rows, commentId);
    if (index < 0) return;
    // The kind must be read before the removal, since it decides which deleted row takes the
    // place.
    const bool wasReply = As<CommentThreadReplyItemData>(rows[index]) != nullptr;
    rows.RemoveAt(index);
    RowRecord deleted = wasReply ? std::make_shared<CommentReplyDeletedItemData>(id)
                                 : std::make_shared<CommentDeletedItemData>(id);
    // The swap is a removal followed by an insertion, so observers of the collection see the list
    // one row shorter in between.
    rows.Insert(index, std::move(deleted));
}

void WarnFull(const char* list, int maxRows) {
    Engine::Debug::LogWarning(std::string(list) + " holds " + std::to_string(maxRows) +
                              " rows: no further page is loaded");
}

}  // namespace

// Votes.

void ICommentEvaluable::AddGoodComment(const std::string& commentId, bool changeRecord) {
    // The record must be known even when `changeRecord` is false; that flag only leaves the
    // record's values alone, for a record that already holds the vote, while the row is still
    // updated.
    const auto record = GetComment(commentId);
    if (!record) return;
    if (changeRecord) {
        record->set_my_reaction(pb::Comment::LIKE);
        record->set_like_count(SaturatingAdd<std::int64_t>(record->like_count(), 1));
    }
    if (const auto row = GetCommentViewModel(commentId)) {
        // The row counts from its own value and not from the record's, so the two stay
        // independent. Nothing here looks at the earlier reaction: each call adds one.
        row->goodCount.SetValue(SaturatingAdd<std::int64_t>(row->goodCount.Value(), 1));
        row->isGood.SetValue(true);
        row->isBad.SetValue(false);
    }
}

void ICommentEvaluable::AddBadComment(const std::string& commentId, bool changeRecord) {
    const auto record = GetComment(commentId);
    if (!record) return;
    if (changeRecord) {
        // The old reaction is read before it is overwritten, because only a withdrawn like lowers
        // the count. A liked comment with 5 likes goes to 4; one without a reaction stays at 5.
        if (record->my_reaction() == pb::Comment::LIKE)
            record->set_like_count(SaturatingAdd<std::int64_t>(record->like_count(), -1));
        record->set_my_reaction(pb::Comment::DISLIKE);
    }
    if (const auto row = GetCommentViewModel(commentId)) {
        // The same rule for the row, judged by its own isGood, which therefore has to be read
        // before it is set to false.
        if (row->isGood.Value()) row->goodCount.SetValue(SaturatingAdd<std::int64_t>(row->goodCount.Value(), -1));
        row->isGood.SetValue(false);
        row->isBad.SetValue(true);
    }
}

// Takes one off the count without checking that a like was set, so it is meant for a comment the
// user currently likes.
void ICommentEvaluable::RevokeGoodComment(const std::string& commentId, bool changeRecord) {
    const auto record = GetComment(commentId);
    if (!record) return;
    if (changeRecord) {
        record->set_my_reaction(pb::Comment::NONE);
        record->set_like_count(SaturatingAdd<std::int64_t>(record->like_count(), -1));
    }
    if (const auto row = GetCommentViewModel(commentId)) {
        row->goodCount.SetValue(SaturatingAdd<std::int64_t>(row->goodCount.Value(), -1));
        row->isGood.SetValue(false);
    }
}

void ICommentEvaluable::RevokeBadComment(const std::string& commentId, bool changeRecord) {
    const auto record = GetComment(commentId);
    if (!record) return;
    // The like count stays as it is, since a dislike was never added to it.
    if (changeRecord) record->set_my_reaction(pb::Comment::NONE);
    if (const auto row = GetCommentViewModel(commentId)) row->isBad.SetValue(false);
}

void ICommentDeletable::DeleteComment(const std::string& commentId) {
    const auto record = GetComment(commentId);
    if (!record) return;
    // The flag stays on the record, so a row made from it later is a deleted row as well; the call
    // below changes the row already on display.
    record->set_deleted(true);
    CommentViewDataToDeleted(commentId);
}

// Row records.

AbstractCommentViewModel::AbstractCommentViewModel(const Master::IBannedGiphyMaster& bannedGiphyMaster)
    : bannedGiphyMaster(bannedGiphyMaster) {}

AbstractCommentViewModel::~AbstractCommentViewModel() = default;

// Takes the owner's profile values as they are now; the row does not follow later changes. Without
// owner information the texts stay empty and the status is OLINE.
std::shared_ptr<CommentCaptionItemData> AbstractCommentViewModel::CreateCaptionItemData(const Post::PostInfo& postInfo) {
    std::string mid, iconUrl, name;
    auto loginStatus = pb::LoginStatus::OLINE;
    if (postInfo.ownerUserInfo) {
        const auto& owner = postInfo.ownerUserInfo->Basic();
        mid = owner.Mid();
        iconUrl = owner.ThumbUrl().Value().first;
        name = owner.Name().Value();
        loginStatus = owner.LoginStatus().Value();
    }
    return std::make_shared<CommentCaptionItemData>(NextId(), std::move(mid), std::move(iconUrl), std::move(name),
                                                    TimeUtility::ServerTimeToUtcDateTime(postInfo.createTime),
                                                    loginStatus, postInfo.captionBody, postInfo.captionTagNames);
}

CommentThreadTopItemData::FromRecord AbstractCommentViewModel::RowSource(CommentRecord comment, bool isEmphasize) {
    // The plain pointer is taken first because the braces below are evaluated left to right, and
    // moving `comment` into the first field empties it. The text is replaced only when over the
    // limit: 1000 code points are shown from the record, 1001 are cut to a copy of 1000.
    const pb::Comment* record = comment.get();
    return {std::move(comment), record, CutAtCodePoints(record->comment(), CommentThreadTopItemData::CommentTextLimit),
            TimeUtility::ServerTimeToUtcDateTime(record->create_time()), isEmphasize};
}

RowRecord AbstractCommentViewModel::CreateTopItemData(const CommentRecord& comment, bool isEmphasize) {
    // Deletion is tested before the GIF, so a deleted comment with a banned GIF gets the deleted
    // row.
    if (comment->deleted()) return std::make_shared<CommentDeletedItemData>(NextId());
    if (!comment->giphy_url().empty() && bannedGiphyMaster.Contains(comment->giphy_url()))
        return std::make_shared<CommentDeletedStampItemData>(NextId());
    return std::make_shared<CommentThreadTopItemData>(NextId(), RowSource(comment, isEmphasize));
}

RowRecord AbstractCommentViewModel::CreateReplyItemData(CommentRecord comment) {
    if (comment->deleted()) return std::make_shared<CommentReplyDeletedItemData>(NextId());
    if (!comment->giphy_url().empty() && bannedGiphyMaster.Contains(comment->giphy_url()))
        return std::make_shared<CommentReplyDeletedStampItemData>(NextId());
    return std::make_shared<CommentThreadReplyItemData>(NextId(), RowSource(std::move(comment), false));
}

void AbstractCommentViewModel::AppendLoadingRow(RowCollection& rows) {
    auto row = std::make_shared<CommentLoadingItemData>(NextId());
    // Only a weak reference is kept: the collection owns the row. It is noted before the row is
    // added, so a handler of that addition can already remove it.
    loadingRows.push_back(row);
    rows.Add(std::move(row));
}

void AbstractCommentViewModel::RemoveLastLoadingRow(RowCollection& rows) {
    // Works back from the newest loading row. Entries whose row is gone, or is not in this
    // collection, are dropped until one is removed; with none left, nothing happens.
    while (!loadingRows.empty()) {
        const auto last = loadingRows.back().lock();
        loadingRows.pop_back();
        if (!last) continue;
        for (int i = rows.Count() - 1; i >= 0; --i) {
            if (rows[i] == last) {
                rows.RemoveAt(i);
                return;
            }
        }
    }
}

namespace ViewModel {

// The thread list.

ThreadModel::ThreadModel(const Master::IBannedGiphyMaster& bannedGiphyMaster)
    : AbstractCommentViewModel(bannedGiphyMaster) {}

ThreadModel::~ThreadModel() = default;

void ThreadModel::Init(std::string targetId, const std::vector<CommentRecord>& comments, const Post::PostInfo* postInfo) {
    this->targetId = std::move(targetId);
    // The caption goes in ahead of the comments, because InsertComment looks for it at row 0. It
    // is left out when it has neither text nor tags.
    if (postInfo && (!postInfo->captionBody.empty() || !postInfo->captionTagNames.empty()))
        listData.Add(CreateCaptionItemData(*postInfo));
    fetchedComments.clear();
    for (const auto& comment : comments) AddComment(comment);
}

void ThreadModel::AddComment(CommentRecord comment) {
    if (!comment) return;
    // A full list neither stores nor shows the comment. HasNext() is asked before lastId is
    // cleared.
    if (IsFull()) {
        if (HasNext()) WarnFull("The thread list", MaxRows);
        lastId.clear();
        return;
    }
    fetchedComments.push_back(std::move(comment));
    CommentToDisplayList(fetchedComments.back());
}

void ThreadModel::CommentToDisplayList(const CommentRecord& comment) {
    // The rows are made before any is published: a handler of the collection may touch the records.
    RowRecord top = CreateTopItemData(comment, false);
    // The pointer to the embedded reply shares ownership of the whole outer comment, so the
    // reply's row keeps both alive without a copy.
    RowRecord ownerReply = comment->has_post_user_comment()
                               ? CreateReplyItemData(CommentRecord(comment, comment->mutable_post_user_comment()))
                               : nullptr;
    RowRecord openReplies = comment->comment_count() > 0
                                ? std::make_shared<CommentThreadOpenReplyItemData>(
                                      NextId(), comment->comment_id(), CreateCommentCountText(comment->comment_count()))
                                : nullptr;
    // Display order is the comment, the post owner's reply, then the button. A comment with an
    // owner reply and a count of 3 gives three rows; one with neither gives one.
    listData.Add(std::move(top));
    if (ownerReply) listData.Add(std::move(ownerReply));
    if (openReplies) listData.Add(std::move(openReplies));
}

void ThreadModel::InsertComment(CommentRecord comment) {
    if (!comment) return;
    fetchedComments.insert(fetchedComments.begin(), comment);
    // A new comment goes to the top but below a caption: index 1 when row 0 is the caption, 0
    // otherwise. Only its own row is made, with no owner reply or button.
    const int index = listData.Count() > 0 && As<CommentCaptionItemData>(listData[0]) ? 1 : 0;
    listData.Insert(index, CreateTopItemData(comment, false));
}

void ThreadModel::AddLoading() { AppendLoadingRow(listData); }

void ThreadModel::RemoveLoading() { RemoveLastLoadingRow(listData); }

std::string ThreadModel::CreateCommentCountText(std::int64_t commentCount) {
    return StringUtility::ConvertLargeNumberToMinimumString(commentCount, false) + "件の返信を表示";
}

// Reads the count from the record, so the record has to be changed first. An existing button is
// rewritten in place, which raises no event of the collection, and it stays even at a count of 0.
void ThreadModel::UpdateCommentCount(const std::string& commentId) {
    const auto record = GetComment(commentId);
    if (!record) return;
    const std::string text = CreateCommentCountText(record->comment_count());
    for (const auto& row : listData) {
        if (auto* openReply = As<CommentThreadOpenReplyItemData>(row); openReply && openReply->commentId == commentId) {
            openReply->replyDescriptionText = text;
            return;
        }
    }
    // A missing button is not created for a comment without replies, as in CommentToDisplayList.
    if (record->comment_count() <= 0) return;
    int last = FindCommentRow(listData, commentId);
    if (last < 0) return;
    while (last + 1 < listData.Count()) {
        const auto* next = As<CommentThreadTopItemData>(listData[last + 1]);
        if (!next || next->commentId != commentId) break;
        ++last;
    }
    listData.Insert(last + 1, std::make_shared<CommentThreadOpenReplyItemData>(NextId(), commentId, text));
}

void ThreadModel::RemoveCommentsByUserMid(const std::string& mid) {
    // The matches are copied out first, which keeps the records alive and gives
    // RemoveRelatedComments a list that does not change while it erases from fetchedComments.
    std::vector<CommentRecord> theirs;
    for (const auto& record : fetchedComments)
        if (WrittenBy(*record, mid)) theirs.push_back(record);
    const auto isTheirs = [&](const std::string& id) {
        return std::any_of(theirs.begin(), theirs.end(), [&](const CommentRecord& r) { return r->comment_id() == id; });
    };
    // Runs from the end so that a removal shifts only rows already visited: with matches at 2 and
    // 3, removing 3 leaves 2 in place.
    for (int i = listData.Count() - 1; i >= 0; --i) {
        const auto* row = As<CommentThreadTopItemData>(listData[i]);
        if (row && isTheirs(row->commentId)) listData.RemoveAt(i);
    }
    RemoveRelatedComments(theirs);
}

// Drops the given records, compared by pointer, then their reply and button rows, compared by id.
// The comments' own rows are left to the caller. `comments` must not be fetchedComments itself,
// which is changed during the loop.
void ThreadModel::RemoveRelatedComments(const std::vector<CommentRecord>& comments) {
    const auto isOneOf = [&](const std::string& id) {
        return std::any_of(comments.begin(), comments.end(), [&](const CommentRecord& r) { return r->comment_id() == id; });
    };
    for (const auto& record : comments) std::erase(fetchedComments, record);
    for (int i = listData.Count() - 1; i >= 0; --i) {
        const auto& row = listData[i];
        bool related = false;
        if (const auto* reply = As<CommentThreadReplyItemData>(row))
            related = isOneOf(reply->parentCommentId) || isOneOf(reply->commentId);
        else if (const auto* openReply = As<CommentThreadOpenReplyItemData>(row))
            related = isOneOf(openReply->commentId);
        if (related) listData.RemoveAt(i);
    }
}

// Empties the model for another Init, which adds rows to listData without clearing it first.
void ThreadModel::Dispose() {
    listIndex = 0;
    loadingRows.clear();
    targetId.clear();
    listData.Clear();
    fetchedComments.clear();
    lastId.clear();
    disposables.Clear();
}

// Top-level comments are searched first, then the owner replies inside them. A found reply points
// into its parent, so edits such as a vote land in the parent's record and keep it alive.
CommentRecord ThreadModel::GetComment(const std::string& commentId) const {
    for (const auto& record : fetchedComments)
        if (record->comment_id() == commentId) return record;
    for (const auto& record : fetchedComments)
        if (record->has_post_user_comment() && record->post_user_comment().comment_id() == commentId)
            return CommentRecord(record, record->mutable_post_user_comment());
    return nullptr;
}

// Also returns reply rows, through their base class. Null when the comment is missing or its row
// is a deleted or banned-GIF one.
std::shared_ptr<CommentThreadTopItemData> ThreadModel::GetCommentViewModel(const std::string& commentId) const {
    const int index = FindCommentRow(listData, commentId);
    return index < 0 ? nullptr : std::dynamic_pointer_cast<CommentThreadTopItemData>(listData[index]);
}

void ThreadModel::CommentViewDataToDeleted(const std::string& commentId) {
    // Checked here so that no row id is used up when there is nothing to replace.
    if (FindCommentRow(listData, commentId) < 0) return;
    ReplaceWithDeletedRow(listData, commentId, NextId());
}

// The reply list.

CommentReplyModel::CommentReplyModel(const Master::IBannedGiphyMaster& bannedGiphyMaster)
    : AbstractCommentViewModel(bannedGiphyMaster) {}

CommentReplyModel::~CommentReplyModel() = default;

void CommentReplyModel::Init(CommentRecord targetComment, const std::vector<CommentRecord>& replies) {
    this->targetComment = std::move(targetComment);
    fetchedReplies.clear();
    // The commented-on record becomes the emphasized first row and is kept apart from
    // fetchedReplies. The replies below are added without raising its count.
    if (this->targetComment) listData.Add(CreateTopItemData(this->targetComment, true));
    for (const auto& reply : replies) AddReply(reply, false);
}

void CommentReplyModel::UpdateTargetComment(CommentRecord targetComment) {
    this->targetComment = std::move(targetComment);
    if (listData.Count() > 0) listData.RemoveAt(0);
    // A fresh row is made because a row's texts are bound to its record for life and cannot be
    // pointed at another.
    if (this->targetComment) listData.Insert(0, CreateTopItemData(this->targetComment, true));
}

void CommentReplyModel::AddReply(CommentRecord reply, bool incrementCommentCount) {
    if (!reply) return;
    // Counted before the fullness test, so a reply that no longer fits in the list still raises
    // the target's count.
    if (incrementCommentCount && targetComment)
        targetComment->set_comment_count(SaturatingAdd<std::int32_t>(targetComment->comment_count(), 1));
    if (IsFull()) {
        if (HasNext()) WarnFull("A reply list", MaxRows);
        lastId.clear();
        return;
    }
    fetchedReplies.push_back(std::move(reply));
    ReplyToDisplayList(fetchedReplies.back());
}

void CommentReplyModel::ReplyToDisplayList(const CommentRecord& reply) { listData.Add(CreateReplyItemData(reply)); }

void CommentReplyModel::AddLoading() { AppendLoadingRow(listData); }

void CommentReplyModel::RemoveLoading() { RemoveLastLoadingRow(listData); }

void CommentReplyModel::RemoveCommentsByUserMid(const std::string& mid) {
    std::vector<std::string> theirIds;
    std::erase_if(fetchedReplies, [&](const CommentRecord& reply) {
        if (!WrittenBy(*reply, mid)) return false;
        // The ids are copied while the records are at hand, since the records leave the list here
        // and their rows are matched by id below.
        theirIds.push_back(reply->comment_id());
        return true;
    });
    if (targetComment && WrittenBy(*targetComment, mid) && listData.Count() > 0 && IsCommentRow(listData[0]))
        listData.RemoveAt(0);
    const auto isTheirs = [&](const std::string& id) {
        return std::find(theirIds.begin(), theirIds.end(), id) != theirIds.end();
    };
    for (int i = listData.Count() - 1; i >= 0; --i) {
        const auto* reply = As<CommentThreadReplyItemData>(listData[i]);
        // A reply row goes when its writer is the given user or when it answers one of that user's
        // removed replies.
        if (reply && (isTheirs(reply->parentCommentId) || isTheirs(reply->commentId))) listData.RemoveAt(i);
    }
}

void CommentReplyModel::Dispose() {
    targetComment.reset();
    listIndex = 0;
    loadingRows.clear();
    listData.Clear();
    fetchedReplies.clear();
    lastId.clear();
}

CommentRecord CommentReplyModel::GetComment(const std::string& commentId) const {
    // The target is found as well as the replies, so votes and deletion work on the emphasized top
    // row.
    if (targetComment && targetComment->comment_id() == commentId) return targetComment;
    for (const auto& reply : fetchedReplies)
        if (reply->comment_id() == commentId) return reply;
    return nullptr;
}

std::shared_ptr<CommentThreadTopItemData> CommentReplyModel::GetCommentViewModel(const std::string& commentId) const {
    const int index = FindCommentRow(listData, commentId);
    return index < 0 ? nullptr : std::dynamic_pointer_cast<CommentThreadTopItemData>(listData[index]);
}

void CommentReplyModel::CommentViewDataToDeleted(const std::string& commentId) {
    if (FindCommentRow(listData, commentId) < 0) return;
    // The target's row is not a reply row, so it turns into CommentDeletedItemData; a reply turns
    // into CommentReplyDeletedItemData.
    ReplaceWithDeletedRow(listData, commentId, NextId());
}

}  // namespace ViewModel

}  // namespace Tamsine::Comment
