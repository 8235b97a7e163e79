#include "app/asset/facade/AssetHandler.h"

#include <chrono>
#include <system_error>

#include "app/asset/TextFileLoader.h"
#include "app/asset/cache/LocalCacheLoader.h"
#include "app/asset/facade/LoadProgress.h"
#include "app/asset/facade/SoundWaiter.h"
#include "engine/core/Debug.h"
#include "engine/core/Paths.h"
#include "engine/rx/Factories.h"
#include "engine/render/Material.h"

namespace Tamsine {
namespace {

namespace fs = std::filesystem;

constexpr int GifMemoryCacheCount = 50;
constexpr Brivel::Asset::ParallelLoadParam LoadParam{50, 50, 0, 0};
constexpr auto UnusedStorageAge = std::chrono::hours(24 * 3);

Brivel::SecureString CopyOf(const Brivel::SecureString& source) {
    Brivel::SecureString copy;
    for (int i = 0; i < source.Length(); ++i) copy.AppendChar(source.data()[i]);
    return copy;
}

// Deletes what the folder holds and keeps the folder; false when something stayed.
bool EmptyFolder(const fs::path& folder) {
    std::error_code error;
    if (!fs::exists(folder, error)) return !error;
    bool emptied = true;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::error_code removeError;
        fs::remove_all(entry.path(), removeError);
        if (removeError) emptied = false;
    }
    return emptied && !error;
}

}  // namespace

AssetHandler::AssetHandler(Client client, std::string baseUrl, Brivel::SecureString pass, std::string cachePath)
    : client_(std::move(client)), baseUrl_(std::move(baseUrl)), pass_(std::move(pass)),
      cachePath_(cachePath.empty() ? Engine::Paths::persistentDataPath() / "ab" : fs::path(cachePath)) {
    audio_ = std::make_shared<SoundWaiter>([this] { return IsValid(); });
    gif_ = std::make_unique<GifLoader>(client_, "", Engine::Paths::temporaryCachePath() / "gif", GifMemoryCacheCount,
                                       LoadParam);
    textFile_ = std::make_unique<TextFileLoader>(client_, "", LoadParam);
    localCache_ = std::make_unique<LocalCacheLoader>(Engine::Paths::persistentDataPath() / "lc", CopyOf(pass_));
    font_ = std::make_unique<Brivel::Asset::AssetWaiter<Brivel::Asset::FontAsset>>("font");
    localize_ = std::make_unique<Brivel::Asset::AssetWaiter<Brivel::Asset::TextAsset>>("localize");
    postFilter_ = std::make_unique<Brivel::Asset::AssetCacheWaiter<Engine::Material>>("filter/items", 99, false);
}

AssetHandler::~AssetHandler() { Dispose(); }

// Nothing can be pending without a manifest.
std::shared_ptr<LoadProgress> AssetHandler::GetProgress() {
    auto progress = std::make_shared<LoadProgress>(0, 0);
    progress->SetObservable(Engine::Rx::Return(0.0f), Engine::Rx::Return(0.0f));
    return progress;
}

Engine::Task<bool> AssetHandler::LoadManifestAsync(Engine::CancellationToken token) {
    token.ThrowIfCancellationRequested();
    co_return false;
}

Engine::Task<void> AssetHandler::ClearUnusedStorageCache(Engine::CancellationToken token) {
    token.ThrowIfCancellationRequested();
    std::error_code error;
    if (!fs::exists(cachePath_, error)) co_return;
    const auto limit = fs::file_time_type::clock::now() - UnusedStorageAge;
    for (const auto& entry : fs::recursive_directory_iterator(cachePath_, error)) {
        std::error_code entryError;
        if (!entry.is_regular_file(entryError) || entryError) continue;
        if (entry.last_write_time(entryError) < limit && !entryError) fs::remove(entry.path(), entryError);
    }
}

Engine::Task<bool> AssetHandler::CacheClear(Engine::CancellationToken token) {
    token.ThrowIfCancellationRequested();
    bool cleared = EmptyFolder(cachePath_);
    try {
        localCache_->ClearCache();
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("The local cache could not be emptied: ") + e.what());
        cleared = false;
    }
    co_return cleared;
}

void AssetHandler::Clear() {
    if (disposed_) return;
    gif_->Clear();
}

void AssetHandler::Compress() {
    if (disposed_) return;
    postFilter_->Compress();
    gif_->ClearUnusedAll();
}

void AssetHandler::UnloadBgmAssetBundle(const std::string&) {}

void AssetHandler::UpdateHttpClient(Client client) {
    if (disposed_) return;
    client_ = std::move(client);
    gif_->UpdateHttpClient(client_);
    textFile_->UpdateHttpClient(client_);
}

void AssetHandler::ChangeBaseUrl(std::string baseUrl) { baseUrl_ = std::move(baseUrl); }

void AssetHandler::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    gif_->Dispose();
    textFile_->Dispose();
    font_->Dispose();
    localize_->Dispose();
    postFilter_->Dispose();
    errorSubject_.OnCompleted();
}

}  // namespace Tamsine
