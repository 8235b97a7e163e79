/*
 * Holds what one grid cell shows and is sorted or filtered by: fixed item data copied in at
 * construction, two observables owned elsewhere, and a set of option bits. The full constructor
 * fills every field except the icon, while the short one leaves most of them at the initialisers
 * in the private section. After that, state changes through the option methods and the icon
 * setter, which raises its own bit so that the flags and the icon move together.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/parts/Item.h"
#include "engine/rx/ReactiveProperty.h"
#include "proto/item_enum.pb.h"
#include "proto/master.pb.h"

namespace Engine {
class Texture2D;
}

namespace Tamsine::UI {

// One entry of the outfit item grid. Only its option flags and its avatar icon change after it
// is made; the count and the wish flag are the inventory's and the wish list's own observables.
class CoordListItemData {
public:
    using TextureProperty = Engine::Rx::ReadOnlyReactiveProperty<std::shared_ptr<Engine::Texture2D>>;

    // The strings, vectors and observables are taken by value and moved into the members, so a
    // caller that has finished with its copy can move it in.
    CoordListItemData(std::string itemId, std::vector<pb::ItemMaster::ThemeInfo> themeInfos, pb::ItemCategory category,
                      pb::ItemRarity::Enum rarity, Engine::Rx::ReadOnlyReactiveProperty<int> count,
                      std::int64_t startedTime, std::int64_t acquisitionTime, std::int64_t lastUseTime,
                      Engine::Rx::ReadOnlyReactiveProperty<bool> isWish, ItemShow showFlag, bool isRentalShopItem,
                      bool hasRentaled)
        : itemId_(std::move(itemId)),
          themeInfos_(std::move(themeInfos)),
          category_(category),
          rarity_(rarity),
          count_(std::move(count)),
          startedTime_(startedTime),
          acquisitionTime_(acquisitionTime),
          lastUseTime_(lastUseTime),
          isWish_(std::move(isWish)),
          showFlag_(showFlag),
          isRentalShopItem_(isRentalShopItem),
          hasRentaled_(hasRentaled) {}
    // An entry with only an id, a category and flags; the rest zero.
    CoordListItemData(std::string itemId, pb::ItemCategory category, ItemShow showFlag)
        : itemId_(std::move(itemId)), category_(category), showFlag_(showFlag) {}

    const std::string& ItemId() const { return itemId_; }
    const std::vector<pb::ItemMaster::ThemeInfo>& ThemeInfos() const { return themeInfos_; }
    pb::ItemCategory Category() const { return category_; }
    pb::ItemRarity::Enum Rarity() const { return rarity_; }
    // Hands out the observable, not a number, so that a cell can follow later changes to the count
    // without a new entry being made.
    const Engine::Rx::ReadOnlyReactiveProperty<int>& Count() const { return count_; }
    // Milliseconds since 1970 UTC.
    std::int64_t StartedTime() const { return startedTime_; }
    std::int64_t AcquisitionTime() const { return acquisitionTime_; }
    std::int64_t LastUseTime() const { return lastUseTime_; }
    const Engine::Rx::ReadOnlyReactiveProperty<bool>& IsWish() const { return isWish_; }
    ItemShow ShowFlag() const { return showFlag_; }
    // True only when all the requested bits are set: with bits 01 stored, asking for 11 gives
    // false. An empty request gives true.
    bool HasOptions(ItemShow flags) const { return (showFlag_ & flags) == flags; }
    bool IsRentalShopItem() const { return isRentalShopItem_; }
    bool HasRentaled() const { return hasRentaled_; }
    const TextureProperty& AvatarIconTexture() const { return avatarIconTexture_; }

    void AddOptions(ItemShow flags) { showFlag_ = showFlag_ | flags; }
    void RemoveOptions(ItemShow flags) { showFlag_ = showFlag_ & ~flags; }
    // Calling it again replaces the icon and leaves the bit set. RemoveOptions can take the bit
    // away later, but the texture property then stays in the entry.
    void SetAvatarIcon(TextureProperty icon) {
        AddOptions(ItemShow::AvatarIcon);
        avatarIconTexture_ = std::move(icon);
    }

private:
    std::string itemId_;
    std::vector<pb::ItemMaster::ThemeInfo> themeInfos_;
    // Has no initialiser because both constructors set it; a new constructor must do so too.
    pb::ItemCategory category_;
    // The initialisers from here on serve the short constructor, which does not name these
    // members.
    pb::ItemRarity::Enum rarity_ = pb::ItemRarity::NONE;
    Engine::Rx::ReadOnlyReactiveProperty<int> count_;
    std::int64_t startedTime_ = 0;
    std::int64_t acquisitionTime_ = 0;
    std::int64_t lastUseTime_ = 0;
    Engine::Rx::ReadOnlyReactiveProperty<bool> isWish_;
    ItemShow showFlag_;
    bool isRentalShopItem_ = false;
    bool hasRentaled_ = false;
    TextureProperty avatarIconTexture_;
};

}  // namespace Tamsine::UI
