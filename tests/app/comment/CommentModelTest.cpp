// The comment model against the local server: paging threads and replies with the loading row,
// the end of paging (an empty cursor, NOT_FOUND, a full list), reopened replies without a request,
// posting with its insertion rules and refusals, votes applied once to a record two lists share,
// the daily like cap, deletes, blocks, and requests that outlive their list or the model.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/comment/Model.h"
#include "app/post/PostInfo.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserFanModel.h"
#include "engine/core/Exceptions.h"
#include "engine/tasks/CancellationToken.h"
#include "localserver/CommentStore.h"
#include "localserver/SeedFile.h"
#include "proto/comment.pb.h"
#include "tests/app/comment/CommentRowsSupport.h"
#include "tests/app/user/UserServerFixture.h"

namespace CommentModelTesting {
namespace {

using CommentRows::Describe;
using CommentRows::Lines;
using Tamsine::Comment::Model;

// These paths are the keys under which the server's script queues outcomes and records calls, so
// they must match the full gRPC method names exactly.
constexpr const char* FetchMethod = "/pb.CommentService/FetchPostComment";
constexpr const char* ThreadMethod = "/pb.CommentService/FetchThreadComment";
constexpr const char* PostMethod = "/pb.CommentService/PostComment";
constexpr const char* LikeMethod = "/pb.CommentService/LikeToComment";
constexpr const char* DeleteMethod = "/pb.CommentService/DeleteComment";
constexpr auto News = pb::CommentTargetId::kNewsId;
constexpr auto PostTarget = pb::CommentTargetId::kPostId;

// Each test gets its own server and model. The usual order is to seed comments, open a thread, act
// on the model, then compare two things: the rows, written out as text lines, and the requests the
// server recorded. Seeding has to come before Open, because a list holds only what its pages
// brought or what was posted through the model.
class CommentModelTest : public UserServerFixtures::UserServerFixture {
protected:
    void SetUp() override {
        UserServerFixture::SetUp();
        // The posting tests depend on both entries: "p1" is the post they comment on, and
        // "badword" is what makes a text come back as NG_WORD.
        const auto problems = LocalServer::ApplySeedText(
            *server, R"({"posts": ["p1"], "ngwords": ["badword"]})");
        ASSERT_TRUE(problems.empty()) << problems.front();
        // The lambda reads the fixture's session each time it is called, so the model must not
        // outlive the fixture.
        model = std::make_unique<Model>([this] { return session; }, gifs);
    }
    void TearDown() override {
        // The model goes before the base fixture is torn down, while the session its lambda reads
        // is still in place. After a test that already reset it, this does nothing.
        model.reset();
        UserServerFixture::TearDown();
    }

    // A comment on the news notice "n1" (or another target), `minute` minutes into the day.
    void Seed(const std::string& id, int minute, const std::string& parent = {}, const std::string& writer = "w",
              std::int64_t likes = 0, const std::string& newsId = "n1") {
        pb::Comment comment;
        comment.set_comment_id(id);
        comment.mutable_target_id()->set_news_id(newsId);
        // An empty parent makes a top-level comment; otherwise this one becomes a reply to the
        // comment with that id.
        comment.set_target_comment_id(parent);
        comment.set_comment("text of " + id);
        // Milliseconds, so minute 3 adds 180000. The time decides the order: a thread sorted by
        // NEW starts with the highest minute, while replies start with the lowest.
        comment.set_create_time(1767225600000 + minute * 60000LL);
        comment.set_like_count(likes);
        comment.mutable_writer_profile()->set_mid(writer);
        const auto problem = server->comments().Seed(comment);
        // A fatal assertion leaves only this helper. The test is marked as failed, but its body
        // goes on.
        ASSERT_FALSE(problem) << *problem;
    }
    void SeedMany(int count) {
        // Starting at 101 keeps the ids at equal length and in time order: SeedMany(25) makes
        // c101, the oldest, to c125, the newest.
        for (int i = 1; i <= count; ++i) Seed("c" + std::to_string(100 + i), i);
    }
    void Open(pb::CommentTargetId::TargetCase kind = News, const std::string& id = "n1", pb::SORT_TYPE sort = pb::NEW,
              std::shared_ptr<Tamsine::Post::PostInfo> post = nullptr) {
        Await(model->InitThreadData(kind, id, sort, std::move(post), {}));
    }
    Lines Thread() const { return Describe(model->ThreadDisplayCollection()); }
    // Returns a copy of the request sent by the call at this index, counted from 0 over the whole
    // test, so the page loaded by the first Open is index 0.
    template <class Request>
    Request Sent(const char* method, std::size_t index) {
        const auto calls = server->rpcScript().CallsOf(method);
        // Fatal assertions work only in functions that return void, so a missing call is recorded
        // here and the next line returns an empty request instead of reading past the end.
        EXPECT_GT(calls.size(), index);
        if (calls.size() <= index || !calls[index].request) return {};
        // A cast to a reference throws std::bad_cast when the method was called with another
        // request type.
        return dynamic_cast<const Request&>(*calls[index].request);
    }
    // Starts a call whose answer waits until the method is released.
    void HoldNext(const char* method) {
        // Has to be queued before the call it should hold. The test then starts the call, waits
        // with WaitHeld, looks at the state in between, and lets the answer go with Release.
        LocalServer::RpcOutcome held;
        held.hold = true;
        server->rpcScript().Enqueue(method, held);
    }
    // True once the server is holding a call, which means the request has really been sent.
    // Checking the in-between state earlier could miss it.
    bool WaitHeld(const char* method) {
        return clock.PumpUntil([&] { return server->rpcScript().HeldCount(method) > 0; }, 30);
    }
    // Posts a text comment and returns the result. With an empty replyTo it goes to the thread,
    // otherwise below that comment.
    pb::PostCommentResponse::ResultType Say(const std::string& text, const std::string& replyTo = {},
                                            const std::string& target = "n1") {
        return Await(model->PostComment(target, Model::PostType::Comment, text, replyTo, {}));
    }
    std::shared_ptr<Tamsine::Comment::CommentThreadTopItemData> Row(const Tamsine::Comment::RowCollection& rows,
                                                                    const std::string& id) {
        // A list mixes row types, such as loading rows and rows that open replies. The cast passes
        // over those, and null comes back when no comment row has the id.
        for (const auto& row : rows)
            if (auto comment = std::dynamic_pointer_cast<Tamsine::Comment::CommentThreadTopItemData>(row);
                comment && comment->commentId == id)
                return comment;
        return nullptr;
    }

    // Declared ahead of the model, which is built with it: members are destroyed in reverse order,
    // so the model goes first.
    CommentRows::BannedGifs gifs;
    std::unique_ptr<Model> model;
};

TEST_F(CommentModelTest, TwentyFiveCommentsComeAsTenTenAndFiveAndNothingIsSentAfterTheLastPage) {
    SeedMany(25);
    Open();
    EXPECT_EQ(model->ThreadDisplayCollection().Count(), 10);
    // Newest first: the first page runs from c125 down to c116.
    EXPECT_EQ(Thread().front(), "top c125");
    EXPECT_TRUE(model->CanMoreLoadThread());
    const auto first = Sent<pb::FetchPostCommentRequest>(FetchMethod, 0);
    EXPECT_EQ(first.limit(), 10);
    EXPECT_EQ(first.sort_type(), pb::NEW);
    EXPECT_TRUE(first.last_id().empty());
    EXPECT_EQ(first.target_id().news_id(), "n1");
    // The debug text names only fields that are set, so this shows that the request carries no
    // target_post_id at all.
    EXPECT_EQ(first.ShortDebugString().find("target_post_id"), std::string::npos);

    Await(model->MoreLoadThreadData({}));
    // The cursor is the id of the last comment on the page before.
    EXPECT_EQ(Sent<pb::FetchPostCommentRequest>(FetchMethod, 1).last_id(), "c116");
    EXPECT_EQ(model->ThreadDisplayCollection().Count(), 20);
    Await(model->MoreLoadThreadData({}));
    EXPECT_EQ(model->ThreadDisplayCollection().Count(), 25);
    EXPECT_EQ(Thread().back(), "top c101");
    EXPECT_FALSE(model->CanMoreLoadThread());
    Await(model->MoreLoadThreadData({}));
    // One call from Open and two from the next pages; the third MoreLoadThreadData sent nothing.
    EXPECT_EQ(CallsOf(FetchMethod), 3u);
    // The two loading rows took ids 11 and 22.
    EXPECT_EQ(CommentRows::Ids(model->ThreadDisplayCollection()).back(), 27u);
}

TEST_F(CommentModelTest, AFirstPageWithoutACursorEndsPagingAndSCORESortsByGoods) {
    // Likes run against time here: sorted by NEW the order would be low, mid, high, the exact
    // reverse of what SCORE must give.
    Seed("low", 3, {}, "w", 1);
    Seed("high", 1, {}, "w", 9);
    Seed("mid", 2, {}, "w", 5);
    Open(News, "n1", pb::SCORE);
    EXPECT_EQ(Thread(), (Lines{"top high", "top mid", "top low"}));
    EXPECT_FALSE(model->CanMoreLoadThread());
    Await(model->MoreLoadThreadData({}));
    EXPECT_EQ(CallsOf(FetchMethod), 1u);

    // A target without comments, and a post the server does not know: an empty list either way.
    Open(News, "empty");
    EXPECT_EQ(model->ThreadDisplayCollection().Count(), 0);
    Open(PostTarget, "no-such-post");
    EXPECT_EQ(model->ThreadDisplayCollection().Count(), 0);
    EXPECT_FALSE(model->CanMoreLoadThread());
}

TEST_F(CommentModelTest, ANextPageAnsweredNotFoundAddsNothingAndEndsPaging) {
    SeedMany(15);
    Open();
    // Replaces the real cursor, c106, with an id the server does not have, so that the next page
    // is answered NOT_FOUND.
    model->Thread()->SetLastId("gone");
    Await(model->MoreLoadThreadData({}));
    EXPECT_EQ(model->ThreadDisplayCollection().Count(), 10);
    EXPECT_EQ(Thread().back(), "top c106");
    // Five older comments are still on the server, but NOT_FOUND counts as the end of the list and
    // not as an error to try again.
    EXPECT_FALSE(model->CanMoreLoadThread());
    EXPECT_FALSE(model->IsMoreLoadingThread());
}

TEST_F(CommentModelTest, TheLoadingRowShowsOnlyWhileAPageLoadsAndARepeatedRequestSendsNothing) {
    SeedMany(15);
    Open();
    HoldNext(FetchMethod);
    auto loading = model->MoreLoadThreadData({});
    ASSERT_TRUE(WaitHeld(FetchMethod));
    EXPECT_EQ(Thread().back(), "loading");
    // While a page is out the thread reports that it cannot load more, so the second request below
    // is complete as soon as it returns.
    EXPECT_FALSE(model->CanMoreLoadThread());
    auto repeated = model->MoreLoadThreadData({});
    EXPECT_TRUE(repeated.IsCompleted());
    server->rpcScript().Release(FetchMethod);
    Await(std::move(loading));
    // The page of Open and the held one; the repeated request never reached the server.
    EXPECT_EQ(CallsOf(FetchMethod), 2u);
    const auto rows = Thread();
    EXPECT_EQ(rows.size(), 15u);
    // Index 10 is where the loading row stood. It was taken out before the new page went in, so
    // c105 follows c106 directly.
    EXPECT_EQ(rows[10], "top c105");
    EXPECT_EQ(rows.back(), "top c101");
    EXPECT_FALSE(model->IsMoreLoadingThread());
}

TEST_F(CommentModelTest, AFailedOrCancelledPageLeavesListAndCursorForAnotherTry) {
    SeedMany(15);
    Open();
    LocalServer::RpcOutcome failure;
    // Unlike NOT_FOUND, this code does not end paging: rows and cursor stay as they were.
    failure.code = grpc::StatusCode::UNAVAILABLE;
    server->rpcScript().Enqueue(FetchMethod, failure);
    Await(model->MoreLoadThreadData({}));
    EXPECT_EQ(model->ThreadDisplayCollection().Count(), 10);
    EXPECT_TRUE(model->CanMoreLoadThread());

    HoldNext(FetchMethod);
    Engine::CancellationTokenSource cancel;
    auto cancelled = model->MoreLoadThreadData(cancel.Token());
    ASSERT_TRUE(WaitHeld(FetchMethod));
    // Cancelled before the release, so the answer meets a token that is already cancelled and its
    // five comments are dropped.
    cancel.Cancel();
    server->rpcScript().Release(FetchMethod);
    Await(std::move(cancelled));
    EXPECT_EQ(model->ThreadDisplayCollection().Count(), 10);
    EXPECT_TRUE(model->CanMoreLoadThread());

    Await(model->MoreLoadThreadData({}));
    // The cursor still pointed at c106 after both misses, so this try brings c105 to c101 with no
    // gap and no duplicate.
    EXPECT_EQ(model->ThreadDisplayCollection().Count(), 15);
}

TEST_F(CommentModelTest, RepliesPageOnTheirOwnTargetAndReopenWithoutARequest) {
    Seed("top", 1);
    // Replies r101 to r112 are each a minute apart and all later than their parent.
    for (int i = 1; i <= 12; ++i) Seed("r" + std::to_string(100 + i), 1 + i, "top");
    Open();
    // A comment with replies takes two rows in the thread: its own, and one that opens the replies
    // and shows their count.
    EXPECT_EQ(Thread(), (Lines{"top top", "open top 12件の返信を表示"}));
    auto replies = Await(model->LoadReply(News, "n1", "top", {}));
    ASSERT_NE(replies, nullptr);
    // Held as a reference through the next page and the reopening, so the later checks also show
    // that the same collection is filled further and not replaced.
    const auto& rows = model->GetThreadReplyCollection("top");
    // The parent at the head plus the first ten replies.
    EXPECT_EQ(rows.Count(), 11);
    EXPECT_EQ(Describe(rows[0]), "top! top");
    EXPECT_EQ(Describe(rows[1]), "reply r101<top");
    // Thread and reply list share one record, not two equal copies, so a change made through one
    // is seen in the other.
    EXPECT_EQ(replies->TargetComment(), model->Thread()->GetComment("top"));
    EXPECT_TRUE(model->CanMoreLoadReply("top"));
    EXPECT_FALSE(model->CanMoreLoadReply("other"));
    // Asking for replies that were never loaded gives an empty collection.
    EXPECT_EQ(model->GetThreadReplyCollection("other").Count(), 0);

    // The next page goes to the target the first one went to, whatever the model's kind is now.
    model->SetTargetType(PostTarget);
    Await(model->MoreLoadReply("top", {}));
    const auto next = Sent<pb::FetchThreadCommentRequest>(ThreadMethod, 1);
    EXPECT_EQ(next.target_id().news_id(), "n1");
    EXPECT_EQ(next.last_id(), "r110");
    EXPECT_EQ(next.limit(), 10);
    // 11 rows plus r111 and r112.
    EXPECT_EQ(rows.Count(), 13);
    EXPECT_FALSE(model->CanMoreLoadReply("top"));
    Await(model->MoreLoadReply("top", {}));
    EXPECT_EQ(CallsOf(ThreadMethod), 2u);

    const auto topId = rows[0]->id;
    auto again = Await(model->LoadReply(News, "n1", "top", {}));
    EXPECT_EQ(again, replies);
    EXPECT_EQ(CallsOf(ThreadMethod), 2u);
    EXPECT_EQ(rows.Count(), 13);
    // Reopening gives the head row a higher id although its text and the number of rows stay the
    // same.
    EXPECT_GT(rows[0]->id, topId);
    EXPECT_EQ(Describe(rows[0]), "top! top");
}

TEST_F(CommentModelTest, RepliesOpenedDirectlyFetchTheirCommentAndNothingForAnUnknownOne) {
    Seed("top", 1);
    Seed("r1", 2, "top");
    // No thread has been opened, so the parent is not known locally and LoadReply has to get it
    // along with the replies.
    model->Clear();
    auto replies = Await(model->LoadReply(News, "n1", "top", {}));
    ASSERT_NE(replies, nullptr);
    EXPECT_EQ(Describe(replies->ListData()), (Lines{"top! top", "reply r1<top"}));
    // Clear had unset the kind; LoadReply sets it from its own argument.
    EXPECT_EQ(model->TargetType(), News);
    EXPECT_EQ(model->FindComment("r1")->comment(), "text of r1");
    EXPECT_EQ(Await(model->LoadReply(News, "n1", "nobody", {})), nullptr);
    // The failed load leaves no empty reply model behind.
    EXPECT_EQ(model->ReplyModel("nobody"), nullptr);
}

TEST_F(CommentModelTest, AReplyPostedBeforeTheLastPageWaitsForItAndCountsComeFromTheServer) {
    Seed("top", 1);
    for (int i = 1; i <= 11; ++i) Seed("r" + std::to_string(100 + i), 1 + i, "top");
    Open();
    auto replies = Await(model->LoadReply(News, "n1", "top", {}));
    ASSERT_NE(replies, nullptr);
    const auto record = model->FindComment("top");
    EXPECT_EQ(record->comment_count(), 11);
    EXPECT_EQ(Say("early", "top"), pb::PostCommentResponse::SUCCESS);
    // Still the head and ten replies: r111 has not been loaded, and showing "early" now would put
    // it ahead of an older reply.
    EXPECT_EQ(replies->ListData().Count(), 11);
    EXPECT_EQ(record->comment_count(), 11);

    Await(model->MoreLoadReply("top", {}));
    // The last page brings r111 and "early" together, 11 + 2 = 13, so the posted reply appears
    // once.
    EXPECT_EQ(replies->ListData().Count(), 13);
    // The server chose this reply's id, so only the kind of row is compared. The trailing space
    // tells it from "replydeleted".
    EXPECT_EQ(Describe(replies->ListData()[12]).substr(0, 6), "reply ");
    EXPECT_EQ(Say("late", "top"), pb::PostCommentResponse::SUCCESS);
    // With paging at its end, a new reply is appended at once.
    EXPECT_EQ(replies->ListData().Count(), 14);
    // Eleven seeded replies and two posted ones make 13, but the record says 12: it is no tally of
    // the posts made here.
    EXPECT_EQ(record->comment_count(), 12);
    // The row that opens the replies takes its number from the record only when told to, here
    // going from 11 to 12.
    model->UpdateCommentCount("top");
    EXPECT_EQ(Thread(), (Lines{"top top", "open top 12件の返信を表示"}));
    const auto sent = Sent<pb::PostCommentRequest>(PostMethod, 1);
    EXPECT_EQ(sent.target_comment_id(), "top");
    EXPECT_EQ(sent.comment(), "late");
    EXPECT_TRUE(sent.giphy_url().empty());
    EXPECT_EQ(sent.target_id().news_id(), "n1");
}

TEST_F(CommentModelTest, APostedCommentLandsBelowTheCaptionAndRefusalsChangeNothing) {
    // The owner model is given a pointer to this object, so it is declared first and destroyed
    // last.
    Tamsine::UserFanModel fans{{}};
    pb::UserProfileSummary owner;
    owner.set_mid("owner");
    auto ownerModel = std::make_shared<Tamsine::ClientUser::ClientUserModel>(owner, &fans, nullptr, nullptr, false);
    using Tamsine::Post::PostInfo;
    // Apart from the id, the owner and the text "caption", the arguments are neutral filler. The
    // caption is what gives the thread its first row.
    auto post = std::make_shared<PostInfo>("p1", "", pb::NoPostReasonType::NONE, PostInfo::ThumbInfos{}, 0, "", false, false,
                                           ownerModel, ownerModel, nullptr, 0, 0, PostInfo::PostType::Solo, nullptr,
                                           pb::PostLabelType::NONE, 0, 0, false, false, pb::MixMashUpPublishOption::ALL,
                                           pb::MixMashUpPublishOption::ALL, "", "caption", std::vector<std::string>{}, 0);
    Open(PostTarget, "p1", pb::NEW, post);
    EXPECT_EQ(Thread(), (Lines{"caption"}));
    EXPECT_EQ(Say("first", {}, "p1"), pb::PostCommentResponse::SUCCESS);
    EXPECT_EQ(Say("second", {}, "p1"), pb::PostCommentResponse::SUCCESS);
    const auto rows = Thread();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "caption");
    // Skips the four characters of "top " to get the id. The later post sits directly under the
    // caption and pushes the first one down.
    EXPECT_EQ(model->FindComment(rows[1].substr(4))->comment(), "second");
    EXPECT_EQ(Sent<pb::PostCommentRequest>(PostMethod, 0).target_id().post_id(), "p1");

    std::string thousand, thousandAndOne;
    // One emoji is a single code point but four bytes in UTF-8 and two units in UTF-16. That 1000
    // of them pass and 1001 do not shows that the limit counts code points.
    for (int i = 0; i < 1000; ++i) thousand += "😀";
    thousandAndOne = thousand + "😀";
    EXPECT_EQ(Say("a badword here", {}, "p1"), pb::PostCommentResponse::NG_WORD);
    EXPECT_EQ(Say(thousandAndOne, {}, "p1"), pb::PostCommentResponse::NONE);
    EXPECT_EQ(Say("to nobody", "no-such-comment", "p1"), pb::PostCommentResponse::NOT_FOUND);
    // The caption and two comments: none of the three refusals left a row behind.
    EXPECT_EQ(model->ThreadDisplayCollection().Count(), 3);
    EXPECT_EQ(Say(thousand, {}, "p1"), pb::PostCommentResponse::SUCCESS);
    EXPECT_EQ(model->ThreadDisplayCollection().Count(), 4);

    const std::string gif = "https://media.example/v1/gif-id/200w.gif?is_verified=true";
    EXPECT_EQ(Await(model->PostComment("p1", Model::PostType::Gif, gif, {}, {})), pb::PostCommentResponse::SUCCESS);
    // The GIF is the latest call. Its address travels in giphy_url and the text stays empty, and
    // the row below keeps the same split.
    const auto sentGif = Sent<pb::PostCommentRequest>(PostMethod, CallsOf(PostMethod) - 1);
    EXPECT_EQ(sentGif.giphy_url(), gif);
    EXPECT_TRUE(sentGif.comment().empty());
    const auto gifRow =
        std::dynamic_pointer_cast<Tamsine::Comment::CommentThreadTopItemData>(model->ThreadDisplayCollection()[1]);
    ASSERT_NE(gifRow, nullptr);
    EXPECT_EQ(gifRow->gifUrl, gif);
    EXPECT_TRUE(gifRow->comment.empty());

    // A cancelled post answers NONE and adds nothing.
    Engine::CancellationTokenSource cancel;
    cancel.Cancel();
    EXPECT_EQ(Await(model->PostComment("p1", Model::PostType::Comment, "late", {}, cancel.Token())),
              pb::PostCommentResponse::NONE);
    // Caption, "first", "second", the long text and the GIF make five; "late" is not among them.
    EXPECT_EQ(model->ThreadDisplayCollection().Count(), 5);
}

TEST_F(CommentModelTest, VotesChangeOnlyAfterTheServerAcceptsAndExcludeEachOther) {
    Seed("c1", 1, {}, "w", 4);
    Open();
    const auto record = model->FindComment("c1");
    const auto row = Row(model->ThreadDisplayCollection(), "c1");
    // Plain int, because the four failure actions each report an enum of their own and all are
    // collected in one list.
    std::vector<int> failures;
    auto failedLike = [&](pb::LikeToCommentResponse::ResultType r) { failures.push_back(r); };
    auto failedUnlike = [&](pb::UnlikeToCommentResponse::ResultType r) { failures.push_back(r); };
    auto failedBad = [&](pb::DislikeToCommentResponse::ResultType r) { failures.push_back(r); };
    auto failedUnBad = [&](pb::UnDislikeToCommentResponse::ResultType r) { failures.push_back(r); };

    Await(model->SendBad("c1", true, failedBad, failedUnBad));
    EXPECT_TRUE(row->isBad.Value());
    // Liking takes back the dislike: likes go from 4 to 5 and isBad is cleared in the same step.
    Await(model->SendGood("c1", true, failedLike, failedUnlike));
    EXPECT_EQ(record->like_count(), 5);
    EXPECT_EQ(row->goodCount.Value(), 5);
    EXPECT_TRUE(row->isGood.Value());
    EXPECT_FALSE(row->isBad.Value());
    // The other way round: the dislike withdraws the like, so the count returns from 5 to 4.
    Await(model->SendBad("c1", true, failedBad, failedUnBad));
    EXPECT_EQ(record->like_count(), 4);
    EXPECT_EQ(row->goodCount.Value(), 4);
    EXPECT_FALSE(row->isGood.Value());
    EXPECT_EQ(record->my_reaction(), pb::Comment::DISLIKE);

    // Refused: the server's reason goes to the failure action, nothing changes.
    Await(model->SendGood("c1", false, failedLike, failedUnlike));
    EXPECT_EQ(failures, (std::vector<int>{pb::UnlikeToCommentResponse::NOT_LIKED}));
    LocalServer::RpcOutcome failure;
    failure.code = grpc::StatusCode::UNAVAILABLE;
    server->rpcScript().Enqueue("/pb.CommentService/UnDislikeToComment", failure);
    Await(model->SendBad("c1", false, failedBad, failedUnBad));
    // A call that fails without an answer has no reason to pass on, so the action gets 0.
    EXPECT_EQ(failures, (std::vector<int>{pb::UnlikeToCommentResponse::NOT_LIKED, 0}));
    EXPECT_TRUE(row->isBad.Value());
    Await(model->SendBad("c1", false, failedBad, failedUnBad));
    EXPECT_FALSE(row->isBad.Value());
    // Taking back a dislike leaves the number of likes alone.
    EXPECT_EQ(record->like_count(), 4);

    // A comment no list holds sends nothing.
    Await(model->SendGood("elsewhere", true, failedLike, failedUnlike));
    // The single call is the accepted like of c1; taking a like back goes to a different method
    // and is not counted here.
    EXPECT_EQ(CallsOf(LikeMethod), 1u);
}

TEST_F(CommentModelTest, OneLikeSeenInTwoListsCountsOnceForTheRecordAndOnceForEachRow) {
    Seed("c1", 1, {}, "w", 7);
    Seed("r1", 2, "c1");
    Open();
    auto replies = Await(model->LoadReply(News, "n1", "c1", {}));
    ASSERT_NE(replies, nullptr);
    // The two rows are the one in the thread and the one at the head of the reply list.
    ASSERT_EQ(model->GetCommentEvaluable("c1").size(), 2u);
    Await(model->SendGood("c1", true, {}, {}));
    // Seven becomes 8. Raising the shared record once for each row would give 9.
    EXPECT_EQ(model->FindComment("c1")->like_count(), 8);
    EXPECT_EQ(Row(model->ThreadDisplayCollection(), "c1")->goodCount.Value(), 8);
    EXPECT_EQ(Row(replies->ListData(), "c1")->goodCount.Value(), 8);
    EXPECT_EQ(server->comments().Stored("c1")->like_count(), 8);
    Await(model->SendGood("c1", false, {}, {}));
    EXPECT_EQ(model->FindComment("c1")->like_count(), 7);
    EXPECT_EQ(Row(replies->ListData(), "c1")->goodCount.Value(), 7);
}

TEST_F(CommentModelTest, ALikePastTheDailyCapIsRefusedWithItsReason) {
    LocalServer::CommentLimits limits;
    // The like of c1 uses up the whole day's allowance, so the like of c2 is the first to be
    // refused.
    limits.commentLikeDaily = 1;
    server->comments().SetLimits(limits);
    Seed("c1", 1);
    Seed("c2", 2);
    Open();
    std::vector<int> failures;
    auto failed = [&](pb::LikeToCommentResponse::ResultType r) { failures.push_back(r); };
    Await(model->SendGood("c1", true, failed, {}));
    Await(model->SendGood("c2", true, failed, {}));
    // Exactly one entry: the first like succeeded and did not call the failure action.
    EXPECT_EQ(failures, (std::vector<int>{pb::LikeToCommentResponse::OVER_DAILY_COMMENT_LIKE_LIMIT}));
    EXPECT_EQ(model->FindComment("c2")->like_count(), 0);
    EXPECT_FALSE(Row(model->ThreadDisplayCollection(), "c2")->isGood.Value());
}

TEST_F(CommentModelTest, DeletingTurnsOwnCommentsIntoDeletedRowsInEveryList) {
    // The server deletes a comment only for its writer, here the signed-in user; the refusal for
    // "theirs" below shows the other side.
    Seed("mine", 1, {}, "test-user");
    Seed("reply", 2, "mine", "test-user");
    Seed("theirs", 3, {}, "other");
    Open();
    auto replies = Await(model->LoadReply(News, "n1", "mine", {}));
    ASSERT_NE(replies, nullptr);
    EXPECT_TRUE(Await(model->DeleteComment("reply")));
    EXPECT_EQ(Describe(replies->ListData()), (Lines{"top! mine", "replydeleted"}));
    EXPECT_TRUE(Await(model->DeleteComment("mine")));
    // A deleted comment keeps its place as a "deleted" row, and the row that opens its replies
    // stays, so the replies can still be reached.
    EXPECT_EQ(Thread(), (Lines{"top theirs", "deleted", "open mine 1件の返信を表示"}));
    // The same deletion also changed the head of the reply list, which shows the same comment.
    EXPECT_EQ(Describe(replies->ListData()), (Lines{"deleted", "replydeleted"}));
    EXPECT_TRUE(model->FindComment("mine")->deleted());

    EXPECT_FALSE(Await(model->DeleteComment("theirs")));
    EXPECT_EQ(Thread().front(), "top theirs");
    EXPECT_FALSE(Await(model->DeleteComment("unknown")));
    // For "reply", "mine" and the refused "theirs". A comment the model does not hold is turned
    // down without a request.
    EXPECT_EQ(CallsOf(DeleteMethod), 3u);
    EXPECT_FALSE(model->FindComment("theirs")->deleted());
}

TEST_F(CommentModelTest, BlockingAUserRemovesTheirCommentsFromEveryListAndClearEmptiesAll) {
    Seed("b1", 1, {}, "blocked");
    Seed("k1", 2, {}, "kept");
    Seed("kr1", 3, "k1", "blocked");
    Seed("kr2", 4, "k1", "kept");
    Open();
    auto replies = Await(model->LoadReply(News, "n1", "k1", {}));
    ASSERT_NE(replies, nullptr);
    model->RemoveUserComment("blocked");
    // The label still says 2 although one reply is left in the list: removing rows does not change
    // the comment's count.
    EXPECT_EQ(Thread(), (Lines{"top k1", "open k1 2件の返信を表示"}));
    EXPECT_EQ(Describe(replies->ListData()), (Lines{"top! k1", "reply kr2<k1"}));

    model->Clear();
    EXPECT_EQ(model->ThreadDisplayCollection().Count(), 0);
    // The test still holds the reply model, so it outlives Clear, but its rows are emptied as
    // well. A screen that kept it shows nothing stale.
    EXPECT_EQ(replies->ListData().Count(), 0);
    EXPECT_EQ(model->ReplyModel("k1"), nullptr);
    EXPECT_EQ(model->TargetType(), pb::CommentTargetId::TARGET_NOT_SET);
    // The thread model exists even after Clear; only the reply models are dropped.
    EXPECT_NE(model->Thread(), nullptr);
}

TEST_F(CommentModelTest, RequestsThatOutliveTheirListOrTheModelTouchNothing) {
    SeedMany(15);
    Open();
    // A reset while a page loads, its token cancelled as the screens do: the page ends quietly.
    HoldNext(FetchMethod);
    Engine::CancellationTokenSource screen;
    auto page = model->MoreLoadThreadData(screen.Token());
    ASSERT_TRUE(WaitHeld(FetchMethod));
    screen.Cancel();
    model->Clear();
    // Clear ends the loading state at once, while the server is still holding the answer.
    EXPECT_FALSE(model->IsMoreLoadingThread());
    server->rpcScript().Release(FetchMethod);
    Await(std::move(page));
    // The late page found its token cancelled and put nothing into the emptied list.
    EXPECT_EQ(Thread().size(), 0u);
    EXPECT_FALSE(model->CanMoreLoadThread());

    // The model destroyed while its call is out.
    Open();
    HoldNext(FetchMethod);
    auto orphan = model->MoreLoadThreadData({});
    ASSERT_TRUE(WaitHeld(FetchMethod));
    // Destroyed while the request is still waiting, so whatever runs after the answer must not
    // touch the model's members.
    model.reset();
    server->rpcScript().Release(FetchMethod);
    // Only completion matters here: the request must neither hang nor crash once its model is
    // gone.
    EXPECT_TRUE(clock.PumpUntil([&] { return orphan.IsCompleted(); }, 30));
}

TEST_F(CommentModelTest, AnUnsupportedTargetKindEndsTheLoadWithItsFailure) {
    auto load = model->InitThreadData(static_cast<pb::CommentTargetId::TargetCase>(3), "n1", pb::NEW, nullptr, {});
    // The call itself does not throw; the failure is kept in the task and comes out when Result is
    // read.
    ASSERT_TRUE(clock.PumpUntil([&] { return load.IsCompleted(); }, 5));
    EXPECT_THROW(load.Result(), Engine::ArgumentOutOfRangeException);
    // The kind is checked before anything is sent.
    EXPECT_EQ(CallsOf(FetchMethod), 0u);
}

}  // namespace
}  // namespace CommentModelTesting
