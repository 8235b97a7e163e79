// The local server's comment calls over a seeded world: paging the top-level comments and a
// thread's replies, the orders, posting with the length rule, banned words and daily caps,
// deleting, and each account's exclusive good and bad votes.

#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "LocalServerFixture.h"
#include "localserver/CommentStore.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "proto/comment.grpc.pb.h"

namespace CommentServiceTesting {

using namespace LocalServer;
using namespace std::chrono_literals;
using Json = nlohmann::json;
using Texts = std::vector<std::string>;

// Wraps an id as the target of a post. The id is not checked, so tests also use it for a missing
// post and for an empty id.
pb::CommentTargetId PostTarget(const std::string& id) {
    pb::CommentTargetId target;
    target.set_post_id(id);
    return target;
}

// "owner" owns the wire post "own" and "other" is in its fan club; "plain" is a post whose owner
// the server does not know.
Json WorldSeed() {
    // The uid signs in, the mid names the account in comments and ownership. The picture address
    // ends in the uid, so a test can tell whose picture an answer carries.
    auto account = [](const std::string& uid, const std::string& name) {
        return Json{{"uid", uid},
                    {"signin", {{"profile", {{"mid", "mid-" + uid}, {"name", name}, {"thumbUrl", "https://t/" + uid}}}}}};
    };
    // The membership is seeded on the fan's account and names the owner's mid. "me" has none,
    // which gives the tests one writer inside the club and one outside.
    auto fan = account("other", "Other");
    fan["fanclubs"] = {{"mid-owner", "JOINED"}};
    // The owner of "own" is named only in the profile inside its image list; "plain" is a bare id.
    // The tests on deleting, on the owner's reply and on the fan mark all depend on this
    // difference.
    return {{"accounts", {account("me", "Me"), fan, account("owner", "Owner")}},
            {"posts", {"plain"}},
            {"wire_posts", {{{"postId", "own"}, {"imageList", {{{"imageId", "own-0"}, {"soloV2", {{"profile", {{"mid", "mid-owner"}}}}}}}}}}},
            {"ngwords", {"badword"}}};
}

// Each test starts with its own server, seeded with the world above and without comments. The
// helpers below wrap one gRPC call each and sign in by uid, so a test reads as a list of who does
// what; they check that the call itself went through and leave its result to the test. Time passes
// only when a test moves the clock.
class CommentServiceTest : public ::testing::Test {
protected:
    // The stub comes last because its channel needs the target of a running server.
    void SetUp() override {
        server = LocalServerTesting::StartServer(clock);
        ApplySeedText(*server, WorldSeed().dump());
        stub = pb::CommentService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
    }
    void TearDown() override { server->Shutdown(); }

    // Issues a token on each call, so helpers need no sign-in step before them and may be called
    // for several accounts in turn.
    std::string TokenOf(const std::string& uid) { return server->tokens().IssueToken(uid).token; }

    // Hands back the bare status, for tests in which the call itself is refused. An empty parent
    // makes a top-level comment, and text and GIF are both sent as given, even when the pair is
    // not allowed.
    grpc::Status TryPost(const std::string& uid, const pb::CommentTargetId& target, const std::string& text,
                         const std::string& parent, const std::string& gif, pb::PostCommentResponse& response) {
        pb::PostCommentRequest request;
        *request.mutable_target_id() = target;
        request.set_comment(text);
        request.set_giphy_url(gif);
        request.set_target_comment_id(parent);
        // The context is a temporary that lives to the end of this statement, which is long enough
        // because the call blocks until it is answered.
        return stub->PostComment(LocalServerTesting::CallContext(TokenOf(uid)).get(), request, &response);
    }
    // Expects the call to succeed but not the post: a banned word or a reached cap comes with an
    // OK status and is told by result(). Text that is too long fails the call itself and has to go
    // through TryPost.
    pb::PostCommentResponse Post(const std::string& uid, const std::string& text, const std::string& parent = {},
                                 const pb::CommentTargetId& target = PostTarget("own"), const std::string& gif = {}) {
        pb::PostCommentResponse response;
        const auto status = TryPost(uid, target, text, parent, gif, response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response;
    }
    // Posts and answers the new comment's id, one second later than the last.
    std::string Posted(const std::string& uid, const std::string& text, const std::string& parent = {}) {
        // The step gives each comment its own creation time, so the expected orders do not depend
        // on how ties are broken. Post alone leaves the clock where it is.
        clock->Advance(1s);
        const auto response = Post(uid, text, parent);
        EXPECT_EQ(response.result(), pb::PostCommentResponse::SUCCESS) << text;
        return response.comment().comment_id();
    }
    // An empty lastId asks for the first page; otherwise the page starts after that comment.
    // NOT_FOUND also arrives with an OK status, so callers have to look at result().
    pb::FetchPostCommentResponse Fetch(const std::string& uid, pb::SORT_TYPE sort, std::int32_t limit,
                                       const std::string& lastId = {}, const pb::CommentTargetId& target = PostTarget("own")) {
        pb::FetchPostCommentRequest request;
        *request.mutable_target_id() = target;
        request.set_sort_type(sort);
        request.set_limit(limit);
        request.set_last_id(lastId);
        pb::FetchPostCommentResponse response;
        const auto status = stub->FetchPostComment(LocalServerTesting::CallContext(TokenOf(uid)).get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response;
    }
    // The parent goes into target_comment_id, and the target has to be the one the parent was
    // written on. There is no sort type to choose here: replies come oldest first.
    pb::FetchThreadCommentResponse Thread(const std::string& uid, const std::string& parent, std::int32_t limit,
                                          const std::string& lastId = {},
                                          const pb::CommentTargetId& target = PostTarget("own")) {
        pb::FetchThreadCommentRequest request;
        *request.mutable_target_id() = target;
        request.set_target_comment_id(parent);
        request.set_limit(limit);
        request.set_last_id(lastId);
        pb::FetchThreadCommentResponse response;
        const auto status = stub->FetchThreadComment(LocalServerTesting::CallContext(TokenOf(uid)).get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response;
    }
    // The shared body of the calls that send nothing but a comment id. Request and Response are
    // named by the caller and must be those of the method passed, while Call is deduced. The
    // result becomes an int because each response type has its own enum.
    template <class Request, class Response, class Call>
    int Vote(const std::string& uid, const std::string& commentId, Call call) {
        Request request;
        request.set_comment_id(commentId);
        Response response;
        // The smart pointer is dereferenced first because it has no ->* of its own, and the inner
        // parentheses are needed because a call binds tighter than .* does.
        const auto status = ((*stub).*call)(LocalServerTesting::CallContext(TokenOf(uid)).get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response.result();
    }
    // The int compares directly with the enumerators of LikeToCommentResponse. A test must take
    // the enumerators of the matching response, since the compiler does not notice a mix-up
    // between ints.
    int Like(const std::string& uid, const std::string& id) {
        return Vote<pb::LikeToCommentRequest, pb::LikeToCommentResponse>(uid, id, &pb::CommentService::Stub::LikeToComment);
    }
    int Unlike(const std::string& uid, const std::string& id) {
        return Vote<pb::UnlikeToCommentRequest, pb::UnlikeToCommentResponse>(uid, id,
                                                                             &pb::CommentService::Stub::UnlikeToComment);
    }
    int Dislike(const std::string& uid, const std::string& id) {
        return Vote<pb::DislikeToCommentRequest, pb::DislikeToCommentResponse>(uid, id,
                                                                               &pb::CommentService::Stub::DislikeToComment);
    }
    // Takes back a bad vote only; after a good vote, or none, the answer is NOT_DISLIKED.
    int UnDislike(const std::string& uid, const std::string& id) {
        return Vote<pb::UnDislikeToCommentRequest, pb::UnDislikeToCommentResponse>(
            uid, id, &pb::CommentService::Stub::UnDislikeToComment);
    }
    // Not a vote, but the request has the same shape, so it goes through the same helper.
    int Delete(const std::string& uid, const std::string& id) {
        return Vote<pb::DeleteCommentRequest, pb::DeleteCommentResponse>(uid, id, &pb::CommentService::Stub::DeleteComment);
    }
    // The comment as `uid` sees it in the first page of the top-level list.
    pb::Comment SeenBy(const std::string& uid, const std::string& id) {
        // Looks only on "own", the default target, and only at top-level comments. A reply, or a
        // comment on another target, would be reported as not listed.
        const auto page = Fetch(uid, pb::NEW, 100);
        for (const auto& comment : page.comments())
            if (comment.comment_id() == id) return comment;
        // Not fatal, since the function returns a value; the test goes on with an empty comment,
        // whose fields then fail their own checks.
        ADD_FAILURE() << id << " is not listed";
        return {};
    }

    // Keeps the order of the page, so one comparison checks both which comments came and how they
    // were sorted.
    static Texts TextsOf(const google::protobuf::RepeatedPtrField<pb::Comment>& comments) {
        Texts texts;
        for (const auto& comment : comments) texts.push_back(comment.comment());
        return texts;
    }
    // Both ends are included and the direction follows from them: Numbered(25, 16) is "c25" down
    // to "c16", ten texts, and Numbered(1, 10) counts up.
    static Texts Numbered(int from, int to) {
        Texts texts;
        for (int i = from; from <= to ? i <= to : i >= to; from <= to ? ++i : --i) texts.push_back("c" + std::to_string(i));
        return texts;
    }

    // Created with the fixture and shared with the server in SetUp, so a change made here is what
    // the server's next reading of the time gives.
    std::shared_ptr<ManualServerClock> clock = std::make_shared<ManualServerClock>();
    std::unique_ptr<Server> server;
    std::unique_ptr<pb::CommentService::Stub> stub;
};

// Walks the whole list by cursor, then checks what lies beyond its end and the bounds of the page
// size.
TEST_F(CommentServiceTest, TwentyFiveCommentsComeAsTenTenAndFiveNewestFirst) {
    for (int i = 1; i <= 25; ++i) Posted("me", "c" + std::to_string(i));

    const auto first = Fetch("other", pb::NEW, 10);
    EXPECT_EQ(first.result(), pb::FetchPostCommentResponse::SUCCESS);
    EXPECT_EQ(TextsOf(first.comments()), Numbered(25, 16));
    // The cursor is the id of the last comment shown, here the tenth, and the next page begins
    // right after it.
    EXPECT_EQ(first.last_id(), first.comments(9).comment_id());
    const auto second = Fetch("other", pb::NEW, 10, first.last_id());
    EXPECT_EQ(TextsOf(second.comments()), Numbered(15, 6));
    const auto third = Fetch("other", pb::NEW, 10, second.last_id());
    EXPECT_EQ(TextsOf(third.comments()), Numbered(5, 1));
    // Only five were left for a page of ten, so no cursor is given; an empty last_id tells the
    // client to stop.
    EXPECT_EQ(third.last_id(), "");
    // Past the last comment the list is complete and empty.
    const auto after = Fetch("other", pb::NEW, 10, third.comments(4).comment_id());
    // A known cursor with nothing behind it is a success, unlike an unknown one, which is
    // NOT_FOUND.
    EXPECT_EQ(after.result(), pb::FetchPostCommentResponse::SUCCESS);
    EXPECT_EQ(after.comments_size(), 0);
    EXPECT_EQ(after.last_id(), "");

    // Page sizes are bounded: none asked gives the default, a huge one the most a page holds.
    EXPECT_EQ(Fetch("other", pb::NEW, 0).comments_size(), CommentStore::DefaultPageSize);
    // The 25 comments fit within the largest page, so asking for the int32 maximum brings them all
    // and leaves no cursor.
    const auto all = Fetch("other", pb::NEW, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(all.comments_size(), 25);
    EXPECT_EQ(all.last_id(), "");
}

// One real comment on "own" and one on a news item are needed first, so that a case can fail for
// its mismatch alone and not because nothing is stored.
TEST_F(CommentServiceTest, AnUnknownCursorOrTargetIsNotFound) {
    const auto mine = Posted("me", "on own");
    pb::CommentTargetId news;
    news.set_news_id("n-1");
    // The news item is not in the seed, yet it takes a comment, whereas an unseeded post is
    // NOT_FOUND in the cases below.
    Post("me", "on news", {}, news);
    const auto newsId = Fetch("me", pb::NEW, 10, {}, news).comments(0).comment_id();
    struct Case {
        const char* name;
        std::string lastId;
        pb::CommentTargetId target;
    };
    // The first three cases pair a good target with a bad cursor; the last three have no cursor,
    // so only the target can be the cause.
    const Case cases[] = {
        {"unknown cursor", "no-such-comment", PostTarget("own")},
        {"very long cursor", std::string(100000, 'x'), PostTarget("own")},
        {"cursor of another target", newsId, PostTarget("own")},
        {"unknown post", {}, PostTarget("missing")},
        {"empty post id", {}, PostTarget("")},
        {"no target", {}, pb::CommentTargetId{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto page = Fetch("me", pb::NEW, 10, c.lastId, c.target);
        EXPECT_EQ(page.result(), pb::FetchPostCommentResponse::NOT_FOUND);
        EXPECT_EQ(page.comments_size(), 0);
    }
    // The comment exists and only the reply cursor is unknown, so this checks the cursor of the
    // thread call by itself.
    EXPECT_EQ(Thread("me", mine, 10, "no-such-reply").result(), pb::FetchThreadCommentResponse::NOT_FOUND);
    const auto unknownThread = Thread("me", "no-such-comment", 10);
    EXPECT_EQ(unknownThread.result(), pb::FetchThreadCommentResponse::NOT_FOUND);
    EXPECT_FALSE(unknownThread.has_target_comment());
    // The thread is real but was written on "own"; asked for under the news item it is not found.
    EXPECT_EQ(Thread("me", mine, 10, {}, news).result(), pb::FetchThreadCommentResponse::NOT_FOUND);
}

TEST_F(CommentServiceTest, ScoreOrdersByGoodCountThenNewestAndPagesOverTies) {
    // The text repeats the id, so the expected lists below can be read as ids.
    auto seeded = [](const std::string& id, std::int64_t likes, std::int64_t time) {
        return Json{{"commentId", id},       {"targetId", {{"postId", "plain"}}}, {"comment", id},
                    {"likeCount", likes},    {"createTime", time},
                    {"writerProfile", {{"mid", "mid-other"}}}};
    };
    ApplySeedText(*server, Json{{"comments",
                                 {seeded("a", 5, 1000), seeded("b", 7, 2000), seeded("c", 5, 3000),
                                  seeded("d", 0, 4000), seeded("e", 7, 500), seeded("f", 5, 3000)}}}
                               .dump());
    const auto plain = PostTarget("plain");
    // SCORE puts the sevens first, b at 2000 before e at 500, then the fives f, c and a, then d
    // with none. c and f tie on likes and on time as well; f, seeded later and with the greater
    // id, comes first in both orders.
    EXPECT_EQ(TextsOf(Fetch("me", pb::SCORE, 10, {}, plain).comments()), (Texts{"b", "e", "f", "c", "a", "d"}));
    EXPECT_EQ(TextsOf(Fetch("me", pb::NEW, 10, {}, plain).comments()), (Texts{"d", "f", "c", "b", "a", "e"}));

    // Pages of two are cut after e, where the count drops from 7 to 5, and after c, in the middle
    // of the fives. A cursor going by the like count alone would repeat or skip comments at that
    // second cut.
    Texts paged;
    std::string cursor;
    do {
        const auto page = Fetch("me", pb::SCORE, 2, cursor, plain);
        for (const auto& comment : page.comments()) paged.push_back(comment.comment());
        cursor = page.last_id();
    } while (!cursor.empty());
    EXPECT_EQ(paged, (Texts{"b", "e", "f", "c", "a", "d"}));

    // A like moves a comment up the SCORE order.
    EXPECT_EQ(Like("me", "d"), pb::LikeToCommentResponse::SUCCESS);
    // Seven different voters, because a second like by the same account adds nothing. With the one
    // from "me" d reaches 8, one more than b and e. The store is called directly, so these voters
    // need no account or token.
    for (int i = 0; i < 7; ++i) server->comments().Like("mid-fan" + std::to_string(i), "d", 0);
    EXPECT_EQ(Fetch("me", pb::SCORE, 1, {}, plain).comments(0).comment(), "d");
}

// Twelve replies make one full page of ten and a rest of two, with the parent's own count checked
// on both lists.
TEST_F(CommentServiceTest, RepliesComeOldestFirstUnderTheirCommentOnly) {
    const auto top = Posted("me", "top");
    for (int i = 1; i <= 12; ++i) Posted("other", "c" + std::to_string(i), top);

    const auto first = Thread("me", top, 10);
    EXPECT_EQ(first.result(), pb::FetchThreadCommentResponse::SUCCESS);
    EXPECT_EQ(first.target_comment().comment_id(), top);
    // The count is that of the whole thread, not of the page, which holds ten.
    EXPECT_EQ(first.target_comment().comment_count(), 12);
    EXPECT_EQ(TextsOf(first.comments()), Numbered(1, 10));
    EXPECT_EQ(first.comments(0).target_comment_id(), top);
    const auto second = Thread("me", top, 10, first.last_id());
    EXPECT_EQ(TextsOf(second.comments()), Numbered(11, 12));
    EXPECT_EQ(second.last_id(), "");

    const auto listed = Fetch("me", pb::NEW, 10);
    // The replies must not appear among the top-level comments. Fatal, because the next line reads
    // the first entry.
    ASSERT_EQ(listed.comments_size(), 1);
    EXPECT_EQ(listed.comments(0).comment_count(), 12);

    // One level of replies, under a live comment of the same target.
    const auto reply = first.comments(0).comment_id();
    // Three reasons for the same answer: the parent is itself a reply, the parent does not exist,
    // and the parent belongs to "own" while the post goes to "plain".
    EXPECT_EQ(Post("me", "deeper", reply).result(), pb::PostCommentResponse::NOT_FOUND);
    EXPECT_EQ(Post("me", "lost", "no-such-comment").result(), pb::PostCommentResponse::NOT_FOUND);
    EXPECT_EQ(Post("me", "astray", top, PostTarget("plain")).result(), pb::PostCommentResponse::NOT_FOUND);
}

// Two answers by the owner with a later one by somebody else show that the choice goes by writer
// first and then by time.
TEST_F(CommentServiceTest, ThePostOwnersNewestReplyIsShownUnderTheComment) {
    const auto top = Posted("me", "top");
    Posted("owner", "first answer", top);
    const auto answer = Posted("owner", "second answer", top);
    // The newest reply of all, but not the owner's, so it must not take the place of the second
    // answer.
    Posted("other", "later", top);
    EXPECT_EQ(Like("owner", top), pb::LikeToCommentResponse::SUCCESS);

    const auto seen = SeenBy("other", top);
    EXPECT_EQ(seen.post_user_mid(), "mid-owner");
    // The comment itself was written by "me"; the owner's mark belongs to the nested reply,
    // checked below.
    EXPECT_FALSE(seen.is_post_user());
    EXPECT_TRUE(seen.is_post_user_liked());
    // Comes from the owner's seeded profile, as the address ending in "owner" shows.
    EXPECT_EQ(seen.post_user_thumbnail(), "https://t/owner");
    ASSERT_TRUE(seen.has_post_user_comment());
    EXPECT_EQ(seen.post_user_comment().comment_id(), answer);
    EXPECT_TRUE(seen.post_user_comment().is_post_user());

    // A deleted answer is passed over, and the owner's older one moves up in its place.
    ASSERT_EQ(Delete("owner", answer), pb::DeleteCommentResponse::SUCCESS);
    EXPECT_EQ(SeenBy("other", top).post_user_comment().comment(), "first answer");
}

TEST_F(CommentServiceTest, PostingAnswersTheStoredComment) {
    // The odd 1234 milliseconds show that the creation time keeps the clock's full precision and
    // is not cut to seconds.
    clock->SetUnixMilliseconds(ManualServerClock::DefaultUnixMilliseconds + 1234);
    // Text outside ASCII has to come back byte for byte.
    const auto text = Post("me", "こんにちは");
    ASSERT_EQ(text.result(), pb::PostCommentResponse::SUCCESS);
    const auto& stored = text.comment();
    EXPECT_FALSE(stored.comment_id().empty());
    EXPECT_EQ(stored.comment(), "こんにちは");
    EXPECT_EQ(stored.create_time(), ManualServerClock::DefaultUnixMilliseconds + 1234);
    EXPECT_EQ(stored.writer_profile().mid(), "mid-me");
    EXPECT_EQ(stored.writer_profile().name(), "Me");
    EXPECT_EQ(stored.writer_profile().thumb_url(), "https://t/me");
    EXPECT_EQ(stored.target_id().post_id(), "own");
    EXPECT_EQ(stored.like_count(), 0);
    EXPECT_EQ(stored.my_reaction(), pb::Comment::NONE);
    EXPECT_FALSE(stored.fan_of_post_owner());
    // "other" joined the club of mid-owner in the seed, and "own" is that owner's post; the same
    // post by "me" just above carries no such mark.
    EXPECT_TRUE(Post("other", "a fan's word").comment().fan_of_post_owner());

    // A GIF may stand alone, with the text left empty.
    const auto gif = Post("me", "", {}, PostTarget("own"), "https://media.example/gif/abc/200w.gif");
    ASSERT_EQ(gif.result(), pb::PostCommentResponse::SUCCESS);
    EXPECT_EQ(gif.comment().giphy_url(), "https://media.example/gif/abc/200w.gif");
    EXPECT_EQ(gif.comment().comment(), "");
    // The clock has not moved between the two posts, so the ids have to differ even for comments
    // made at the same millisecond.
    EXPECT_NE(gif.comment().comment_id(), stored.comment_id());
    // Read again through the list, which shows that the address was stored and not merely echoed
    // in the answer.
    EXPECT_EQ(SeenBy("other", gif.comment().comment_id()).giphy_url(), gif.comment().giphy_url());
}

TEST_F(CommentServiceTest, TheTextIsRefusedPastOneThousandCodePoints) {
    // 1,000 code points but 4,000 bytes and 2,000 UTF-16 units, so a limit counted in either of
    // those units would wrongly refuse it.
    std::string emoji1000;
    for (int i = 0; i < 1000; ++i) emoji1000 += "\xF0\x9F\x98\x80";  // U+1F600: 4 bytes, 2 UTF-16 units
    // 500 letters as a reader sees them, but 1,000 code points. With one more "a" the text is
    // refused, although it shows only 501 letters.
    std::string combining500;
    for (int i = 0; i < 500; ++i) combining500 += "e\xCC\x81";  // e and a combining acute: 2 code points
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    // Each kind of text comes once at the limit and once a single code point past it. Three of the
    // six are accepted, the number the list is expected to hold at the end.
    const Case cases[] = {
        {"1,000 emoji", emoji1000, true},
        {"1,001 emoji", emoji1000 + "\xF0\x9F\x98\x80", false},
        {"1,000 ASCII letters", std::string(1000, 'a'), true},
        {"1,001 ASCII letters", std::string(1001, 'a'), false},
        {"1,000 code points in 500 accented letters", combining500, true},
        {"1,001 code points", combining500 + "a", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pb::PostCommentResponse response;
        // Through TryPost, because a text that is too long is refused with a gRPC status and not
        // with a result.
        const auto status = TryPost("me", PostTarget("own"), c.text, {}, {}, response);
        if (c.accepted) {
            ASSERT_TRUE(status.ok()) << status.error_message();
            EXPECT_EQ(response.result(), pb::PostCommentResponse::SUCCESS);
            EXPECT_EQ(response.comment().comment(), c.text);
        } else {
            EXPECT_EQ(status.error_code(), grpc::StatusCode::INVALID_ARGUMENT);
        }
    }
    // Refused texts are not stored.
    EXPECT_EQ(Fetch("me", pb::NEW, 100).comments_size(), 3);
}

// All of these refusals come with an OK status, so the reason has to be read from result();
// compare the length rule, which fails the call.
TEST_F(CommentServiceTest, RefusedPostsAnswerTheirResultAndStoreNothing) {
    pb::CommentTargetId schedule;
    schedule.set_schedule_id("s-1");
    struct Case {
        const char* name;
        std::string text;
        std::string gif;
        pb::CommentTargetId target;
        pb::PostCommentResponse::ResultType result;
    };
    // The last case alone succeeds. Its schedule id is not seeded, so such a target, like a news
    // item, is taken as it is, while a post must be known.
    const Case cases[] = {
        {"banned word", "this is a badword here", {}, PostTarget("own"), pb::PostCommentResponse::NG_WORD},
        {"banned word alone", "badword", {}, PostTarget("own"), pb::PostCommentResponse::NG_WORD},
        {"text and GIF", "both", "https://g/1.gif", PostTarget("own"), pb::PostCommentResponse::FAILED},
        {"neither text nor GIF", {}, {}, PostTarget("own"), pb::PostCommentResponse::FAILED},
        {"GIF that is no web address", {}, "javascript:alert(1)", PostTarget("own"), pb::PostCommentResponse::FAILED},
        {"unknown post", "hi", {}, PostTarget("missing"), pb::PostCommentResponse::NOT_FOUND},
        {"no target", "hi", {}, pb::CommentTargetId{}, pb::PostCommentResponse::NOT_FOUND},
        {"schedule notice", "hi", {}, schedule, pb::PostCommentResponse::SUCCESS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto response = Post("me", c.text, {}, c.target, c.gif);
        EXPECT_EQ(response.result(), c.result);
        // The comment is filled in only on success, so a client may not read it without looking at
        // the result first.
        EXPECT_EQ(response.has_comment(), c.result == pb::PostCommentResponse::SUCCESS);
    }
    // Counts over all targets; the one comment is the schedule notice.
    EXPECT_EQ(server->comments().Count(), 1u);
}

TEST_F(CommentServiceTest, DailyCapsCountPerAccountAndServerDayInUtc) {
    // The default time is the start of a UTC day, so this stands 10 milliseconds before the next
    // one. The calls leave the clock alone, and everything up to the Advance below falls on the
    // same day.
    clock->SetUnixMilliseconds(ManualServerClock::DefaultUnixMilliseconds + 24LL * 3600 * 1000 - 10);  // 23:59:59.990
    // Four comments a day, of which at most two are replies in one thread, and two likes, each
    // counted per account.
    ApplySeedText(*server, R"({"limits": {"comment_daily": 4, "comment_thread_daily": 2, "comment_like_daily": 2}})");
    const auto thread = Post("other", "thread").comment().comment_id();
    EXPECT_EQ(Post("me", "reply 1", thread).result(), pb::PostCommentResponse::SUCCESS);
    EXPECT_EQ(Post("me", "reply 2", thread).result(), pb::PostCommentResponse::SUCCESS);
    // The refused reply uses up nothing: "me" has two comments so far, the second thread is the
    // third and the reply in it the fourth. Had the refusal counted, that last one would be over
    // the cap.
    EXPECT_EQ(Post("me", "reply 3", thread).result(), pb::PostCommentResponse::OVER_DAILY_PER_THREAD_COMMENT_LIMIT);
    // "other" has a count of its own, in the same thread too.
    EXPECT_EQ(Post("other", "another's reply", thread).result(), pb::PostCommentResponse::SUCCESS);
    const auto second = Post("me", "second thread").comment().comment_id();
    EXPECT_EQ(Post("me", "a reply in another thread", second).result(), pb::PostCommentResponse::SUCCESS);
    EXPECT_EQ(Post("me", "fifth").result(), pb::PostCommentResponse::OVER_DAILY_POST_COMMENT_LIMIT);
    // "me" has only one reply in this thread, so the thread cap would still allow it; the daily
    // cap of four is what refuses.
    EXPECT_EQ(Post("me", "reply 3", second).result(), pb::PostCommentResponse::OVER_DAILY_POST_COMMENT_LIMIT);
    // Two replies by "me" and one by "other"; the refused one is not there.
    EXPECT_EQ(Thread("me", thread, 10).comments_size(), 3);

    // Both threads were made at the same time, so which of them is a and which b depends on the
    // tie rule. The steps below need only two different comments.
    const auto a = Fetch("me", pb::NEW, 10).comments(0).comment_id();
    const auto b = Fetch("me", pb::NEW, 10).comments(1).comment_id();
    EXPECT_EQ(Like("me", a), pb::LikeToCommentResponse::SUCCESS);
    EXPECT_EQ(Unlike("me", a), pb::UnlikeToCommentResponse::SUCCESS);
    EXPECT_EQ(Like("me", b), pb::LikeToCommentResponse::SUCCESS);
    // Taking a like back does not give the allowance back.
    EXPECT_EQ(Like("me", a), pb::LikeToCommentResponse::OVER_DAILY_COMMENT_LIKE_LIMIT);
    // The refused like must leave no trace, neither in the count nor in the account's own
    // reaction.
    EXPECT_EQ(SeenBy("me", a).like_count(), 0);
    EXPECT_EQ(SeenBy("me", a).my_reaction(), pb::Comment::NONE);
    EXPECT_EQ(Like("other", a), pb::LikeToCommentResponse::SUCCESS);

    clock->Advance(10ms);  // 00:00 UTC: a new server day
    // Only 10 milliseconds have passed, so the caps follow the calendar day and not the last 24
    // hours.
    EXPECT_EQ(Post("me", "fifth").result(), pb::PostCommentResponse::SUCCESS);
    // The cap per thread starts again as well: this reply goes to the thread that had refused it.
    EXPECT_EQ(Post("me", "reply 3", thread).result(), pb::PostCommentResponse::SUCCESS);
    EXPECT_EQ(Like("me", a), pb::LikeToCommentResponse::SUCCESS);
}

TEST_F(CommentServiceTest, CallsRacingEachOtherKeepTheCapsAndCountsExact) {
    // Only the daily cap is set, so five of the twelve racing posts may succeed.
    ApplySeedText(*server, R"({"limits": {"comment_daily": 5}})");
    const auto top = Post("owner", "race").comment().comment_id();
    constexpr int callers = 12;
    // Sized before the threads start. Each thread writes only its own element, so the results need
    // no lock.
    std::vector<int> posted(callers), liked(callers);
    std::vector<std::thread> threads;
    for (int i = 0; i < callers; ++i)
        threads.emplace_back([&, i] {
            // i is captured by value, because the loop goes on changing it while the threads run.
            // The stub is shared, which gRPC allows.
            posted[i] = Post("me", "burst " + std::to_string(i), top).result();
            liked[i] = Like("me", top);
        });
    // All threads have to end before the results are read.
    for (auto& thread : threads) thread.join();
    // Which five succeed is left open; only their number is fixed. A cap checked and counted in
    // separate steps could let more through.
    EXPECT_EQ(std::count(posted.begin(), posted.end(), pb::PostCommentResponse::SUCCESS), 5);
    // All twelve succeed because liking again is a success, not an error; the count checked below
    // still rises by one only.
    EXPECT_EQ(std::count(liked.begin(), liked.end(), pb::LikeToCommentResponse::SUCCESS), callers);
    EXPECT_EQ(Thread("me", top, 100).comments_size(), 5);
    EXPECT_EQ(SeenBy("me", top).like_count(), 1) << "one account's like counts once";
}

TEST_F(CommentServiceTest, TheWriterOrThePostsOwnerDeletesOthersAreRefused) {
    struct Case {
        const char* name;
        const char* writer;
        const char* post;
        const char* deleter;
        pb::DeleteCommentResponse::ResultType result;
    };
    // "plain" has no owner known to the server, so nobody but the writer may delete there, not
    // even the account that owns "own".
    const Case cases[] = {
        {"the writer", "me", "own", "me", pb::DeleteCommentResponse::SUCCESS},
        {"the post's owner", "me", "own", "owner", pb::DeleteCommentResponse::SUCCESS},
        {"another user", "me", "own", "other", pb::DeleteCommentResponse::NOT_MY_COMMENT},
        {"another user on a post without a known owner", "me", "plain", "other",
         pb::DeleteCommentResponse::NOT_MY_COMMENT},
        {"the owner of another post", "me", "plain", "owner", pb::DeleteCommentResponse::NOT_MY_COMMENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto id = Post(c.writer, "to delete", {}, PostTarget(c.post)).comment().comment_id();
        EXPECT_EQ(Delete(c.deleter, id), c.result);
        // Asks the store directly. A deleted comment is marked and kept, so it can still be looked
        // up by its id after a successful delete.
        EXPECT_EQ(server->comments().Stored(id)->deleted(), c.result == pb::DeleteCommentResponse::SUCCESS);
    }
    EXPECT_EQ(Delete("me", "no-such-comment"), pb::DeleteCommentResponse::NOT_FOUND);
}

// The reply is written before the delete, since a deleted comment takes no more replies.
TEST_F(CommentServiceTest, ADeletedCommentStaysListedWithoutItsContent) {
    const auto top = Posted("me", "secret text");
    const auto reply = Posted("other", "reply", top);
    // Sets the delete time apart from the creation time, so that a mix-up of the two would show.
    clock->Advance(5s);
    ASSERT_EQ(Delete("me", top), pb::DeleteCommentResponse::SUCCESS);

    const auto seen = SeenBy("other", top);
    EXPECT_TRUE(seen.deleted());
    EXPECT_EQ(seen.comment(), "");
    EXPECT_EQ(seen.delete_time(), clock->NowUnixMilliseconds());
    // The reply outlives its parent: it is still counted, and the thread can still be opened.
    EXPECT_EQ(seen.comment_count(), 1);
    EXPECT_EQ(Thread("other", top, 10).comments(0).comment_id(), reply);

    // Though still listed, the comment counts as gone for every change tried here: a second
    // delete, a like and a new reply.
    EXPECT_EQ(Delete("me", top), pb::DeleteCommentResponse::NOT_FOUND);
    EXPECT_EQ(Like("other", top), pb::LikeToCommentResponse::NOT_FOUND);
    EXPECT_EQ(Post("other", "too late", top).result(), pb::PostCommentResponse::NOT_FOUND);
}

TEST_F(CommentServiceTest, GoodAndBadExcludeEachOtherPerAccount) {
    // The ten seeded likes belong to no account named here. They are only a base, on top of which
    // the votes below are counted.
    ApplySeedText(*server, R"({"comments": [{"commentId": "v", "targetId": {"postId": "own"}, "comment": "vote",
                               "likeCount": "10", "writerProfile": {"mid": "mid-owner"}}]})");
    // Fetches the comment anew on each call: the count is the same for everybody, the reaction is
    // that of the account asking.
    auto state = [&](const std::string& uid) {
        const auto seen = SeenBy(uid, "v");
        return std::make_pair(seen.like_count(), seen.my_reaction());
    };
    using State = std::pair<std::int64_t, pb::Comment::REACTION_TYPE>;

    // Seeded likes are not the caller's own, so there is nothing to take back yet.
    EXPECT_EQ(Unlike("me", "v"), pb::UnlikeToCommentResponse::NOT_LIKED);
    EXPECT_EQ(UnDislike("me", "v"), pb::UnDislikeToCommentResponse::NOT_DISLIKED);
    EXPECT_EQ(Like("me", "v"), pb::LikeToCommentResponse::SUCCESS);
    EXPECT_EQ(state("me"), State(11, pb::Comment::LIKE));
    EXPECT_EQ(state("other"), State(11, pb::Comment::NONE));
    // A repeated good vote is accepted but changes nothing: the count stays at 11.
    EXPECT_EQ(Like("me", "v"), pb::LikeToCommentResponse::SUCCESS);
    EXPECT_EQ(state("me"), State(11, pb::Comment::LIKE));
    EXPECT_EQ(UnDislike("me", "v"), pb::UnDislikeToCommentResponse::NOT_DISLIKED);

    EXPECT_EQ(Dislike("me", "v"), pb::DislikeToCommentResponse::SUCCESS);  // bad after good
    // One step takes the like off, 11 to 10, and records the bad vote, which itself does not lower
    // the count below the seeded ten.
    EXPECT_EQ(state("me"), State(10, pb::Comment::DISLIKE));
    // The like went away with the change of vote, so it cannot be taken back a second time.
    EXPECT_EQ(Unlike("me", "v"), pb::UnlikeToCommentResponse::NOT_LIKED);
    EXPECT_EQ(Dislike("me", "v"), pb::DislikeToCommentResponse::SUCCESS);
    EXPECT_EQ(state("me"), State(10, pb::Comment::DISLIKE));

    EXPECT_EQ(Like("me", "v"), pb::LikeToCommentResponse::SUCCESS);  // good after bad
    // The other direction in one step as well: the bad vote is replaced and the like counted
    // again.
    EXPECT_EQ(state("me"), State(11, pb::Comment::LIKE));
    EXPECT_EQ(Unlike("me", "v"), pb::UnlikeToCommentResponse::SUCCESS);
    EXPECT_EQ(state("me"), State(10, pb::Comment::NONE));
    EXPECT_EQ(Dislike("me", "v"), pb::DislikeToCommentResponse::SUCCESS);
    EXPECT_EQ(UnDislike("me", "v"), pb::UnDislikeToCommentResponse::SUCCESS);
    // A bad vote given and taken back while no like stands leaves the count at 10.
    EXPECT_EQ(state("me"), State(10, pb::Comment::NONE));

    EXPECT_EQ(Like("other", "v"), pb::LikeToCommentResponse::SUCCESS);
    EXPECT_EQ(Dislike("me", "v"), pb::DislikeToCommentResponse::SUCCESS);
    // The eleventh like now belongs to "other"; the bad vote of "me" does not touch it, and each
    // account sees its own reaction.
    EXPECT_EQ(state("other"), State(11, pb::Comment::LIKE));
    EXPECT_EQ(state("me"), State(11, pb::Comment::DISLIKE));

    EXPECT_EQ(Like("me", "none"), pb::LikeToCommentResponse::NOT_FOUND);
    EXPECT_EQ(Unlike("me", "none"), pb::UnlikeToCommentResponse::NOT_FOUND);
    EXPECT_EQ(Dislike("me", "none"), pb::DislikeToCommentResponse::NOT_FOUND);
    EXPECT_EQ(UnDislike("me", std::string(100000, 'n')), pb::UnDislikeToCommentResponse::NOT_FOUND);
}

TEST_F(CommentServiceTest, SeededExtremesNeitherOverflowNorBreakTheOrder) {
    // The 64-bit numbers are written as strings, the form protobuf's JSON uses for them. They are
    // the two ends of the range, where one step further would overflow.
    ApplySeedText(*server, Json{{"comments",
                                 {{{"commentId", "max"}, {"targetId", {{"postId", "own"}}}, {"comment", "max"},
                                   {"likeCount", std::to_string(std::numeric_limits<std::int64_t>::max())},
                                   {"createTime", std::to_string(std::numeric_limits<std::int64_t>::max())},
                                   {"writerProfile", {{"mid", "mid-other"}}}},
                                  {{"commentId", "min"}, {"targetId", {{"postId", "own"}}}, {"comment", "min"},
                                   {"likeCount", std::to_string(std::numeric_limits<std::int64_t>::min())},
                                   {"createTime", std::to_string(std::numeric_limits<std::int64_t>::min())},
                                   {"writerProfile", {{"mid", "mid-other"}}}}}}}
                               .dump());
    // Comparing by subtraction would fail here, since the distance between the two values does not
    // fit into an int64.
    EXPECT_EQ(TextsOf(Fetch("me", pb::NEW, 10).comments()), (Texts{"max", "min"}));
    EXPECT_EQ(TextsOf(Fetch("me", pb::SCORE, 10).comments()), (Texts{"max", "min"}));
    EXPECT_EQ(Like("me", "max"), pb::LikeToCommentResponse::SUCCESS);
    // The count stops at the maximum instead of wrapping round to a negative number.
    EXPECT_EQ(SeenBy("me", "max").like_count(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Unlike("me", "max"), pb::UnlikeToCommentResponse::SUCCESS);
    // Taking the like back subtracts one from the stopped count, which ends one below the seeded
    // value.
    EXPECT_EQ(SeenBy("me", "max").like_count(), std::numeric_limits<std::int64_t>::max() - 1);
    // The like raises the count to one above the minimum, the change to a bad vote brings it back,
    // and the bad vote of "other", who had no like here, takes nothing further off.
    EXPECT_EQ(Like("me", "min"), pb::LikeToCommentResponse::SUCCESS);
    EXPECT_EQ(Dislike("me", "min"), pb::DislikeToCommentResponse::SUCCESS);
    EXPECT_EQ(Dislike("other", "min"), pb::DislikeToCommentResponse::SUCCESS);
    EXPECT_EQ(SeenBy("me", "min").like_count(), std::numeric_limits<std::int64_t>::min());
}

TEST_F(CommentServiceTest, CommentsByIdAreOlderNewerOrAroundOne) {
    std::vector<std::string> ids;
    // ids[0] belongs to "c1" and ids[6] to "c7", so an index is one less than the number in the
    // text.
    for (int i = 1; i <= 7; ++i) ids.push_back(Posted("me", "c" + std::to_string(i)));
    // Takes the id to start from and, apart from it, the cursor within the resulting list.
    auto around = [&](const std::string& id, pb::FETCH_TYPE type, std::int32_t limit, const std::string& lastId = {}) {
        pb::FetchPostCommentByIdRequest request;
        request.set_comment_id(id);
        request.set_fetch_type(type);
        request.set_limit(limit);
        request.set_last_id(lastId);
        pb::FetchPostCommentByIdResponse response;
        const auto status =
            stub->FetchPostCommentById(LocalServerTesting::CallContext(TokenOf("me")).get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response;
    };
    // From c5 backwards, newest first and without c5 itself; the cursor then leads on to the one
    // that is left.
    const auto older = around(ids[4], pb::OLDER, 3);
    EXPECT_EQ(TextsOf(older.comments()), (Texts{"c4", "c3", "c2"}));
    EXPECT_EQ(TextsOf(around(ids[4], pb::OLDER, 3, older.last_id()).comments()), (Texts{"c1"}));
    // Towards the newer side the order turns round, so the comment nearest to c5 comes first.
    EXPECT_EQ(TextsOf(around(ids[4], pb::NEWER, 10).comments()), (Texts{"c6", "c7"}));
    // The comment asked about is part of the window and counts towards the limit: three around c4
    // are c3, c4 and c5, oldest first. The cursor continues after c5, on the newer side.
    const auto window = around(ids[3], pb::AROUND, 3);
    EXPECT_EQ(TextsOf(window.comments()), (Texts{"c3", "c4", "c5"}));
    EXPECT_EQ(TextsOf(around(ids[3], pb::AROUND, 3, window.last_id()).comments()), (Texts{"c6", "c7"}));
    // An unknown id to start from and an unknown cursor are answered alike.
    EXPECT_EQ(around("no-such-comment", pb::AROUND, 3).result(), pb::FetchPostCommentByIdResponse::NOT_FOUND);
    EXPECT_EQ(around(ids[0], pb::NEWER, 3, "no-such-comment").result(), pb::FetchPostCommentByIdResponse::NOT_FOUND);
}

// Both requests are complete and would be served with a good token, so the refusal can only come
// from the missing or unknown one.
TEST_F(CommentServiceTest, EveryCallNeedsAnAccessToken) {
    pb::FetchPostCommentRequest request;
    *request.mutable_target_id() = PostTarget("own");
    pb::FetchPostCommentResponse response;
    EXPECT_EQ(stub->FetchPostComment(LocalServerTesting::CallContext().get(), request, &response).error_code(),
              grpc::StatusCode::UNAUTHENTICATED);
    pb::PostCommentRequest post;
    *post.mutable_target_id() = PostTarget("own");
    post.set_comment("hi");
    pb::PostCommentResponse posted;
    // A token is sent here, but one this server did not issue.
    EXPECT_EQ(stub->PostComment(LocalServerTesting::CallContext("forged").get(), post, &posted).error_code(),
              grpc::StatusCode::UNAUTHENTICATED);
    // The refused post must not have reached the store.
    EXPECT_EQ(server->comments().Count(), 0u);
}

}  // namespace CommentServiceTesting
