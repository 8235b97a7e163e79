#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "framework/asset/ErrorType.h"
#include "framework/asset/ParallelLoadParam.h"

namespace Engine {
class Object;
}

namespace Brivel::Asset {

class ContentPackage;

// A finished asset load: the first package, the asset name and the asset.
struct LoadedObject {
    std::string assetBundleName;
    std::string assetName;
    std::shared_ptr<Engine::Object> asset;
};

// A failed asset load.
struct AssetLoadError {
    ErrorType type = ErrorType::NotFoundAsset;
    std::string assetBundleName;
    std::string assetName;
    std::string message;
};

// The open content packages, and the asset loads taken out of them a bounded number per frame:
// at most ParallelLimit loads run at once, at most OneFrameLimit finished ones are delivered per
// frame, and UpdateWaitFrame frames are skipped after each working frame. Results go out on the
// loaded and error streams from the frame's Update pass; a subscriber may add, unload, clear or
// destroy the loader from its handler. The per-frame steps run only while there is work.
// Main-thread object.
class Loader {
public:
    static constexpr std::string_view NoAssetMessage = "no asset in AssetBundle.";
    static constexpr std::string_view NoAssetOfTypeMessage = "no asset of the type in AssetBundle.";

    Loader(ParallelLoadParam loadParam, std::vector<std::string> commonAssetBundles);
    ~Loader();
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    Engine::Rx::Observable<LoadedObject> LoadObservable() const;
    Engine::Rx::Observable<AssetLoadError> ErrorObservable() const;
    // The loaded count as of the last closing pass of a frame.
    Engine::Rx::ReadOnlyReactiveProperty<float> LoadedCount() const;

    void UpdateLoadParam(ParallelLoadParam loadParam);
    const ParallelLoadParam& loadParam() const;
    const std::vector<std::string>& commonAssetBundles() const;

    // Registers (or replaces) an open package under `path`; null counts as not open.
    void AddAssetBundle(std::string path, std::shared_ptr<ContentPackage> assetBundle);
    bool ContainsKey(std::string_view path) const;
    // True for no names.
    bool AllExist(const std::vector<std::string>& assetBundleNames) const;
    std::shared_ptr<ContentPackage> GetAssetBundle(std::string_view assetBundleName) const;
    std::vector<std::string> GetAllAssetNames(std::string_view assetBundleName) const;
    // The names registered, sorted.
    std::vector<std::string> AssetBundleNames() const;

    // Queues a load of `assetName` (an entry's name without its extension) as `type` from the first
    // package, which must be open. A package without that asset is reported two frames later.
    void AddRequest(std::vector<std::string> assetBundleNames, std::string assetName, std::type_index type);
    // Closes the package unless a queued or running load names it or, without `force`, it is
    // common; `force` also destroys the objects taken from it.
    void Unload(const std::string& assetBundleName, bool force);
    // Stops, drops queued and running loads (those finish unseen) and closes the packages: every
    // one with its objects with `force`, else the ones that are not common.
    void Clear(bool force);
    void ResetProgressCount();
    // Completes both streams and closes every package with its objects.
    void Dispose();

    static bool ContainsKeyInArray(const std::vector<std::string>& values, std::string_view key);

    std::size_t WaitingCount() const;
    std::size_t LoadingCount() const;
    // Running loads whose result is ready for the next working step.
    std::size_t FinishedCount() const;
    bool IsUpdating() const;
    std::int32_t loadedCount() const;

private:
    struct Core;
    std::shared_ptr<Core> core_;
};

}  // namespace Brivel::Asset
