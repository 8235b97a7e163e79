#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {
class Transform;
}

namespace Tamsine {
class AssetHandler;
class Room;
class RoomItemObject;
class TemplateAsset;
namespace Master {
class IItemMaster;
}

// Builds rooms from room item ids. Start-up hands it, once, the content it loads from and the
// item master. Main thread.
class RoomCreator {
public:
    // The most item ids one room takes; rooms come from other users' posts.
    static constexpr std::size_t MaxRoomItemIds = 32;

    static void SetManager(AssetHandler* assetLoader, Master::IItemMaster* itemMaster);
    static AssetHandler* AssetLoader();
    static Master::IItemMaster* ItemMaster();

    // The room of the ids, made one after the other under `root` (the first MaxRoomItemIds of
    // them); items that cannot be made are left out. Null when cancellation is noticed after an
    // item was made: the items added before stay under `root` for the caller.
    static Engine::Task<std::unique_ptr<Room>> CreateRoomAsync(std::vector<std::string> itemIds, Engine::Transform* root,
                                                               bool isSelf,
                                                               Engine::CancellationToken cancellationToken = {});
    // A new instance of the item under `root`; null when the template cannot be loaded, has no
    // RoomItemObject on its root, or the load was cancelled.
    static Engine::Task<RoomItemObject*> CreateRoomItemAsync(Engine::Transform* root, std::string itemId, bool isSelf,
                                                             Engine::CancellationToken cancellationToken = {});
    // The RoomItemObject of the item's template as loaded (through the own-content cache), to
    // read its avatar slots; a hidden instance kept for the id, never shown. Null as above.
    static Engine::Task<RoomItemObject*> GetRoomItem(std::string itemId,
                                                     Engine::CancellationToken cancellationToken = {});
    // The item's template: through the own-content cache when `isSelf`, else the room item loader.
    // Null when it cannot be loaded or the token is cancelled first.
    static Engine::Task<std::shared_ptr<TemplateAsset>> GetRoomPrefab(std::string itemId, bool isSelf,
                                                                      Engine::CancellationToken cancellationToken = {});

    // Test hook: destroys the hidden template instances GetRoomItem keeps.
    static void ResetForTest();
};

}  // namespace Tamsine
