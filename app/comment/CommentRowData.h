#pragma once

// The row records of the comment lists, one class per cell kind. Header-only, so that the cells
// of the UI kit can name them without linking the comment library.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveProperty.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "proto/comment.pb.h"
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

// An observable value of a row whose stream is made when first observed: a page of rows costs
// no streams until cells show them. A subscriber gets the current value first, then each change.
template <class T>
class RowProperty {
public:
    explicit RowProperty(T value) : value(std::move(value)) {}
    RowProperty(const RowProperty&) = delete;
    RowProperty& operator=(const RowProperty&) = delete;

    const T& Value() const { return property ? property->Value() : value; }
    // Publishes only a change.
    void SetValue(const T& newValue) {
        if (property)
            property->SetValue(newValue);
        else
            value = newValue;
    }
    template <class... Handlers>
    Engine::Disposable Subscribe(Handlers&&... handlers) const {
        return Stream().Subscribe(std::forward<Handlers>(handlers)...);
    }
    Engine::Rx::Observable<T> AsObservable() const { return Stream(); }

private:
    Engine::Rx::ReactiveProperty<T>& Stream() const {
        if (!property) property.emplace(value);
        return *property;
    }

    T value;
    mutable std::optional<Engine::Rx::ReactiveProperty<T>> property;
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

    // A row that reads its texts from a comment record kept alive by `owner`; nothing may change
    // the record's texts. `cutComment` stands in for a text that was too long.
    struct FromRecord {
        std::shared_ptr<const void> owner;
        const pb::Comment* record = nullptr;
        std::optional<std::string> cutComment;
        Engine::DateTime commentDate;
        bool isEmphasize = false;
    };

    // A row that owns its texts.
    CommentThreadTopItemData(std::uint64_t id, Fields fields)
        : CommentThreadTopItemData(id, std::make_shared<const Fields>(std::move(fields))) {}

    CommentThreadTopItemData(std::uint64_t id, FromRecord from)
        : AsyncListItemData(id),
          owner(std::move(from.owner)),
          commentRecord(from.record),
          cutComment(from.cutComment ? std::move(*from.cutComment) : std::string()),
          commentId(from.record->comment_id()),
          comment(from.cutComment ? cutComment : from.record->comment()),
          gifUrl(from.record->giphy_url()),
          userIconUrl(from.record->writer_profile().thumb_url()),
          userName(from.record->writer_profile().name()),
          loginStatus(from.record->writer_profile().online()),
          fanOnSelf(from.record->writer_profile().fan_of_self()),
          fanOfPostOwner(from.record->fan_of_post_owner()),
          commentDate(from.commentDate),
          isPostOwner(from.record->is_post_user()),
          isOriginOwner(from.record->is_original_post_user_comment()),
          isPostUserGood(from.record->is_post_user_liked()),
          postUserThumbUrl(from.record->post_user_thumbnail()),
          isEmphasize(from.isEmphasize),
          goodCount(from.record->like_count()),
          isGood(from.record->my_reaction() == pb::Comment::LIKE),
          isBad(from.record->my_reaction() == pb::Comment::DISLIKE),
          commentUserMid(from.record->writer_profile().mid()),
          postUserMid(from.record->post_user_mid()) {}

private:
    CommentThreadTopItemData(std::uint64_t id, std::shared_ptr<const Fields> own)
        : AsyncListItemData(id),
          owner(own),
          commentId(own->commentId),
          comment(own->comment),
          gifUrl(own->gifUrl),
          userIconUrl(own->userIconUrl),
          userName(own->userName),
          loginStatus(own->loginStatus),
          fanOnSelf(own->fanOnSelf),
          fanOfPostOwner(own->fanOfPostOwner),
          commentDate(own->commentDate),
          isPostOwner(own->isPostOwner),
          isOriginOwner(own->isOriginOwner),
          isPostUserGood(own->isPostUserGood),
          postUserThumbUrl(own->postUserThumbUrl),
          isEmphasize(own->isEmphasize),
          goodCount(own->goodCount),
          isGood(own->isGood),
          isBad(own->isBad),
          commentUserMid(own->commentUserMid),
          postUserMid(own->postUserMid) {}

    // What keeps the texts alive: the record or the row's own fields.
    std::shared_ptr<const void> owner;

protected:
    // The record the texts come from; null for a row that owns them.
    const pb::Comment* commentRecord = nullptr;

private:
    std::string cutComment;

public:
    const std::string& commentId;
    const std::string& comment;
    const std::string& gifUrl;
    const std::string& userIconUrl;
    const std::string& userName;
    const pb::LoginStatus::Enum loginStatus;
    const bool fanOnSelf;
    const bool fanOfPostOwner;
    // UTC.
    const Engine::DateTime commentDate;
    const bool isPostOwner;
    const bool isOriginOwner;
    const bool isPostUserGood;
    const std::string& postUserThumbUrl;
    // The top row of a reply list.
    const bool isEmphasize;
    RowProperty<std::int64_t> goodCount;
    RowProperty<bool> isGood;
    RowProperty<bool> isBad;
    const std::string& commentUserMid;
    const std::string& postUserMid;
};

// A live reply.
class CommentThreadReplyItemData : public CommentThreadTopItemData {
public:
    CommentThreadReplyItemData(std::uint64_t id, Fields fields, std::string parentCommentId)
        : CommentThreadTopItemData(id, std::move(fields)), parentCommentId(std::move(parentCommentId)) {}
    CommentThreadReplyItemData(std::uint64_t id, FromRecord from)
        : CommentThreadTopItemData(id, NotEmphasized(std::move(from))), parentCommentId(commentRecord->target_comment_id()) {}

    const std::string parentCommentId;

private:
    static FromRecord NotEmphasized(FromRecord from) {
        from.isEmphasize = false;
        return from;
    }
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
class CommentLoadingItemData final : public Brivel::AsyncScrollListView::AsyncListItemData {
public:
    explicit CommentLoadingItemData(std::uint64_t id) : AsyncListItemData(id) {}
};

}  // namespace Tamsine::Comment
