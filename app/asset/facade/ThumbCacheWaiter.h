#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/asset/IconSize.h"
#include "app/asset/IconType.h"
#include "engine/render/Sprite.h"
#include "framework/asset/AssetWaiter.h"

namespace Tamsine {

// Thumbnail sprites of items, rooms, filters, tickets and system icons by item id: the package is
// the kind's folder for the size followed by the id's theme, the asset "ID_s" or "ID_l". The most
// recently used small icons stay in memory; large ones always go through the waiter. Main thread.
class ThumbCacheWaiter final : public Brivel::Asset::AssetWaiter<Engine::Sprite> {
public:
    // A store beyond this many small icons drops the EvictCount least recently used.
    static constexpr std::size_t CacheLimit = 300;
    static constexpr std::size_t EvictCount = 51;

    // The package folder of each kind and size.
    static const std::map<IconType, std::map<IconSize, std::string>>& IconPath();
    // The asset name of each size, "{0}" standing for the id.
    static const std::map<IconSize, std::string>& IconAssetName();

    ThumbCacheWaiter();
    ~ThumbCacheWaiter() override;

    // One sprite or null; no stream at all (an empty handle) for Unknown. Ids without four parts
    // answer null without a request.
    Stream LoadIconAsync(IconType type, IconSize size, const std::string& id, const std::string& variant);

    void Compress() override;
    void Clear() override;

    // The ids of the small icons kept, least recently used first.
    const std::vector<std::string>& LoadOrder() const { return loadOrder_; }
    std::size_t CachedCount() const { return smallCache_.size(); }

private:
    Asset TryGetSmall(IconSize size, const std::string& id);
    void StoreSmall(IconSize size, const std::string& id, const Asset& sprite);
    void Touch(const std::string& id);

    std::map<std::string, Asset> smallCache_;
    std::vector<std::string> loadOrder_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tamsine
