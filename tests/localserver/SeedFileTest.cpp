#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "LocalServerFixture.h"
#include "localserver/CommentStore.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/SocialStore.h"
#include "proto/auth.grpc.pb.h"
#include "proto/useritem.grpc.pb.h"

namespace SeedFileTesting {

using namespace LocalServer;
using namespace std::chrono_literals;

// One account with a full answer, one whose answer has no profile, the world around them.
constexpr const char* fullSeed = R"({
  "accounts": [
    {"uid": "guest-a",
     "signin": {"result": "NOT_FOUND", "server_time": "5", "access_token": {"token": "seeded"},
                "wallet": {"primary_paid_coin": "12.5", "primary_free_coin": "3"},
                "wish_list": ["item-2", "item-1"],
                "force_pop_news_list": [{"id": "n1"}],
                "post_pin_count": 2, "initial_trial": true,
                "profile": {"name": "Ann", "avatars": [{"avatar_id": "7"}]}},
     "items": [{"id": "item-9", "count": 3}],
     "following": ["mid-x"],
     "fanclubs": {"mid-y": "JOINED"}},
    {"uid": "guest-b", "signin": {"wallet": {"primary_free_coin": "1"}}}
  ],
  "users": ["mid-x", "mid-y"],
  "posts": ["post-1"],
  "limits": {"favorite": 1, "wish": 3, "follow_daily": 0, "report_daily": 2}
})";

class SeedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServerOptions options;
        options.clock = std::make_shared<ManualServerClock>();
        server = std::make_unique<Server>(options);
        server->Start();
        auth = pb::AuthService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
        items = pb::UserItemService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
    }
    void TearDown() override { server->Shutdown(); }

    pb::SignInResponse SignIn(const std::string& uid) {
        pb::SignInRequest request;
        request.set_uid(uid);
        request.set_device_id("device-1");
        request.set_sign_in_type(pb::SignInType::GUEST);
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + 10s);
        pb::SignInResponse reply;
        EXPECT_TRUE(auth->SignIn(&context, request, &reply).ok());
        return reply;
    }

    std::unique_ptr<Server> server;
    std::unique_ptr<pb::AuthService::Stub> auth;
    std::unique_ptr<pb::UserItemService::Stub> items;
};

TEST_F(SeedFileTest, SignInAnswersTheSeedWithTheServersResultTokensAndTime) {
    ApplySeedText(*server, fullSeed);
    const auto reply = SignIn("guest-a");
    EXPECT_EQ(reply.result(), pb::SignInResponse::SUCCESS);
    EXPECT_EQ(reply.server_time(), ManualServerClock::DefaultUnixMilliseconds);
    EXPECT_EQ(reply.real_server_time(), ManualServerClock::DefaultUnixMilliseconds);
    EXPECT_NE(reply.access_token().token(), "seeded");
    EXPECT_FALSE(reply.access_token().token().empty());
    EXPECT_FALSE(reply.refresh_token().token().empty());
    EXPECT_EQ(reply.wallet().primary_paid_coin(), "12.5");
    ASSERT_EQ(reply.wish_list_size(), 2);
    EXPECT_EQ(reply.wish_list(0), "item-2");
    ASSERT_EQ(reply.force_pop_news_list_size(), 1);
    EXPECT_EQ(reply.force_pop_news_list(0).id(), "n1");
    EXPECT_EQ(reply.post_pin_count(), 2);
    EXPECT_TRUE(reply.initial_trial());
    ASSERT_TRUE(reply.has_profile());
    EXPECT_EQ(reply.profile().name(), "Ann");
    EXPECT_FALSE(reply.profile().mid().empty()) << "a seeded profile without a mid gets the account's";
    ASSERT_EQ(reply.profile().avatars_size(), 1);

    // A second sign-in answers the same seed with fresh tokens.
    const auto again = SignIn("guest-a");
    EXPECT_EQ(again.wallet().primary_paid_coin(), "12.5");
    EXPECT_NE(again.refresh_token().token(), reply.refresh_token().token());

    grpc::ClientContext context;
    context.AddMetadata("authorization", "Bearer " + reply.access_token().token());
    pb::OwnedItemResponse owned;
    ASSERT_TRUE(items->OwnedItems(&context, {}, &owned).ok());
    ASSERT_EQ(owned.items_size(), 1);
    EXPECT_EQ(owned.items(0).id(), "item-9");
    EXPECT_EQ(owned.items(0).count(), 3);
}

TEST_F(SeedFileTest, AnAnswerWithoutAProfileIsSentWithoutOne) {
    ApplySeedText(*server, fullSeed);
    const auto reply = SignIn("guest-b");
    EXPECT_EQ(reply.result(), pb::SignInResponse::SUCCESS);
    EXPECT_FALSE(reply.has_profile());
    EXPECT_EQ(reply.wallet().primary_free_coin(), "1");
}

TEST_F(SeedFileTest, TheSocialWorldStartsAsSeeded) {
    ApplySeedText(*server, fullSeed);
    auto& social = server->social();
    EXPECT_TRUE(social.UserExists("mid-x"));
    EXPECT_FALSE(social.UserExists("mid-z"));
    EXPECT_TRUE(social.PostExists("post-1"));
    EXPECT_EQ(social.Following("guest-a"), (std::set<std::string>{"mid-x"}));
    EXPECT_EQ(social.FanclubStatus("guest-a", "mid-y"), 2);
    EXPECT_EQ(social.Wishes("guest-a"), (std::vector<std::string>{"item-2", "item-1"}));
    // The limits hold: no follows today, one favourite.
    EXPECT_EQ(social.Follow("guest-a", "mid-y", 0), 5) << "FOLLOW_OVER_DAILY";
    EXPECT_EQ(social.Favorite("guest-b", "post-1"), 1);
    EXPECT_EQ(social.Unfavorite("guest-b", "post-1"), 1);
    EXPECT_TRUE(social.Wish("guest-a", "item-3"));
    EXPECT_FALSE(social.Wish("guest-a", "item-4")) << "the seeded wishes count against the cap";
}

struct BadSeedCase {
    const char* name;
    const char* json;
    const char* mentions;
};

class BadSeedTest : public SeedFileTest, public ::testing::WithParamInterface<BadSeedCase> {};

TEST_P(BadSeedTest, IsRefusedNamingWhere) {
    try {
        ApplySeedText(*server, GetParam().json);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, BadSeedTest,
    ::testing::Values(
        BadSeedCase{"NotJson", "{\"accounts\": [", "not JSON"},
        BadSeedCase{"NotAnObject", "[]", "not an object"},
        BadSeedCase{"UnknownMember", R"({"acounts": []})", "unknown member acounts"},
        BadSeedCase{"UnknownAccountMember", R"({"accounts": [{"uid": "a", "wishes": []}]})", "accounts[0]"},
        BadSeedCase{"NoUid", R"({"accounts": [{}]})", "has no uid"},
        BadSeedCase{"UidWithSpace", R"({"accounts": [{"uid": "a b"}]})", "accounts[0].uid"},
        BadSeedCase{"TakenUid", R"({"accounts": [{"uid": "a"}, {"uid": "a"}]})", "accounts[1].uid"},
        BadSeedCase{"SignInUnknownField", R"({"accounts": [{"uid": "a", "signin": {"walet": {}}}]})",
                    "accounts[0].signin"},
        BadSeedCase{"ItemNotAnObject", R"({"accounts": [{"uid": "a", "items": ["x"]}]})", "accounts[0].items[0]"},
        BadSeedCase{"FanclubNotJoined", R"({"accounts": [{"uid": "a", "fanclubs": {"m": "PENDING"}}]})",
                    "fanclubs.m"},
        BadSeedCase{"FollowingNotStrings", R"({"accounts": [{"uid": "a", "following": [1]}]})", "following[0]"},
        BadSeedCase{"NegativeLimit", R"({"limits": {"wish": -1}})", "limits.wish"},
        BadSeedCase{"FractionalLimit", R"({"limits": {"favorite": 1.5}})", "limits.favorite"},
        BadSeedCase{"UnknownLimit", R"({"limits": {"follow": 1}})", "unknown member follow"},
        BadSeedCase{"EmptyPostId", R"({"posts": [""]})", "posts[0]"},
        BadSeedCase{"FavoriteOfNoPost", R"({"accounts": [{"uid": "a", "favorites": ["none"]}]})",
                    "accounts[0].favorites[0]"},
        BadSeedCase{"TrendWithoutRank", R"({"trend": [{"id": "p"}]})", "trend[0]"},
        BadSeedCase{"TrendRankPastInt32", R"({"trend": [{"id": "p", "rank": 2147483648}]})", "trend[0].rank"},
        BadSeedCase{"HashtagWithoutTag", R"({"hashtags": [{"id": 1, "posts": []}]})", "hashtags[0].tag"},
        BadSeedCase{"HashtagIdText", R"({"hashtags": [{"id": "1", "tag": "t"}]})", "hashtags[0].id"},
        BadSeedCase{"CollabUnknownKind", R"({"collabs": {"p": {"mixes": []}}})", "unknown member mixes"},
        BadSeedCase{"UpdateRequiredNotBool", R"({"client_update_required": 1})", "client_update_required"},
        BadSeedCase{"MeetupNotStrings", R"({"meetup": [1]})", "meetup[0]"},
        BadSeedCase{"NegativeFeedPage", R"({"limits": {"feed_page": -1}})", "limits.feed_page"},
        BadSeedCase{"NegativeCommentCap", R"({"limits": {"comment_daily": -1}})", "limits.comment_daily"},
        BadSeedCase{"FractionalLikeCap", R"({"limits": {"comment_like_daily": 0.5}})", "limits.comment_like_daily"},
        BadSeedCase{"CommentsNotAnArray", R"({"comments": {}})", "comments"},
        BadSeedCase{"CommentNotAnObject", R"({"comments": ["c"]})", "comments[0]"},
        BadSeedCase{"CommentUnknownField", R"({"comments": [{"commentId": "c", "text": "t"}]})", "comments[0]"},
        BadSeedCase{"CommentWithoutId",
                    R"({"posts": ["p"], "comments": [{"targetId": {"postId": "p"}, "comment": "t",
                        "writerProfile": {"mid": "m"}}]})",
                    "comments[0].commentId"},
        BadSeedCase{"CommentWithoutTarget", R"({"comments": [{"commentId": "c", "comment": "t",
                        "writerProfile": {"mid": "m"}}]})",
                    "has no post_id, news_id or schedule_id"},
        BadSeedCase{"CommentOnNoPost", R"({"comments": [{"commentId": "c", "targetId": {"postId": "none"},
                        "comment": "t", "writerProfile": {"mid": "m"}}]})",
                    "comments[0].targetId.postId"},
        BadSeedCase{"CommentWithoutWriter",
                    R"({"comments": [{"commentId": "c", "targetId": {"newsId": "n"}, "comment": "t"}]})",
                    "has no writer_profile"},
        BadSeedCase{"CommentWithTextAndGif", R"({"comments": [{"commentId": "c", "targetId": {"newsId": "n"},
                        "comment": "t", "giphyUrl": "https://g/1.gif", "writerProfile": {"mid": "m"}}]})",
                    "both comment and giphy_url"},
        BadSeedCase{"CommentWithoutContent", R"({"comments": [{"commentId": "c", "targetId": {"newsId": "n"},
                        "writerProfile": {"mid": "m"}}]})",
                    "neither comment nor giphy_url"},
        BadSeedCase{"CommentIdTaken", R"({"comments": [
                        {"commentId": "c", "targetId": {"newsId": "n"}, "comment": "a", "writerProfile": {"mid": "m"}},
                        {"commentId": "c", "targetId": {"newsId": "n"}, "comment": "b", "writerProfile": {"mid": "m"}}]})",
                    "comments[1]: the comment id c is taken"},
        BadSeedCase{"ReplyBeforeItsComment", R"({"comments": [
                        {"commentId": "r", "targetCommentId": "c", "comment": "a", "writerProfile": {"mid": "m"}},
                        {"commentId": "c", "targetId": {"newsId": "n"}, "comment": "b", "writerProfile": {"mid": "m"}}]})",
                    "comments[0]: target_comment_id"},
        BadSeedCase{"ReplyToAReply", R"({"comments": [
                        {"commentId": "c", "targetId": {"newsId": "n"}, "comment": "a", "writerProfile": {"mid": "m"}},
                        {"commentId": "r", "targetCommentId": "c", "comment": "b", "writerProfile": {"mid": "m"}},
                        {"commentId": "rr", "targetCommentId": "r", "comment": "c", "writerProfile": {"mid": "m"}}]})",
                    "comments[2]: target_comment_id"},
        BadSeedCase{"ReplyOnAnotherTarget", R"({"comments": [
                        {"commentId": "c", "targetId": {"newsId": "n"}, "comment": "a", "writerProfile": {"mid": "m"}},
                        {"commentId": "r", "targetCommentId": "c", "targetId": {"newsId": "other"}, "comment": "b",
                         "writerProfile": {"mid": "m"}}]})",
                    "comments[1]: target_id is not its thread's"},
        BadSeedCase{"CommentWithReplyCount", R"({"comments": [{"commentId": "c", "targetId": {"newsId": "n"},
                        "comment": "t", "commentCount": 3, "writerProfile": {"mid": "m"}}]})",
                    "comments[0].commentCount"},
        BadSeedCase{"CommentWithAVote", R"({"comments": [{"commentId": "c", "targetId": {"newsId": "n"},
                        "comment": "t", "myReaction": "LIKE", "writerProfile": {"mid": "m"}}]})",
                    "comments[0].myReaction"},
        BadSeedCase{"CommentLikeCountPastInt64", R"({"comments": [{"commentId": "c", "targetId": {"newsId": "n"},
                        "comment": "t", "likeCount": "9223372036854775808", "writerProfile": {"mid": "m"}}]})",
                    "comments[0]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SeedFileTest, CommentsAndTheirCapsStartAsSeeded) {
    ApplySeedText(*server, R"({
      "posts": ["p"],
      "comments": [
        {"commentId": "c", "targetId": {"postId": "p"}, "comment": "hello", "likeCount": "4", "createTime": "100",
         "writerProfile": {"mid": "m", "name": "Em"}},
        {"commentId": "r", "targetCommentId": "c", "giphyUrl": "https://g/1.gif", "writerProfile": {"mid": "n"}},
        {"commentId": "gone", "targetId": {"postId": "p"}, "comment": "said once", "deleted": true,
         "writerProfile": {"mid": "m"}}
      ],
      "limits": {"comment_daily": 1, "comment_like_daily": 0}
    })");
    auto& comments = server->comments();
    EXPECT_EQ(comments.Stored("c")->like_count(), 4);
    EXPECT_EQ(comments.Stored("c")->writer_profile().name(), "Em");
    EXPECT_EQ(comments.Stored("r")->target_id().post_id(), "p") << "a reply is on its thread's target";
    EXPECT_EQ(comments.Stored("gone")->comment(), "") << "a deleted comment keeps no text";
    const auto page = comments.Replies(CommentViewer{"m"}, "post:p", "c", 10, {});
    EXPECT_EQ(page.targetComment->comment_count(), 1);

    EXPECT_EQ(comments.Like("m", "c", 0), pb::LikeToCommentResponse::OVER_DAILY_COMMENT_LIKE_LIMIT);
    pb::CommentTargetId target;
    target.set_post_id("p");
    pb::Comment stored;
    EXPECT_EQ(comments.Post(CommentViewer{"m"}, NewComment{target, {}, "one", {}, {}}, 0, 0, stored),
              pb::PostCommentResponse::SUCCESS);
    EXPECT_EQ(comments.Post(CommentViewer{"m"}, NewComment{target, {}, "two", {}, {}}, 0, 0, stored),
              pb::PostCommentResponse::OVER_DAILY_POST_COMMENT_LIMIT);
}

TEST_F(SeedFileTest, AFileIsReadWholeAndAMissingOneIsAnError) {
    const auto folder = std::filesystem::temp_directory_path() / ("seed-file-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "seed.json";
    std::ofstream(file) << fullSeed;
    ApplySeedFile(*server, file);
    EXPECT_EQ(SignIn("guest-a").wallet().primary_paid_coin(), "12.5");
    EXPECT_THROW(ApplySeedFile(*server, folder / "missing.json"), std::runtime_error);
    std::filesystem::remove_all(folder);
}

}  // namespace SeedFileTesting
