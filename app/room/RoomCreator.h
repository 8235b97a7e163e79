#pragma once

namespace Tamsine {
class AssetHandler;
namespace Master {
class ItemRepository;
}

// Builds rooms. Start-up hands it, once, the content it loads from and the item master.
class RoomCreator {
public:
    static void SetManager(AssetHandler* assetLoader, Master::ItemRepository* itemMaster);
    static AssetHandler* AssetLoader();
    static Master::ItemRepository* ItemMaster();
};

}  // namespace Tamsine
