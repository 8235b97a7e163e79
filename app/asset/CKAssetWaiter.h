#pragma once

#include <memory>
#include <string>

#include "app/asset/AssetHelper.h"
#include "framework/asset/AssetCacheWaiter.h"
#include "framework/asset/AssetWaiter.h"

namespace Tamsine {

// The plain waiter of one item folder, paired with that folder's cache waiter: an item the cache
// holds is answered from it at once; others load as key / theme / id without being cached. Ids
// without four parts have no theme and answer null at once.
template <class T>
class CKAssetWaiter : public Brivel::Asset::AssetWaiter<T> {
public:
    using typename Brivel::Asset::AssetWaiter<T>::Asset;
    using typename Brivel::Asset::AssetWaiter<T>::Stream;

    // `other` may be null; it must outlive this waiter.
    CKAssetWaiter(std::string_view key, const Brivel::Asset::AssetCacheWaiter<T>* other)
        : Brivel::Asset::AssetWaiter<T>(key), other_(other) {}

    Stream LoadVariantAsync(const std::string& id, const std::string& valiant, bool prioritize) override {
        if (id.empty()) return this->Nothing();
        if (Asset cached; other_ && other_->TryGetCache(id, cached)) return Engine::Rx::Return(cached);
        const auto theme = AssetHelper::GetThemeId(id);
        if (!theme) return this->Nothing();
        return Brivel::Asset::AssetWaiter<T>::LoadBundleVariantAsync(*theme + "/" + id, id, valiant, prioritize);
    }

private:
    const Brivel::Asset::AssetCacheWaiter<T>* other_;
};

}  // namespace Tamsine
