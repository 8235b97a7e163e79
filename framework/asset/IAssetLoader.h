#pragma once

#include <memory>
#include <string>

#include "engine/rx/Observable.h"

namespace Brivel::Asset {

// Loads assets of type T by name. Each stream answers once, the asset or null for any failure,
// and completes; it never ends with an error.
template <class T>
class IAssetLoader {
public:
    virtual ~IAssetLoader() = default;
    virtual Engine::Rx::Observable<std::shared_ptr<T>> LoadAsync(const std::string& assetName, bool prioritize) = 0;
    virtual Engine::Rx::Observable<std::shared_ptr<T>> LoadVariantAsync(const std::string& assetName,
                                                                        const std::string& variant, bool prioritize) = 0;
    virtual Engine::Rx::Observable<std::shared_ptr<T>> LoadBundleAsync(const std::string& assetBundleName,
                                                                       const std::string& assetName, bool prioritize) = 0;
    virtual Engine::Rx::Observable<std::shared_ptr<T>> LoadBundleVariantAsync(const std::string& assetBundleName,
                                                                              const std::string& assetName,
                                                                              const std::string& variant,
                                                                              bool prioritize) = 0;
};

}  // namespace Brivel::Asset
