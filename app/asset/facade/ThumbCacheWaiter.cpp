/*
 * Answers icon requests from a small in-memory cache or through the waiter's bundle load, whose
 * result is then stored. smallCache_ holds the sprites and loadOrder_ the same ids by last use, so
 * the two must change together: Touch runs on each hit and store, and eviction, Compress and Clear
 * remove from both.
 */
#include "app/asset/facade/ThumbCacheWaiter.h"

#include <algorithm>
#include <utility>

#include "app/asset/AssetHelper.h"
#include "engine/rx/Factories.h"
#include "engine/rx/Subjects.h"

namespace Tamsine {

const std::map<IconType, std::map<IconSize, std::string>>& ThumbCacheWaiter::IconPath() {
    static const std::map<IconType, std::map<IconSize, std::string>> paths{
        {IconType::System, {{IconSize::S, "system/thumbs_s/"}, {IconSize::L, "system/thumbs_l/"}}},
        {IconType::Avatar, {{IconSize::S, "avatar/thumbs_s/"}, {IconSize::L, "avatar/thumbs_l/"}}},
        {IconType::Room, {{IconSize::S, "room/thumbs_s/"}, {IconSize::L, "room/thumbs_l/"}}},
        {IconType::Ticket, {{IconSize::S, "system/thumbs_s/"}, {IconSize::L, "system/thumbs_l/"}}},
        {IconType::PostFilter, {{IconSize::S, "filter/thumbs_s/"}, {IconSize::L, "filter/thumbs_l/"}}},
    };
    return paths;
}

const std::map<IconSize, std::string>& ThumbCacheWaiter::IconAssetName() {
    static const std::map<IconSize, std::string> names{{IconSize::S, "{0}_s"}, {IconSize::L, "{0}_l"}};
    return names;
}

ThumbCacheWaiter::ThumbCacheWaiter() : Brivel::Asset::AssetWaiter<Engine::Sprite>("") {}

// Callbacks of loads still under way see this and leave the cache alone.
ThumbCacheWaiter::~ThumbCacheWaiter() { *alive_ = false; }

ThumbCacheWaiter::Stream ThumbCacheWaiter::LoadIconAsync(IconType type, IconSize size, const std::string& id,
                                                         const std::string& variant) {
    const auto folders = IconPath().find(type);
    if (folders == IconPath().end()) return {};
    // Taken from the id as given, so a ticket's package follows its own id while the asset name
    // below follows the icon's id.
    const auto theme = AssetHelper::GetThemeId(id);
    if (!theme) return Nothing();
    std::string iconId = id;
    if (type == IconType::Ticket) {
        // A monthly ticket missing from the shop's table has no icon to ask for.
        iconId = AssetHelper::GetIdForTicketIcon(id).value_or(std::string());
        if (iconId.empty()) return Nothing();
    }
    if (Asset cached = TryGetSmall(size, iconId)) return Engine::Rx::Return(cached);

    std::string assetName = IconAssetName().at(size);
    // Id X in size S asks for "X_s".
    assetName.replace(assetName.find("{0}"), 3, iconId);
    Engine::Rx::AsyncSubject<Asset> answer;
    std::weak_ptr<bool> alive = alive_;
    LoadBundleVariantAsync(folders->second.at(size) + *theme, assetName, variant, false)
        .Subscribe([this, alive, size, iconId, answer](const Asset& sprite) {
            if (const auto flag = alive.lock(); flag && *flag) StoreSmall(size, iconId, sprite);
            answer.OnNext(sprite);
            answer.OnCompleted();
        });
    return answer;
}

ThumbCacheWaiter::Asset ThumbCacheWaiter::TryGetSmall(IconSize size, const std::string& id) {
    if (size != IconSize::S) return nullptr;
    const auto found = smallCache_.find(id);
    // A destroyed sprite counts as missing; its entry stays until it is replaced, evicted or
    // cleared.
    if (found == smallCache_.end() || !found->second || !found->second->IsAlive()) return nullptr;
    Touch(id);
    return found->second;
}

void ThumbCacheWaiter::StoreSmall(IconSize size, const std::string& id, const Asset& sprite) {
    if (size != IconSize::S || !sprite || !sprite->IsAlive()) return;
    smallCache_[id] = sprite;
    // Before the eviction, so the icon just stored is at the newest end and cannot be dropped.
    Touch(id);
    if (loadOrder_.size() <= CacheLimit) return;
    // The 301st icon passes the limit of 300: the 51 oldest go and 250 stay. The sprites are
    // erased first, since loadOrder_ supplies their ids.
    const auto evicted = loadOrder_.begin() + static_cast<std::ptrdiff_t>(EvictCount);
    for (auto it = loadOrder_.begin(); it != evicted; ++it) smallCache_.erase(*it);
    loadOrder_.erase(loadOrder_.begin(), evicted);
}

void ThumbCacheWaiter::Touch(const std::string& id) {
    // Removing the earlier place keeps each id once, so the list's size equals the number of
    // icons.
    if (const auto found = std::find(loadOrder_.begin(), loadOrder_.end(), id); found != loadOrder_.end())
        loadOrder_.erase(found);
    loadOrder_.push_back(id);
}

void ThumbCacheWaiter::Compress() {
    AssetWaiter<Engine::Sprite>::Compress();
    smallCache_.clear();
    loadOrder_.clear();
}

void ThumbCacheWaiter::Clear() {
    AssetWaiter<Engine::Sprite>::Clear();
    smallCache_.clear();
    loadOrder_.clear();
}

}  // namespace Tamsine
