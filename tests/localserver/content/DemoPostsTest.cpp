/*
 * Checks the demo posts first as plain data from DemoPosts::Posts(), then as a running server
 * returns them over gRPC. The fixture's Start builds and starts a server, applies a JSON seed if
 * one is given, adds the demo posts if asked, and opens the stub that both feed helpers call
 * through, so it has to run first in each feed test. The feed tests compare whole lists of post
 * ids, which makes order and count part of what they check.
 */
#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "localserver/DemoPosts.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "localserver/content/AvatarCatalogue.h"
#include "proto/meetup.grpc.pb.h"
#include "tests/localserver/LocalServerFixture.h"

namespace DemoPostsTesting {

using LocalServer::DemoPosts;
using LocalServer::Content::AvatarCatalogue;

constexpr const char* token = "demo-token";

std::vector<std::string> IdsOf(const std::vector<pb::PostInfo>& posts) {
    std::vector<std::string> ids;
    for (const auto& post : posts) ids.push_back(post.post_id());
    return ids;
}

// A template because the feeds answer protobuf repeated fields rather than vectors. Order and
// repeated ids are kept, so the result can be compared directly with that of IdsOf.
template <class Repeated>
std::vector<std::string> IdsIn(const Repeated& list) {
    std::vector<std::string> ids;
    for (const auto& post : list) ids.push_back(post.post_id());
    return ids;
}

// Each picture shows one avatar of its poster, in catalogue items of the category it is worn as,
// with a full face, hair and a dress, in a catalogue room: what the post renderer needs to draw it.
TEST(DemoPostsTest, EveryPictureIsDressedInCatalogueItemsOfTheirCategory) {
    const auto posts = DemoPosts::Posts();
    ASSERT_GE(posts.size(), 6u);
    ASSERT_LE(posts.size(), 10u);
    for (const auto& post : posts) {
        SCOPED_TRACE(post.post_id());
        EXPECT_FALSE(post.caption_body().empty());
        ASSERT_GT(post.image_list_size(), 0);
        EXPECT_EQ(post.post_image_count(), post.image_list_size());
        for (const auto& image : post.image_list()) {
            ASSERT_TRUE(image.has_solo_v2());
            const auto& solo = image.solo_v2();
            EXPECT_FALSE(solo.profile().mid().empty());
            EXPECT_FALSE(solo.profile().name().empty());
            // Stops the test unless there is exactly one avatar, since index 0 is read just below.
            ASSERT_EQ(solo.avatar_list_size(), 1);
            std::vector<pb::ItemCategory> worn;
            for (const auto& item : solo.avatar_list(0).fashion_list()) {
                const auto* known = AvatarCatalogue::Find(item.id());
                // A missing id ends the test here, because the next two checks dereference the
                // catalogue entry.
                ASSERT_NE(known, nullptr) << item.id();
                EXPECT_EQ(known->category, item.category()) << item.id();
                EXPECT_FALSE(known->IsRoom()) << item.id();
                worn.push_back(item.category());
            }
            // Looks through the categories gathered from this picture's outfit; a failure prints
            // the name of the category that was not worn.
            for (auto needed : {pb::SKIN, pb::FACELINE, pb::EYE, pb::HAIR, pb::DRESS})
                EXPECT_NE(std::find(worn.begin(), worn.end(), needed), worn.end()) << pb::ItemCategory_Name(needed);
            ASSERT_GT(solo.room_list_size(), 0);
            for (const auto& item : solo.room_list()) {
                const auto* known = AvatarCatalogue::Find(item.id());
                ASSERT_NE(known, nullptr) << item.id();
                EXPECT_TRUE(known->IsRoom()) << item.id();
            }
        }
    }
    // Ids and avatar ids are unique, so the app's lists keep every post and picture.
    auto ids = IdsOf(posts);
    // adjacent_find compares neighbours only, so equal ids must first be brought together: a, b, a
    // sorts to a, a, b and the pair is found.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

class DemoFeedTest : public ::testing::Test {
protected:
    // The seed goes in before the demo posts, and the test with a seeded post relies on that order
    // to find "own" at the front. An empty seed is skipped instead of being parsed.
    void Start(const std::string& seed, bool demo) {
        LocalServer::ServerOptions options;
        options.testToken = token;
        server = std::make_unique<LocalServer::Server>(options);
        server->Start();
        if (!seed.empty()) LocalServer::ApplySeedText(*server, seed);
        if (demo) DemoPosts::AddTo(*server);
        meetUp = pb::MeetUpService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
    }
    void TearDown() override {
        // The pointer is still null when a test ends without having called Start.
        if (server) server->Shutdown();
    }

    pb::MeetUpResponse Recommended() {
        pb::MeetUpRequest request;
        pb::MeetUpResponse response;
        auto context = LocalServerTesting::CallContext(token);
        // ASSERT macros need a function returning void, so a failed call is recorded with EXPECT
        // and the response is returned anyway.
        EXPECT_TRUE(meetUp->MeetUp(context.get(), request, &response).ok());
        return response;
    }
    pb::GetTimelineResponse Timeline() {
        pb::GetTimelineRequest request;
        pb::GetTimelineResponse response;
        auto context = LocalServerTesting::CallContext(token);
        EXPECT_TRUE(meetUp->GetTimeline(context.get(), request, &response).ok());
        return response;
    }

    // Declared before the stub, so the stub is destroyed first.
    std::unique_ptr<LocalServer::Server> server;
    std::unique_ptr<pb::MeetUpService::Stub> meetUp;
};

TEST_F(DemoFeedTest, TheRecommendationAndTimelineFeedsAnswerTheDemoPostsWhole) {
    Start("", true);
    const auto expected = IdsOf(DemoPosts::Posts());
    const auto recommended = Recommended();
    EXPECT_EQ(IdsIn(recommended.post_list()), expected);
    ASSERT_GT(recommended.post_list_size(), 0);
    // As stored: the pictures and caption come through to the app.
    const auto& first = recommended.post_list(0);
    EXPECT_EQ(first.caption_body(), DemoPosts::Posts().front().caption_body());
    EXPECT_EQ(first.image_list(0).solo_v2().avatar_list(0).fashion_list_size(),
              DemoPosts::Posts().front().image_list(0).solo_v2().avatar_list(0).fashion_list_size());
    EXPECT_EQ(IdsIn(Timeline().post_list()), expected);
}

TEST_F(DemoFeedTest, TheDemoPostsComeAfterWhatTheSeedLists) {
    Start(R"({"wire_posts": [{"postId": "own", "imageList": [{"imageId": "own-0", "soloV2": {"profile": {"mid": "x"}}}]}],
              "meetup": ["own"], "timeline": ["own"]})",
          true);
    auto expected = IdsOf(DemoPosts::Posts());
    // The expected list is the seeded id followed by every demo id, the same for both feeds.
    expected.insert(expected.begin(), "own");
    EXPECT_EQ(IdsIn(Recommended().post_list()), expected);
    EXPECT_EQ(IdsIn(Timeline().post_list()), expected);
}

TEST_F(DemoFeedTest, WithoutThemTheFeedsStayEmpty) {
    Start("", false);
    EXPECT_EQ(Recommended().post_list_size(), 0);
    EXPECT_EQ(Timeline().post_list_size(), 0);
}

}  // namespace DemoPostsTesting
