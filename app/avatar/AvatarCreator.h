#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/master/IItemMaster.h"
#include "engine/animation/AnimationClip.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Operators.h"
#include "engine/scene/BuiltInObjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {
class Transform;
}

namespace Tamsine {
class AssetHandler;
class Avatar;
class AvatarItem;
namespace Audio {
class AudioPlayer;
}

// Builds avatars: bare bodies from the built-in "Avatar/Body", dressed ones from item ids, and
// single items to attach to an avatar one has. Start-up hands it, once, the content it loads from,
// the player of the avatars' sounds and the item master. Main thread.
class AvatarCreator {
public:
    static constexpr std::string_view BODY_PATH = "Avatar/Body";
    static constexpr std::string_view AVATAR_ANIMATION_RESOLVER = "Avatar/Common/AvatarAnimations";
    static constexpr std::string_view AVATAR_FACIAL_ANIMATION_RESOLVER = "Avatar/Common/AvatarFacialAnimations";
    // The most ids one dressed avatar loads; outfits come from other users' posts.
    static constexpr std::size_t MaxItemIds = 64;

    // Stores the services and caches the standard body template.
    static void SetManager(AssetHandler* assetLoader, Audio::AudioPlayer* audioPlayer, Master::IItemMaster* itemMaster);
    static AssetHandler* AssetLoader();
    static Audio::AudioPlayer* AudioPlayer();
    static Master::IItemMaster* ItemMaster();

    // A bare body under `parent` (null: a scene root); none when no body template exists or the
    // parent is gone. `pause` has no effect.
    static Engine::Task<Avatar*> CreateAsync(Engine::Transform* parent, bool active, bool pause,
                                             Engine::CancellationToken cancellationToken = {});
    // A dressed avatar: the first skin id colours it, the other ids are loaded at once (the first
    // MaxItemIds of them) and attached in id order. Items whose load fails or is cancelled are
    // left out; an error creating one item ends the call with that error. When the body cannot be
    // made, or the parent is destroyed meanwhile, the loaded items are destroyed and the result
    // is none. `pause` has no effect.
    static Engine::Task<Avatar*> CreateAsync(Engine::Transform* parent, std::vector<std::string> itemIds, bool active,
                                             bool self, bool pause, Engine::CancellationToken cancellationToken = {});
    // One loaded item, not attached; none for a skin, an unknown template or a cancelled load.
    static Engine::Task<std::unique_ptr<AvatarItem>> CreateItemAsync(std::string itemId, bool active, bool self,
                                                                    Engine::CancellationToken cancellationToken = {});
    // As CreateItemAsync (inactive), but a cancelled load gives no item instead of an error.
    static Engine::Task<std::unique_ptr<AvatarItem>> CreateItemOrNoneAsync(std::string itemId, bool self,
                                                                          Engine::CancellationToken cancellationToken);
    static Master::IItemMaster::ItemData GetMaster(std::string_view itemId);

    // The built-in object at `path` once (null when missing or of another type), then completion.
    template <class T>
    static Engine::Rx::Observable<std::shared_ptr<T>> LoadObjectAsync(const std::string& path) {
        return LoadBuiltInObjectAsync(path).Select(
            [](const std::shared_ptr<Engine::Object>& object) { return std::dynamic_pointer_cast<T>(object); });
    }
    // The built-in template at `path` once (an empty handle when missing), then completion.
    static Engine::Rx::Observable<Engine::Template<Engine::GameObject>> LoadTemplateAsync(const std::string& path);

    // Test hook: forgets the cached body templates.
    static void ResetForTest();

private:
    static Engine::Rx::Observable<std::shared_ptr<Engine::Object>> LoadBuiltInObjectAsync(const std::string& path);
};

}  // namespace Tamsine
