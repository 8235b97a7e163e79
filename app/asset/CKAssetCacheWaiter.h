#pragma once

#include <memory>
#include <string>

#include "app/asset/AssetHelper.h"
#include "framework/asset/AssetCacheWaiter.h"

namespace Tamsine {

// The cache waiter of one item folder: an item id names the package key / theme / id, holding
// the asset named by the id. Ids without four parts have no theme and answer null at once.
template <class T>
class CKAssetCacheWaiter : public Brivel::Asset::AssetCacheWaiter<T> {
public:
    using typename Brivel::Asset::AssetCacheWaiter<T>::Stream;

    CKAssetCacheWaiter(std::string_view key, int cacheCount) : Brivel::Asset::AssetCacheWaiter<T>(key, cacheCount, false) {}

    Stream LoadVariantAsync(const std::string& id, const std::string& valiant, bool prioritize) override {
        if (id.empty()) return this->Nothing();
        const auto theme = AssetHelper::GetThemeId(id);
        if (!theme) return this->Nothing();
        return this->LoadBundleVariantAsync(*theme + "/" + id, id, valiant, prioritize);
    }
};

}  // namespace Tamsine
