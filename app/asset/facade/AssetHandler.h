#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "app/asset/CKAssetCacheWaiter.h"
#include "app/asset/CKAssetWaiter.h"
#include "app/asset/GifLoader.h"
#include "app/asset/ISpriteLoader.h"
#include "app/asset/ITextureLoader.h"
#include "app/asset/TemplateAsset.h"
#include "app/asset/facade/ILocalAssetContent.h"
#include "app/asset/facade/LoadProgress.h"
#include "app/asset/facade/ThumbCacheWaiter.h"
#include "engine/core/Object.h"
#include "engine/core/SystemInfo.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/asset/AssetBundleCacheHandler.h"
#include "framework/asset/AssetCacheWaiter.h"
#include "framework/asset/AssetWaiter.h"
#include "framework/asset/FontAsset.h"
#include "framework/asset/LoadException.h"
#include "framework/asset/ParallelLoadParam.h"
#include "framework/asset/RawImageLoader.h"
#include "framework/asset/TextAsset.h"
#include "framework/core/SecureString.h"

namespace Engine {
class Material;
namespace Net {
class HttpClient;
}
}  // namespace Engine

namespace Tamsine {

class LocalCacheLoader;
class SoundWaiter;
class TextFileLoader;
namespace Loaders {
class ChatVoiceLoader;
}

// The app's single entry to downloaded content: the package handler with its disk cache and one
// waiter per kind of content, the URL image, GIF and text loaders, the encrypted local cache and
// the chat voice loader. Every content failure arrives on ErrorObservable; no operation throws for
// one. Main thread.
class AssetHandler final : public IGifLoader, public ISpriteLoader, public ITextureLoader, public ILocalAssetContent {
public:
    using Client = std::shared_ptr<Engine::Net::HttpClient>;
    // Avatar and room items are data-only templates.
    using ItemTemplate = TemplateAsset;

    static constexpr std::int32_t DownloadParallelCount = 50;
    static constexpr std::int32_t LoadParallelCount = 50;
    static constexpr Brivel::Asset::ParallelLoadParam DefaultParam{DownloadParallelCount, LoadParallelCount, 0, 0};
    static constexpr int AvatarSelfItemCacheCount = 20;
    static constexpr int RoomSelfItemCacheCount = 8;
    static constexpr int PostFilterCacheCount = 99;
    static constexpr int GifMemoryCacheCount = 50;
    static constexpr int CacheClearDays = 30;
    static constexpr int UnusedStorageDays = 3;

    // `client` may be none until a session exists; `pass` keys the local CRC copy and the local
    // cache; an empty `cachePath` is the persistent data folder's "ab".
    AssetHandler(Client client, std::string baseUrl, Brivel::SecureString pass, std::string cachePath,
                 std::string appVersion = Engine::SystemInfo::appVersion());
    ~AssetHandler() override;
    AssetHandler(const AssetHandler&) = delete;
    AssetHandler& operator=(const AssetHandler&) = delete;

    Engine::Rx::Observable<Brivel::Asset::LoadException> ErrorObservable() const override { return errorSubject_; }
    bool IsValid() const;

    // Loads the manifest; failures go to ErrorObservable. The answer is IsValid afterwards, also
    // when cancelled.
    Engine::Task<bool> LoadManifestAsync(Engine::CancellationToken token = {});
    // Resets the handler's counters: the progress follows the requests pending now. The caller
    // disposes it.
    std::shared_ptr<LoadProgress> GetProgress() override;

    std::vector<std::string> GetNotCachedAssetBundles(const std::vector<std::string>& keys,
                                                      const std::vector<std::string>& excludes) override;
    std::vector<std::string> GetNotCachedAllAssetBundles();
    std::int64_t GetAssetBundleSize(std::string_view name) const;
    std::vector<std::string> GetAssetBundleNames(std::string_view key) const;
    std::optional<std::string> AssetBundleHashToName(std::string_view hash) const;
    // Megabytes of the distinct names, rounded up to one decimal; a sum past the int64 range
    // counts as its largest value.
    double CalcDownloadSize(const std::vector<std::string>& names) override;
    // Downloads the packages into the disk cache without opening them, `parallelCount` at once and
    // `oneFrameLimit` finished ones a frame; the usual limits return whatever the outcome.
    Engine::Task<void> LoadAssetBundlesAsync(std::int32_t parallelCount, std::int32_t oneFrameLimit,
                                             std::vector<std::string> names, Engine::CancellationToken token = {}) override;
    // One array: the asset names (file names without folders and extension) of each package, in
    // the order of `names`; a package that is not open adds none.
    Engine::Rx::Observable<std::vector<std::string>> GetAssetNamesObservable(const std::vector<std::string>& names);
    // Closes the package of that BGM with its clip, so the next play loads it again.
    void UnloadBgmAssetBundle(const std::string& bgmName);
    void Clear();
    void Compress();
    // Deletes every downloaded file of every cache once the platform's cache is ready; false when
    // cancelled before (nothing deleted) or when a cache could not be emptied.
    Engine::Task<bool> CacheClear(Engine::CancellationToken token = {});
    // Deletes the URL pictures and GIFs not accessed for more than 3 days once the platform's
    // cache is ready; nothing when cancelled before.
    Engine::Task<void> ClearUnusedStorageCache(Engine::CancellationToken token = {});
    void UpdateHttpClient(Client client);
    void ChangeBaseUrl(std::string baseUrl);
    void OverrideRoutesStatus(std::string routesName, bool useFixed);
    void Dispose();

    // Reads one asset straight from the newest stored version of the package, without a CRC
    // check; null for any failure.
    template <class T>
    Engine::Task<std::shared_ptr<T>> LoadCacheAssetAsync(std::string assetBundleName, std::string assetName) {
        auto load = LoadCacheObjectAsync(std::move(assetBundleName), std::move(assetName), typeid(T));
        auto object = co_await load;
        co_return std::dynamic_pointer_cast<T>(object);
    }

    const Client& HttpClient() const { return client_; }
    const std::string& BaseUrl() const { return baseUrl_; }
    const std::filesystem::path& CachePath() const { return cachePath_; }

    Brivel::Asset::AssetBundleCacheHandler& Handler() const { return *handler_; }
    Brivel::Asset::AssetWaiter<Engine::Object>& AssetBundleLoader() const { return *assetBundleLoader_; }
    const std::shared_ptr<SoundWaiter>& Audio() const { return audio_; }
    CKAssetCacheWaiter<ItemTemplate>& AvatarSelfItem() const { return *avatarSelfItem_; }
    CKAssetWaiter<ItemTemplate>& AvatarItem() const { return *avatarItem_; }
    CKAssetCacheWaiter<ItemTemplate>& RoomSelfItem() const { return *roomSelfItem_; }
    CKAssetWaiter<ItemTemplate>& RoomItem() const { return *roomItem_; }
    Brivel::Asset::AssetCacheWaiter<Engine::Material>& PostFilter() const { return *postFilter_; }
    ThumbCacheWaiter& ThumbIcon() override { return *thumbIcon_; }
    Engine::Rx::Observable<std::shared_ptr<Engine::Sprite>> LoadIconAsync(IconType type, IconSize size,
                                                                          const std::string& id,
                                                                          const std::string& variant) override {
        return thumbIcon_->LoadIconAsync(type, size, id, variant);
    }
    Brivel::Asset::AssetWaiter<Brivel::Asset::FontAsset>& Font() const { return *font_; }
    Brivel::Asset::AssetWaiter<Brivel::Asset::TextAsset>& Localize() const { return *localize_; }
    LocalCacheLoader& LocalCache() const { return *localCache_; }
    TextFileLoader& TextFile() const { return *textFile_; }
    Loaders::ChatVoiceLoader& ChatVoiceLoader() const { return *chatVoiceLoader_; }
    Brivel::Asset::RawImageLoader& RawImage() override { return *rawImage_; }
    GifLoader& Gif() override { return *gif_; }

    // The limits of the package handler's downloads now.
    Brivel::Asset::ParallelLoadParam DownloadParam() const { return currentDownloadParam_; }

    // Publishes a content failure on ErrorObservable, as the package handler does.
    void PublishError(const Brivel::Asset::LoadException& error) { errorSubject_.OnNext(error); }

private:
    template <class T>
    void AddWaiter(const std::shared_ptr<Brivel::Asset::AssetWaiter<T>>& waiter) {
        handler_->AddWaiter(waiter);
    }
    void SetDownloadParam(Brivel::Asset::ParallelLoadParam param);
    Engine::Task<std::shared_ptr<Engine::Object>> LoadCacheObjectAsync(std::string assetBundleName,
                                                                        std::string assetName, std::type_index type);
    static Engine::Task<bool> WaitCacheReadyAsync(Engine::CancellationToken token);

    // Limits, common prefixes and excludes, as set at construction.
    Brivel::Asset::ParallelLoadParam remoteDownloadParam_;
    Brivel::Asset::ParallelLoadParam localDownloadParam_;
    Brivel::Asset::ParallelLoadParam assetLoadParam_;
    std::vector<std::string> commonAssetBundles_;
    std::vector<std::string> downloadExcludes_;

    Client client_;
    std::string baseUrl_;
    std::filesystem::path cachePath_;
    Brivel::Asset::ParallelLoadParam currentDownloadParam_;
    std::unique_ptr<Brivel::Asset::AssetBundleCacheHandler> handler_;
    std::unique_ptr<Brivel::Asset::RawImageLoader> rawImage_;
    std::unique_ptr<TextFileLoader> textFile_;
    std::unique_ptr<Loaders::ChatVoiceLoader> chatVoiceLoader_;
    std::unique_ptr<LocalCacheLoader> localCache_;
    std::shared_ptr<SoundWaiter> audio_;
    std::shared_ptr<Brivel::Asset::AssetWaiter<Brivel::Asset::FontAsset>> font_;
    std::shared_ptr<Brivel::Asset::AssetWaiter<Brivel::Asset::TextAsset>> localize_;
    std::shared_ptr<CKAssetCacheWaiter<ItemTemplate>> avatarSelfItem_;
    std::shared_ptr<CKAssetWaiter<ItemTemplate>> avatarItem_;
    std::shared_ptr<CKAssetCacheWaiter<ItemTemplate>> roomSelfItem_;
    std::shared_ptr<CKAssetWaiter<ItemTemplate>> roomItem_;
    std::shared_ptr<Brivel::Asset::AssetCacheWaiter<Engine::Material>> postFilter_;
    std::shared_ptr<ThumbCacheWaiter> thumbIcon_;
    std::unique_ptr<GifLoader> gif_;
    std::shared_ptr<Brivel::Asset::AssetWaiter<Engine::Object>> assetBundleLoader_;

    Engine::Rx::Subject<Brivel::Asset::LoadException> errorSubject_;
    Engine::Disposable errorRelay_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool disposed_ = false;
};
}  // namespace Tamsine
