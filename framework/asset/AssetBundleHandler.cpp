#include "framework/asset/AssetBundleHandler.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/TimeOperators.h"
#include "framework/asset/LoggedName.h"
#include "framework/asset/PackageFormat.h"

namespace Brivel::Asset {
namespace {

std::exception_ptr InnerOfAssetBundleHandler(const std::string& message) {
    return std::make_exception_ptr(Engine::Exception(message));
}

}  // namespace

AssetBundleHandler::AssetBundleHandler(Client client, const LoadParameter& parameter,
                                       std::unique_ptr<Scheduler> scheduler, std::string appVersion)
    : manifestHandler_(std::make_unique<ManifestHandler>(client, parameter, std::move(appVersion))),
      downloadHandler_(std::move(scheduler)),
      loader_(std::make_unique<Loader>(parameter.LoadParam, parameter.CommonAssetBundles)) {
    std::weak_ptr<bool> alive = alive_;
    const auto guarded = [this, alive](auto action) {
        return [this, alive, action](const auto& value) {
            if (const auto flag = alive.lock(); flag && *flag) (this->*action)(value);
        };
    };
    disposable_.Add(downloadHandler_->ResultObservable().Subscribe(guarded(&AssetBundleHandler::OnCompleteDownload)));
    disposable_.Add(loader_->LoadObservable().Subscribe(guarded(&AssetBundleHandler::OnLoadedObject)));
    disposable_.Add(loader_->ErrorObservable().Subscribe(guarded(&AssetBundleHandler::OnAssetLoadError)));
}

AssetBundleHandler::~AssetBundleHandler() {
    // Callers re-entering from the answers that disposal gives find the handler gone.
    *alive_ = false;
    try {
        AssetBundleHandler::Dispose();
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
    }
}

const std::shared_ptr<::Brivel::Asset::WaiterBridge>& AssetBundleHandler::WaiterBridge() {
    if (!waiterBridge_) {
        std::weak_ptr<bool> alive = alive_;
        auto live = [alive] {
            const auto flag = alive.lock();
            return flag && *flag;
        };
        waiterBridge_ = std::make_shared<Brivel::Asset::WaiterBridge>(
            [this, live](std::shared_ptr<IAssetRequest> request) {
                if (live()) AddRequest(request);
            },
            [this, live](const std::string& name) {
                if (live()) CleanRequest(name);
            },
            [this, live] {
                if (live()) CleanAssetBundle();
            });
    }
    return waiterBridge_;
}

void AssetBundleHandler::Later(double seconds, std::function<void()> action) {
    auto holder = std::make_shared<Engine::Disposable>();
    std::weak_ptr<bool> alive = alive_;
    auto fire = [this, alive, holder, action = std::move(action)](std::int64_t) {
        const auto flag = alive.lock();
        if (!flag || !*flag) return;
        timers_.Remove(*holder);
        action();
    };
    const auto timer = seconds > 0 ? Engine::Rx::Timer(seconds) : Engine::Rx::TimerFrame(1);
    *holder = timer.Subscribe(std::move(fire));
    // A timer that has already fired has nothing to keep.
    if (!holder->IsEmpty()) timers_.Add(*holder);
}

void AssetBundleHandler::AddRequest(const std::shared_ptr<IAssetRequest>& request) {
    if (disposed_ || !request) return;
    const auto& names = request->AssetBundleNames();
    const auto refused = std::find_if(names.begin(), names.end(),
                                      [](const std::string& name) { return !PackageFormat::IsValidPackageName(name); });
    if (refused != names.end()) {
        Engine::Debug::LogWarning("[AssetBundleHandler] refused package name: " + LoggedName(*refused));
        // Answered next frame, so the caller has subscribed to the stream by then.
        Later(0, [this, name = *refused] { WaiterBridge()->OnError(name); });
        return;
    }
    if (!loader_->AllExist(names)) {
        AddRequestInternal(request);
        return;
    }
    if (request->AssetName().empty()) {
        // Nothing to load from packages that are open already.
        std::weak_ptr<IAssetRequest> weak = request;
        Later(0, [this, weak] {
            if (auto pending = weak.lock(); pending && !pending->IsAnswered())
                WaiterBridge()->OnLoaded(pending->AssetBundleNames().front(), "", nullptr);
        });
        return;
    }
    loader_->AddRequest(names, request->AssetName(), request->AssetType());
}

std::uint32_t AssetBundleHandler::CrcOfVersion(const std::string& assetBundleName, const Hash128& hash) const {
    if (manifestHandler_->GetAssetBundleHash(assetBundleName) == hash) return manifestHandler_->GetAssetBundleCrc(assetBundleName);
    for (const auto& set : {manifestHandler_->cacheManifest(), manifestHandler_->defaultManifest(),
                            manifestHandler_->fixedManifest()}) {
        if (!set || !set->manifest || !set->crcManifest || !set->manifest->Contains(assetBundleName)) continue;
        if (set->manifest->GetAssetBundleHash(assetBundleName) == hash) return set->crcManifest->GetCrc(assetBundleName);
    }
    return 0;
}

void AssetBundleHandler::AddRequestInternal(const std::shared_ptr<IAssetRequest>& request) {
    const auto names = request->AssetBundleNames();
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        const std::string& name = *it;
        if (loader_->ContainsKey(name)) continue;
        std::shared_ptr<IDownloader<Content>> downloader;
        if (manifestHandler_->CachePrioritize()) {
            const Hash128 cached = GetCacheHash(name);
            // A cached version opens with the CRC of the build that lists it, so it loads offline.
            if (cached.isValid())
                downloader = CreateRequest("", name, request->AssetName(), cached, CrcOfVersion(name, cached));
        }
        if (!downloader) {
            const std::uint32_t crc = manifestHandler_->GetAssetBundleCrc(name);
            downloader = CreateRequest(manifestHandler_->GetAssetBundleFilePath(name), name, request->AssetName(),
                                       manifestHandler_->GetAssetBundleHash(name), crc);
        }
        downloadHandler_->AddRequest(std::move(downloader), request->Prioritize());
        if (!Alive()) return;
    }
}

void AssetBundleHandler::CleanRequest(const std::string& assetBundleName) { loader_->Unload(assetBundleName, false); }
void AssetBundleHandler::CleanAssetBundle() { loader_->Clear(false); }

void AssetBundleHandler::OnCompleteDownload(const RequestResult<Content>& result) {
    if (!result.error.empty()) {
        OnDownloadError(result);
        return;
    }
    if (result.result) loader_->AddAssetBundle(result.key, result.result);
    const auto alive = alive_;
    bool failed = false;
    auto walk = WaiterBridge()->FindRequests(result.key);
    while (auto request = walk.Next()) {
        const auto& names = request->AssetBundleNames();
        if (!request->HasObservers() || request->AssetName().empty()) {
            OnLoadedObject({result.key, request->AssetName(), nullptr});
        } else if (!result.result) {
            failed = true;
        } else if (!loader_->AllExist(names)) {
            continue;
        } else if (const auto first = loader_->GetAssetBundle(names.front()); first->isStreamedSceneAssetBundle()) {
            OnLoadedObject({result.key, request->AssetName(), nullptr});
        } else {
            loader_->AddRequest(names, request->AssetName(), request->AssetType());
        }
        if (!*alive) return;
    }
    if (failed) OnDownloadError({nullptr, result.key, -1, {}});
}

void AssetBundleHandler::OnDownloadError(const RequestResult<Content>& result) {
    if (result.statusCode != 0 && (result.statusCode < 400 || result.statusCode > 499)) {
        RetryDownload(result.key);
        return;
    }
    const auto alive = alive_;
    WaiterBridge()->OnError(result.key);
    if (!*alive) return;
    Publish(LoadException(ErrorType::ClientError, result.key, result.statusCode, InnerOfAssetBundleHandler(result.error)));
}

void AssetBundleHandler::RetryDownload(const std::string& assetBundleName) {
    Later(RetryDelaySeconds, [this, assetBundleName] {
        std::vector<std::shared_ptr<IAssetRequest>> requests;
        auto walk = WaiterBridge()->FindRequests(assetBundleName);
        while (auto request = walk.Next()) requests.push_back(std::move(request));
        // Nobody waits any more: nothing to retry or to report.
        if (requests.empty()) return;
        const auto alive = alive_;
        const bool retry = std::any_of(requests.begin(), requests.end(),
                                       [](const auto& request) { return request->RetryCount() < RetryLimit; });
        if (retry) {
            for (const auto& request : requests) {
                request->Increment();
                AddRequest(request);
                if (!*alive) return;
            }
            return;
        }
        for (const auto& request : requests) {
            OnLoadedObject({request->AssetBundleNames().front(), request->AssetName(), nullptr});
            if (!*alive) return;
        }
        // Reported once, as a failure that is not retried.
        DeleteCache(assetBundleName);
        WaiterBridge()->OnError(assetBundleName);
        if (!*alive) return;
        Publish(LoadException(ErrorType::ClientError, assetBundleName, -1,
                              InnerOfAssetBundleHandler(std::string(DownloadErrorMessage))));
    });
}

void AssetBundleHandler::OnLoadedObject(const LoadedObject& loaded) {
    WaiterBridge()->OnLoaded(loaded.assetBundleName, loaded.assetName, loaded.asset);
}

void AssetBundleHandler::OnAssetLoadError(const AssetLoadError& error) {
    const auto alive = alive_;
    WaiterBridge()->OnError(error.assetBundleName, error.assetName);
    if (!*alive) return;
    Publish(LoadException(error.type, error.assetBundleName + "." + error.assetName, -1,
                          InnerOfAssetBundleHandler(error.message)));
}

void AssetBundleHandler::Publish(const LoadException& error) {
    try {
        errorSubject_.OnNext(error);
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
    }
}

bool AssetBundleHandler::IsValid() const { return manifestHandler_->IsValid(); }

bool AssetBundleHandler::IsCache(const std::string& assetBundleName, bool cachePrioritize) {
    if (!manifestHandler_->IsValid()) return true;
    if (cachePrioritize && manifestHandler_->CachePrioritize() &&
        IsCache(assetBundleName, manifestHandler_->GetCacheAssetBundleHash(assetBundleName)))
        return true;
    return IsCache(assetBundleName, manifestHandler_->GetAssetBundleHash(assetBundleName));
}

Hash128 AssetBundleHandler::GetHash(const std::string& assetBundleName) {
    if (!manifestHandler_->IsValid()) return GetCacheHash(assetBundleName);
    if (manifestHandler_->CachePrioritize()) {
        const Hash128 hash = manifestHandler_->GetCacheAssetBundleHash(assetBundleName);
        if (IsCache(assetBundleName, hash)) return hash;
    }
    return {};
}

std::vector<std::string> AssetBundleHandler::GetNotCachedAssetBundles(const std::vector<std::string>& keys,
                                                                      const std::vector<std::string>& excludes) {
    std::vector<std::string> notCached;
    const auto all = manifestHandler_->GetAllAssetBundleNames();
    for (const auto& key : keys) {
        if (IsCache(key, true)) continue;
        const auto found = std::find_if(all.begin(), all.end(), [&](const std::string& name) {
            return name.starts_with(key) &&
                   std::none_of(excludes.begin(), excludes.end(), [&](const std::string& e) { return name.starts_with(e); });
        });
        if (found != all.end()) notCached.push_back(*found);
    }
    return notCached;
}

std::vector<std::string> AssetBundleHandler::GetNotCachedAllAssetBundles(bool cachePrioritize) {
    std::vector<std::string> notCached;
    for (const auto& name : manifestHandler_->GetAllAssetBundleNames())
        if (!IsCache(name, cachePrioritize)) notCached.push_back(name);
    return notCached;
}

std::vector<std::string> AssetBundleHandler::GetAssetBundleNames(std::string_view key) const {
    return manifestHandler_->GetAssetBundleNames(key);
}
std::int64_t AssetBundleHandler::GetAssetBundleSize(std::string_view assetBundleName) const {
    return manifestHandler_->IsValid() ? manifestHandler_->GetAssetBundleSize(assetBundleName) : 0;
}
std::optional<std::string> AssetBundleHandler::HashToName(std::string_view hash) const {
    return manifestHandler_->HashToName(hash);
}
std::vector<std::string> AssetBundleHandler::GetAllAssetNames(std::string_view assetBundleName) const {
    return loader_->GetAllAssetNames(assetBundleName);
}

std::pair<std::int32_t, std::int32_t> AssetBundleHandler::GetRequestCount() {
    std::pair<std::int32_t, std::int32_t> counts{0, 0};
    auto walk = WaiterBridge()->FindRequests("");
    while (auto request = walk.Next()) {
        for (const auto& name : request->AssetBundleNames())
            if (!name.empty()) ++counts.first;
        if (!request->AssetName().empty()) ++counts.second;
    }
    return counts;
}

Engine::Rx::ReadOnlyReactiveProperty<float> AssetBundleHandler::DownloadedCount() const {
    return downloadHandler_->DownloadedCount();
}
Engine::Rx::ReadOnlyReactiveProperty<float> AssetBundleHandler::AssetLoadedCount() const { return loader_->LoadedCount(); }

Engine::Task<void> AssetBundleHandler::LoadManifestHashAsync(Engine::CancellationToken token) {
    const std::weak_ptr<bool> alive = alive_;
    std::exception_ptr failure;
    try {
        auto load = manifestHandler_->LoadManifestAsync(token);
        co_await load;
    } catch (...) {
        failure = std::current_exception();
    }
    if (const auto flag = alive.lock(); !flag || !*flag) co_return;
    if (token.IsCancellationRequested()) co_return;
    if (failure) {
        Publish(LoadException(ErrorType::MissingManifest, std::string(ManifestAssetName), 0, failure));
    } else if (manifestHandler_->IsValid()) {
        ManifestHandler* manifest = manifestHandler_.get();
        WaiterBridge()->SetGetAllDependenciesFunc(
            [manifest, alive](std::string_view name) {
                const auto flag = alive.lock();
                return flag && *flag ? manifest->GetAllDependencies(name) : std::vector<std::string>{};
            });
    } else {
        Publish(LoadException(ErrorType::MissingManifest, std::string(ManifestAssetName), 0));
    }
}

void AssetBundleHandler::ResetProgressCount() {
    downloadHandler_->ResetProgressCount();
    loader_->ResetProgressCount();
}
void AssetBundleHandler::SetDownloadParameter(ParallelLoadParam param) { downloadHandler_->UpdateLoadParam(param); }
void AssetBundleHandler::SetLoaderParameter(ParallelLoadParam param) { loader_->UpdateLoadParam(param); }

void AssetBundleHandler::UpdateHttpClient(Client client) {
    manifestHandler_->UpdateHttpClient(client);
    downloadHandler_->UpdateHttpClient(std::move(client));
}

void AssetBundleHandler::ChangeBaseUrl(std::string baseUrl) {
    if (!baseUrl.empty()) manifestHandler_->ChangeBaseUrl(baseUrl);
    downloadHandler_->ChangeBaseUrl(std::move(baseUrl));
}

void AssetBundleHandler::ChangeRoutesStatus(std::string routesName, bool useFixed) {
    manifestHandler_->ChangeRoutesStatus(std::move(routesName), useFixed);
}
void AssetBundleHandler::ManifestClear() { manifestHandler_->Clear(); }
void AssetBundleHandler::ForceUnloadAssetBundle(const std::string& assetBundleName) { loader_->Unload(assetBundleName, true); }

void AssetBundleHandler::Clear(bool force) {
    const auto alive = alive_;
    // A retry nobody waits for any more must not report a failure later.
    timers_.Clear();
    const auto clearables = clearableList_;
    for (const auto& weak : clearables) {
        if (const auto clearable = weak.lock()) clearable->Clear();
        if (!*alive) return;
    }
    downloadHandler_->Clear();
    loader_->Clear(force);
    if (force) {
        manifestHandler_->Clear();
        ContentPackage::UnloadAllAssetBundles(true);
    }
}

void AssetBundleHandler::Compress() {
    const auto alive = alive_;
    const auto clearables = clearableList_;
    for (const auto& weak : clearables) {
        if (const auto clearable = weak.lock()) clearable->Compress();
        if (!*alive) return;
    }
}

bool AssetBundleHandler::CacheClear() {
    const auto alive = alive_;
    timers_.Clear();
    const auto clearables = clearableList_;
    for (const auto& weak : clearables) {
        if (const auto clearable = weak.lock()) clearable->Clear();
        if (!*alive) return false;
    }
    downloadHandler_->Clear();
    loader_->Clear(true);
    ContentPackage::UnloadAllAssetBundles(true);
    // No engine package cache here to clear.
    return true;
}

void AssetBundleHandler::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    disposable_.Dispose();
    timers_.Dispose();
    downloadHandler_->Dispose();
    loader_->Dispose();
    manifestHandler_->Clear();
    try {
        errorSubject_.OnCompleted();
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
    }
    if (waiterBridge_) waiterBridge_->Dispose();
    ContentPackage::UnloadAllAssetBundles(true);
}

Engine::Task<std::shared_ptr<Engine::Object>> AssetBundleHandler::LoadCacheObjectAsync(std::string assetBundleName,
                                                                                        std::string assetName,
                                                                                        std::type_index type,
                                                                                        Engine::CancellationToken token) {
    const std::string name = Engine::ToLowerInvariant(assetBundleName);
    const Hash128 hash = GetCacheHash(name);
    const std::uint32_t crc = manifestHandler_->GetAssetBundleCrc(assetBundleName);
    if (crc == 0 || !hash.isValid()) co_return nullptr;
    const std::filesystem::path path = GetCachePath(name, hash);
    if (path.empty()) co_return nullptr;
    std::shared_ptr<ContentPackage> package;
    try {
        auto open = ContentPackage::LoadFromFileAsync(path, crc, {}, token);
        package = co_await open;
        std::shared_ptr<Engine::Object> asset;
        if (package) {
            std::optional<std::string> entry;
            for (const auto& e : package->index().entries)
                if (std::filesystem::path(e.name).stem().string() == assetName) entry = e.name;
            if (entry) {
                auto load = package->LoadAssetAsync(*entry, type, token);
                asset = co_await load;
            }
            package->Unload(false);
        }
        co_return asset;
    } catch (...) {
        if (package) package->Unload(true);
        Engine::Debug::LogWarning("local cache AssetBundle load failed: " + LoggedName(name) + "." + LoggedName(assetName) + "\n" +
                                  Engine::ExceptionMessage(std::current_exception()));
        co_return nullptr;
    }
}

}  // namespace Brivel::Asset
