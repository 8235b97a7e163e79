#pragma once

#include <cstdint>
#include <string>
#include <typeindex>
#include <vector>

namespace Brivel::Asset {

// One pending asset request of a waiter, as the handler sees it: the packages it needs (the
// requested one first, then its dependencies), the asset to take from the first, and its retries.
class IAssetRequest {
public:
    virtual ~IAssetRequest() = default;

    // The engine type the asset is loaded as.
    virtual std::type_index AssetType() const = 0;
    virtual const std::vector<std::string>& AssetBundleNames() const = 0;
    // Empty for a request that only needs its packages on disk.
    virtual const std::string& AssetName() const = 0;
    virtual std::int32_t RetryCount() const = 0;
    virtual bool Prioritize() const = 0;
    // Someone still listens for the answer.
    virtual bool HasObservers() const = 0;
    virtual void Increment() = 0;
    // Answered (or cleared) by its waiter: a walk over a snapshot of requests skips it.
    virtual bool IsAnswered() const = 0;
};

}  // namespace Brivel::Asset
