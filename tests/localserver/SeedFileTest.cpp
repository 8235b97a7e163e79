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
#include "localserver/ChatStore.h"
#include "localserver/CommentStore.h"
#include "localserver/HashTagStore.h"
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
        BadSeedCase{"LinkOfNoProvider", R"({"accounts": [{"uid": "a", "link": "facebook"}]})", "accounts[0].link"},
        BadSeedCase{"LinkForAToolTakingNone", R"({"accounts": [{"uid": "a", "link": "google"}]})",
                    "accounts[0].link"},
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
        BadSeedCase{"FanMemberWithoutMid", R"({"people": [{"mid": "p"}, {"mid": "q", "fanclub": {"members": [{"time": 5}]}}]})",
                    "people[1].fanclub.members[0]: has no mid"},
        BadSeedCase{"FanMemberAtTimeZero",
                    R"({"people": [{"mid": "p"}, {"mid": "q", "fanclub": {"members": [{"mid": "p", "time": 0}]}}]})",
                    "people[1].fanclub.members[0].time: must be a whole number from 1"},
        BadSeedCase{"FanMemberUnknownField",
                    R"({"people": [{"mid": "p"}, {"mid": "q", "fanclub": {"members": [{"mid": "p", "joined": 5}]}}]})",
                    "members[0]: unknown member joined"},
        BadSeedCase{"FanRequestWithoutTime", R"({"people": [{"mid": "p"}, {"mid": "q", "fanclub": {"requests": [{"mid": "p"}]}}]})",
                    "people[1].fanclub.requests[0]: has no time"},
        BadSeedCase{"FanRequestAsAMid", R"({"people": [{"mid": "p"}, {"mid": "q", "fanclub": {"requests": ["p"]}}]})",
                    "people[1].fanclub.requests[0]: is not an object"},
        BadSeedCase{"FanRequestEndingAtItsTime", R"({"people": [{"mid": "p"}, {"mid": "q",
                        "fanclub": {"requests": [{"mid": "p", "time": 10, "expire": 10}]}}]})",
                    "people[1].fanclub.requests[0].expire: must be after its time"},
        BadSeedCase{"FanRequestTimePastInt64", R"({"people": [{"mid": "p"}, {"mid": "q",
                        "fanclub": {"requests": [{"mid": "p", "time": 9223372036854775808}]}}]})",
                    "people[1].fanclub.requests[0].time: is out of range"},
        BadSeedCase{"FanMemberAndRequester", R"({"people": [{"mid": "p"}, {"mid": "q",
                        "fanclub": {"members": ["p"], "requests": [{"mid": "p", "time": 10}]}}]})",
                    "people[1].fanclub.requests[0]: names p twice"},
        BadSeedCase{"FanRequestOfNoUser", R"({"people": [{"mid": "q", "fanclub": {"requests": [{"mid": "ghost", "time": 10}]}}]})",
                    "people[0].fanclub.requests[0]: names no user: ghost"},
        BadSeedCase{"FanRequestToItself", R"({"people": [{"mid": "q", "fanclub": {"requests": [{"mid": "q", "time": 10}]}}]})",
                    "people[0].fanclub.requests[0]: names its own mid q"},
        BadSeedCase{"FanPageZero", R"({"limits": {"fan_page": 0}})", "limits.fan_page: must be a whole number from 1"},
        BadSeedCase{"PeopleNotAnArray", R"({"people": {}})", "people: is not an array"},
        BadSeedCase{"PersonWithoutMid", R"({"people": [{"name": "P"}]})", "people[0]: has no mid"},
        BadSeedCase{"PersonMidTaken", R"({"people": [{"mid": "p"}, {"mid": "p"}]})", "people[1].mid"},
        BadSeedCase{"PersonOnlineUnknown", R"({"people": [{"mid": "p", "online": "ONLINE"}]})", "people[0].online"},
        BadSeedCase{"PersonNameNotAString", R"({"people": [{"mid": "p", "name": 3}]})", "people[0].name"},
        BadSeedCase{"PersonUnknownMember", R"({"people": [{"mid": "p", "thumb_url": "x"}]})", "unknown member thumb_url"},
        BadSeedCase{"ChatsUnknownMember", R"({"chats": {"room": []}})", "chats: unknown member room"},
        BadSeedCase{"RoomOfOne", R"({"people": [{"mid": "p"}], "chats": {"rooms": [{"id": "r", "members": ["p"]}]}})",
                    "chats.rooms[0].members: must be two different mids"},
        BadSeedCase{"RoomWithItself", R"({"people": [{"mid": "p"}],
                        "chats": {"rooms": [{"id": "r", "members": ["p", "p"]}]}})",
                    "chats.rooms[0].members: must be two different mids"},
        BadSeedCase{"RoomOfNobody", R"({"people": [{"mid": "p"}],
                        "chats": {"rooms": [{"id": "r", "members": ["p", "q"]}]}})",
                    "chats.rooms[0].members[1]: names no account nor person: q"},
        BadSeedCase{"RoomWithoutId", R"({"people": [{"mid": "p"}, {"mid": "q"}],
                        "chats": {"rooms": [{"members": ["p", "q"]}]}})",
                    "chats.rooms[0]: has no id"},
        BadSeedCase{"RoomIdTaken", R"({"people": [{"mid": "p"}, {"mid": "q"}, {"mid": "s"}],
                        "chats": {"rooms": [{"id": "r", "members": ["p", "q"]}, {"id": "r", "members": ["p", "s"]}]}})",
                    "chats.rooms[1].id: the room id r is taken"},
        BadSeedCase{"SecondRoomOfAPair", R"({"people": [{"mid": "p"}, {"mid": "q"}],
                        "chats": {"rooms": [{"id": "r", "members": ["p", "q"]}, {"id": "s", "members": ["q", "p"]}]}})",
                    "chats.rooms[1].members: the two already share the room r"},
        BadSeedCase{"PermissionOfAnOutsider", R"({"people": [{"mid": "p"}, {"mid": "q"}],
                        "chats": {"rooms": [{"id": "r", "members": ["p", "q"], "permission": {"s": "APPROVED"}}]}})",
                    "chats.rooms[0].permission.s: is no member"},
        BadSeedCase{"PermissionNone", R"({"people": [{"mid": "p"}, {"mid": "q"}],
                        "chats": {"rooms": [{"id": "r", "members": ["p", "q"], "permission": {"p": "NONE"}}]}})",
                    "chats.rooms[0].permission.p: must be a permission other than NONE"},
        BadSeedCase{"PermissionUnknown", R"({"people": [{"mid": "p"}, {"mid": "q"}],
                        "chats": {"rooms": [{"id": "r", "members": ["p", "q"], "permission": {"p": 4}}]}})",
                    "chats.rooms[0].permission.p: is not a known name"},
        BadSeedCase{"NegativeLastRead", R"({"people": [{"mid": "p"}, {"mid": "q"}],
                        "chats": {"rooms": [{"id": "r", "members": ["p", "q"], "last_read": {"q": -1}}]}})",
                    "chats.rooms[0].last_read.q: must be from 0"},
        BadSeedCase{"NegativeUnread", R"({"people": [{"mid": "p"}, {"mid": "q"}],
                        "chats": {"rooms": [{"id": "r", "members": ["p", "q"], "unread": {"q": -1}}]}})",
                    "chats.rooms[0].unread.q: must be from 0"},
        BadSeedCase{"UnreadPastInt32", R"({"people": [{"mid": "p"}, {"mid": "q"}],
                        "chats": {"rooms": [{"id": "r", "members": ["p", "q"], "unread": {"q": 2147483648}}]}})",
                    "chats.rooms[0].unread.q: is out of range"},
        BadSeedCase{"UnreadOfAnOutsider", R"({"people": [{"mid": "p"}, {"mid": "q"}],
                        "chats": {"rooms": [{"id": "r", "members": ["p", "q"], "unread": {"s": 1}}]}})",
                    "chats.rooms[0].unread.s: is no member"},
        BadSeedCase{"RequestPageOfNone", R"({"limits": {"request_page": 0}})",
                    "limits.request_page: must be a whole number from 1"},
        BadSeedCase{"VoiceNotABool", R"({"people": [{"mid": "p"}, {"mid": "q"}],
                        "chats": {"rooms": [{"id": "r", "members": ["p", "q"], "voice": "yes"}]}})",
                    "chats.rooms[0].voice"},
        BadSeedCase{"VoicePasswordNotAString", R"({"people": [{"mid": "p"}, {"mid": "q"}],
                        "chats": {"rooms": [{"id": "r", "members": ["p", "q"], "voice_encrypt": 12345}]}})",
                    "chats.rooms[0].voice_encrypt: is not a string"},
        BadSeedCase{"MessageWithoutContent", R"({"people": [{"mid": "p"}, {"mid": "q"}],
                        "chats": {"rooms": [{"id": "r", "members": ["p", "q"],
                                             "messages": [{"id": "m", "from": "p", "time": 1, "content": ""}]}]}})",
                    "chats.rooms[0].messages[0].content"},
        BadSeedCase{"MessageWithoutTime", R"({"people": [{"mid": "p"}, {"mid": "q"}],
                        "chats": {"rooms": [{"id": "r", "members": ["p", "q"],
                                             "messages": [{"id": "m", "from": "p", "content": "hi"}]}]}})",
                    "chats.rooms[0].messages[0]: has no time"},
        BadSeedCase{"MessageFromAnOutsider", R"({"people": [{"mid": "p"}, {"mid": "q"}],
                        "chats": {"rooms": [{"id": "r", "members": ["p", "q"],
                                             "messages": [{"id": "m", "from": "s", "time": 1, "content": "hi"}]}]}})",
                    "chats.rooms[0].messages[0].from: is no member"},
        BadSeedCase{"MessageTypeUnknown", R"({"people": [{"mid": "p"}, {"mid": "q"}],
                        "chats": {"rooms": [{"id": "r", "members": ["p", "q"],
                                             "messages": [{"id": "m", "from": "p", "time": 1, "type": "MSG_STAMP",
                                                           "content": "hi"}]}]}})",
                    "chats.rooms[0].messages[0].type"},
        BadSeedCase{"MessageBeforeTheEpoch", R"({"people": [{"mid": "p"}, {"mid": "q"}],
                        "chats": {"rooms": [{"id": "r", "members": ["p", "q"],
                                             "messages": [{"id": "m", "from": "p", "time": -5, "content": "hi"}]}]}})",
                    "chats.rooms[0].messages[0].time: must be from 0"},
        BadSeedCase{"MessageIdTakenInAnotherRoom", R"({"people": [{"mid": "p"}, {"mid": "q"}, {"mid": "s"}],
                        "chats": {"rooms": [
                          {"id": "r", "members": ["p", "q"], "messages": [{"id": "m", "from": "p", "time": 1, "content": "a"}]},
                          {"id": "t", "members": ["p", "s"], "messages": [{"id": "m", "from": "s", "time": 2, "content": "b"}]}]}})",
                    "chats.rooms[1].messages[0].id: the message id m is taken"},
        BadSeedCase{"CommentLikeCountPastInt64", R"({"comments": [{"commentId": "c", "targetId": {"newsId": "n"},
                        "comment": "t", "likeCount": "9223372036854775808", "writerProfile": {"mid": "m"}}]})",
                    "comments[0]"},
        BadSeedCase{"DelaysAsAList", R"({"delays": [["su", 100]]})", "delays: is not an object"},
        BadSeedCase{"NegativeDelay", R"({"delays": {"su": -1}})", "delays.su: must be a whole number from 0"},
        BadSeedCase{"DelayAsText", R"({"delays": {"": "100"}})", "delays.: is not a whole number"},
        BadSeedCase{"FractionalDelay", R"({"delays": {"su": 2.5}})", "delays.su: is not a whole number"},
        BadSeedCase{"RecommendAsAList", R"({"accounts": [{"uid": "a", "recommend": ["m"]}]})",
                    "accounts[0].recommend: is not an object"},
        BadSeedCase{"RecommendUnknownMember", R"({"accounts": [{"uid": "a", "recommend": {"friends": []}}]})",
                    "accounts[0].recommend: unknown member friends"},
        BadSeedCase{"RecommendedMidNotText", R"({"accounts": [{"uid": "a", "recommend": {"direct": ["m", 7]}}]})",
                    "accounts[0].recommend.direct[1]"},
        BadSeedCase{"RecommendedListNotAList", R"({"accounts": [{"uid": "a", "recommend": {"indirect": "m"}}]})",
                    "accounts[0].recommend.indirect: is not an array"}),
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

TEST_F(SeedFileTest, TheChatWorldStartsAsSeededAndTheBannedWordsAreOneListForEveryService) {
    ApplySeedText(*server, R"({
      "accounts": [{"uid": "guest-a", "signin": {"profile": {"mid": "mid-a", "avatars": [{"avatar_id": "7"}]}}}],
      "people": [{"mid": "mid-p", "name": "Pia", "thumb": "https://t/p", "online": "HOUR_24"}, {"mid": "mid-q"}],
      "ngwords": ["badword"],
      "chats": {"rooms": [
        {"id": "r1", "members": ["mid-a", "mid-p"], "permission": {"mid-p": "APPROVE_PENDING"}, "voice": true,
         "voice_encrypt": "pass", "last_read": {"mid-p": 20},
         "messages": [{"id": "late", "from": "mid-p", "time": 30, "type": "MSG_VOICE", "content": "https://v/1"},
                      {"id": "early", "from": "mid-a", "time": 10, "content": "hi"}]},
        {"id": "r2", "members": ["mid-p", "mid-q"]}]}
    })");
    auto& chats = server->chats();
    const auto pia = chats.FindPerson("mid-p");
    ASSERT_TRUE(pia);
    EXPECT_EQ(pia->name, "Pia");
    EXPECT_EQ(pia->thumb, "https://t/p");
    EXPECT_EQ(pia->online, pb::LoginStatus_Enum_HOUR_24);
    EXPECT_EQ(chats.FindPerson("mid-q")->online, pb::LoginStatus_Enum_OTHER) << "the default";

    const auto first = chats.FindRoom("r1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->members, (std::vector<std::string>{"mid-a", "mid-p"}));
    EXPECT_EQ(first->permission.at("mid-a"), pb::ChatMessagePermissionType_Enum_APPROVED) << "the default";
    EXPECT_EQ(first->permission.at("mid-p"), pb::ChatMessagePermissionType_Enum_APPROVE_PENDING);
    EXPECT_TRUE(first->voice);
    EXPECT_EQ(first->voiceEncrypt, "pass");
    EXPECT_EQ(first->lastRead.at("mid-p"), 20);
    ASSERT_EQ(first->messages.size(), 2u);
    EXPECT_EQ(first->messages[0].id, "early") << "kept in time order";
    EXPECT_EQ(first->messages[1].type, pb::ChatMessageType_Enum_MSG_VOICE);
    EXPECT_EQ(first->messages[1].content, "https://v/1");
    const auto second = chats.FindRoom("r2");
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->voice);
    EXPECT_GE(second->voiceEncrypt.size(), 32u) << "a room without a password gets a random one";

    EXPECT_EQ(server->accounts().UpdateAvatarName("guest-a", 7, "my badword"), AvatarNameOutcome::NgWord);
    EXPECT_EQ(server->hashTags().Check("badword"), HashTagStore::Verdict::NgWord);
}

TEST_F(SeedFileTest, AFanClubStartsWithItsMembersAndRequestsAtTheirTimes) {
    auto& clock = static_cast<ManualServerClock&>(server->clock());
    clock.SetUnixMilliseconds(ManualServerClock::DefaultUnixMilliseconds);
    const auto start = ManualServerClock::DefaultUnixMilliseconds;
    ApplySeedText(*server, R"({
      "accounts": [{"uid": "guest-a", "signin": {"profile": {"mid": "mid-a"}},
                    "fanclub": {"members": ["p1", {"mid": "p2", "time": 7}, {"mid": "p3"}],
                                "requests": [{"mid": "p4", "time": 1767225000000},
                                             {"mid": "p5", "time": 1767225000000, "expire": 1767225600001}]}}],
      "people": [{"mid": "p1"}, {"mid": "p2"}, {"mid": "p3"}, {"mid": "p4"}, {"mid": "p5"}],
      "limits": {"fan_page": 3}
    })");
    auto& social = server->social();
    const auto members = social.FanclubMembers("mid-a");
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].who, "p2");
    EXPECT_EQ(members[0].time, 7);
    EXPECT_EQ(members[1].who, "p1") << "bare mids join in list order, a millisecond apart";
    EXPECT_EQ(members[1].time, start - 2);
    EXPECT_EQ(members[2].who, "p3");
    EXPECT_EQ(members[2].time, start) << "the last at the seed's start";
    const auto requests = social.FanclubRequests("mid-a");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].expire, 1767225000000 + SocialStore::JoinRequestLifetimeMs);
    EXPECT_EQ(requests[1].expire, 1767225600001);
    EXPECT_EQ(social.FanclubStatus("p5", "mid-a"), 1);
    clock.Advance(1ms);
    EXPECT_EQ(social.FanclubStatus("p5", "mid-a"), 0) << "the seed's own end";
    EXPECT_EQ(social.FanPage(), 3);
}

TEST_F(SeedFileTest, LinksAreHandedBackInFileOrderForTheToolToMake) {
    std::vector<SeedLink> links;
    const auto uids = ApplySeedText(
        *server, R"({"accounts": [{"uid": "a", "link": "apple"}, {"uid": "b"}, {"uid": "c", "link": "google"}]})",
        &links);
    EXPECT_EQ(uids, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].uid, "a");
    EXPECT_EQ(links[0].provider, "apple");
    EXPECT_EQ(links[1].uid, "c");
    EXPECT_EQ(links[1].provider, "google");
    std::vector<SeedLink> none;
    ApplySeedText(*server, R"({"accounts": [{"uid": "d"}]})", &none);
    EXPECT_TRUE(none.empty());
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
