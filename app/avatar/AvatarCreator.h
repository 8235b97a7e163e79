#pragma once

namespace Tamsine {
class AssetHandler;
namespace Audio {
class AudioPlayer;
}
namespace Master {
class IItemMaster;
}

// Builds avatars. Start-up hands it, once, the content it loads from, the player of the avatars'
// sounds and the item master.
class AvatarCreator {
public:
    static void SetManager(AssetHandler* assetLoader, Audio::AudioPlayer* audioPlayer, Master::IItemMaster* itemMaster);
    static AssetHandler* AssetLoader();
    static Audio::AudioPlayer* AudioPlayer();
    static Master::IItemMaster* ItemMaster();
};

}  // namespace Tamsine
