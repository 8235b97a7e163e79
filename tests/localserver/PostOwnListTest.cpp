// The post list of the post service: a member's posts by filter, newest first, paged by limit and
// last id; the outfit log is the caller's own.
#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LocalServerFixture.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "proto/post.grpc.pb.h"

namespace {

using namespace LocalServer;
using Filter = pb::GetPostListRequest;
constexpr const char* ListMethod = "/pb.PostService/GetPostList";

nlohmann::json PostOfSeed(const std::string& id, int createTime, nlohmann::json picture) {
    picture["imageId"] = id + "-0";
    return {{"postId", id}, {"createTime", std::to_string(createTime)}, {"imageList", {picture}}};
}
nlohmann::json Solo(const std::string& owner) { return {{"soloV2", {{"profile", {{"mid", owner}}}}}}; }
nlohmann::json Collab(const char* kind, const std::string& owner, const std::string& origin) {
    return {{kind, {{"postProfile", {{"mid", owner}}}, {"originalPostProfile", {{"mid", origin}}}}}};
}

// "me": solos s1, s2, s3, the mix m1 and the mash-up u1; "other": the solo o1 and a mix of me's post.
nlohmann::json OwnListSeed() {
    return {{"accounts",
             {{{"uid", "me"}, {"signin", {{"profile", {{"mid", "me"}, {"name", "Me"}}}}}},
              {{"uid", "other"}, {"signin", {{"profile", {{"mid", "other"}, {"name", "Other"}}}}}}}},
            {"wire_posts",
             {PostOfSeed("s1", 1, Solo("me")), PostOfSeed("m1", 2, Collab("mixV2", "me", "other")),
              PostOfSeed("o1", 3, Solo("other")), PostOfSeed("s2", 4, Solo("me")),
              PostOfSeed("u1", 5, Collab("mashUpV2", "me", "other")), PostOfSeed("om", 6, Collab("mixV2", "other", "me")),
              PostOfSeed("s3", 7, Solo("me"))}}};
}

struct Page {
    grpc::Status status;
    std::vector<std::string> ids;
    std::string lastId;
};

class PostOwnListTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<Server>(ServerOptions{});
        server->Start();
        ApplySeedText(*server, OwnListSeed().dump());
        posts = pb::PostService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
        me = server->tokens().IssueToken("me", std::chrono::hours(24)).token;
    }
    void TearDown() override { server->Shutdown(); }

    Page List(const std::string& mid, Filter::FilterType filter, int limit = 30, const std::string& lastId = {}) {
        pb::GetPostListRequest request;
        request.set_mid(mid);
        request.set_filter_type(filter);
        request.set_limit(limit);
        request.set_last_id(lastId);
        pb::GetPostListResponse response;
        auto context = LocalServerTesting::CallContext(me);
        Page page{posts->GetPostList(context.get(), request, &response), {}, response.last_id()};
        for (const auto& post : response.post_info()) page.ids.push_back(post.post_id());
        return page;
    }

    std::unique_ptr<Server> server;
    std::unique_ptr<pb::PostService::Stub> posts;
    std::string me;
};

TEST_F(PostOwnListTest, AnotherMembersListHoldsTheirPostsAndTheLogStaysTheCallers) {
    struct Case {
        Filter::FilterType filter;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {Filter::ALL, {"om", "o1"}},
        {Filter::SOLO, {"o1"}},
        {Filter::MIX, {"om"}},
        {Filter::MASH_UP, {}},
        // Me's collabs of other's posts.
        {Filter::MIX_OTHER, {"u1", "m1"}},
        // Whatever the mid, the outfit log is the caller's own.
        {Filter::LOG, {"s3", "u1", "s2", "m1", "s1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        const auto page = List("other", c.filter);
        ASSERT_TRUE(page.status.ok()) << page.status.error_message();
        EXPECT_EQ(page.ids, c.ids);
    }
}

TEST_F(PostOwnListTest, FiltersKeepTheCallersOwnPostsNewestFirst) {
    struct Case {
        Filter::FilterType filter;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {Filter::ALL, {"s3", "u1", "s2", "m1", "s1"}},
        {Filter::SOLO, {"s3", "s2", "s1"}},
        {Filter::MIX, {"m1"}},
        {Filter::MASH_UP, {"u1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        const auto page = List("me", c.filter);
        ASSERT_TRUE(page.status.ok()) << page.status.error_message();
        EXPECT_EQ(page.ids, c.ids);
        EXPECT_EQ(page.lastId, "");
    }
}

TEST_F(PostOwnListTest, PagesByTheLimitAfterTheLastIdSent) {
    struct Case {
        Filter::FilterType filter;
        int limit;
        std::vector<std::vector<std::string>> pages;
    };
    const Case cases[] = {
        {Filter::ALL, 2, {{"s3", "u1"}, {"s2", "m1"}, {"s1"}}},
        {Filter::ALL, 5, {{"s3", "u1", "s2", "m1", "s1"}}},
        {Filter::SOLO, 1, {{"s3"}, {"s2"}, {"s1"}}},
        // No limit, or one past the server's cap, pages by the server's own sizes.
        {Filter::ALL, 0, {{"s3", "u1", "s2", "m1", "s1"}}},
        {Filter::ALL, 1 << 30, {{"s3", "u1", "s2", "m1", "s1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.filter) + " limit " + std::to_string(c.limit));
        std::string lastId;
        for (std::size_t i = 0; i < c.pages.size(); ++i) {
            const auto page = List("me", c.filter, c.limit, lastId);
            ASSERT_TRUE(page.status.ok());
            EXPECT_EQ(page.ids, c.pages[i]);
            EXPECT_EQ(page.lastId, i + 1 < c.pages.size() ? c.pages[i].back() : "");
            lastId = page.lastId;
        }
    }
    // A last id the list does not hold (another member's post) ends it.
    const auto unknown = List("me", Filter::ALL, 2, "o1");
    EXPECT_TRUE(unknown.ids.empty());
    EXPECT_EQ(unknown.lastId, "");
}

TEST_F(PostOwnListTest, ScriptedFailureAnswersOnceThenTheListComesBack) {
    server->rpcScript().Enqueue(ListMethod, {grpc::StatusCode::UNAVAILABLE, "down"});
    EXPECT_EQ(List("me", Filter::ALL).status.error_code(), grpc::StatusCode::UNAVAILABLE);
    EXPECT_EQ(List("me", Filter::ALL).ids.size(), 5u);
}

}  // namespace
