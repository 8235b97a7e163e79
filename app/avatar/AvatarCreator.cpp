#include "app/avatar/AvatarCreator.h"

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarItem.h"

namespace Tamsine {
namespace {

struct AvatarCreatorManager {
    AssetHandler* assetLoader = nullptr;
    Audio::AudioPlayer* audioPlayer = nullptr;
    Master::IItemMaster* itemMaster = nullptr;
};

AvatarCreatorManager& AvatarManager() {
    static AvatarCreatorManager manager;
    return manager;
}

}  // namespace

void AvatarCreator::SetManager(AssetHandler* assetLoader, Audio::AudioPlayer* audioPlayer,
                               Master::IItemMaster* itemMaster) {
    AvatarManager() = {assetLoader, audioPlayer, itemMaster};
}

AssetHandler* AvatarCreator::AssetLoader() { return AvatarManager().assetLoader; }
Audio::AudioPlayer* AvatarCreator::AudioPlayer() { return AvatarManager().audioPlayer; }
Master::IItemMaster* AvatarCreator::ItemMaster() { return AvatarManager().itemMaster; }

void AvatarCreator::ResetForTest() { AvatarManager() = {}; }

}  // namespace Tamsine
