/*
 * Opens the network session, compares free storage with a limit and registers avatar thumbnails
 * over that session. CreateNetworkSession has to come before UpdateAvatarThumbnail, which returns
 * false without a client. The free-space function is fixed at construction, and one cancellation
 * source, cancelled by Dispose, covers the requests.
 */
#include "app/scenes/title/TitleModel.h"

#include <memory>
#include <utility>

#include "app/network/INetwork.h"
#include "app/utility/device/StorageCapacity.h"
#include "app/utility/device/UserPrefs.h"
#include "framework/net/AvatarServiceRpcClient.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcResult.h"

namespace Tamsine::Title {

namespace {

Model::FreeSpaceSource& DefaultFreeSpaceOfTitleModel() {
    static Model::FreeSpaceSource source;
    return source;
}

}  // namespace

void Model::SetDefaultFreeSpaceSource(FreeSpaceSource source) { DefaultFreeSpaceOfTitleModel() = std::move(source); }

Model::Model(INetwork& network, UserPrefs& localData, FreeSpaceSource freeSpaceMb)
    : network(network), localData(localData), freeSpaceMb(std::move(freeSpaceMb)) {
    // The parameter hides the member and has been moved from, hence this->. The given source wins,
    // then the default one, then StorageCapacity.
    if (!this->freeSpaceMb) this->freeSpaceMb = DefaultFreeSpaceOfTitleModel();
    if (!this->freeSpaceMb) this->freeSpaceMb = [] { return StorageCapacity::GetFreeDiscSpaceMb(); };
}

Model::~Model() { Dispose(); }

// The result points into `servers`, so it is valid only while that list stays unchanged.
const ServerConfiguration::Server* Model::ChooseServer(const std::vector<ServerConfiguration::Server>& servers,
                                                       const std::string& userKey) {
    if (servers.empty()) return nullptr;
    const ServerConfiguration::Server* candidate = &servers.front();
    if (userKey == "default") return candidate;
    const std::size_t first = userKey.find('_');
    // Exactly two parts: one "_" only.
    if (first == std::string::npos || userKey.find('_', first + 1) != std::string::npos) return candidate;
    // Only the part before "_" counts: "dev_2" looks for "dev" and ignores the 2. An unknown name
    // falls back to the first record.
    const std::string name = userKey.substr(0, first);
    for (const auto& server : servers)
        if (server.Name() == name) return &server;
    return candidate;
}

void Model::CreateNetworkSession() {
    if (network.Client()) return;
    const ServerConfiguration::Server* server = ChooseServer(network.Servers(), localData.UserKey());
    // Without any server record there is nothing to connect to; the sign-in then finds no session.
    if (!server) return;
    network.CreateSession(*server);
}

// Exactly 50 is enough; 49.9 is a shortage.
bool Model::CapacityShortage() const { return freeSpaceMb() < StorageBuffer; }

Engine::Task<bool> Model::UpdateAvatarThumbnail(std::int64_t avatarId, std::string thumbUrl) {
    // This share keeps the client alive across the await.
    std::shared_ptr<Brivel::Net::IGrpcClient> client = network.Client();
    if (!client) co_return false;
    pb::UpdateAvatarThumbRequest request;
    request.set_avatar_id(avatarId);
    request.set_thumb_url(std::move(thumbUrl));
    auto args = std::make_shared<const Brivel::Net::RequestArgs>(cts.Token());
    Engine::Task<Brivel::Net::RpcResult<pb::UpdateAvatarThumbResponse>> sending =
        client->AvatarService().UpdateAvatarThumbAsync(std::move(request), std::move(args));
    auto result = co_await sending;
    if (result.HasError() || !result.Result) co_return false;
    co_return result.Result->result_type() == pb::UpdateAvatarThumbResponse::SUCCESS;
}

void Model::Dispose() {
    // The test allows repeated calls, such as the destructor's after an explicit Dispose.
    if (!cts.IsCancellationRequested()) cts.Cancel();
}

}  // namespace Tamsine::Title
