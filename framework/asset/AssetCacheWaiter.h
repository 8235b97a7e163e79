#pragma once

#include <memory>
#include <string>

#include "framework/asset/AssetWaiter.h"
#include "framework/core/PairList.h"

namespace Brivel::Asset {

// A waiter that keeps the assets it delivered, by their lower-case object name (the entry name),
// and answers a cached name at once whatever variant is asked for. Compress keeps the newest
// `compressCount`; with autoRelease the cache never grows past twice that.
template <class T>
class AssetCacheWaiter : public AssetWaiter<T> {
public:
    using typename AssetWaiter<T>::Asset;
    using typename AssetWaiter<T>::Stream;

    AssetCacheWaiter(std::string_view key, int compressCount, bool autoRelease)
        : AssetWaiter<T>(key), compressCount_(compressCount), autoRelease_(autoRelease) {}

    void Dispose() override {
        Clear();
        AssetWaiter<T>::Dispose();
    }

    void Clear() override {
        cache_.Clear();
        AssetWaiter<T>::Clear();
    }

    void Compress() override {
        if (cache_.Count() > compressCount_) cache_.RemoveAt(0, cache_.Count() - compressCount_);
    }

    Asset GetAsset(const std::shared_ptr<Engine::Object>& asset) override {
        if (!asset) return nullptr;
        Asset cast = CastAsset(asset);
        cache_.Add(Engine::ToLowerInvariant(asset->name()), cast);
        if (autoRelease_ && cache_.Count() > compressCount_ * 2) cache_.RemoveAt(0);
        return cast;
    }

    Stream LoadAsync(const std::string& assetName, bool prioritize) override {
        return this->LoadVariantAsync(assetName, {}, prioritize);
    }
    Stream LoadVariantAsync(const std::string& assetName, const std::string& variant, bool prioritize) override {
        if (Asset cached; TryGetCache(assetName, cached)) return Engine::Rx::Return(cached);
        return AssetWaiter<T>::LoadVariantAsync(assetName, variant, prioritize);
    }
    Stream LoadBundleAsync(const std::string& assetBundleName, const std::string& assetName, bool prioritize) override {
        return this->LoadBundleVariantAsync(assetBundleName, assetName, {}, prioritize);
    }
    Stream LoadBundleVariantAsync(const std::string& assetBundleName, const std::string& assetName,
                                  const std::string& variant, bool prioritize) override {
        if (Asset cached; TryGetCache(assetName, cached)) return Engine::Rx::Return(cached);
        return AssetWaiter<T>::LoadBundleVariantAsync(assetBundleName, assetName, variant, prioritize);
    }

    // True only for a cached entry that holds an asset.
    virtual bool TryGetCache(const std::string& assetName, Asset& value) const {
        return cache_.TryGetValue(Engine::ToLowerInvariant(assetName), value) && value != nullptr;
    }

    virtual Asset CastAsset(const std::shared_ptr<Engine::Object>& asset) const {
        return std::dynamic_pointer_cast<T>(asset);
    }

    int CachedCount() const { return cache_.Count(); }

private:
    int compressCount_;
    bool autoRelease_;
    PairList<std::string, Asset> cache_;
};

}  // namespace Brivel::Asset
