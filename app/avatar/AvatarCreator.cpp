#include "app/avatar/AvatarCreator.h"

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

}  // namespace Tamsine
