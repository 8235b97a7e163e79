#pragma once

// The row records of the comment lists, one class per cell kind. Header-only, so that the cells
// of the UI kit can name them without linking the comment library.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveProperty.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "proto/profile_enum.pb.h"

namespace Tamsine::Comment {

using RowRecord = std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>;
// The rows of one list, in display order; the same type an AsyncScrollListView binds.
using RowCollection = Engine::Rx::ReactiveCollection<RowRecord>;

// The post's caption, the first row of a post's thread list.
class CommentCaptionItemData : public Brivel::AsyncScrollListView::AsyncListItemData {
public:
    CommentCaptionItemData(std::uint64_t id, std::string captionUserMid, std::string userIconUrl, std::string userName,
                           Engine::DateTime captionDate, pb::LoginStatus::Enum loginStatus, std::string captionBody,
                           std::vector<std::string> captionTags)
        : AsyncListItemData(id),
          captionUserMid(std::move(captionUserMid)),
          userIconUrl(std::move(userIconUrl)),
          userName(std::move(userName)),
          captionDate(captionDate),
          loginStatus(loginStatus),
          captionBody(std::move(captionBody)),
          captionTags(std::move(captionTags)) {}

    const std::string captionUserMid;
    const std::string userIconUrl;
    const std::string userName;
    // UTC.
    const Engine::DateTime captionDate;
    const pb::LoginStatus::Enum loginStatus;
    const std::string captionBody;
    const std::vector<std::string> captionTags;
    // The caption cell folds and unfolds it; nothing else changes the row.
    Engine::Rx::ReactiveProperty<bool> isFoldCaption{false};
};

// A live comment. The text is another user's: cells draw it as plain text, never as rich text,
// and it arrives cut to CommentTextLimit code points.
class CommentThreadTopItemData : public Brivel::AsyncScrollListView::AsyncListItemData {
public:
    static constexpr std::size_t CommentTextLimit = 1000;

    struct Fields {
        std::string commentId;
        std::string comment;
        std::string gifUrl;
        std::string userIconUrl;
        std::string userName;
        pb::LoginStatus::Enum loginStatus = pb::LoginStatus::OLINE;
        bool fanOnSelf = false;
        bool fanOfPostOwner = false;
        Engine::DateTime commentDate;
        bool isPostOwner = false;
        bool isOriginOwner = false;
        bool isPostUserGood = false;
        std::string postUserThumbUrl;
        bool isEmphasize = false;
        std::int64_t goodCount = 0;
        bool isGood = false;
        bool isBad = false;
        std::string commentUserMid;
        std::string postUserMid;
    };

    CommentThreadTopItemData(std::uint64_t id, Fields fields)
        : AsyncListItemData(id),
          commentId(std::move(fields.commentId)),
          comment(std::move(fields.comment)),
          gifUrl(std::move(fields.gifUrl)),
          userIconUrl(std::move(fields.userIconUrl)),
          userName(std::move(fields.userName)),
          loginStatus(fields.loginStatus),
          fanOnSelf(fields.fanOnSelf),
          fanOfPostOwner(fields.fanOfPostOwner),
          commentDate(fields.commentDate),
          isPostOwner(fields.isPostOwner),
          isOriginOwner(fields.isOriginOwner),
          isPostUserGood(fields.isPostUserGood),
          postUserThumbUrl(std::move(fields.postUserThumbUrl)),
          isEmphasize(fields.isEmphasize),
          goodCount(fields.goodCount),
          isGood(fields.isGood),
          isBad(fields.isBad),
          commentUserMid(std::move(fields.commentUserMid)),
          postUserMid(std::move(fields.postUserMid)) {}

    const std::string commentId;
    const std::string comment;
    const std::string gifUrl;
    const std::string userIconUrl;
    const std::string userName;
    const pb::LoginStatus::Enum loginStatus;
    const bool fanOnSelf;
    const bool fanOfPostOwner;
    // UTC.
    const Engine::DateTime commentDate;
    const bool isPostOwner;
    const bool isOriginOwner;
    const bool isPostUserGood;
    const std::string postUserThumbUrl;
    // The top row of a reply list.
    const bool isEmphasize;
    Engine::Rx::ReactiveProperty<std::int64_t> goodCount;
    Engine::Rx::ReactiveProperty<bool> isGood;
    Engine::Rx::ReactiveProperty<bool> isBad;
    const std::string commentUserMid;
    const std::string postUserMid;
};

// A live reply.
class CommentThreadReplyItemData : public CommentThreadTopItemData {
public:
    CommentThreadReplyItemData(std::uint64_t id, Fields fields, std::string parentCommentId)
        : CommentThreadTopItemData(id, std::move(fields)), parentCommentId(std::move(parentCommentId)) {}

    const std::string parentCommentId;
};

// The button row that opens a comment's replies.
class CommentThreadOpenReplyItemData : public Brivel::AsyncScrollListView::AsyncListItemData {
public:
    CommentThreadOpenReplyItemData(std::uint64_t id, std::string commentId, std::string replyDescriptionText)
        : AsyncListItemData(id), commentId(std::move(commentId)), replyDescriptionText(std::move(replyDescriptionText)) {}

    const std::string commentId;
    // Rewritten in place when the reply count changes; the screen then reloads its cells.
    std::string replyDescriptionText;
};

// A deleted comment.
class CommentDeletedItemData : public Brivel::AsyncScrollListView::AsyncListItemData {
public:
    explicit CommentDeletedItemData(std::uint64_t id) : AsyncListItemData(id) {}
};

// A deleted reply.
class CommentReplyDeletedItemData : public CommentDeletedItemData {
public:
    explicit CommentReplyDeletedItemData(std::uint64_t id) : CommentDeletedItemData(id) {}
};

// A comment whose GIF is banned.
class CommentDeletedStampItemData : public Brivel::AsyncScrollListView::AsyncListItemData {
public:
    explicit CommentDeletedStampItemData(std::uint64_t id) : AsyncListItemData(id) {}
};

// A reply whose GIF is banned.
class CommentReplyDeletedStampItemData : public Brivel::AsyncScrollListView::AsyncListItemData {
public:
    explicit CommentReplyDeletedStampItemData(std::uint64_t id) : AsyncListItemData(id) {}
};

// The row at the end of a list while its next page loads.
class CommentLoadingItemData : public Brivel::AsyncScrollListView::AsyncListItemData {
public:
    explicit CommentLoadingItemData(std::uint64_t id) : AsyncListItemData(id) {}
};

}  // namespace Tamsine::Comment
