#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/rx/Subjects.h"
#include "framework/asset/IAssetRequest.h"

namespace Brivel::Asset {

// A request for one asset of type T. Its subject answers once (the asset, or null for any
// failure) and then completes. Comparisons are exact.
template <class T>
class Request final : public IAssetRequest {
public:
    Request(std::string assetBundleName, const std::vector<std::string>& dependencies, std::string assetName,
            bool prioritize)
        : assetName_(std::move(assetName)), prioritize_(prioritize) {
        assetBundleNames_.reserve(dependencies.size() + 1);
        assetBundleNames_.push_back(std::move(assetBundleName));
        assetBundleNames_.insert(assetBundleNames_.end(), dependencies.begin(), dependencies.end());
    }

    std::type_index AssetType() const override { return typeid(T); }
    const std::vector<std::string>& AssetBundleNames() const override { return assetBundleNames_; }
    const std::string& AssetName() const override { return assetName_; }
    std::int32_t RetryCount() const override { return retryCount_; }
    bool Prioritize() const override { return prioritize_; }
    bool HasObservers() const override { return subject_.HasObservers(); }
    void Increment() override { ++retryCount_; }
    bool IsAnswered() const override { return answered_; }
    // Any of its packages is `name`.
    bool Contains(std::string_view name) const {
        return std::find(assetBundleNames_.begin(), assetBundleNames_.end(), name) != assetBundleNames_.end();
    }

    // The first package is `name`.
    bool Equals(std::string_view name) const { return assetBundleNames_.front() == name; }
    // The first package is `name` and, when an asset name is given, the asset is `assetName`.
    bool Equals(std::string_view name, std::string_view assetName) const {
        return Equals(name) && (assetName.empty() || assetName_ == assetName);
    }

    const Engine::Rx::Subject<std::shared_ptr<T>>& Subject() const { return subject_; }

    // Emits `asset` to whoever listens (a subscriber that throws is logged) and completes.
    void Answer(const std::shared_ptr<T>& asset, bool emit) {
        answered_ = true;
        if (emit) {
            try {
                subject_.OnNext(asset);
            } catch (...) {
                Engine::Debug::LogException(std::current_exception());
            }
        }
        try {
            subject_.OnCompleted();
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
        }
    }

private:
    std::vector<std::string> assetBundleNames_;
    std::string assetName_;
    std::int32_t retryCount_ = 0;
    bool prioritize_;
    bool answered_ = false;
    Engine::Rx::Subject<std::shared_ptr<T>> subject_;
};

}  // namespace Brivel::Asset
