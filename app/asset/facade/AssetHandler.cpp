/*
 * Wires the package handler, its content waiters, the URL image, GIF and text loaders and the
 * local and voice caches into one object, then forwards work to them. The constructor builds the
 * package handler first, because the waiters register with it, and relays its errors into
 * errorSubject_. Queries go straight to the handler, while the coroutines combine several loaders.
 * Two guards are shared: disposed_ turns later calls into no-ops, and alive_, held weakly across a
 * co_await, tells a resumed coroutine whether the object still exists before it touches a member.
 * Dispose sets the first, the destructor clears the second.
 */
#include "app/asset/facade/AssetHandler.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <set>

#include "app/asset/AssetAudioDecoder.h"
#include "app/asset/AssetHelper.h"
#include "app/asset/TextFileLoader.h"
#include "app/asset/cache/ChatVoiceLoader.h"
#include "app/asset/cache/LocalCacheLoader.h"
#include "app/asset/facade/SoundWaiter.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/Utf16.h"
#include "engine/platform/Caching.h"
#include "engine/render/Material.h"
#include "engine/rx/Factories.h"
#include "engine/rx/TaskBridge.h"
#include "engine/tasks/Tasks.h"
#include "framework/asset/ContentPackage.h"
#include "framework/core/StringExtension.h"

namespace Tamsine {
namespace {

namespace fs = std::filesystem;

// Builds a second secure string one character at a time, so the constructor can give one to the
// package handler and move the original into the local cache.
Brivel::SecureString CopyOfAssetHandler(const Brivel::SecureString& source) {
    Brivel::SecureString copy;
    for (int i = 0; i < source.Length(); ++i) copy.AppendChar(source.data()[i]);
    return copy;
}

// "a/b/name.ext" → "name".
std::string FileStemOfAssetHandler(const std::string& path) { return fs::path(path).stem().string(); }

}  // namespace

// The numbered steps depend on their order: handler_ must exist before the first AddWaiter, and
// pass must be copied in step 3 before step 8 moves it away.
AssetHandler::AssetHandler(Client client, std::string baseUrl, Brivel::SecureString pass, std::string cachePath,
                           std::string appVersion)
    : client_(std::move(client)), baseUrl_(std::move(baseUrl)) {
    // Sound packages hold WAV files; nothing else reads audio entries.
    AssetAudioDecoder::Install();
    // 1.
    remoteDownloadParam_ = DefaultParam;
    localDownloadParam_ = DefaultParam;
    assetLoadParam_ = DefaultParam;
    // UnloadBgmAssetBundle builds its package names with this same prefix, so the two have to
    // change together.
    commonAssetBundles_ = {"audio/bgm/"};
    downloadExcludes_ = {};
    chatVoiceLoader_ = std::make_unique<Loaders::ChatVoiceLoader>();
    // 2.
    cachePath_ = cachePath.empty() ? Engine::Paths::persistentDataPath() / "ab" : fs::path(cachePath);
    // 3.
    Brivel::Asset::LoadParameter parameter;
    parameter.BaseUrl = baseUrl_;
    parameter.PlatformFolder = AssetHelper::GetAssetBundleFolderName(Engine::SystemInfo::platform());
    parameter.ManifestRoutesName = "manifest_routes";
    parameter.SizeManifestFileName = "AssetSize";
    parameter.CrcManifestFileName = "AssetCrc";
    parameter.CachePath = cachePath_.string();
    parameter.Password = nullptr;
    // The handler gets its own shared copy, since pass itself is still needed for the local cache
    // at the end.
    parameter.CrcCachePassword = std::make_shared<const Brivel::SecureString>(CopyOfAssetHandler(pass));
    parameter.CommonAssetBundles = commonAssetBundles_;
    parameter.DownloadParam = remoteDownloadParam_;
    parameter.LoadParam = assetLoadParam_;
    // Kept beside the handler's own parameter so that DownloadParam answers correctly before the
    // first SetDownloadParam.
    currentDownloadParam_ = remoteDownloadParam_;
    handler_ = std::make_unique<Brivel::Asset::AssetBundleCacheHandler>(client_, parameter, std::move(appVersion));
    // The handler's errors are passed on through a subject of this class, so PublishError can feed
    // the same stream. The subscription captures this and is ended in Dispose.
    errorRelay_ = handler_->ErrorObservable().Subscribe(
        [this](const Brivel::Asset::LoadException& error) { errorSubject_.OnNext(error); });
    // 4.
    assetBundleLoader_ = std::make_shared<Brivel::Asset::AssetWaiter<Engine::Object>>("");
    AddWaiter(assetBundleLoader_);
    // The callback reads handler_ through IsValid, so it must not run before handler_ is set in
    // step 3.
    audio_ = std::make_shared<SoundWaiter>([this] { return IsValid(); });
    // The type is spelled out because template deduction does not look through a shared_ptr to a
    // derived waiter. The sound waiter is registered itself and also through its two inner
    // waiters, three registrations in all.
    AddWaiter<Engine::Object>(audio_);
    AddWaiter(audio_->AudioWaiter());
    AddWaiter(audio_->LoopPointWaiter());
    TemplateAsset::Install();
    avatarSelfItem_ = std::make_shared<CKAssetCacheWaiter<ItemTemplate>>("avatar/items", AvatarSelfItemCacheCount);
    AddWaiter<ItemTemplate>(avatarSelfItem_);
    // This waiter receives a raw pointer to the caching one for the same folder, so the caching
    // waiter must be created first and outlive it. The header declares avatarSelfItem_ earlier,
    // which makes it the later one to be destroyed. The room pair below follows the same rule.
    avatarItem_ = std::make_shared<CKAssetWaiter<ItemTemplate>>("avatar/items", avatarSelfItem_.get());
    AddWaiter<ItemTemplate>(avatarItem_);
    roomSelfItem_ = std::make_shared<CKAssetCacheWaiter<ItemTemplate>>("room/items", RoomSelfItemCacheCount);
    AddWaiter<ItemTemplate>(roomSelfItem_);
    roomItem_ = std::make_shared<CKAssetWaiter<ItemTemplate>>("room/items", roomSelfItem_.get());
    AddWaiter<ItemTemplate>(roomItem_);
    postFilter_ = std::make_shared<Brivel::Asset::AssetCacheWaiter<Engine::Material>>("filter/items",
                                                                                        PostFilterCacheCount, false);
    AddWaiter<Engine::Material>(postFilter_);
    thumbIcon_ = std::make_shared<ThumbCacheWaiter>();
    AddWaiter<Engine::Sprite>(thumbIcon_);
    font_ = std::make_shared<Brivel::Asset::AssetWaiter<Brivel::Asset::FontAsset>>("font");
    AddWaiter(font_);
    localize_ = std::make_shared<Brivel::Asset::AssetWaiter<Brivel::Asset::TextAsset>>("localize");
    AddWaiter(localize_);
    // 5.
    rawImage_ = std::make_unique<Brivel::Asset::RawImageLoader>(
        client_, "", (Engine::Paths::temporaryCachePath() / "raw").string(),
        Brivel::Asset::ParallelLoadParam{DownloadParallelCount, LoadParallelCount, 0, 0});
    // 6.
    gif_ = std::make_unique<GifLoader>(client_, "", Engine::Paths::temporaryCachePath() / "gif", GifMemoryCacheCount,
                                       DefaultParam);
    // 7.
    textFile_ = std::make_unique<TextFileLoader>(client_, "", DefaultParam);
    // 8.
    localCache_ = std::make_unique<LocalCacheLoader>(Engine::Paths::persistentDataPath() / "lc", std::move(pass));
}

// alive_ is set to false as well as released: code that has already locked the weak pointer would
// otherwise still see true while the members are being destroyed.
AssetHandler::~AssetHandler() {
    Dispose();
    *alive_ = false;
}

// The disposed_ test comes first, so a disposed handler_ is not asked.
bool AssetHandler::IsValid() const { return !disposed_ && handler_->IsValid(); }

// Only cancellation is swallowed; another exception from the load passes to the awaiter.
Engine::Task<bool> AssetHandler::LoadManifestAsync(Engine::CancellationToken token) {
    const std::weak_ptr<bool> alive = alive_;
    try {
        auto load = handler_->LoadManifestHashAsync(token);
        co_await load;
    } catch (const Engine::OperationCanceledException&) {
        // A cancelled load answers what is held.
    }
    // The object may have been destroyed during the wait. The flag is tested before IsValid
    // because IsValid reads members, and the && order guarantees that.
    const auto flag = alive.lock();
    co_return flag && *flag && IsValid();
}

std::vector<std::string> AssetHandler::GetNotCachedAssetBundles(const std::vector<std::string>& keys,
                                                                const std::vector<std::string>& excludes) {
    return handler_->GetNotCachedAssetBundles(keys, excludes);
}

std::vector<std::string> AssetHandler::GetNotCachedAllAssetBundles() {
    auto names = handler_->GetNotCachedAllAssetBundles(false);
    // Drops a name that starts with one of the excluded prefixes. With the empty list set at
    // construction nothing is dropped.
    std::erase_if(names, [this](const std::string& name) {
        return std::any_of(downloadExcludes_.begin(), downloadExcludes_.end(), [&](const std::string& exclude) {
            return Brivel::StringExtension::CustomStartsWith(name, exclude);
        });
    });
    return names;
}

std::int64_t AssetHandler::GetAssetBundleSize(std::string_view name) const { return handler_->GetAssetBundleSize(name); }

std::vector<std::string> AssetHandler::GetAssetBundleNames(std::string_view key) const {
    return handler_->GetAssetBundleNames(key);
}

std::optional<std::string> AssetHandler::AssetBundleHashToName(std::string_view hash) const {
    return handler_->HashToName(hash);
}

// Counts the work pending now and ties it to the handler's two counters, which are reset first so
// they start from zero against these totals. For example, two requests for different assets in one
// unopened package give one package and two assets; if that package is already open, they give
// none and two.
std::shared_ptr<LoadProgress> AssetHandler::GetProgress() {
    handler_->ResetProgressCount();
    // Each package downloads once however many requests name it, and an open one not at all:
    // counting every name of every request would keep the gauge short of full.
    std::set<std::string, std::less<>> packages;
    std::int32_t assetCount = 0;
    auto walk = handler_->WaiterBridge()->FindRequests("");
    while (auto request = walk.Next()) {
        for (const auto& name : request->AssetBundleNames())
            if (!name.empty() && !handler_->loader().ContainsKey(name)) packages.insert(name);
        // A request without an asset name asks for the package alone and adds nothing to the asset
        // total.
        if (!request->AssetName().empty()) ++assetCount;
    }
    auto progress = std::make_shared<LoadProgress>(static_cast<std::int32_t>(packages.size()), assetCount);
    progress->SetObservable(handler_->DownloadedCount(), handler_->AssetLoadedCount());
    return progress;
}

// Adds up the sizes and rounds up to a tenth of a megabyte. For 1,600,000 bytes, tenths is about
// 15.26, the ceiling is 16 and the result 1.6. A single byte already gives 0.1, and an empty list
// gives 0.
double AssetHandler::CalcDownloadSize(const std::vector<std::string>& names) {
    // The set removes repeated names, so a package listed twice is counted once.
    const std::set<std::string, std::less<>> distinct(names.begin(), names.end());
    // Sizes come from the server: the sum stops at the largest value rather than wrapping.
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    std::int64_t bytes = 0;
    for (const auto& name : distinct) {
        // A negative size counts as zero, which also keeps bytes from ever falling below zero.
        const std::int64_t size = std::max<std::int64_t>(0, handler_->GetAssetBundleSize(name));
        // The comparison is made by subtraction before adding, because a signed overflow would be
        // undefined behaviour. Both values are non-negative, so the subtraction itself cannot
        // overflow.
        bytes = size > largest - bytes ? largest : bytes + size;
    }
    // Single precision on purpose: the dialog shows what the float gives.
    const float tenths = static_cast<float>(bytes) * (1.0f / 1024.0f) * (1.0f / 1024.0f) * 10.0f;
    return static_cast<double>(std::ceil(tenths)) / 10.0;
}

void AssetHandler::SetDownloadParam(Brivel::Asset::ParallelLoadParam param) {
    currentDownloadParam_ = param;
    handler_->SetDownloadParameter(param);
}

// Runs the downloads under temporary limits and waits for them all. A failure is held until the
// limits are back, then rethrown to the awaiter.
Engine::Task<void> AssetHandler::LoadAssetBundlesAsync(std::int32_t parallelCount, std::int32_t oneFrameLimit,
                                                       std::vector<std::string> names, Engine::CancellationToken token) {
    const std::weak_ptr<bool> alive = alive_;
    if (disposed_) co_return;
    SetDownloadParam({parallelCount, oneFrameLimit, 0, 0});
    std::exception_ptr failure;
    try {
        std::vector<Engine::Task<std::shared_ptr<Engine::Object>>> loads;
        loads.reserve(names.size());
        for (const auto& name : names) loads.push_back(assetBundleLoader_->LoadBundleAsync(name, "", false).ToTask(token));
        auto all = Engine::Tasks::WhenAll(std::move(loads));
        co_await all;
    } catch (...) {
        failure = std::current_exception();
    }
    // Skipped when the object was destroyed or disposed during the wait. The limits return to the
    // constructor's values, not to whatever was set just before the call.
    if (const auto flag = alive.lock(); flag && *flag && !disposed_) SetDownloadParam(remoteDownloadParam_);
    if (failure) std::rethrow_exception(failure);
}

// The loads are requested here, once per call, while the joining of results is set up anew for
// each subscriber.
Engine::Rx::Observable<std::vector<std::string>> AssetHandler::GetAssetNamesObservable(const std::vector<std::string>& names) {
    std::vector<Engine::Rx::Observable<std::shared_ptr<Engine::Object>>> streams;
    for (const auto& name : names) streams.push_back(assetBundleLoader_->LoadBundleAsync(name, "", false));
    std::vector<std::string> packages = names;
    const std::weak_ptr<bool> alive = alive_;
    return Engine::Rx::Create<std::vector<std::string>>(
        [this, alive, streams, packages](const Engine::Rx::Observer<std::vector<std::string>>& observer) {
            // State of one subscription: a slot of names per package, the number of packages still
            // running, and the subscriptions to end on disposal.
            struct Join {
                std::vector<std::vector<std::string>> parts;
                std::size_t left = 0;
                Engine::CompositeDisposable subscriptions;
            };
            auto join = std::make_shared<Join>();
            join->parts.resize(streams.size());
            // Set to the full count before subscribing. Counting up inside the loop would let a
            // stream that ends at once bring it to zero and finish too early.
            join->left = streams.size();
            const auto finish = [join, observer] {
                std::vector<std::string> all;
                // Slots are joined by index, so the result follows the order of names whatever
                // order the packages finished in.
                for (auto& part : join->parts) all.insert(all.end(), part.begin(), part.end());
                observer.OnNext(all);
                observer.OnCompleted();
            };
            // With no streams no callback would ever run, so the empty list is sent and completed
            // directly.
            if (streams.empty()) {
                finish();
                return Engine::Disposable();
            }
            for (std::size_t i = 0; i < streams.size(); ++i) {
                // Makes each package count down at most once, even if its end callback runs again.
                auto done = std::make_shared<bool>(false);
                join->subscriptions.Add(streams[i].Subscribe(
                    [](const std::shared_ptr<Engine::Object>&) {},
                    [this, alive, join, i, done, finish, name = packages[i]] {
                        if (*done) return;
                        *done = true;
                        // When the object is gone the slot stays empty, but the count below still
                        // drops, so the subscriber gets its answer.
                        if (const auto flag = alive.lock(); flag && *flag && !disposed_) {
                            // Brings the name into the form used for the lookup: "Audio\BGM\Theme"
                            // becomes "audio/bgm/theme".
                            std::string lower = Engine::ToLowerInvariant(name);
                            std::replace(lower.begin(), lower.end(), '\\', '/');
                            for (const auto& asset : handler_->GetAllAssetNames(lower))
                                join->parts[i].push_back(FileStemOfAssetHandler(asset));
                        }
                        if (--join->left == 0) finish();
                    }));
            }
            return Engine::Disposable::Create([join] { join->subscriptions.Dispose(); });
        });
}

// A BGM called "Theme01" maps to the package "audio/bgm/theme01". An empty name is ignored, as it
// would leave just the folder prefix.
void AssetHandler::UnloadBgmAssetBundle(const std::string& bgmName) {
    if (bgmName.empty() || disposed_) return;
    handler_->ForceUnloadAssetBundle("audio/bgm/" + Engine::ToLowerInvariant(bgmName));
}

void AssetHandler::Clear() {
    if (disposed_) return;
    handler_->Clear(true);
    rawImage_->Clear();
    gif_->Clear();
}

void AssetHandler::Compress() {
    if (disposed_) return;
    handler_->Compress();
    rawImage_->Compress(0.0f);
    gif_->ClearUnusedAll();
    handler_->Clear(false);
}

// Static and free of members, so it can finish even if the handler that started it is destroyed.
Engine::Task<bool> AssetHandler::WaitCacheReadyAsync(Engine::CancellationToken token) {
    try {
        auto ready = Engine::Tasks::WaitUntil([] { return Engine::Platform::Caching::ready(); }, token);
        co_await ready;
    } catch (const Engine::OperationCanceledException&) {
        co_return false;
    }
    // The token is read once more because it may have been cancelled after the wait succeeded.
    // True therefore means ready and not cancelled.
    co_return !token.IsCancellationRequested();
}

Engine::Task<bool> AssetHandler::CacheClear(Engine::CancellationToken token) {
    const std::weak_ptr<bool> alive = alive_;
    auto wait = WaitCacheReadyAsync(token);
    const bool ready = co_await wait;
    const auto flag = alive.lock();
    // The checks run before the first deletion, so a cancelled or outlived call deletes nothing.
    if (!ready || !flag || !*flag || disposed_) co_return false;
    rawImage_->ClearCache(true, CacheClearDays);
    gif_->ClearCache(true, CacheClearDays);
    bool othersCleared = true;
    // Each of these two caches has its own try block, so a failure in one is logged and noted but
    // does not keep the rest from being cleared.
    try {
        localCache_->ClearCache();
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("The local cache could not be emptied: ") + e.what());
        othersCleared = false;
    }
    try {
        chatVoiceLoader_->DeleteAllCache();
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("The voice cache could not be emptied: ") + e.what());
        othersCleared = false;
    }
    // Called on its own line rather than inside the && below, where a failed earlier cache could
    // skip it if the operands were swapped.
    const bool packagesCleared = handler_->CacheClear();
    co_return packagesCleared && othersCleared;
}

Engine::Task<void> AssetHandler::ClearUnusedStorageCache(Engine::CancellationToken token) {
    const std::weak_ptr<bool> alive = alive_;
    auto wait = WaitCacheReadyAsync(token);
    const bool ready = co_await wait;
    const auto flag = alive.lock();
    if (!ready || !flag || !*flag || disposed_) co_return;
    rawImage_->ClearCache(false, UnusedStorageDays);
    gif_->ClearCache(false, UnusedStorageDays);
}

// Replaces the client in the four objects that were given it at construction. A loader added later
// that takes client_ has to be updated here too, or it keeps the old one.
void AssetHandler::UpdateHttpClient(Client client) {
    if (disposed_) return;
    client_ = std::move(client);
    handler_->UpdateHttpClient(client_);
    rawImage_->UpdateHttpClient(client_);
    gif_->UpdateHttpClient(client_);
    textFile_->UpdateHttpClient(client_);
}

// Only the package handler is told; the image, GIF and text loaders keep what they were
// constructed with.
void AssetHandler::ChangeBaseUrl(std::string baseUrl) {
    if (disposed_) return;
    baseUrl_ = std::move(baseUrl);
    handler_->ChangeBaseUrl(baseUrl_);
}

void AssetHandler::OverrideRoutesStatus(std::string routesName, bool useFixed) {
    if (disposed_) return;
    handler_->ChangeRoutesStatus(std::move(routesName), useFixed);
}

// Opens the stored package file directly, bypassing the handler's loader and waiters, reads one
// asset and closes the package again. Everything taken from members is read before the first
// co_await; after it only parameters and locals are used.
Engine::Task<std::shared_ptr<Engine::Object>> AssetHandler::LoadCacheObjectAsync(std::string assetBundleName,
                                                                                  std::string assetName,
                                                                                  std::type_index type) {
    if (disposed_) co_return nullptr;
    // Declared outside the try block so that the catch below can still close a package that was
    // opened before the failure.
    std::shared_ptr<Brivel::Asset::ContentPackage> package;
    try {
        const std::string name = Engine::ToLowerInvariant(assetBundleName);
        const Brivel::Asset::Hash128 hash = handler_->GetCacheHash(name);
        if (!hash.isValid()) co_return nullptr;
        const fs::path path = handler_->GetCachePath(name, hash);
        if (path.empty()) co_return nullptr;
        auto open = Brivel::Asset::ContentPackage::LoadFromFileAsync(path, 0);
        package = co_await open;
        std::shared_ptr<Engine::Object> asset;
        if (package) {
            // Matches by file stem, case-sensitively, although the package name was lowered. The
            // loop does not stop at a hit, so of "a/icon.png" and "b/icon.txt" the later entry
            // wins for "icon".
            std::optional<std::string> entry;
            for (const auto& e : package->index().entries)
                if (FileStemOfAssetHandler(e.name) == assetName) entry = e.name;
            if (entry) {
                auto load = package->LoadAssetAsync(*entry, type);
                asset = co_await load;
            }
            package->Unload(false);
        }
        co_return asset;
    } catch (...) {
        // Nothing is handed out on this path, so the package is unloaded with true, unlike the
        // successful path, which still returns the asset.
        if (package) package->Unload(true);
        co_return nullptr;
    }
}

// May be called repeatedly; the destructor calls it as well. The loaders are disposed but not
// destroyed, so references given out by the accessors still point to existing objects until the
// destructor.
void AssetHandler::Dispose() {
    if (disposed_) return;
    // Set before the teardown, so a callback that calls back into this object meets the guards.
    disposed_ = true;
    rawImage_->Dispose();
    gif_->Dispose();
    textFile_->Dispose();
    // Ended before the handler is disposed, so errors raised by that teardown do not reach
    // subscribers. The subject completes last, closing the stream for them.
    errorRelay_.Dispose();
    handler_->Dispose();
    errorSubject_.OnCompleted();
}

}  // namespace Tamsine
