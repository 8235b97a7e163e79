/*
 * Turns terse test data into protobuf comments and turns list rows back into short text, so a test
 * can compare a whole list in one expectation. CommentFields feeds MakeComment, whose result goes
 * on the heap as a shared record that a list model and the test can both hold. On the way back,
 * the row's dynamic type selects the line to write. Ids reads the same rows when numbering is
 * under test.
 */
#pragma once

// Comment records to feed the lists, and the rows of a list written as short lines.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/comment/CommentRowData.h"
#include "app/master/IBannedGiphyMaster.h"
#include "proto/comment.pb.h"

namespace CommentRows {

using Lines = std::vector<std::string>;

// The banned-GIF master with the addresses a test bans.
class BannedGifs final : public Tamsine::Master::IBannedGiphyMaster {
public:
    // The lookup is an exact match on the whole address, query string included. The set has the
    // default ordering, so the view must first become a std::string.
    bool Contains(std::string_view url) const override { return banned.count(std::string(url)) > 0; }
    std::set<std::string> banned;
};

// Built with designated initialisers, which must follow the order of the fields below. A test
// names just the fields it cares about; writer and text have non-empty defaults.
struct CommentFields {
    std::string id;
    std::string writer = "w";
    std::string text = "text";
    std::string gif = {};
    std::int32_t replies = 0;
    bool deleted = false;
    std::string parent = {};
};

// The display name derives from the writer, so writer "m1" gives "name-m1". The writer profile is
// created even for an empty writer, so a test that needs a comment without one must clear it
// afterwards.
inline pb::Comment MakeComment(const CommentFields& fields) {
    pb::Comment comment;
    comment.set_comment_id(fields.id);
    comment.set_comment(fields.text);
    comment.set_giphy_url(fields.gif);
    comment.set_comment_count(fields.replies);
    comment.set_deleted(fields.deleted);
    comment.set_target_comment_id(fields.parent);
    comment.mutable_writer_profile()->set_mid(fields.writer);
    comment.mutable_writer_profile()->set_name("name-" + fields.writer);
    return comment;
}

inline std::shared_ptr<pb::Comment> Record(const CommentFields& fields) { return std::make_shared<pb::Comment>(MakeComment(fields)); }

// A comment with the post owner's reply under it.
inline std::shared_ptr<pb::Comment> WithOwnerReply(std::shared_ptr<pb::Comment> comment, const CommentFields& reply) {
    *comment->mutable_post_user_comment() = MakeComment(reply);
    return comment;
}

// "caption", "top ID", "top! ID" (emphasised), "reply ID<PARENT", "open ID TEXT", "deleted",
// "replydeleted", "stamp", "replystamp", "loading".
inline std::string Describe(const Tamsine::Comment::RowRecord& row) {
    using namespace Tamsine::Comment;
    // A dynamic_cast also matches derived classes, so a row type that derives from another has to
    // be tested before its base.
    if (dynamic_cast<const CommentCaptionItemData*>(row.get())) return "caption";
    if (const auto* reply = dynamic_cast<const CommentThreadReplyItemData*>(row.get()))
        return "reply " + reply->commentId + "<" + reply->parentCommentId;
    if (const auto* top = dynamic_cast<const CommentThreadTopItemData*>(row.get()))
        return std::string(top->isEmphasize ? "top! " : "top ") + top->commentId;
    if (const auto* open = dynamic_cast<const CommentThreadOpenReplyItemData*>(row.get()))
        return "open " + open->commentId + " " + open->replyDescriptionText;
    if (dynamic_cast<const CommentReplyDeletedItemData*>(row.get())) return "replydeleted";
    if (dynamic_cast<const CommentDeletedItemData*>(row.get())) return "deleted";
    if (dynamic_cast<const CommentReplyDeletedStampItemData*>(row.get())) return "replystamp";
    if (dynamic_cast<const CommentDeletedStampItemData*>(row.get())) return "stamp";
    if (dynamic_cast<const CommentLoadingItemData*>(row.get())) return "loading";
    // A null row fails every cast as well and ends here, so it shows up as a readable mismatch.
    return "?";
}

inline Lines Describe(const Tamsine::Comment::RowCollection& rows) {
    Lines lines;
    for (const auto& row : rows) lines.push_back(Describe(row));
    return lines;
}

// The ids come in list order, unsorted, so a test also sees where a replaced row sits.
inline std::vector<std::uint64_t> Ids(const Tamsine::Comment::RowCollection& rows) {
    std::vector<std::uint64_t> ids;
    for (const auto& row : rows) ids.push_back(row->id);
    return ids;
}

}  // namespace CommentRows
