// The thread and reply lists: their rows and row ids, the caption row, banned-GIF and deleted
// rows, posted comments, loading rows, votes on shared records, deletion, reply counts, blocks
// and the bounds against hostile pages and counts.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/comment/CommentViewModels.h"
#include "app/post/PostInfo.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserFanModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Utf16.h"
#include "tests/app/comment/CommentRowsSupport.h"
#include "tests/support/LogCapture.h"

namespace CommentViewModelTesting {
namespace {

using namespace Tamsine::Comment;
using CommentRows::CommentFields;
using CommentRows::Describe;
using CommentRows::Lines;
using CommentRows::Record;
using CommentRows::WithOwnerReply;
using Tamsine::Comment::ViewModel::CommentReplyModel;
using Tamsine::Comment::ViewModel::ThreadModel;
using Tamsine::Post::PostInfo;

// The tests put this same string in the banned set and in the records, because the fake master
// compares complete addresses.
constexpr const char* BannedGif = "https://media.example/v1/banned-id/200w.gif?is_verified=false";

// Gives each test a fresh pair of lists that share one banned-GIF master. Googletest builds a new
// fixture object per test, so row ids start again at one.
class CommentViewModelsTest : public ::testing::Test {
protected:
    // The ban is added after the models were constructed, so they have to consult this master when
    // they build rows and not a snapshot taken earlier.
    void SetUp() override { gifs.banned.insert(BannedGif); }

    // Builds a solo post in which the caption text and the tags are the parts that vary. The owner
    // gets the address of the fixture's fans member, so the post must not outlive the fixture.
    std::shared_ptr<PostInfo> Post(std::string body, std::vector<std::string> tags) {
        pb::UserProfileSummary profile;
        profile.set_mid("owner");
        profile.set_name("Owner Name");
        profile.set_thumb_url("https://thumbs.example/owner.png");
        profile.set_online(pb::LoginStatus::DAY_3);
        auto owner = std::make_shared<Tamsine::ClientUser::ClientUserModel>(profile, &fans, nullptr, nullptr, false);
        return std::make_shared<PostInfo>("p1", "", pb::NoPostReasonType::NONE, PostInfo::ThumbInfos{}, 0, "", false, false,
                                          owner, owner, nullptr, 0, 0, PostInfo::PostType::Solo, nullptr,
                                          pb::PostLabelType::NONE, 0, 0, false, false, pb::MixMashUpPublishOption::ALL,
                                          pb::MixMashUpPublishOption::ALL, "", std::move(body), std::move(tags),
                                          1767225600000);
    }

    // Members are constructed in this order and destroyed in reverse. The master therefore has to
    // stay declared above the two models that receive it.
    Tamsine::UserFanModel fans{{}};
    CommentRows::BannedGifs gifs;
    ThreadModel thread{gifs};
    CommentReplyModel replies{gifs};
};

// The caption row depends on the post's content: either text or tags is enough. Without a post, or
// with both empty, the first comment is the first row.
TEST_F(CommentViewModelsTest, OnlyAPostWithCaptionTextOrTagsGetsTheCaptionRowFirst) {
    struct Case {
        const char* name;
        bool withPost;
        std::string body;
        std::vector<std::string> tags;
        bool caption;
    } cases[] = {
        {"caption text", true, "今日のコーデ", {}, true},
        {"tags only", true, "", {"summer"}, true},
        {"neither", true, "", {}, false},
        {"news or schedule", false, "", {}, false},
    };
    for (const auto& c : cases) {
        // A fresh list per case keeps rows and ids of the previous case out of the comparison.
        ThreadModel list(gifs);
        const auto post = c.withPost ? Post(c.body, c.tags) : nullptr;
        // Init takes a plain pointer, and null stands for a list that has no post. The local
        // shared pointer keeps the post alive during the call.
        list.Init("t1", {Record({.id = "c1"})}, post.get());
        EXPECT_EQ(Describe(list.ListData()), c.caption ? (Lines{"caption", "top c1"}) : (Lines{"top c1"})) << c.name;
        EXPECT_EQ(list.TargetId(), "t1") << c.name;
    }

    const auto post = Post("body <b>x</b>", {"a", "b"});
    // With no comments at all the caption row still appears, so index 0 is valid below.
    thread.Init("p1", {}, post.get());
    const auto* caption = dynamic_cast<const CommentCaptionItemData*>(thread.ListData()[0].get());
    ASSERT_NE(caption, nullptr);
    // The caption is created before any comment row and so takes the first id.
    EXPECT_EQ(caption->id, 1u);
    EXPECT_EQ(caption->captionUserMid, "owner");
    EXPECT_EQ(caption->userName, "Owner Name");
    EXPECT_EQ(caption->userIconUrl, "https://thumbs.example/owner.png");
    EXPECT_EQ(caption->loginStatus, pb::LoginStatus::DAY_3);
    EXPECT_EQ(caption->captionBody, "body <b>x</b>");
    EXPECT_EQ(caption->captionTags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(caption->captionDate, Tamsine::TimeUtility::ServerTimeToUtcDateTime(1767225600000));
    EXPECT_FALSE(caption->isFoldCaption.Value());
}

// Each comment expands in a fixed order: its own row, the owner's reply if there is one, then the
// button if the reply count is above zero. The records cover each combination that changes one of
// these rows.
TEST_F(CommentViewModelsTest, EachCommentShowsItsRowTheOwnersReplyAndTheOpenRepliesButton) {
    const std::string liveGif = "https://media.example/v1/fine-id/200w.gif";
    thread.Init("t1",
                {Record({.id = "plain"}),
                 WithOwnerReply(Record({.id = "answered", .replies = 3}), {.id = "own1", .writer = "owner", .parent = "answered"}),
                 Record({.id = "many", .replies = 12345}),
                 Record({.id = "gif", .text = "", .gif = liveGif}),
                 Record({.id = "banned", .text = "", .gif = BannedGif}),
                 Record({.id = "gone", .gif = BannedGif, .deleted = true}),
                 WithOwnerReply(Record({.id = "c7"}), {.id = "own2", .gif = BannedGif, .parent = "c7"}),
                 WithOwnerReply(Record({.id = "c8"}), {.id = "own3", .deleted = true, .parent = "c8"})},
                nullptr);
    // "gone" is both deleted and banned and shows as deleted, so deletion wins over the ban. The
    // owner's replies follow the same rules with their own row types: own2 becomes "replystamp"
    // and own3 "replydeleted". 12345 replies are 1.2345 units of 万 and are written as 1.2万.
    EXPECT_EQ(Describe(thread.ListData()),
              (Lines{"top plain", "top answered", "reply own1<answered", "open answered 3件の返信を表示", "top many",
                     "open many 1.2万件の返信を表示", "top gif", "stamp", "deleted", "top c7", "replystamp", "top c8",
                     "replydeleted"}));
    // The eight records give 1+3+2+1+1+1+2+2 = 13 rows. Ids are handed out in row order without
    // gaps, and replies and buttons use up an id like any other row.
    std::vector<std::uint64_t> expected;
    for (std::uint64_t id = 1; id <= 13; ++id) expected.push_back(id);
    EXPECT_EQ(CommentRows::Ids(thread.ListData()), expected);
    // An owner's reply lives inside its comment's record, so it adds a row but no fetched record.
    EXPECT_EQ(thread.FetchedComments().size(), 8u);

    // The same three cases in a reply list; its top row is emphasised, its replies never are.
    replies.Init(Record({.id = "top"}), {Record({.id = "r1", .parent = "top"}), Record({.id = "r2", .gif = BannedGif, .parent = "top"}),
                                          Record({.id = "r3", .gif = BannedGif, .deleted = true, .parent = "top"})});
    // r3 is banned and deleted, and deletion wins here too.
    EXPECT_EQ(Describe(replies.ListData()), (Lines{"top! top", "reply r1<top", "replystamp", "replydeleted"}));
    // A deleted top comment still keeps its place as the first row, but loses the emphasised form.
    CommentReplyModel deletedTop(gifs);
    deletedTop.Init(Record({.id = "top", .deleted = true}), {});
    EXPECT_EQ(Describe(deletedTop.ListData()), (Lines{"deleted"}));
}

// Every flag and address is given a value different from the default, so a field that is not
// copied from the record to the row fails its check.
TEST_F(CommentViewModelsTest, ACommentRowCarriesItsRecordWithTheTextCutAtAThousandCodePoints) {
    auto record = Record({.id = "c1", .writer = "m1", .parent = ""});
    record->mutable_writer_profile()->set_thumb_url("https://thumbs.example/m1.png");
    record->mutable_writer_profile()->set_online(pb::LoginStatus::WEEK_1);
    record->mutable_writer_profile()->set_fan_of_self(true);
    record->set_fan_of_post_owner(true);
    record->set_is_post_user(true);
    record->set_is_original_post_user_comment(true);
    record->set_is_post_user_liked(true);
    record->set_post_user_thumbnail("https://thumbs.example/owner.png");
    record->set_post_user_mid("owner");
    record->set_like_count(42);
    record->set_my_reaction(pb::Comment::DISLIKE);
    record->set_create_time(1767225600123);
    std::string emoji;
    // The emoji takes four bytes in UTF-8 and two units in UTF-16, so counting bytes or UTF-16
    // units would cut at another place than counting code points. 1001 of them is one more than
    // fits.
    for (int i = 0; i < 1001; ++i) emoji += "😀";
    record->set_comment(emoji + "<color=red>tail</color>");
    thread.Init("t1", {record}, nullptr);

    const auto row = thread.GetCommentViewModel("c1");
    ASSERT_NE(row, nullptr);
    // The 1001 emoji are 4004 bytes, so 4004 / 1001 * 1000 = 4000 bytes, exactly 1000 whole emoji.
    // The tag after them falls beyond the cut.
    EXPECT_EQ(row->comment, emoji.substr(0, emoji.size() / 1001 * 1000));
    EXPECT_EQ(row->userIconUrl, "https://thumbs.example/m1.png");
    EXPECT_EQ(row->userName, "name-m1");
    EXPECT_EQ(row->loginStatus, pb::LoginStatus::WEEK_1);
    EXPECT_TRUE(row->fanOnSelf);
    EXPECT_TRUE(row->fanOfPostOwner);
    EXPECT_TRUE(row->isPostOwner);
    EXPECT_TRUE(row->isOriginOwner);
    EXPECT_TRUE(row->isPostUserGood);
    EXPECT_EQ(row->postUserThumbUrl, "https://thumbs.example/owner.png");
    EXPECT_EQ(row->postUserMid, "owner");
    EXPECT_EQ(row->commentUserMid, "m1");
    EXPECT_EQ(row->goodCount.Value(), 42);
    // The record's DISLIKE sets isBad alone; the like count of 42 says nothing about the user's
    // own vote.
    EXPECT_FALSE(row->isGood.Value());
    EXPECT_TRUE(row->isBad.Value());
    EXPECT_FALSE(row->isEmphasize);
    EXPECT_EQ(row->commentDate, Tamsine::TimeUtility::ServerTimeToUtcDateTime(1767225600123));

    // A short text with tags stays whole; a long one with ill-formed bytes is cut well-formed.
    thread.AddComment(Record({.id = "c2", .text = "<b>bold</b>"}));
    EXPECT_EQ(thread.GetCommentViewModel("c2")->comment, "<b>bold</b>");
    for (const std::string bad : {"\xED\xA0\x80", "\xC0\xAF", "\xF4\x90\x80\x80", "\xE3\x81", "\xff"}) {
        ThreadModel list(gifs);
        list.Init("t1", {Record({.id = "bad", .text = "a" + bad + std::string(1200, 'x')})}, nullptr);
        const auto& cut = list.GetCommentViewModel("bad")->comment;
        // Well-formed text survives the trip through UTF-16 unchanged, so equality proves that the
        // cut text holds no broken sequence.
        EXPECT_EQ(Engine::ToUtf8(Engine::ToUtf16(cut)), cut);
        EXPECT_EQ(cut.substr(0, 1), "a");
        // The bound leaves room for each bad byte to become a three-byte replacement character.
        // With one bad byte that gives 1 + 3 + 998 = 1002 bytes, below 1003.
        EXPECT_LT(cut.size(), 1000u + 3 * bad.size());
        // The end must be the run of x, which shows that the text was cut by length and not
        // dropped from the bad bytes onwards.
        EXPECT_EQ(cut.substr(cut.size() - 10), std::string(10, 'x'));
    }
}

// Inserting a new comment adds just its top row. The record here has four replies and an owner's
// reply, yet neither a button nor a reply row appears.
TEST_F(CommentViewModelsTest, APostedCommentGoesBelowTheCaptionAloneOrFirst) {
    const auto post = Post("caption", {});
    thread.Init("p1", {Record({.id = "old", .replies = 2})}, post.get());
    thread.InsertComment(WithOwnerReply(Record({.id = "new", .replies = 4}), {.id = "own", .parent = "new"}));
    EXPECT_EQ(Describe(thread.ListData()), (Lines{"caption", "top new", "top old", "open old 2件の返信を表示"}));
    // The record goes to the front of the fetched comments as well, so records and rows stay in
    // the same order.
    EXPECT_EQ(thread.FetchedComments().front()->comment_id(), "new");
    // Init used 1 for the caption, 2 for the old comment and 3 for its button. The new row takes 4
    // although it stands second, so ids do not follow position.
    EXPECT_EQ(thread.ListData()[1]->id, 4u);

    ThreadModel plain(gifs);
    plain.Init("n1", {Record({.id = "old"})}, nullptr);
    plain.InsertComment(Record({.id = "new"}));
    EXPECT_EQ(Describe(plain.ListData()), (Lines{"top new", "top old"}));
    ThreadModel empty(gifs);
    empty.Init("n1", {}, nullptr);
    empty.InsertComment(Record({.id = "first"}));
    EXPECT_EQ(Describe(empty.ListData()), (Lines{"top first"}));
}

// Loading rows can pile up and can have comments after them. Each removal takes the most recent
// one still in the list, wherever it stands.
TEST_F(CommentViewModelsTest, RemovingTheLoadingRowTakesOnlyTheLastOne) {
    thread.Init("t1", {Record({.id = "c1"})}, nullptr);
    int changes = 0;
    auto counting = thread.ListData().ObserveCountChanged().Subscribe([&](int) { ++changes; });
    // With no loading row present the call must not even raise a count change, since observers
    // would react to it.
    thread.RemoveLoading();
    EXPECT_EQ(changes, 0);
    thread.AddLoading();
    thread.AddComment(Record({.id = "c2"}));
    thread.AddLoading();
    // The rows are now c1, loading, c2, loading. The last goes first, and the next call takes the
    // one between c1 and c2.
    thread.RemoveLoading();
    EXPECT_EQ(Describe(thread.ListData()), (Lines{"top c1", "loading", "top c2"}));
    thread.RemoveLoading();
    EXPECT_EQ(Describe(thread.ListData()), (Lines{"top c1", "top c2"}));

    // A loading row that left the list some other way is passed over.
    thread.AddLoading();
    thread.AddComment(Record({.id = "c3"}));
    thread.AddLoading();
    // A copied RowCollection is a handle to the same rows, so RemoveAt through it also changes the
    // model's list. That leaves the model with a loading row it added but that is no longer there.
    Tamsine::Comment::RowCollection handle = thread.ListData();
    handle.RemoveAt(handle.Count() - 1);
    thread.AddComment(Record({.id = "c4"}));
    // The rows are c1, c2, loading, c3, c4. The missing loading row is skipped and the older one
    // between c2 and c3 is removed; c4, now last, must not be taken in its place.
    thread.RemoveLoading();
    EXPECT_EQ(Describe(thread.ListData()), (Lines{"top c1", "top c2", "top c3", "top c4"}));

    replies.Init(Record({.id = "top"}), {});
    replies.AddLoading();
    replies.AddReply(Record({.id = "r1", .parent = "top"}), false);
    replies.RemoveLoading();
    EXPECT_EQ(Describe(replies.ListData()), (Lines{"top! top", "reply r1<top"}));
    // Ends the subscription while the local counter it refers to still exists.
    counting.Dispose();
}

// The like count follows good votes alone. A bad vote lowers it just when it replaces a good one,
// from 10 to 9, and otherwise leaves it at 10; revoking a bad vote leaves it too.
TEST_F(CommentViewModelsTest, VotesMoveTheRecordAndTheRowByOneAndExcludeEachOther) {
    enum class Vote { AddGood, AddBad, RevokeGood, RevokeBad };
    struct Case {
        const char* name;
        pb::Comment::REACTION_TYPE before;
        Vote vote;
        std::int64_t likes;
        pb::Comment::REACTION_TYPE after;
        bool good, bad;
    } cases[] = {
        {"good on nothing", pb::Comment::NONE, Vote::AddGood, 11, pb::Comment::LIKE, true, false},
        {"good after bad", pb::Comment::DISLIKE, Vote::AddGood, 11, pb::Comment::LIKE, true, false},
        {"bad after good", pb::Comment::LIKE, Vote::AddBad, 9, pb::Comment::DISLIKE, false, true},
        {"bad on nothing", pb::Comment::NONE, Vote::AddBad, 10, pb::Comment::DISLIKE, false, true},
        {"revoke good", pb::Comment::LIKE, Vote::RevokeGood, 9, pb::Comment::NONE, false, false},
        {"revoke bad", pb::Comment::DISLIKE, Vote::RevokeBad, 10, pb::Comment::NONE, false, false},
    };
    for (const auto& c : cases) {
        ThreadModel list(gifs);
        auto record = Record({.id = "c1"});
        record->set_like_count(10);
        // The earlier vote is set before Init, so the row starts out with it and not in a neutral
        // state.
        record->set_my_reaction(c.before);
        list.Init("t1", {record}, nullptr);
        switch (c.vote) {
            case Vote::AddGood: list.AddGoodComment("c1"); break;
            case Vote::AddBad: list.AddBadComment("c1"); break;
            case Vote::RevokeGood: list.RevokeGoodComment("c1"); break;
            case Vote::RevokeBad: list.RevokeBadComment("c1"); break;
        }
        const auto row = list.GetCommentViewModel("c1");
        // The test still holds the record given to Init and sees the vote on it directly. Record
        // and row are checked separately because the row keeps its own observable values.
        EXPECT_EQ(record->like_count(), c.likes) << c.name;
        EXPECT_EQ(record->my_reaction(), c.after) << c.name;
        EXPECT_EQ(row->goodCount.Value(), c.likes) << c.name;
        EXPECT_EQ(row->isGood.Value(), c.good) << c.name;
        EXPECT_EQ(row->isBad.Value(), c.bad) << c.name;
    }
}

// The same record can be shown by the thread and by the open reply list, and the vote is sent to
// both. The first call moves the record from 5 to 6; the second finds it already liked, so it
// updates its own row without making the record 7.
TEST_F(CommentViewModelsTest, AVoteOnASharedRecordChangesItOnceAndEachRowOnce) {
    auto shared = Record({.id = "c1", .replies = 1});
    shared->set_like_count(5);
    thread.Init("t1", {shared}, nullptr);
    replies.Init(shared, {Record({.id = "r1", .parent = "c1"})});
    thread.AddGoodComment("c1");
    replies.AddGoodComment("c1", false);
    EXPECT_EQ(shared->like_count(), 6);
    EXPECT_EQ(thread.GetCommentViewModel("c1")->goodCount.Value(), 6);
    EXPECT_EQ(replies.GetCommentViewModel("c1")->goodCount.Value(), 6);

    // A comment the list does not hold changes nothing; a count at the top stays there.
    thread.AddGoodComment("missing");
    shared->set_like_count(std::numeric_limits<std::int64_t>::max());
    thread.AddGoodComment("c1");
    EXPECT_EQ(shared->like_count(), std::numeric_limits<std::int64_t>::max());
    // LIKE gives the call a vote to revoke. Subtracting one from the smallest value would be
    // signed overflow, which is undefined, so the count has to stay where it is.
    shared->set_like_count(std::numeric_limits<std::int64_t>::min());
    shared->set_my_reaction(pb::Comment::LIKE);
    thread.RevokeGoodComment("c1");
    EXPECT_EQ(shared->like_count(), std::numeric_limits<std::int64_t>::min());
}

// Deletion replaces a row by a row of a deleted type at the same index. The rows around it stay,
// including the reply and the button below a deleted comment.
TEST_F(CommentViewModelsTest, DeletingTurnsTheRowIntoADeletedRowInPlace) {
    thread.Init("t1", {WithOwnerReply(Record({.id = "c1", .replies = 2}), {.id = "own", .parent = "c1"}), Record({.id = "c2"})},
                nullptr);
    // The id belongs to the nested owner's reply, so the deleted flag goes on that reply and the
    // comment around it remains undeleted.
    thread.DeleteComment("own");
    EXPECT_EQ(Describe(thread.ListData()), (Lines{"top c1", "replydeleted", "open c1 2件の返信を表示", "top c2"}));
    EXPECT_TRUE(thread.FetchedComments()[0]->post_user_comment().deleted());
    EXPECT_FALSE(thread.FetchedComments()[0]->deleted());
    // Init used ids 1 to 4, so the replacement is a new row with id 5 and does not inherit id 2.
    EXPECT_EQ(thread.ListData()[1]->id, 5u);
    thread.DeleteComment("c1");
    EXPECT_EQ(Describe(thread.ListData()), (Lines{"deleted", "replydeleted", "open c1 2件の返信を表示", "top c2"}));
    // An unknown id leaves the list as it is.
    thread.DeleteComment("missing");
    EXPECT_EQ(thread.ListData().Count(), 4);

    replies.Init(Record({.id = "top"}), {Record({.id = "r1", .parent = "top"})});
    replies.DeleteComment("top");
    replies.DeleteComment("r1");
    EXPECT_EQ(Describe(replies.ListData()), (Lines{"deleted", "replydeleted"}));
    // Deleting the top comment also marks the target record that the reply list holds.
    EXPECT_TRUE(replies.TargetComment()->deleted());
}

// While the count is zero no button is made. Once the record reports a reply, a button is
// inserted, and later changes rewrite its text.
TEST_F(CommentViewModelsTest, RefreshingTheReplyCountAddsTheButtonOnlyOnceThereAreReplies) {
    auto refused = WithOwnerReply(Record({.id = "c1"}), {.id = "own", .parent = "c1"});
    thread.Init("t1", {refused, Record({.id = "c2", .replies = 1})}, nullptr);
    thread.UpdateCommentCount("c1");
    EXPECT_EQ(Describe(thread.ListData()), (Lines{"top c1", "reply own<c1", "top c2", "open c2 1件の返信を表示"}));

    // The list shares this record with the test, so the new count is there before the call, which
    // then brings the rows in line with it.
    refused->set_comment_count(1);
    thread.UpdateCommentCount("c1");
    // The new button goes directly below the comment's row, above the owner's reply. Init places
    // it after the reply instead, so the order depends on how the button came about.
    EXPECT_EQ(Describe(thread.ListData()),
              (Lines{"top c1", "open c1 1件の返信を表示", "reply own<c1", "top c2", "open c2 1件の返信を表示"}));
    // Ids 1 to 4 went to the rows built by Init, so the inserted button has 5.
    EXPECT_EQ(thread.ListData()[1]->id, 5u);

    // An existing button is rewritten in place: the collection does not change.
    int changes = 0;
    auto counting = thread.ListData().ObserveAdd().Subscribe([&](const auto&) { ++changes; });
    refused->set_comment_count(2);
    thread.UpdateCommentCount("c1");
    EXPECT_EQ(Describe(thread.ListData())[1], "open c1 2件の返信を表示");
    EXPECT_EQ(changes, 0);
    thread.UpdateCommentCount("missing");
    EXPECT_EQ(thread.ListData().Count(), 5);
    counting.Dispose();
}

// Blocking takes a comment's row together with the owner's reply and the button below it, even
// though the reply has another writer.
TEST_F(CommentViewModelsTest, BlockingAWriterRemovesTheirCommentsWithWhatHangsUnderThem) {
    thread.Init("p1",
                {WithOwnerReply(Record({.id = "b1", .writer = "blocked", .replies = 2}), {.id = "own1", .writer = "owner", .parent = "b1"}),
                 Record({.id = "b2", .writer = "blocked", .deleted = true}),
                 WithOwnerReply(Record({.id = "k1", .writer = "kept", .replies = 1}), {.id = "own2", .writer = "owner", .parent = "k1"}),
                 Record({.id = "o1", .writer = "owner", .replies = 1})},
                nullptr);
    thread.RemoveCommentsByUserMid("blocked");
    // The three rows of b1 are gone, while the deleted row of b2 stays in place. Its record is
    // removed all the same, which leaves two fetched records, k1 and o1.
    EXPECT_EQ(Describe(thread.ListData()),
              (Lines{"deleted", "top k1", "reply own2<k1", "open k1 1件の返信を表示", "top o1", "open o1 1件の返信を表示"}));
    EXPECT_EQ(thread.FetchedComments().size(), 2u);

    // The post's owner: their own comment goes, their replies under other users' comments stay.
    thread.RemoveCommentsByUserMid("owner");
    EXPECT_EQ(Describe(thread.ListData()), (Lines{"deleted", "top k1", "reply own2<k1", "open k1 1件の返信を表示"}));

    // In a reply list every reply of theirs goes, and the top row when they wrote it.
    replies.Init(Record({.id = "k1", .writer = "kept"}),
                 {Record({.id = "r1", .writer = "owner", .parent = "k1"}), Record({.id = "r2", .writer = "x", .parent = "k1"}),
                  Record({.id = "r3", .writer = "owner", .parent = "k1"})});
    // The two replies to remove stand on either side of one that stays, so the removal has to cope
    // with indices that shift.
    replies.RemoveCommentsByUserMid("owner");
    EXPECT_EQ(Describe(replies.ListData()), (Lines{"top! k1", "reply r2<k1"}));
    EXPECT_EQ(replies.FetchedReplies().size(), 1u);
    replies.RemoveCommentsByUserMid("kept");
    EXPECT_EQ(Describe(replies.ListData()), (Lines{"reply r2<k1"}));
    // The row goes, but the list keeps its target record, so the list still knows which comment it
    // belongs to.
    EXPECT_NE(replies.TargetComment(), nullptr);

    // A record without a writer never matches an empty mid.
    ThreadModel anonymous(gifs);
    auto nobody = Record({.id = "n1"});
    // MakeComment fills in a profile, so it has to be cleared. An unset protobuf message reads as
    // its default, whose mid is empty and would equal the empty argument in a plain comparison.
    nobody->clear_writer_profile();
    anonymous.Init("t", {nobody}, nullptr);
    anonymous.RemoveCommentsByUserMid("");
    EXPECT_EQ(Describe(anonymous.ListData()), (Lines{"top n1"}));
}

// An id given up by a replaced row is not used again until Dispose resets the counter.
TEST_F(CommentViewModelsTest, RowIdsKeepRisingUntilTheListIsEmptiedAndThenStartAtOne) {
    const auto post = Post("caption", {});
    thread.Init("p1", {Record({.id = "c1"})}, post.get());
    thread.InsertComment(Record({.id = "c2"}));
    thread.DeleteComment("c1");
    thread.AddLoading();
    // The caption has 1, c1 had 2 and c2 got 3. Deleting c1 replaced row 2 by row 4, and the
    // loading row took 5.
    EXPECT_EQ(CommentRows::Ids(thread.ListData()), (std::vector<std::uint64_t>{1, 3, 4, 5}));
    thread.Dispose();
    EXPECT_EQ(thread.ListData().Count(), 0);
    EXPECT_EQ(thread.ListIndex(), 0u);
    EXPECT_TRUE(thread.TargetId().empty());
    EXPECT_TRUE(thread.FetchedComments().empty());
    EXPECT_FALSE(thread.HasNext());
    // The same object can be filled again after Dispose, and nothing of the earlier target carries
    // over.
    thread.Init("p2", {Record({.id = "c3"})}, nullptr);
    EXPECT_EQ(CommentRows::Ids(thread.ListData()), (std::vector<std::uint64_t>{1}));

    replies.Init(Record({.id = "top"}), {Record({.id = "r1", .parent = "top"})});
    // Setting a last id gives Dispose a next page to forget, so the HasNext check below means
    // something.
    replies.SetLastId("next");
    replies.UpdateTargetComment(Record({.id = "top", .text = "edited"}));
    // Updating the target builds a new top row with id 3 in front of the untouched reply with id
    // 2.
    EXPECT_EQ(CommentRows::Ids(replies.ListData()), (std::vector<std::uint64_t>{3, 2}));
    EXPECT_EQ(Describe(replies.ListData()), (Lines{"top! top", "reply r1<top"}));
    replies.Dispose();
    EXPECT_EQ(replies.TargetComment(), nullptr);
    EXPECT_FALSE(replies.HasNext());
    replies.Init(Record({.id = "other"}), {});
    EXPECT_EQ(CommentRows::Ids(replies.ListData()), (std::vector<std::uint64_t>{1}));
}

// Both lists are filled to their limit and then offered one more row.
TEST_F(CommentViewModelsTest, AFullListTakesNoFurtherPageAndCountsStopAtTheirEnds) {
    // Capturing starts before the lists are filled, so a warning that came too early would also be
    // counted.
    Engine::Testing::LogCapture logs;
    replies.Init(Record({.id = "top"}), {});
    replies.SetLastId("more");
    // Counting starts at 1 because the top row already takes one of the MaxRows places.
    for (int i = 1; i < CommentReplyModel::MaxRows; ++i)
        replies.AddReply(Record({.id = "r" + std::to_string(i), .parent = "top"}), false);
    ASSERT_EQ(replies.ListData().Count(), CommentReplyModel::MaxRows);
    replies.AddReply(Record({.id = "over", .parent = "top"}), false);
    EXPECT_EQ(replies.ListData().Count(), CommentReplyModel::MaxRows);
    // A refused row also ends paging despite the last id set above. Otherwise the list would go on
    // asking for pages it cannot hold.
    EXPECT_FALSE(replies.HasNext());
    // The refused reply leaves no record behind either, so rows and records agree.
    EXPECT_EQ(replies.GetComment("over"), nullptr);
    EXPECT_EQ(logs.Count(Engine::LogType::Warning), 1u);

    replies.TargetComment()->set_comment_count(std::numeric_limits<std::int32_t>::max());
    // This call passes true, unlike those above. The target's count already stands at the largest
    // int32, where one more would overflow, so it must stay.
    replies.AddReply(Record({.id = "mine", .parent = "top"}), true);
    EXPECT_EQ(replies.TargetComment()->comment_count(), std::numeric_limits<std::int32_t>::max());

    thread.Init("t1", {}, nullptr);
    thread.SetLastId("more");
    // Each comment has no replies and gives exactly one row, and there is no caption row, so this
    // loop starts at 0.
    for (int i = 0; i < ThreadModel::MaxRows; ++i) thread.AddComment(Record({.id = "c" + std::to_string(i)}));
    thread.AddComment(Record({.id = "over"}));
    EXPECT_EQ(thread.ListData().Count(), ThreadModel::MaxRows);
    EXPECT_FALSE(thread.HasNext());
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "The thread list holds 5000 rows"));
}

// The text needs no list, so the function is called on the class and the test does without the
// fixture.
TEST(CommentCountTextTest, TheButtonWritesTheCountShortFollowedByItsWords) {
    struct Case {
        std::int64_t count;
        // 9999 is the last count written in full; 10000 switches to 万 and drops the zero decimal.
        // 123456789 is about 1.23 units of 億 and is written as 1.2億.
        const char* text;
    } cases[] = {{1, "1件の返信を表示"}, {3, "3件の返信を表示"}, {9999, "9999件の返信を表示"}, {10000, "1万件の返信を表示"},
                 {123456789, "1.2億件の返信を表示"}};
    for (const auto& c : cases) EXPECT_EQ(ThreadModel::CreateCommentCountText(c.count), c.text) << c.count;
}

}  // namespace
}  // namespace CommentViewModelTesting
