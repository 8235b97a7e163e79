// A seeded person's posts: read from the seed into the post store, listed by filter with the pins
// first, paged; and the seed members of a person's profile that are refused.
#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <cstdint>
#include <limits>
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
using Filter = pb::GetPostListRequest;

Json PostOfPerson(const std::string& id, const char* filter, int time, bool pinned, Json images) {
    return {{"id", id}, {"filter", filter}, {"time", time}, {"pinned", pinned}, {"images", std::move(images)}};
}

// Bo: solos b1, b4 (pinned) and b5 (two pictures), the mix b2 (pinned), the mash-up b3. Cy has no posts.
Json PeoplePostSeed() {
    return {{"users", {"u-x"}},
            {"accounts", {{{"uid", "me"}, {"signin", {{"profile", {{"mid", "m-me"}, {"name", "Me"}}}}}}}},
            {"people",
             {{{"mid", "p-bo"},
               {"name", "Bo"},
               {"thumb", "http://pictures.test/bo.png"},
               {"posts",
                {PostOfPerson("b1", "SOLO", 10, false, {"http://pictures.test/b1.png"}),
                 PostOfPerson("b2", "MIX", 20, true, {"http://pictures.test/b2.png"}),
                 PostOfPerson("b3", "MASH_UP", 30, false, {"http://pictures.test/b3.png"}),
                 PostOfPerson("b4", "SOLO", 40, true, {"http://pictures.test/b4.png"}),
                 PostOfPerson("b5", "SOLO", 50, false, {"http://pictures.test/b5a.png", "http://pictures.test/b5b.png"})}}},
              {{"mid", "p-cy"}, {"name", "Cy"}}}}};
}

struct PersonPostPage {
    pb::GetPostListResponse::ResultType result = pb::GetPostListResponse::NONE;
    std::vector<std::string> ids;
    std::string lastId;
    pb::GetPostListResponse response;
};

class ProfilePostListTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<Server>(ServerOptions{});
        server->Start();
        ApplySeedText(*server, PeoplePostSeed().dump());
        posts = pb::PostService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
        me = server->tokens().IssueToken("me", std::chrono::hours(24)).token;
    }
    void TearDown() override { server->Shutdown(); }

    PersonPostPage List(const std::string& mid, Filter::FilterType filter, bool pinsFirst, int limit = 30,
              const std::string& lastId = {}) {
        pb::GetPostListRequest request;
        request.set_mid(mid);
        request.set_filter_type(filter);
        request.set_is_pin_to_top(pinsFirst);
        request.set_limit(limit);
        request.set_last_id(lastId);
        PersonPostPage page;
        auto context = LocalServerTesting::CallContext(me);
        const auto status = posts->GetPostList(context.get(), request, &page.response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        page.result = page.response.result();
        page.lastId = page.response.last_id();
        for (const auto& post : page.response.post_info()) page.ids.push_back(post.post_id());
        return page;
    }

    std::unique_ptr<Server> server;
    std::unique_ptr<pb::PostService::Stub> posts;
    std::string me;
};

TEST_F(ProfilePostListTest, FiltersListThePersonsPostsNewestFirstWithPinsOnTopWhenAsked) {
    struct Case {
        Filter::FilterType filter;
        bool pinsFirst;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {Filter::ALL, false, {"b5", "b4", "b3", "b2", "b1"}},
        {Filter::ALL, true, {"b4", "b2", "b5", "b3", "b1"}},
        {Filter::SOLO, true, {"b4", "b5", "b1"}},
        {Filter::SOLO, false, {"b5", "b4", "b1"}},
        {Filter::MIX, true, {"b2"}},
        {Filter::MASH_UP, true, {"b3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.filter) + (c.pinsFirst ? " pins first" : ""));
        const auto page = List("p-bo", c.filter, c.pinsFirst);
        EXPECT_EQ(page.result, pb::GetPostListResponse::SUCCESS);
        EXPECT_EQ(page.ids, c.ids);
        EXPECT_EQ(page.lastId, "");
    }
}

TEST_F(ProfilePostListTest, PagesFollowTheLastIdThroughThePinsAndEndEmpty) {
    const std::vector<std::vector<std::string>> pages = {{"b4", "b2"}, {"b5", "b3"}, {"b1"}};
    std::string lastId;
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        const auto page = List("p-bo", Filter::ALL, true, 2, lastId);
        EXPECT_EQ(page.ids, pages[i]);
        EXPECT_EQ(page.lastId, i + 1 < pages.size() ? pages[i].back() : "");
        lastId = page.lastId;
    }
}

TEST_F(ProfilePostListTest, APersonsPostCarriesItsPicturesPinAndOwner) {
    const auto page = List("p-bo", Filter::ALL, true);
    ASSERT_EQ(page.response.post_info_size(), 5);
    const auto& pinned = page.response.post_info(0);
    EXPECT_TRUE(pinned.is_pinned());
    EXPECT_EQ(pinned.create_time(), 40);
    const auto& two = page.response.post_info(2);
    EXPECT_EQ(two.post_id(), "b5");
    EXPECT_FALSE(two.is_pinned());
    EXPECT_EQ(two.post_image_count(), 2);
    EXPECT_EQ(two.thumb_url(), "http://pictures.test/b5a.png");
    ASSERT_EQ(two.image_list_size(), 2);
    EXPECT_EQ(two.image_list(1).thumb_url(), "http://pictures.test/b5b.png");
    ASSERT_TRUE(two.image_list(0).has_solo_v2());
    EXPECT_EQ(two.image_list(0).solo_v2().profile().mid(), "p-bo");
    EXPECT_EQ(two.image_list(0).solo_v2().profile().name(), "Bo");
    const auto& mix = page.response.post_info(1);
    ASSERT_TRUE(mix.image_list(0).has_mix_v2());
    EXPECT_EQ(mix.image_list(0).mix_v2().post_profile().mid(), "p-bo");
}

TEST_F(ProfilePostListTest, AMidNoOneHasIsNotFoundAndAKnownOneWithoutPostsIsEmpty) {
    struct Case {
        const char* mid;
        pb::GetPostListResponse::ResultType result;
    };
    const Case cases[] = {
        {"nobody", pb::GetPostListResponse::NOT_FOUND}, {"", pb::GetPostListResponse::NOT_FOUND},
        {"p-cy", pb::GetPostListResponse::SUCCESS},     {"u-x", pb::GetPostListResponse::SUCCESS},
        {"m-me", pb::GetPostListResponse::SUCCESS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mid);
        const auto page = List(c.mid, Filter::ALL, true);
        EXPECT_EQ(page.result, c.result);
        EXPECT_TRUE(page.ids.empty());
    }
}

// Seeds refused for one member of a person, each naming where.
TEST(ProfileSeedTest, HostilePeopleMembersAreRefusedNamingTheirPlace) {
    const auto post = [](Json change) {
        Json entry = {{"id", "q1"}, {"images", {"http://pictures.test/q1.png"}}};
        for (auto& [key, value] : change.items()) entry[key] = value;
        return entry;
    };
    struct Case {
        const char* what;
        Json person;  // members beside "mid": "p-q"
        const char* where;
    };
    const Case cases[] = {
        {"a filter of no kind", {{"posts", {post({{"filter", "ALL"}})}}}, "people[0].posts[0].filter"},
        {"an unknown filter", {{"posts", {post({{"filter", "BEST"}})}}}, "people[0].posts[0].filter"},
        {"no pictures", {{"posts", {post({{"images", Json::array()}})}}}, "people[0].posts[0].images"},
        {"a picture that is no text", {{"posts", {post({{"images", {7}}})}}}, "people[0].posts[0].images[0]"},
        {"a negative time", {{"posts", {post({{"time", -1}})}}}, "people[0].posts[0].time"},
        {"a time past int64", {{"posts", {post({{"time", std::numeric_limits<std::uint64_t>::max()}})}}}, "people[0].posts[0].time"},
        {"a pin that is no flag", {{"posts", {post({{"pinned", "yes"}})}}}, "people[0].posts[0].pinned"},
        {"no id", {{"posts", {Json{{"images", {"http://pictures.test/x.png"}}}}}}, "people[0].posts[0]"},
        {"a wire post's id", {{"posts", {post({{"id", "w1"}})}}}, "people[0].posts[0].id"},
        {"an id twice", {{"posts", {post({}), post({})}}}, "people[0].posts[1].id"},
        {"an unknown post member", {{"posts", {post({{"likes", 3}})}}}, "people[0].posts[0]"},
        {"posts that are no list", {{"posts", {{"id", "q1"}}}}, "people[0].posts"},
        {"a code change before 1970", {{"code_changed", -1}}, "people[0].code_changed"},
        {"a code change at the end of time", {{"code_changed", std::numeric_limits<std::int64_t>::max()}}, "people[0].code_changed"},
        {"an account's code", {{"code", "acct.code"}}, "people[0].code"},
        {"an intro that is no text", {{"intro", 5}}, "people[0].intro"},
        {"links that are no list", {{"links", "https://a.test/"}}, "people[0].links"},
        {"a link with an unknown member", {{"links", {{{"url", "https://a.test/"}, {"title", "x"}}}}}, "people[0].links[0]"},
        {"a link address that is no text", {{"links", {{{"url", 1}}}}}, "people[0].links[0].url"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json person = c.person;
        person["mid"] = "p-q";
        const Json account = {{"uid", "acct"}, {"signin", {{"profile", {{"mid", "m-acct"}, {"playerCode", "acct.code"}}}}}};
        const Json picture = {{"imageId", "w1-0"}, {"soloV2", {{"profile", {{"mid", "m-acct"}}}}}};
        const Json wirePost = {{"postId", "w1"}, {"imageList", Json::array({picture})}};
        const Json seed = {{"accounts", Json::array({account})},
                           {"wire_posts", Json::array({wirePost})},
                           {"people", Json::array({person})}};
        Server server(ServerOptions{});
        try {
            ApplySeedText(server, seed.dump());
            ADD_FAILURE() << "the seed was taken";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.where), std::string::npos) << error.what();
        }
    }
    // Two people may not share a code.
    Server server(ServerOptions{});
    const Json seed = {{"people", {{{"mid", "p-1"}, {"code", "same"}}, {{"mid", "p-2"}, {"code", "same"}}}}};
    EXPECT_THROW(ApplySeedText(server, seed.dump()), std::runtime_error);
}

}  // namespace
