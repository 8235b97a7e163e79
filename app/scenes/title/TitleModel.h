#pragma once

#include <cstdint>
#include <functional>
#include <vector>
#include <string>

#include "app/config/ServerConfiguration.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine {
class INetwork;
class UserPrefs;
}  // namespace Tamsine

namespace Tamsine::Title {

// What the title needs of the server before and after a sign-in: the session for the server the
// stored user key names, the free-space rule of the start tap and the avatar thumbnail
// registration. One per title load; disposing it cancels its pending registration.
class Model {
public:
    // Megabytes of free storage the start tap asks for.
    static constexpr float StorageBuffer = 50;
    using FreeSpaceSource = std::function<double()>;

    // `freeSpaceMb` reads the free megabytes; the default source unless given.
    Model(INetwork& network, UserPrefs& localData, FreeSpaceSource freeSpaceMb = nullptr);
    ~Model();
    // What models made without a source read from now on; StorageCapacity's when empty.
    static void SetDefaultFreeSpaceSource(FreeSpaceSource source);
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // The server record a user key picks from the list: the first record, unless the key is
    // "NAME_INDEX" (exactly one "_") and a record is called NAME. Null for an empty list.
    static const ServerConfiguration::Server* ChooseServer(const std::vector<ServerConfiguration::Server>& servers,
                                                           const std::string& userKey);

    // Opens a session for the stored user key's server, unless one exists.
    void CreateNetworkSession();
    // Free storage is below StorageBuffer.
    bool CapacityShortage() const;
    // Tells the server the avatar's new thumbnail address; true only for SUCCESS. Without a session
    // it is false.
    Engine::Task<bool> UpdateAvatarThumbnail(std::int64_t avatarId, std::string thumbUrl);
    void Dispose();

private:
    INetwork& network;
    UserPrefs& localData;
    FreeSpaceSource freeSpaceMb;
    Engine::CancellationTokenSource cts;
};

}  // namespace Tamsine::Title
