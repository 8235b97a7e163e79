#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/asset/GifLoader.h"
#include "app/asset/ISpriteLoader.h"
#include "app/asset/ITextureLoader.h"
#include "app/asset/facade/ILocalAssetContent.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/asset/AssetCacheWaiter.h"
#include "framework/asset/AssetWaiter.h"
#include "framework/asset/FontAsset.h"
#include "framework/asset/LoadException.h"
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

// The app's single entry to downloaded content. So far it keeps the HTTP client and the content
// address it is given, the GIF and text loaders and the encrypted local cache; no content package
// is read yet, so no manifest is ever valid and the package cache folder stays empty. Main thread.
class AssetHandler final : public IGifLoader, public ISpriteLoader, public ITextureLoader, public ILocalAssetContent {
public:
    using Client = std::shared_ptr<Engine::Net::HttpClient>;

    // `client` may be none until a session exists; an empty `cachePath` is the persistent data
    // folder's "ab".
    AssetHandler(Client client, std::string baseUrl, Brivel::SecureString pass, std::string cachePath);
    ~AssetHandler() override;
    AssetHandler(const AssetHandler&) = delete;
    AssetHandler& operator=(const AssetHandler&) = delete;

    Engine::Rx::Observable<Brivel::Asset::LoadException> ErrorObservable() const override { return errorSubject_; }
    // Without a manifest every package counts as cached and sizes are 0.
    std::vector<std::string> GetNotCachedAssetBundles(const std::vector<std::string>&,
                                                      const std::vector<std::string>&) override { return {}; }
    double CalcDownloadSize(const std::vector<std::string>&) override { return 0; }
    std::shared_ptr<LoadProgress> GetProgress() override;
    Engine::Task<void> LoadAssetBundlesAsync(std::int32_t, std::int32_t, std::vector<std::string>,
                                             Engine::CancellationToken) override { return {}; }
    bool IsValid() const { return false; }
    // False: there is no manifest to load yet.
    Engine::Task<bool> LoadManifestAsync(Engine::CancellationToken token = {});
    // Deletes the files of the package cache folder not accessed for more than 3 days.
    Engine::Task<void> ClearUnusedStorageCache(Engine::CancellationToken token = {});
    // Empties the package cache folder and the local cache; true when both could be emptied.
    Engine::Task<bool> CacheClear(Engine::CancellationToken token = {});
    void Clear();
    void Compress();
    // Nothing is loaded that could be unloaded; an empty name is ignored as always.
    void UnloadBgmAssetBundle(const std::string& bgmName);
    void UpdateHttpClient(Client client);
    void ChangeBaseUrl(std::string baseUrl);
    void Dispose();

    const Client& HttpClient() const { return client_; }
    const std::string& BaseUrl() const { return baseUrl_; }
    const std::filesystem::path& CachePath() const { return cachePath_; }
    const Brivel::SecureString& Pass() const { return pass_; }

    const std::shared_ptr<SoundWaiter>& Audio() const { return audio_; }
    LocalCacheLoader& LocalCache() const { return *localCache_; }
    TextFileLoader& TextFile() const { return *textFile_; }
    Brivel::Asset::AssetWaiter<Brivel::Asset::FontAsset>& Font() const { return *font_; }
    Brivel::Asset::AssetWaiter<Brivel::Asset::TextAsset>& Localize() const { return *localize_; }
    Brivel::Asset::AssetCacheWaiter<Engine::Material>& PostFilter() const { return *postFilter_; }
    GifLoader& Gif() override { return *gif_; }

    // Publishes a content failure on ErrorObservable, as the package loads will.
    void PublishError(const Brivel::Asset::LoadException& error) { errorSubject_.OnNext(error); }

private:
    Client client_;
    std::string baseUrl_;
    Brivel::SecureString pass_;
    std::filesystem::path cachePath_;
    Engine::Rx::Subject<Brivel::Asset::LoadException> errorSubject_;
    std::shared_ptr<SoundWaiter> audio_;
    std::unique_ptr<LocalCacheLoader> localCache_;
    std::unique_ptr<TextFileLoader> textFile_;
    std::unique_ptr<GifLoader> gif_;
    std::unique_ptr<Brivel::Asset::AssetWaiter<Brivel::Asset::FontAsset>> font_;
    std::unique_ptr<Brivel::Asset::AssetWaiter<Brivel::Asset::TextAsset>> localize_;
    std::unique_ptr<Brivel::Asset::AssetCacheWaiter<Engine::Material>> postFilter_;
    bool disposed_ = false;
};

}  // namespace Tamsine
