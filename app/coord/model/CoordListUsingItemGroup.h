#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "proto/item_enum.pb.h"

namespace Engine {
class Texture2D;
}

namespace Tamsine::UI {

// The items the source post's avatars wear, above the outfit item grid.
class CoordListUsingItemGroup {
public:
    // One item worn by the source post's avatars, with the icon of each avatar wearing it.
    class ItemData {
    public:
        using TextureProperty = Engine::Rx::ReadOnlyReactiveProperty<std::shared_ptr<Engine::Texture2D>>;

        // A count of -1 stands for an item the user does not own.
        ItemData(std::string itemId, bool isInitItem, pb::ItemRarity::Enum rarity, std::int32_t count)
            : itemId_(std::move(itemId)), isInitItem_(isInitItem), rarity_(rarity), count_(count) {}

        const std::string& ItemId() const { return itemId_; }
        bool IsInitItem() const { return isInitItem_; }
        pb::ItemRarity::Enum Rarity() const { return rarity_; }
        std::int32_t Count() const { return count_; }
        // (avatar id, icon) in the order the avatars were added.
        const std::vector<std::pair<std::int64_t, TextureProperty>>& ThumbnailTextures() const { return textures_; }

        // Adds the avatar's icon, or replaces the one it had.
        void AddThumbnailTexture(std::int64_t avatarId, TextureProperty texture) {
            for (auto& [id, icon] : textures_)
                if (id == avatarId) {
                    icon = std::move(texture);
                    return;
                }
            textures_.emplace_back(avatarId, std::move(texture));
        }

    private:
        std::string itemId_;
        bool isInitItem_;
        pb::ItemRarity::Enum rarity_;
        std::int32_t count_;
        std::vector<std::pair<std::int64_t, TextureProperty>> textures_;
    };
};

}  // namespace Tamsine::UI
