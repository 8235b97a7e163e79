#pragma once

// A local server on loopback seeded for publishing, and a network session signed in to it as the
// seed's "test-user" (avatars 41 and 42, owning the dress and hair and any items asked for), with
// the uploader over it. Shared by the publish tests and the publish benchmark.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/config/ServerConfiguration.h"
#include "app/network/AwsFileUploader.h"
#include "app/network/NetworkHandler.h"
#include "engine/tasks/Tasks.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/PostServiceRpcClient.h"
#include "localserver/PostStore.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "tests/support/LocalServerRecord.h"
#include "tools/RecordingFadeHandler.h"

namespace PublishLoopbackTesting {

inline const std::string Dress01 = "C00001-A-001-dress01";
inline const std::string Hair01 = "C00001-A-001-hair01";
// Granted by the server for each solo post.
inline const std::string RewardItem = "C00001-A-001-dress02";
constexpr const char* TestToken = "publish-test-token";

// The caller owns the dress, the hair and `moreItems`; "owner" has a post open to mixes and
// mash-ups; "badword" is an NG word.
inline std::string PublishSeed(const std::vector<std::string>& moreItems = {}) {
    nlohmann::json items = nlohmann::json::array();
    for (const std::string& id : {Dress01, Hair01}) items.push_back({{"id", id}, {"count", 1}});
    for (const std::string& id : moreItems) items.push_back({{"id", id}, {"count", 1}});
    nlohmann::json seed = nlohmann::json::parse(R"({
      "accounts": [
        {"uid": "test-user", "signin": {"profile": {"mid": "test-user", "name": "Me", "avatars": [
            {"avatarId": "41", "name": "Rin"}, {"avatarId": "42", "name": "Mio"}]}}},
        {"uid": "owner", "signin": {"profile": {"mid": "owner", "name": "Owner"}}}
      ],
      "wire_posts": [{"postId": "src-1", "thumbUrl": "http://src/1", "mixPublishOption": "ALL",
        "mashUpPublishOption": "ALL", "imageList": [{"imageId": "src-1-0", "soloV2": {"profile": {"mid": "owner"},
        "avatarList": [{"avatarId": "900", "name": "theirs"}]}}]}],
      "ngwords": ["badword"]
    })");
    seed["accounts"][0]["items"] = std::move(items);
    return seed.dump();
}

struct PublishLoopback {
    std::unique_ptr<LocalServer::Server> server;
    Tools::RecordingFadeHandler fade;
    std::unique_ptr<Tamsine::NetworkHandler> network;
    std::unique_ptr<Tamsine::AwsFileUploader> uploader;

    explicit PublishLoopback(const std::vector<std::string>& moreItems = {}) {
        LocalServer::ServerOptions options;
        options.testToken = TestToken;
        server = std::make_unique<LocalServer::Server>(options);
        server->Start();
        LocalServer::ApplySeedText(*server, PublishSeed(moreItems));
        server->posts().SetPostRewards({RewardItem});
        nlohmann::json root{{"servers", {LocalServerRecord(*server, "a")}}};
        network = std::make_unique<Tamsine::NetworkHandler>(
            std::make_shared<const Tamsine::ServerConfiguration>(Tamsine::ServerConfiguration::FromJson(root.dump())),
            fade, Tamsine::NetworkSessionSettings{});
        network->CreateSession(network->Servers().at(0));
        network->GetClientEntity()->UpdateToken(TestToken, INT64_MAX / 2, [] { return Engine::Tasks::FromResult(true); });
        uploader = std::make_unique<Tamsine::AwsFileUploader>(*network, Tamsine::AwsFileUploader::LoadingScopeFactory{});
    }
    ~PublishLoopback() {
        uploader.reset();
        network.reset();
        if (server) server->Shutdown();
    }
    PublishLoopback(const PublishLoopback&) = delete;
    PublishLoopback& operator=(const PublishLoopback&) = delete;

    Brivel::Net::PostServiceRpcClient* PostService() { return &network->GetClientEntity()->PostService(); }
};

}  // namespace PublishLoopbackTesting
