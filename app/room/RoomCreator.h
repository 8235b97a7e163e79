#pragma once

namespace Tamsine {
class AssetHandler;
namespace Master {
class IItemMaster;
}

// Builds rooms. Start-up hands it, once, the content it loads from and the item master.
class RoomCreator {
public:
    static void SetManager(AssetHandler* assetLoader, Master::IItemMaster* itemMaster);
    static AssetHandler* AssetLoader();
    static Master::IItemMaster* ItemMaster();
};

}  // namespace Tamsine
