#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/asset/CrcManifest.h"
#include "framework/asset/Hash128.h"
#include "framework/asset/LoadParameter.h"
#include "framework/asset/ManifestItem.h"
#include "framework/asset/ManifestRoutes.h"
#include "framework/asset/PackageManifest.h"
#include "framework/asset/SizeManifest.h"
#include "framework/core/SecureString.h"

namespace Engine::Net {
class HttpClient;
}

namespace Brivel::Asset {

// Holds the builds the routes document selects (the default build, the fixed build and the
// cache-prioritised one) and the local copy of the CRC list, and answers every question about a
// package: its hash, server folder, CRC, size, dependencies, which names exist. Main-thread object.
// Destroying it cancels a load in flight, which then ends quietly.
class ManifestHandler {
public:
    // One loaded build.
    struct ManifestItem {
        std::string hash;
        std::shared_ptr<const PackageManifest> manifest;
        std::shared_ptr<const SizeManifest> sizeManifest;
        std::shared_ptr<const CrcManifest> crcManifest;
        std::optional<std::vector<std::string>> targets;  // the fixed build only: the packages it serves
    };
    using ManifestSet = std::shared_ptr<const ManifestItem>;

    // Starts reading the local CRC copy (with the content password when one is set, else with the
    // CRC cache password; with neither nothing is read).
    ManifestHandler(std::shared_ptr<Engine::Net::HttpClient> httpClient, const LoadParameter& parameter,
                    std::string appVersion);
    ~ManifestHandler();
    ManifestHandler(const ManifestHandler&) = delete;
    ManifestHandler& operator=(const ManifestHandler&) = delete;

    // A default build with a manifest is held.
    bool IsValid() const;
    // The fixed routes are on and a cache-prioritised build is held.
    bool CachePrioritize() const;
    // A fixed build with a manifest is held and serves `assetBundleName`.
    bool IsFixed(std::string_view assetBundleName) const;

    // Lookups in the package's serving build (the fixed build for a package it serves, else the
    // default build). With no build to read they answer the invalid hash, "", 0 and no dependencies.
    Hash128 GetAssetBundleHash(std::string_view assetBundleName) const;
    Hash128 GetCacheAssetBundleHash(std::string_view assetBundleName) const;
    // From the serving build's list while the default build has a CRC list, else from the local
    // copy; 0 when there is neither.
    std::uint32_t GetAssetBundleCrc(std::string_view assetBundleName) const;
    std::int64_t GetAssetBundleSize(std::string_view assetBundleName) const;
    // The serving build's hash, "/", the platform folder: the package's folder below the base address.
    std::string GetAssetBundleFilePath(std::string_view assetBundleName) const;
    std::vector<std::string> GetAllDependencies(std::string_view assetBundleName) const;
    // While valid: the default build's names prefix-related to `key` (either begins with the other).
    std::vector<std::string> GetAssetBundleNames(std::string_view key) const;
    std::vector<std::string> GetAllAssetBundleNames() const;
    // While valid: the first name of the default build whose hash text is `hash`.
    std::optional<std::string> HashToName(std::string_view hash) const;

    // Loads the routes document and the builds it selects, in up to three attempts. Ends quietly
    // without a client, within 600 s (real time) of the last attempt while valid, for an empty
    // routes text, and when cancelled (keeping the builds and the attempt time held before);
    // faults with the cause when a file fails, or "manifest load failure." without a valid build.
    Engine::Task<void> LoadManifestAsync(Engine::CancellationToken token = {});
    // The build of the first routes entry of `targetType`: `old` again when its hash is unchanged.
    Engine::Task<ManifestSet> LoadHashManifestAsync(const ManifestRoutes& routes, ManifestType targetType, ManifestSet old,
                                                    Engine::CancellationToken token);
    // The three files of one build; `useCache` writes the local CRC copy.
    Engine::Task<ManifestSet> LoadHashManifestAsync(std::string hash, bool useCache, Engine::CancellationToken token);
    // Starts reading the local CRC copy; a copy that cannot be read is deleted with a warning.
    void LoadCacheCrcManifest();

    void Clear();
    void ChangeBaseUrl(std::string url);
    void ChangeRoutesStatus(std::string routesName, bool useFixed);
    void UpdateHttpClient(std::shared_ptr<Engine::Net::HttpClient> client);

    // The fields.
    const std::string& baseUrl() const;
    const std::string& routesName() const;
    bool useFixed() const;
    const std::string& platform() const;
    const std::string& appVersion() const;
    bool cacheCrc() const;
    const std::string& cacheCrcPath() const;
    ManifestSet fixedManifest() const;
    ManifestSet cacheManifest() const;
    ManifestSet defaultManifest() const;
    std::shared_ptr<const CrcManifest> localCacheCrcManifest() const;
    float lastUpdateTime() const;
    // The read of the local copy started last: done once it has been read, found missing or dropped.
    Engine::Task<void> cacheCrcRead() const;

private:
    struct State;
    static Engine::Task<void> Load(std::shared_ptr<State> state, Engine::CancellationToken token);
    static Engine::Task<ManifestSet> LoadEntry(std::shared_ptr<State> state, std::optional<::Brivel::Asset::ManifestItem> entry,
                                               ManifestType targetType, ManifestSet old, Engine::CancellationToken token);
    static Engine::Task<ManifestSet> LoadBuild(std::shared_ptr<State> state, std::string hash, bool useCache,
                                               Engine::CancellationToken token);
    static Engine::Task<void> ReadCacheCrc(std::shared_ptr<State> state, std::shared_ptr<const SecureString> password,
                                           std::uint64_t generation);
    const ManifestItem* Serving(std::string_view assetBundleName) const;

    std::shared_ptr<State> state_;
};

}  // namespace Brivel::Asset
