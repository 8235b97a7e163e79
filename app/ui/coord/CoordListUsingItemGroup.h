#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/parts/Item.h"
#include "app/utility/SimpleObjectPool.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"
#include "proto/item_enum.pb.h"

namespace Engine {
class RectTransform;
class Texture2D;
}  // namespace Engine

namespace Tamsine::UI {

// The items the source post's avatars wear, above the outfit item grid. Its tiles are pooled and
// reused from one category to the next.
class CoordListUsingItemGroup : public Engine::MonoBehaviour {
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
    using OnSelect = std::function<void(const std::string& itemId)>;

    // Set by the template.
    Engine::ObjectRef<Engine::RectTransform> usingItemRoot;
    Engine::Template<Item> itemPrefab;

    CoordListUsingItemGroup();
    ~CoordListUsingItemGroup() override;

    void Setup(const std::vector<ItemData>& list, pb::ItemCategory category, OnSelect onSelect);
    // Frames the tiles of these ids and unframes the others.
    void SetEquipItems(const std::vector<std::string>& itemIds);
    // The tiles shown, in list order.
    std::vector<Item*> Tiles() const;
    std::int32_t CreatedCount() const { return createdCount; }

protected:
    void OnDestroy() override;

private:
    SimpleObjectPool<Item> pool{10};
    Engine::CompositeDisposable disposables;
    std::int32_t createdCount = 0;
};

}  // namespace Tamsine::UI
