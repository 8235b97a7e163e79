// The likers of a post: pages in the order the likes were given, each liker as the caller sees them.
#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LocalServerFixture.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "proto/post.grpc.pb.h"

namespace {

using namespace LocalServer;
using Json = nlohmann::json;

Json AccountOfLikers(const std::string& uid, const std::string& mid, Json extra = Json::object()) {
    Json account = {{"uid", uid}, {"signin", {{"profile", {{"mid", mid}, {"name", "Name of " + mid},
                                                           {"playerCode", "code-" + mid}, {"thumbUrl", "http://t/" + mid}}}}}};
    for (auto& [key, value] : extra.items()) account[key] = value;
    return account;
}

Json PostOfLikers(const std::string& id, const std::string& owner, Json likers) {
    return {{"postId", id},
            {"likeState", {{"count", "0"}}},
            {"imageList", {{{"imageId", id + "-0"}, {"soloV2", {{"profile", {{"mid", owner}}}}}}}},
            {"likers", std::move(likers)}};
}

struct LikersPage {
    std::vector<std::string> mids;
    std::string tail;
    bool hasNext = false;
    pb::GetLikeListResponse response;
};

class PostLikeListTest : public ::testing::Test {
protected:
    void StartWith(const Json& seed) {
        ServerOptions options;
        options.clock = clock;
        server = std::make_unique<Server>(options);
        server->Start();
        ApplySeedText(*server, seed.dump());
        posts = pb::PostService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
        me = server->tokens().IssueToken("me", std::chrono::hours(24)).token;
    }
    void TearDown() override {
        if (server) server->Shutdown();
    }

    grpc::Status Call(const std::string& postId, const std::string& offset, pb::GetLikeListResponse& response,
                      const std::string& token) {
        pb::GetLikeListRequest request;
        request.set_post_id(postId);
        request.set_offset_id(offset);
        auto context = LocalServerTesting::CallContext(token);
        return posts->GetLikeList(context.get(), request, &response);
    }
    LikersPage List(const std::string& postId, const std::string& offset = {}) {
        LikersPage page;
        const auto status = Call(postId, offset, page.response, me);
        EXPECT_TRUE(status.ok()) << status.error_message();
        for (const auto& like : page.response.like_list()) page.mids.push_back(like.profile().mid());
        page.tail = page.response.tail_id();
        page.hasNext = page.response.has_next();
        return page;
    }

    std::shared_ptr<ManualServerClock> clock = std::make_shared<ManualServerClock>();
    std::unique_ptr<Server> server;
    std::unique_ptr<pb::PostService::Stub> posts;
    std::string me;
};

TEST_F(PostLikeListTest, PagesFollowTheTailInLikeOrderAndANewLikeComesLast) {
    StartWith({{"accounts", {AccountOfLikers("me", "me")}},
               {"wire_posts", {PostOfLikers("p1", "owner", {"e", "a", "d", "b", "c"})}},
               {"limits", {{"like_page", 2}}}});
    const auto first = List("p1");
    EXPECT_EQ(first.mids, (std::vector<std::string>{"e", "a"}));
    EXPECT_EQ(first.tail, "a");
    EXPECT_TRUE(first.hasNext);
    const auto second = List("p1", first.tail);
    EXPECT_EQ(second.mids, (std::vector<std::string>{"d", "b"}));
    EXPECT_TRUE(second.hasNext);
    const auto last = List("p1", second.tail);
    EXPECT_EQ(last.mids, (std::vector<std::string>{"c"}));
    EXPECT_EQ(last.tail, "c");
    EXPECT_FALSE(last.hasNext);

    // The caller's like joins the end with the server's time; the count follows.
    clock->SetUnixMilliseconds(1767225600123LL);
    pb::LikeToPostRequest like;
    like.set_post_id("p1");
    pb::LikeToPostResponse liked;
    auto context = LocalServerTesting::CallContext(me);
    ASSERT_TRUE(posts->LikeToPost(context.get(), like, &liked).ok());
    const auto after = List("p1", "c");
    ASSERT_EQ(after.mids, (std::vector<std::string>{"me"}));
    EXPECT_EQ(after.response.like_list(0).like_time(), 1767225600123LL);

    // An unliked tail is no cursor any more: an empty last page, never the first again.
    pb::UnlikeToPostRequest unlike;
    unlike.set_post_id("p1");
    pb::UnlikeToPostResponse unliked;
    auto again = LocalServerTesting::CallContext(me);
    ASSERT_TRUE(posts->UnlikeToPost(again.get(), unlike, &unliked).ok());
    EXPECT_EQ(List("p1", "c").mids, std::vector<std::string>{});
    const auto gone = List("p1", "me");
    EXPECT_TRUE(gone.mids.empty());
    EXPECT_EQ(gone.tail, "");
    EXPECT_FALSE(gone.hasNext);
}

TEST_F(PostLikeListTest, ThePageSizeDefaultsToTwentyAndAPostWithoutLikersIsOneEmptyPage) {
    Json likers = Json::array();
    for (int i = 0; i < 25; ++i) likers.push_back("m" + std::to_string(i));
    StartWith({{"wire_posts", {PostOfLikers("p1", "owner", likers), PostOfLikers("p0", "owner", Json::array())}}});
    const auto first = List("p1");
    EXPECT_EQ(first.mids.size(), 20u);
    EXPECT_EQ(first.tail, "m19");
    EXPECT_TRUE(first.hasNext);
    EXPECT_EQ(List("p1", "m19").mids.size(), 5u);
    const auto empty = List("p0");
    EXPECT_TRUE(empty.mids.empty());
    EXPECT_FALSE(empty.hasNext);
}

TEST_F(PostLikeListTest, EachLikerCarriesTheRelationsAsTheCallerSeesThem) {
    StartWith({{"accounts",
                {AccountOfLikers("me", "me", {{"following", {"f1", "f3"}}, {"fanclubs", {{"f1", "JOINED"}}}}),
                 AccountOfLikers("u-f2", "f2", {{"following", {"me"}}, {"fanclubs", {{"me", "JOINED"}}}}),
                 AccountOfLikers("u-f3", "f3", {{"following", {"me"}}, {"fanclubs", {{"owner", "JOINED"}}}}),
                 AccountOfLikers("u-f1", "f1")}},
               {"wire_posts", {PostOfLikers("p1", "owner",
                                           {"f1", "f2", {{"mid", "f3"}, {"like_time", 1700000000000LL}}, "ghost", "me"})}}});
    const auto page = List("p1");
    ASSERT_EQ(page.mids, (std::vector<std::string>{"f1", "f2", "f3", "ghost", "me"}));
    struct ExpectedLiker {
        pb::FollowRelation::Enum relation;
        bool fanOfSelf;
        pb::FanclubJoinStatus::Enum joined;
        bool fanOfOwner;
        std::int64_t likeTime;
    };
    const ExpectedLiker expected[] = {
        {pb::FollowRelation::FOLLOWING, false, pb::FanclubJoinStatus::JOINED, false, 0},
        {pb::FollowRelation::FOLLOWER, true, pb::FanclubJoinStatus::NONE, false, 0},
        {pb::FollowRelation::FRIEND, false, pb::FanclubJoinStatus::NONE, true, 1700000000000LL},
        {pb::FollowRelation::NO_RELATION, false, pb::FanclubJoinStatus::NONE, false, 0},
        {pb::FollowRelation::NO_RELATION, false, pb::FanclubJoinStatus::NONE, false, 0},
    };
    for (int i = 0; i < 5; ++i) {
        const auto& like = page.response.like_list(i);
        SCOPED_TRACE(like.profile().mid());
        EXPECT_EQ(like.profile().follow_relation(), expected[i].relation);
        EXPECT_EQ(like.profile().fan_of_self(), expected[i].fanOfSelf);
        EXPECT_EQ(like.fanclub_join_status(), expected[i].joined);
        EXPECT_EQ(like.fan_of_post_owner(), expected[i].fanOfOwner);
        EXPECT_EQ(like.like_time(), expected[i].likeTime);
    }
    // The profile of a liker's account, found by mid; a liker without one is only its mid.
    EXPECT_EQ(page.response.like_list(1).profile().name(), "Name of f2");
    EXPECT_EQ(page.response.like_list(1).profile().player_code(), "code-f2");
    EXPECT_EQ(page.response.like_list(1).profile().thumb_url(), "http://t/f2");
    EXPECT_EQ(page.response.like_list(3).profile().name(), "");
}

TEST_F(PostLikeListTest, AnUnknownPostOrNoTokenIsRefused) {
    StartWith({{"wire_posts", {PostOfLikers("p1", "owner", {"a"})}}});
    pb::GetLikeListResponse response;
    EXPECT_EQ(Call("nope", "", response, me).error_code(), grpc::StatusCode::NOT_FOUND);
    EXPECT_EQ(Call("p1", "", response, "").error_code(), grpc::StatusCode::UNAUTHENTICATED);
}

TEST_F(PostLikeListTest, TheSeedsLikersAreChecked) {
    const Json bad[] = {
        "a",
        Json::array({{{"mid", "a"}, {"like_time", -1}}}),
        Json::array({{{"mid", "a"}, {"when", 1}}}),
        Json::array({{{"like_time", 1}}}),
        Json::array({"bad id"}),
    };
    for (const auto& likers : bad) {
        SCOPED_TRACE(likers.dump());
        Server fresh{ServerOptions{}};
        EXPECT_THROW(ApplySeedText(fresh, Json{{"wire_posts", {PostOfLikers("p1", "owner", likers)}}}.dump()),
                     std::runtime_error);
    }
    Server fresh{ServerOptions{}};
    EXPECT_THROW(ApplySeedText(fresh, Json{{"limits", {{"like_page", -1}}}}.dump()), std::runtime_error);
}

}  // namespace
