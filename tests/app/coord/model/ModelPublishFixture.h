/*
 * Lets a test publish against a local server and then inspect the requests, uploaded bytes and
 * analytics events that resulted. A test takes a model from Publisher, starts a publish and hands
 * its task to Finish, which alternates session frames with pumping until the answers have arrived.
 * The model borrows the post client, uploader and tutorial through raw pointers, so SetUp creates
 * them before any model exists and TearDown drops the model before them.
 */
#pragma once

// The outfit model over the generated catalogue and the publish loopback (a local server, a network
// session signed in as the seed's "test-user", the uploader and the post client over it), and the
// analytics trackers writing their records.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/coord/model/CoordSecondAvatarTutorialModel.h"
#include "app/system/PushAnalyticsCore.h"
#include "app/tracking/AnalyticsTracker.h"
#include "app/tracking/UserEventTracker.h"
#include "app/tutorial/PostCreateTutorialModel.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/AttributionClient.h"
#include "engine/platform/ClientPackage.h"
#include "engine/render/ImageCodec.h"
#include "localserver/HttpServer.h"
#include "localserver/Server.h"
#include "localserver/SocialServiceHandlers.h"
#include "tests/app/coord/model/ModelDraftFixture.h"
#include "tests/app/coord/model/PublishLoopback.h"
#include "tests/app/tracking/StartTrackers.h"

namespace ModelPublishTesting {

using namespace ModelDraftTesting;

using PublishLoopbackTesting::Dress01;
using PublishLoopbackTesting::Hair01;
using PublishLoopbackTesting::RewardItem;
// Call paths as the server's script records them, to be passed to Requests.
inline const std::string NewPostPath = "/pb.PostService/NewPost";
inline const std::string NewMixPath = "/pb.PostService/NewMixPost";
inline const std::string NewMashUpPath = "/pb.PostService/NewMashUpPost";
inline const std::string SlotsPath = "/pb.UploadService/GetMultipleUploadTypePresignedURLList";

class ModelPublishFixture : public ModelDraftFixture {
protected:
    void SetUp() override {
        ModelDraftFixture::SetUp();
        loopback = std::make_unique<PublishLoopbackTesting::PublishLoopback>();
        // These raw pointers are shortcuts into the loopback, which owns the objects; they are
        // valid only until it is reset.
        server = loopback->server.get();
        network = loopback->network.get();
        uploader = loopback->uploader.get();
        // Needs the database from the base SetUp, which therefore has to run first.
        tutorial = std::make_unique<Tamsine::Tutorial::PostCreateTutorialModel>(db->TutorialDataAccessor());
        StartTrackers();
    }
    void TearDown() override {
        // The model goes first because it points at the tutorial, the uploader and the post
        // client. The base TearDown comes last, after everything built on its database has been
        // released.
        if (model) model->Dispose();
        model.reset();
        tutorial.reset();
        uploader = nullptr;
        network = nullptr;
        server = nullptr;
        loopback.reset();
        Tamsine::UserEventTracker::ResetForTesting();
        ModelDraftFixture::TearDown();
    }

    void StartTrackers() {
        TrackingTesting::StartUserEventTrackers(clock);
    }
    // The analytics names logged so far, in order.
    std::vector<std::string> Tracked() {
        using Engine::Platform::AnalyticsClient;
        using Engine::Platform::AttributionClient;
        // The records are written in the background, so the file is read once both clients are
        // idle; reading earlier could miss the latest events. The wait is bounded, and the names
        // found by then are returned.
        clock.PumpUntil([] { return AnalyticsClient::IsIdle() && AttributionClient::IsIdle(); }, 5);
        std::vector<std::string> names;
        std::ifstream in(AnalyticsClient::RecordFile());
        for (std::string line; std::getline(in, line);) {
            const auto record = nlohmann::json::parse(line);
            // Records of other calls in the same file are skipped.
            if (record["call"] == "logEvent") names.push_back(record["event"]);
        }
        return names;
    }
    static std::string NameOf(Tamsine::UserEvent event) { return std::string(Tamsine::AnalyticsTracker::EventName(event)); }

    // The defaults describe an ordinary publish: no rental shop, no initial trial and no thumbnail
    // factory.
    struct PublishMode {
        std::string rentalShopId;
        bool initialTrial = false;
        Tamsine::ThumbTextureFactory* thumbFactory = nullptr;
    };
    Model& Publisher() { return Publisher(PublishMode{}); }
    // Every call disposes of the previous model and builds a new one, so a reference from an
    // earlier call must not be used afterwards.
    Model& Publisher(const PublishMode& mode) {
        if (model) model->Dispose();
        model.reset();
        std::shared_ptr<const Tamsine::InitialTrial::ShopDetailDisplayModel> shop;
        // Outside the initial trial the shop pointer stays null. Inside it, the shop has an id but
        // empty item lists.
        if (mode.initialTrial) {
            auto trial = std::make_shared<Tamsine::InitialTrial::ShopDetailDisplayModel>();
            trial->shopId = "trial-shop";
            shop = trial;
        }
        // The model takes the fixture's avatars, inventory and database, so a test can check
        // grants in owned and drafts in db after the publish.
        model = std::make_unique<Model>(nullptr, source.items(), nullptr, nullptr, &profile,
                                        &network->GetClientEntity()->PostService(), nullptr, avatars, owned,
                                        nullptr, tutorial.get(), uploader, *db, mode.thumbFactory,
                                        mode.rentalShopId, std::vector<Model::RentalShopItem>{}, Engine::DateTime(),
                                        shop, nullptr);
        return *model;
    }

    // Frames (with the network's answers in between) until the task ends.
    template <class T>
    T Finish(const Engine::Task<T>& task) {
        // Each round runs one frame and then pumps briefly, which lets network answers arrive
        // between frames. Completion is checked again after the frame, so a task that ends there
        // costs no further wait. After 3000 rounds the loop gives up and the test is marked as
        // failed.
        for (int i = 0; i < 3000 && !task.IsCompleted(); ++i) {
            session->Frame();
            if (!task.IsCompleted()) clock.PumpUntil([&] { return task.IsCompleted(); }, 0.01);
        }
        EXPECT_TRUE(task.IsCompleted()) << "the publish did not end";
        return task.Result();
    }

    LocalServer::RpcScript& script() { return server->rpcScript(); }
    template <class Message>
    std::vector<Message> Requests(const std::string& path) {
        std::vector<Message> list;
        // A call recorded under this path with another message type is left out, so an empty
        // result can also mean that the wrong Message was asked for.
        for (const auto& call : script().CallsOf(path))
            if (const auto* request = dynamic_cast<const Message*>(call.request.get())) list.push_back(*request);
        return list;
    }
    // (upload type, count) of each entry of each URL request.
    std::vector<std::vector<std::pair<pb::UploadType, int>>> SlotRequests() {
        // The outer list has one element per request and the inner one per entry, both in recorded
        // order. A single request for one slot of type A and two of type B gives {{(A, 1), (B,
        // 2)}}.
        std::vector<std::vector<std::pair<pb::UploadType, int>>> all;
        for (const auto& request : Requests<pb::GetMultipleUploadTypePresignedURLListRequest>(SlotsPath)) {
            std::vector<std::pair<pb::UploadType, int>> entries;
            for (const auto& entry : request.presigned_url_request_list())
                entries.emplace_back(entry.upload_type(), entry.count());
            all.push_back(std::move(entries));
        }
        return all;
    }
    // The bytes PUT for a display address the upload slots answered (BASE/file/k <- BASE/put/k).
    std::string PutFor(const std::string& displayUrl) {
        const std::string prefix = server->httpBaseUrl() + "/file/";
        // A foreign address fails the test and yields an empty string, because the slot key can
        // only be cut out behind the known prefix. With it, BASE/file/7 leads to the upload stored
        // under /put/7.
        EXPECT_EQ(displayUrl.rfind(prefix, 0), 0u) << displayUrl;
        if (displayUrl.rfind(prefix, 0) != 0) return {};
        const auto stored = server->http().Upload("/put/" + displayUrl.substr(prefix.size()));
        EXPECT_TRUE(stored) << "nothing was put for " << displayUrl;
        return stored ? stored->body : std::string();
    }
    static std::pair<int, int> JpegSize(const std::string& bytes) {
        Engine::DecodedImage image;
        std::string error;
        const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        // Bytes that cannot be decoded, or that hold another image format, give {0, 0}, so
        // comparing the size also checks that a JPEG was sent.
        if (!Engine::ImageCodec::Decode(data, image, error) || image.type != Engine::ImageFileType::Jpeg) return {0, 0};
        return {image.width, image.height};
    }
    std::vector<LocalServer::RecordedRequest> Puts() {
        std::vector<LocalServer::RecordedRequest> puts;
        // Downloads and other methods are left out, so the size of the result is the number of
        // uploads.
        for (auto& request : server->http().Requests())
            if (request.method == "PUT") puts.push_back(std::move(request));
        return puts;
    }

    // Owns the server, network session and uploader that the raw pointers below refer to.
    std::unique_ptr<PublishLoopbackTesting::PublishLoopback> loopback;
    LocalServer::Server* server = nullptr;
    Tamsine::NetworkHandler* network = nullptr;
    Tamsine::AwsFileUploader* uploader = nullptr;
    std::unique_ptr<Tamsine::Tutorial::PostCreateTutorialModel> tutorial;
    // The inventory the publishing model grants to, with the catalogue's rows.
    Tamsine::UserInventoryModel owned{[] { return nullptr; },
                                      [this](const std::string& id) { return source.items()->GetOrDefault(id); }};
};

}  // namespace ModelPublishTesting
