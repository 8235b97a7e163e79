/*
 * Builds a profile model against the local test server, scripts the server's answers and turns the
 * model's state into strings that tests can compare. SetUp seeds the server and creates what the
 * model borrows; a test then calls MakeModel, since no model exists before that. Forced pages and
 * scripted failures go into the server's script, the model's calls consume them, and the same
 * script records each request for later checks. Answers arrive only while the test clock is
 * pumped, so tasks are finished through Wait. The model keeps raw pointers to fixture members,
 * which is why TearDown releases things in a fixed order.
 */
#pragma once

// The profile model on the local server: the signed-in test user, another user to look at, pages
// of that user's posts forced per call, and an uploader with a session on the same server.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/config/ServerConfiguration.h"
#include "app/network/AwsFileUploader.h"
#include "app/network/NetworkHandler.h"
#include "app/profile/ProfilePostModel.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/profile/ProfileRows.h"
#include "app/user/ProfileBasicModel.h"
#include "engine/core/Guid.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/SocialServiceHandlers.h"
#include "tests/app/post/PostListFixture.h"
#include "tests/app/tracking/StartTrackers.h"
#include "tests/support/LocalServerRecord.h"
#include "tools/RecordingFadeHandler.h"

namespace ProfileModelTesting {

using Json = nlohmann::json;
using Tamsine::Profile::ProfilePostModel;
using Filter = ProfilePostModel::FilterType;
namespace ProfileRows = Tamsine::UI::Profile;

// The id seeded under "people" and also the author of the posts in forced pages, so the model can
// look at this user without an account of its own.
inline constexpr const char* Other = "p-other";
inline constexpr const char* BannedWord = "forbiddenword";
inline constexpr const char* PostListMethod = LocalServer::PostServiceHandler::GetPostListMethod;
inline const std::string ProfileMethod = "/pb.ProfileService/GetProfile";
inline const std::string LinksMethod = "/pb.ProfileService/UpdateLinks";
inline const std::string ThumbMethod = "/pb.ProfileService/UpdateThumb";
inline const std::string PresignMethod = "/pb.UploadService/GetPresignedURL";

// "a01".."aNN" from `first`.
inline std::vector<std::string> Ids(const std::string& prefix, int first, int count) {
    // Numbers below ten get one leading zero: prefix "a", first 9 and count 3 give a09, a10, a11.
    // From 100 on the number simply grows to three digits. A count of zero gives an empty list.
    std::vector<std::string> ids;
    for (int i = first; i < first + count; ++i) ids.push_back(prefix + (i < 10 ? "0" : "") + std::to_string(i));
    return ids;
}

class ProfileModelFixture : public PostListTesting::PostListFixture {
public:  // the case tables reach it through the fixture
    void SetUp() override {
        // The base comes first because the lines below use its server and its `self` id, and
        // because the database set here replaces the `db` member.
        PostListFixture::SetUp();
        // A database of its own: the first-time events are counted there.
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("profile-" + Engine::Guid::NewGuid().ToString());
        pb::UserProfile own;
        own.set_mid(self);
        own.set_name("Self");
        own.set_player_code("self.code");
        own.set_thumb_url("http://127.0.0.1:1/own-picture.jpg");
        ownProfile = std::make_unique<Tamsine::ClientUser::ProfileBasicModel>(own, std::vector<pb::EquippedItem>{},
                                                                             nullptr, true);
        // nlohmann::json reads a brace list of pairs that start with a string as an object and
        // other lists as arrays. The additional braces around the account and the person therefore
        // make arrays of one object; dropping a pair would change the shape of the seed.
        const Json seed{{"accounts", {{{"uid", self}, {"signin", {{"profile", {{"mid", self}, {"name", "Self"}}}}}}}},
                        {"people", {{{"mid", Other}, {"name", "Other user"}}}},
                        {"ngwords", {BannedWord}}};
        LocalServer::ApplySeedText(*server, seed.dump());
    }
    void TearDown() override {
        // The observer is static state and captures this fixture, so it has to go before the
        // fixture does, or a later event would call into a destroyed object.
        Tamsine::UserEventTracker::SetEventObserver({});
        Tamsine::UserEventTracker::ResetForTesting();
        // Users go before what they use: the model holds pointers to the uploader and to the own
        // profile, and the uploader was built on the network handler. A test may already have
        // reset the model itself; a second reset does nothing.
        model.reset();
        uploader.reset();
        network.reset();
        ownProfile.reset();
        PostListFixture::TearDown();
    }

    // The uploader's session is the test user's unless `uploaderSubject` names another user.
    ProfilePostModel& MakeModel(bool withUploader = false, const std::string& uploaderSubject = {}) {
        if (withUploader) {
            // Issuing a token for another subject gives the uploader a session that differs from
            // the model's own, which still comes from `session`.
            const std::string token =
                uploaderSubject.empty() ? std::string(accessToken) : server->tokens().IssueToken(uploaderSubject).token;
            // The configuration lists just the local server, so the session below can take the
            // first entry.
            const Json root{{"servers", {LocalServerRecord(*server, "profile")}}};
            network = std::make_unique<Tamsine::NetworkHandler>(
                std::make_shared<const Tamsine::ServerConfiguration>(Tamsine::ServerConfiguration::FromJson(root.dump())),
                fade, Tamsine::NetworkSessionSettings{});
            network->CreateSession(network->Servers().at(0));
            network->GetClientEntity()->UpdateToken(token, INT64_MAX / 2,
                                                    [] { return Engine::Tasks::FromResult(true); });
            uploader =
                std::make_unique<Tamsine::AwsFileUploader>(*network, Tamsine::AwsFileUploader::LoadingScopeFactory{});
        }
        // The session is passed as a function, so the model sees its value at the time of each
        // call. Without an uploader the model gets a null pointer in its place. Messages meant for
        // the user end up in `messages`.
        model = std::make_unique<ProfilePostModel>(
            [this] { return session; }, ownProfile.get(), &follows, &fans, &favorites, uploader.get(), &account,
            events, db.get(), &db->TrackEventCountAccessor(), nullptr,
            [this](const std::string& text) { messages.push_back(text); });
        return *model;
    }

    // Events are collected in `tracked` only after this call; a test that skips it sees an empty
    // list.
    void TrackEvents() {
        TrackingTesting::StartUserEventTrackers(clock);
        Tamsine::UserEventTracker::SetEventObserver(
            [this](Tamsine::UserEvent event, std::string_view) { tracked.push_back(event); });
    }

    template <class T>
    T Wait(Engine::Task<T> task) {
        // A timeout fails the test without stopping it. The result is read only from a completed
        // task; otherwise a default value is returned, so T needs a default constructor.
        EXPECT_TRUE(clock.PumpUntil([&] { return task.IsCompleted(); }, 30)) << "no answer in time";
        if constexpr (std::is_void_v<T>) {
            if (task.IsCompleted()) task.Result();
        } else {
            return task.IsCompleted() ? task.Result() : T{};
        }
    }

    // The next post-list call answers these posts of the other user, with that continuation.
    void ForcePage(const std::vector<std::string>& ids, const std::string& lastId,
                   pb::GetPostListResponse::ResultType result = pb::GetPostListResponse::SUCCESS) {
        // Posts and continuation are filled in whatever the result is, so a reply can say
        // NOT_FOUND and still carry posts. Replies forced one after another are used in that
        // order, and an empty `lastId` marks the last page.
        auto reply = std::make_shared<pb::GetPostListResponse>();
        reply->set_result(result);
        for (const auto& id : ids) *reply->add_post_info() = PostListTesting::SoloPost(id, Other);
        reply->set_last_id(lastId);
        server->rpcScript().ForceNextReply(PostListMethod, reply);
    }
    void FailNext(const std::string& method, grpc::StatusCode code = grpc::StatusCode::INVALID_ARGUMENT) {
        server->rpcScript().Enqueue(method, LocalServer::RpcOutcome{code, "scripted failure"});
    }
    // The continuations the post-list calls were sent with, in order.
    std::vector<std::string> PageRequests() const {
        // Each entry is the filter name, a colon and the continuation: a first page reads "ALL:",
        // the page after a12 reads "ALL:a12". Calls that were answered with a failure are listed
        // too.
        std::vector<std::string> sent;
        for (const auto& call : server->rpcScript().CallsOf(PostListMethod))
            if (const auto* request = dynamic_cast<const pb::GetPostListRequest*>(call.request.get()))
                sent.push_back(std::string(pb::GetPostListRequest::FilterType_Name(request->filter_type())) + ":" +
                               request->last_id());
        return sent;
    }

    // Each row as its kind, a group row as "group" and its post ids.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (const auto& row : model->DisplayListData()) rows.push_back(RowText(*row));
        return rows;
    }
    std::vector<std::string> GroupRows() const {
        // Leaves out rows such as "loading" or "none", for checks that concern only how posts are
        // spread over rows.
        std::vector<std::string> rows;
        for (const auto& row : model->DisplayListData())
            if (dynamic_cast<const ProfileRows::ProfilePostGroupListItemData*>(row.get())) rows.push_back(RowText(*row));
        return rows;
    }
    static std::string RowText(const Brivel::AsyncScrollListView::AsyncListItemData& row) {
        if (const auto* group = dynamic_cast<const ProfileRows::ProfilePostGroupListItemData*>(&row)) {
            std::string text = "group";
            // A space precedes the first id and commas the others, as in "group a01,a02,a03". A
            // row without posts would read just "group".
            for (std::size_t i = 0; i < group->postInfos.size(); ++i)
                text += (i ? "," : " ") + group->postInfos[i].postInfo->postId;
            return text;
        }
        if (dynamic_cast<const ProfileRows::ProfileContentListItemData*>(&row)) return "content";
        if (dynamic_cast<const ProfileRows::ProfileLinkListItemData*>(&row)) return "link";
        if (dynamic_cast<const ProfileRows::ProfileEditListItemData*>(&row)) return "edit";
        if (dynamic_cast<const ProfileRows::ProfileOtherUserButtonListItemData*>(&row)) return "buttons";
        if (dynamic_cast<const ProfileRows::ProfileFanListItemData*>(&row)) return "fan";
        if (dynamic_cast<const ProfileRows::ProfilePostTabListItemData*>(&row)) return "tab";
        if (dynamic_cast<const ProfileRows::ProfilePostNoneListItemData*>(&row)) return "none";
        if (dynamic_cast<const ProfileRows::ProfileLoadingListItemData*>(&row)) return "loading";
        if (dynamic_cast<const ProfileRows::ProfilePostInitLoadingListItemData*>(&row)) return "initloading";
        // A row type not listed above shows up as "?" and so fails a comparison instead of
        // vanishing from it.
        return "?";
    }
    std::vector<std::string> ListedPosts() const {
        // Read from the model's flat post list, not from its rows, so a test can check that the
        // two agree.
        std::vector<std::string> ids;
        for (const auto& post : model->PostInfos()) ids.push_back(post->postId);
        return ids;
    }

    // Declared before the network handler that is given it, so it is destroyed after it.
    Tools::RecordingFadeHandler fade;
    std::unique_ptr<Tamsine::NetworkHandler> network;
    std::unique_ptr<Tamsine::AwsFileUploader> uploader;
    std::unique_ptr<Tamsine::ClientUser::ProfileBasicModel> ownProfile;
    std::unique_ptr<ProfilePostModel> model;
    std::vector<Tamsine::UserEvent> tracked;
};

}  // namespace ProfileModelTesting
