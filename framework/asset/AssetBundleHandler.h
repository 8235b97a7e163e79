#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/asset/AssetWaiter.h"
#include "framework/asset/ContentPackage.h"
#include "framework/asset/Hash128.h"
#include "framework/asset/IClearable.h"
#include "framework/asset/IDownloader.h"
#include "framework/asset/LoadException.h"
#include "framework/asset/LoadParameter.h"
#include "framework/asset/Loader.h"
#include "framework/asset/ManifestHandler.h"
#include "framework/asset/ParallelWebRequest.h"
#include "framework/asset/RequestResult.h"
#include "framework/asset/WaiterBridge.h"

namespace Engine::Net {
class HttpClient;
}

namespace Brivel::Asset {

// Turns the waiters' requests into package downloads and asset loads: packages not open are
// fetched (dependencies first), open ones go to the loader, and loaded assets and failures go back
// to the waiters through the bridge. Failed downloads are retried on a timer or published on the
// error stream. Package names come from item ids in server and peer data: a name that is not a
// valid package name is refused before anything touches the disk and answered with null, with a
// warning and nothing published. Main-thread object; a handler of one of its streams may destroy
// it.
class AssetBundleHandler {
public:
    using Content = std::shared_ptr<ContentPackage>;
    using Scheduler = ParallelWebRequest<Content>;
    using Client = std::shared_ptr<Engine::Net::HttpClient>;

    static constexpr std::string_view ManifestAssetName = "AssetBundleManifest";
    static constexpr std::string_view DownloadErrorMessage = "download error.";
    static constexpr double RetryDelaySeconds = 0.3;
    static constexpr std::int32_t RetryLimit = 2;

    AssetBundleHandler(Client client, const LoadParameter& parameter, std::unique_ptr<Scheduler> scheduler,
                       std::string appVersion);
    virtual ~AssetBundleHandler();
    AssetBundleHandler(const AssetBundleHandler&) = delete;
    AssetBundleHandler& operator=(const AssetBundleHandler&) = delete;

    // The bridge, made on first use.
    const std::shared_ptr<::Brivel::Asset::WaiterBridge>& WaiterBridge();
    // Connects the waiter; Clear and Compress reach it while it lives.
    template <class T>
    void AddWaiter(const std::shared_ptr<AssetWaiter<T>>& waiter) {
        waiter->SetBridge(WaiterBridge());
        clearableList_.push_back(waiter);
    }

    // Called by the bridge.
    void AddRequest(const std::shared_ptr<IAssetRequest>& request);
    void CleanRequest(const std::string& assetBundleName);
    void CleanAssetBundle();

    // Queries.
    bool IsValid() const;
    virtual bool IsCache(const std::string& assetBundleName, bool cachePrioritize);
    virtual std::filesystem::path GetCachePath(const std::string& assetBundleName, const Hash128& hash) = 0;
    virtual bool IsCache(const std::string& assetBundleName, const Hash128& hash) = 0;
    virtual Hash128 GetCacheHash(const std::string& assetBundleName) = 0;
    Hash128 GetHash(const std::string& assetBundleName);
    std::vector<std::string> GetNotCachedAssetBundles(const std::vector<std::string>& keys,
                                                      const std::vector<std::string>& excludes);
    std::vector<std::string> GetNotCachedAllAssetBundles(bool cachePrioritize);
    std::vector<std::string> GetAssetBundleNames(std::string_view key) const;
    std::int64_t GetAssetBundleSize(std::string_view assetBundleName) const;
    std::optional<std::string> HashToName(std::string_view hash) const;
    std::vector<std::string> GetAllAssetNames(std::string_view assetBundleName) const;
    // Over every pending request of every waiter: its non-empty package names, and the requests
    // that want an asset.
    std::pair<std::int32_t, std::int32_t> GetRequestCount();
    Engine::Rx::ReadOnlyReactiveProperty<float> DownloadedCount() const;
    Engine::Rx::ReadOnlyReactiveProperty<float> AssetLoadedCount() const;
    Engine::Rx::Observable<LoadException> ErrorObservable() const { return errorSubject_; }

    // Commands.
    Engine::Task<void> LoadManifestHashAsync(Engine::CancellationToken token = {});
    void ResetProgressCount();
    void SetDownloadParameter(ParallelLoadParam param);
    void SetLoaderParameter(ParallelLoadParam param);
    void UpdateHttpClient(Client client);
    void ChangeBaseUrl(std::string baseUrl);
    void ChangeRoutesStatus(std::string routesName, bool useFixed);
    void ManifestClear();
    void ForceUnloadAssetBundle(const std::string& assetBundleName);
    // Answers every pending request with null, drops downloads, pending retries and loads, and
    // closes the packages that are not common (all of them, and the builds, with `force`).
    void Clear(bool force);
    void Compress();
    virtual bool CacheClear();
    virtual void Dispose();

    // Reads one asset straight from the newest cached version of the package, outside the loader
    // and the waiters; null for any failure.
    template <class T>
    Engine::Task<std::shared_ptr<T>> LoadCacheAssetAsync(std::string assetBundleName, std::string assetName,
                                                         Engine::CancellationToken token = {}) {
        auto load = LoadCacheObjectAsync(std::move(assetBundleName), std::move(assetName), typeid(T), token);
        auto object = co_await load;
        co_return std::dynamic_pointer_cast<T>(object);
    }

    ManifestHandler& manifestHandler() { return *manifestHandler_; }
    Scheduler& downloadHandler() { return *downloadHandler_; }
    Loader& loader() { return *loader_; }
    // Retry timers and deferred answers not yet run.
    std::size_t PendingTimerCount() const { return timers_.Count(); }

protected:
    virtual std::shared_ptr<IDownloader<Content>> CreateRequest(const std::string& requestPath,
                                                                const std::string& assetBundleName,
                                                                const std::string& assetName, const Hash128& hash,
                                                                std::uint32_t crc) = 0;
    virtual void OnCompleteDownload(const RequestResult<Content>& result);
    virtual void OnDownloadError(const RequestResult<Content>& result);
    void RetryDownload(const std::string& assetBundleName);
    // Removes every cached version of the package; nothing without a cache of our own.
    virtual void DeleteCache(const std::string& /*assetBundleName*/) {}
    void OnLoadedObject(const LoadedObject& loaded);
    void OnAssetLoadError(const AssetLoadError& error);
    void Publish(const LoadException& error);
    // Runs `action` on the next frame unless the handler is cleared or gone first.
    void Later(double seconds, std::function<void()> action);
    // The CRC of the build whose manifest lists `hash` for the package; 0 when none does.
    std::uint32_t CrcOfVersion(const std::string& assetBundleName, const Hash128& hash) const;
    bool Alive() const { return *alive_; }
    const std::shared_ptr<bool>& aliveFlag() const { return alive_; }

private:
    void AddRequestInternal(const std::shared_ptr<IAssetRequest>& request);
    Engine::Task<std::shared_ptr<Engine::Object>> LoadCacheObjectAsync(std::string assetBundleName, std::string assetName,
                                                                        std::type_index type,
                                                                        Engine::CancellationToken token);

    std::unique_ptr<ManifestHandler> manifestHandler_;
    std::unique_ptr<Scheduler> downloadHandler_;
    std::unique_ptr<Loader> loader_;
    std::shared_ptr<Brivel::Asset::WaiterBridge> waiterBridge_;
    std::vector<std::weak_ptr<IClearable>> clearableList_;
    Engine::CompositeDisposable disposable_;
    Engine::CompositeDisposable timers_;
    Engine::Rx::Subject<LoadException> errorSubject_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool disposed_ = false;
};

}  // namespace Brivel::Asset
