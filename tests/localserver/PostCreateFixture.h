/*
 * Starts a server of its own for each test, seeds it and lets the test call it over loopback gRPC.
 * SetUp hands the server a manual clock, applies the JSON seed and issues tokens for both
 * accounts. A test then builds a request with one of the Valid helpers, which fetch upload
 * addresses from the running server, and sends it through Post, Mix or MashUp, which share Call.
 * Besides the replies, tests read and change the stores directly through the server member.
 */
#pragma once

#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "LocalServerFixture.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "proto/post.grpc.pb.h"
#include "proto/upload.grpc.pb.h"

namespace PostCreateTesting {

using namespace LocalServer;

// The caller "me" (avatars 1 and 2, owning dress_1, hair_1, hat_1 and the room item sofa_1), the
// owner "owner" of source posts and a rental shop "rent" (items rent_dress, rent_sofa) open until
// the clock's start plus one hour, "gone" closed an hour before it.
inline std::string PostCreateSeed(const std::string& extraWirePosts = {}) {
    const auto start = std::to_string(ManualServerClock::DefaultUnixMilliseconds);
    // The extra posts land between the brackets of "wire_posts", so an empty string leaves a valid
    // empty array. Both shop terms are counted from the clock's default start in milliseconds:
    // 3600000 is one hour.
    return R"({
      "accounts": [
        {"uid": "me", "signin": {"profile": {"mid": "me", "name": "Me", "playerCode": "P1", "avatars": [
            {"avatarId": "1", "name": "first", "thumbUrl": "http://old/1"},
            {"avatarId": "2", "name": "second"}]},
          "avatarRoomItems": [{"category": "SPACE", "id": "old_wall"}]},
         "items": [{"id": "dress_1", "count": 1}, {"id": "hair_1", "count": 1}, {"id": "hat_1", "count": 1},
                   {"id": "sofa_1", "count": 1}]},
        {"uid": "owner", "signin": {"profile": {"mid": "owner", "name": "Owner"}}}
      ],
      "wire_posts": [)" + extraWirePosts + R"(],
      "ngwords": ["badword"],
      "rental_shops": [{"id": "rent", "end_time": )" + std::to_string(ManualServerClock::DefaultUnixMilliseconds + 3600000) +
           R"(, "items": ["rent_dress", "rent_sofa"]},
                       {"id": "gone", "end_time": )" + std::to_string(ManualServerClock::DefaultUnixMilliseconds - 3600000) +
           R"(, "items": ["rent_dress"]}],
      "post_rewards": ["reward_1"]
    })";
}

// A source post of "owner" with its mix and mash-up options (wire names) and the avatar 900.
inline std::string SourcePostOfSeed(const std::string& id, const std::string& mix, const std::string& mashUp,
                                    const std::string& owner = "owner") {
    // The arguments go into the JSON unescaped, so they must hold no quotes or backslashes. The id
    // is also used for the picture: "src-ALL" gets the image id "src-ALL-0".
    return R"({"postId": ")" + id + R"(", "thumbUrl": "http://src/)" + id + R"(", "mixPublishOption": ")" + mix +
           R"(", "mashUpPublishOption": ")" + mashUp + R"(", "imageList": [{"imageId": ")" + id +
           R"(-0", "soloV2": {"profile": {"mid": ")" + owner +
           R"("}, "avatarList": [{"avatarId": "900", "name": "theirs"}]}}]})";
}

// An empty id is set as it is; the text decoration and some refusal cases rely on that.
inline pb::EquippedItem ItemOf(pb::ItemCategory category, const std::string& id) {
    pb::EquippedItem item;
    item.set_category(category);
    item.set_id(id);
    return item;
}

// A skin is added after the given items, so two items make a fashion list of three and an empty
// list still wears one. The skin is in no seeded inventory and passes all the same.
inline pb::NewPostAvatar AvatarOf(std::int64_t id, std::vector<pb::EquippedItem> worn) {
    pb::NewPostAvatar avatar;
    avatar.set_avatar_id(id);
    for (auto& item : worn) *avatar.add_fashion_list() = std::move(item);
    *avatar.add_fashion_list() = ItemOf(pb::SKIN, "skin_default");
    auto* position = avatar.mutable_avatar_position();
    position->set_scale(100);
    position->set_offset(2000);
    return avatar;
}

// Public: the case tables' lambdas use the helpers.
class PostCreateTest : public ::testing::Test {
public:
    // The order matters: the clock goes into the options before the server is built, the server
    // runs before its address is asked for, and the accounts are seeded before tokens are issued
    // for them.
    void SetUp() override {
        ServerOptions options;
        // Shared, not copied, so an Advance in a test moves the time the server sees.
        options.clock = clock;
        server = std::make_unique<Server>(options);
        server->Start();
        // A virtual call made here and not in a constructor, so the override of the derived
        // fixture answers.
        ApplySeedText(*server, PostCreateSeed(ExtraWirePosts()));
        const auto channel = LocalServerTesting::LoopbackChannel(server->grpcTarget());
        posts = pb::PostService::NewStub(channel);
        uploads = pb::UploadService::NewStub(channel);
        // A day's term outlasts the longest step a test moves the clock, which is one hour.
        me = server->tokens().IssueToken("me", std::chrono::hours(24)).token;
        owner = server->tokens().IssueToken("owner", std::chrono::hours(24)).token;
    }
    void TearDown() override { server->Shutdown(); }

    // Override to seed source posts: JSON objects joined by commas, without brackets.
    virtual std::string ExtraWirePosts() const { return {}; }

    // Display addresses the upload service hands to the token's account.
    std::vector<std::string> IssueUrls(const std::string& token, int count, pb::UploadType type = pb::POST_THUMB) {
        // An address belongs to the account whose token asked for it, and a post of another
        // account may not use it. Callers that take front() must ask for at least one.
        pb::GetPresignedURLListRequest request;
        request.set_upload_type(type);
        request.set_count(count);
        pb::GetPresignedURLListResponse response;
        // A gRPC client context serves a single call, so each call makes a new one.
        auto context = LocalServerTesting::CallContext(token);
        EXPECT_TRUE(uploads->GetPresignedURLList(context.get(), request, &response).ok());
        std::vector<std::string> urls;
        for (const auto& slot : response.presigned_url_list()) urls.push_back(slot.display_url());
        return urls;
    }

    // A solo post of avatar 1 in dress_1 and hair_1 on sofa_1, its picture uploaded by "me".
    pb::NewPostRequest ValidPost() {
        pb::NewPostRequest request;
        auto* image = request.add_post_image_list();
        *image->add_avatar_list() = AvatarOf(1, {ItemOf(pb::DRESS, "dress_1"), ItemOf(pb::HAIR, "hair_1")});
        *image->add_room_list() = ItemOf(pb::SPACE, "sofa_1");
        // A text decoration carries its content in the text field and leaves the id empty.
        auto deco = ItemOf(pb::TEXT, "");
        deco.set_text("hello");
        *image->add_deco_list() = deco;
        // A new address on each call and always one of "me", so a request sent as "owner" needs
        // its picture replaced.
        image->set_fashion_thumb(IssueUrls(me, 1).front());
        image->mutable_blur_option()->set_blur_type(pb::BlurOption::BACK_BLUR);
        image->mutable_filter_option()->set_filter_id("filter_1");
        // The two options differ, so reading them back shows if they were swapped.
        request.set_mix_publish_option(pb::MixMashUpPublishOption::ALL);
        request.set_mash_up_publish_option(pb::MixMashUpPublishOption::FOLLOWER);
        request.set_caption_body("my coordinate");
        request.add_caption_tags("summer");
        return request;
    }

    // Request is deduced from the stub method and the message, so the three create calls share one
    // body. A refusal by the service travels in the response's result with an OK status. Tests
    // that expect an error status call the stub themselves, as this helper reports one as a
    // failure.
    template <class Request>
    pb::NewPostResponse Call(grpc::Status (pb::PostService::Stub::*method)(grpc::ClientContext*, const Request&,
                                                                            pb::NewPostResponse*),
                             const Request& request, const std::string& token) {
        pb::NewPostResponse response;
        auto context = LocalServerTesting::CallContext(token);
        const auto status = ((*posts).*method)(context.get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response;
    }
    // An empty token stands for "me", because a default argument cannot name a non-static member.
    // Mix, MashUp and the helpers below do the same.
    pb::NewPostResponse Post(const pb::NewPostRequest& request, const std::string& token = {}) {
        return Call(&pb::PostService::Stub::NewPost, request, token.empty() ? me : token);
    }
    pb::NewPostResponse Mix(const pb::NewMixRequest& request, const std::string& token = {}) {
        return Call(&pb::PostService::Stub::NewMixPost, request, token.empty() ? me : token);
    }
    pb::NewPostResponse MashUp(const pb::NewMashUpRequest& request, const std::string& token = {}) {
        return Call(&pb::PostService::Stub::NewMashUpPost, request, token.empty() ? me : token);
    }

    // A mix of `source` with avatar 1 and the source's avatar 900.
    pb::NewMixRequest ValidMix(const std::string& source, const std::string& token = {}) {
        // The token must be the one later given to Mix, or the thumbnail belongs to a different
        // account than the caller.
        pb::NewMixRequest request;
        request.set_original_post_id(source);
        *request.add_avatar_list() = AvatarOf(1, {ItemOf(pb::DRESS, "dress_1")});
        *request.add_original_post_avatar_list() = AvatarOf(900, {ItemOf(pb::DRESS, "their_dress")});
        request.set_collab_thumb(IssueUrls(token.empty() ? me : token, 1).front());
        return request;
    }
    // Has no list of source avatars, and its picture goes into fashion_thumb where a mix uses
    // collab_thumb. The token rule of ValidMix holds here too.
    pb::NewMashUpRequest ValidMashUp(const std::string& source, const std::string& token = {}) {
        pb::NewMashUpRequest request;
        request.set_original_post_id(source);
        *request.add_avatar_list() = AvatarOf(1, {ItemOf(pb::DRESS, "dress_1")});
        request.set_fashion_thumb(IssueUrls(token.empty() ? me : token, 1).front());
        return request;
    }

    // Returns the whole response, so a test can tell a post that was not served from its result.
    pb::GetPostResponse GetPost(const std::string& id, const std::string& token = {}) {
        pb::GetPostRequest request;
        request.set_post_id(id);
        pb::GetPostResponse response;
        auto context = LocalServerTesting::CallContext(token.empty() ? me : token);
        EXPECT_TRUE(posts->GetPost(context.get(), request, &response).ok());
        return response;
    }

    // Ids in the order the server lists them, from a single page. The limit of 30 is above the
    // longest list a test makes, which is 16.
    std::vector<std::string> ListIds(const std::string& mid, pb::GetPostListRequest::FilterType filter =
                                                               pb::GetPostListRequest::ALL) {
        pb::GetPostListRequest request;
        request.set_mid(mid);
        request.set_limit(30);
        request.set_filter_type(filter);
        pb::GetPostListResponse response;
        // The list is only the caller's own: each member's is asked with its own token.
        auto context = LocalServerTesting::CallContext(mid == "owner" ? owner : me);
        EXPECT_TRUE(posts->GetPostList(context.get(), request, &response).ok());
        std::vector<std::string> ids;
        for (const auto& post : response.post_info()) ids.push_back(post.post_id());
        return ids;
    }

    // Exists before SetUp runs and stands at its default start until a test advances it, so times
    // in replies can be compared exactly.
    std::shared_ptr<ManualServerClock> clock = std::make_shared<ManualServerClock>();
    // Declared before the stubs, so these are destroyed first.
    std::unique_ptr<Server> server;
    std::unique_ptr<pb::PostService::Stub> posts;
    std::unique_ptr<pb::UploadService::Stub> uploads;
    // Access tokens, not ids. Where an account is named, as in ListIds or the stores, the literals
    // "me" and "owner" are used instead.
    std::string me;
    std::string owner;
};

}  // namespace PostCreateTesting
