/*
 * Adds a disk cache to the package handler: a package's versions are files named by hash, in a
 * folder named after the package. CreateRequest notes the hash being fetched; on completion the
 * result may first be opened from disk, then goes to the base class, and the noted hash is queued
 * so that other versions are deleted over later frames. A failed download removes the package's
 * cached files instead. Paths are built through FolderOf, which refuses unsuitable names. Work
 * that outlives a call checks the alive flag before it touches the handler.
 */
#include "framework/asset/AssetBundleCacheHandler.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/TimeOperators.h"
#include "framework/asset/CacheDownloader.h"
#include "framework/asset/PackageFormat.h"

namespace Brivel::Asset {
namespace fs = std::filesystem;

namespace {

std::string HashTextOfCacheHandler(const Hash128& hash) { return hash.isValid() ? hash.ToString() : std::string(); }

// The regular files of a folder; empty when it cannot be read.
std::vector<fs::directory_entry> FilesOfCacheHandler(const fs::path& folder) {
    std::vector<fs::directory_entry> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_regular_file(kind)) files.push_back(*it);
    }
    // A listing that broke off is dropped whole, so callers never judge the newest or surplus
    // versions from half a folder.
    if (ec) files.clear();
    return files;
}

}  // namespace

AssetBundleCacheHandler::AssetBundleCacheHandler(Client client, const LoadParameter& parameter, std::string appVersion)
    : AssetBundleHandler(client, parameter,
                         std::make_unique<ParallelCacheDownloader>(client, parameter.BaseUrl, parameter.CachePath,
                                                                   parameter.DownloadParam),
                         std::move(appVersion)),
      cachePath_(parameter.CachePath),
      password_(parameter.Password) {}

// The frame subscription captures this, so it must end with the handler.
AssetBundleCacheHandler::~AssetBundleCacheHandler() { std::exchange(deleteUpdateDisposable_, {}).Dispose(); }

std::optional<fs::path> AssetBundleCacheHandler::FolderOf(std::string_view assetBundleName) const {
    if (cachePath_.empty() || !PackageFormat::IsValidPackageName(assetBundleName)) return std::nullopt;
    const fs::path folder = (cachePath_ / fs::path(assetBundleName)).lexically_normal();
    // After normalising, a path whose relative form starts with ".." lies outside the cache. With
    // cache /c, the folder /c/a/b gives a/b and passes, while /x gives ../x and is refused.
    const fs::path relative = folder.lexically_relative(cachePath_.lexically_normal());
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    return folder;
}

bool AssetBundleCacheHandler::IsCache(const std::string& assetBundleName, bool cachePrioritize) {
    if (!FolderOf(assetBundleName)) return false;
    return AssetBundleHandler::IsCache(assetBundleName, cachePrioritize);
}

// An empty path means the name was refused. An invalid hash adds no file name, so the result then
// points at the folder itself.
fs::path AssetBundleCacheHandler::GetCachePath(const std::string& assetBundleName, const Hash128& hash) {
    const auto folder = FolderOf(assetBundleName);
    if (!folder) return {};
    return *folder / HashTextOfCacheHandler(hash);
}

bool AssetBundleCacheHandler::IsCache(const std::string& assetBundleName, const Hash128& hash) {
    if (!hash.isValid()) return false;
    const fs::path path = GetCachePath(assetBundleName, hash);
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// Takes the file written last as the current version. Equal times are settled by the greater name,
// so the answer does not depend on listing order: of "a1" and "b2" written together, "b2" wins.
Hash128 AssetBundleCacheHandler::GetCacheHash(const std::string& assetBundleName) {
    const auto folder = FolderOf(assetBundleName);
    if (!folder) return {};
    std::optional<fs::file_time_type> newestTime;
    std::string newestName;
    for (const auto& file : FilesOfCacheHandler(*folder)) {
        std::error_code ec;
        const auto time = file.last_write_time(ec);
        // One unreadable time could hide the newest file, so no hash is given at all.
        if (ec) return {};
        const std::string name = file.path().filename().string();
        if (!newestTime || time > *newestTime || (time == *newestTime && name > newestName)) {
            newestTime = time;
            newestName = name;
        }
    }
    return newestTime ? Hash128::Parse(newestName) : Hash128();
}

std::shared_ptr<IDownloader<AssetBundleHandler::Content>> AssetBundleCacheHandler::CreateRequest(
    const std::string& requestPath, const std::string& assetBundleName, const std::string& assetName,
    const Hash128& hash, std::uint32_t crc) {
    const std::string hashText = HashTextOfCacheHandler(hash);
    // A later request for the same package replaces the hash, and that later version is the one
    // kept at cleanup.
    downloadInProgress_.insert_or_assign(assetBundleName, hashText);
    // An empty asset name means the package is wanted on disk only. OnCompleteDownload reads this
    // mark to tell such a missing result from others.
    if (assetName.empty()) downloadOnlyJobs_.insert(assetBundleName);
    return std::make_shared<CacheDownloader>(requestPath, assetBundleName, cachePath_.string(), password_,
                                             assetName.empty(), hashText, crc);
}

void AssetBundleCacheHandler::OnCompleteDownload(const RequestResult<Content>& result) {
    // Erasing both reads and uses up the mark, so it cannot affect a later download of the
    // package.
    const bool downloadOnly = downloadOnlyJobs_.erase(result.key) > 0;
    if (result.error.empty() && !result.result && downloadOnly) {
        // A package fetched for the disk only, while an asset request waits for it too: it is
        // opened from the file just stored.
        bool wanted = false;
        auto walk = WaiterBridge()->FindRequests(result.key);
        while (auto request = walk.Next())
            if (request->HasObservers() && !request->AssetName().empty()) wanted = true;
        const auto stored = downloadInProgress_.find(result.key);
        if (wanted && stored != downloadInProgress_.end()) {
            const fs::path path = GetCachePath(result.key, Hash128::Parse(stored->second));
            std::error_code ec;
            if (!path.empty() && fs::is_regular_file(path, ec)) {
                // Completion is put off: OpenStored calls Complete once the file is open or has
                // failed to open.
                ++pendingOpens_;
                OpenStored(this, aliveFlag(), result, path, manifestHandler().GetAssetBundleCrc(result.key)).Forget();
                return;
            }
        }
    }
    Complete(result);
}

// Gets the handler as a pointer plus a weak flag because it may be destroyed during the await. The
// other arguments are taken by value, so they live as long as the coroutine.
Engine::Task<void> AssetBundleCacheHandler::OpenStored(AssetBundleCacheHandler* self, std::weak_ptr<bool> alive,
                                                       RequestResult<Content> result, fs::path path, std::uint32_t crc) {
    std::string key = result.key;
    try {
        // A package that is already open is shared instead of being loaded again.
        if (auto open = ContentPackage::Find(key)) {
            result.result = std::move(open);
        } else {
            auto request = ContentPackage::LoadFromFileAsync(path, crc, key);
            result.result = co_await request;
        }
    } catch (...) {
        // The failure is logged and the result stays empty, but Complete still runs below, so the
        // download does not remain in progress.
        Engine::Debug::LogWarning("[AssetBundleCacheHandler] " + key + " did not open: " +
                                  Engine::ExceptionMessage(std::current_exception()));
    }
    const auto flag = alive.lock();
    // Until this check passes, self may dangle and must not be used.
    if (!flag || !*flag) co_return;
    --self->pendingOpens_;
    self->Complete(result);
}

void AssetBundleCacheHandler::Complete(const RequestResult<Content>& result) {
    // The base call can run code that destroys this handler. The shared flag is copied first so it
    // can still be read afterwards.
    const auto alive = aliveFlag();
    AssetBundleHandler::OnCompleteDownload(result);
    if (!*alive) return;
    const auto found = downloadInProgress_.find(result.key);
    if (found == downloadInProgress_.end()) return;
    // Cleanup is queued only after the base class has handled the result. The entry is copied
    // before the erase makes it invalid.
    deleteRequests_.push_back({found->first, found->second});
    downloadInProgress_.erase(found);
    StartDeletion();
}

void AssetBundleCacheHandler::OnDownloadError(const RequestResult<Content>& result) {
    // The files go before the base class hears of the error, so whatever it starts next finds no
    // stored copy.
    DeleteCache(result.key);
    AssetBundleHandler::OnDownloadError(result);
}

void AssetBundleCacheHandler::DeleteCache(const std::string& assetBundleName) {
    const auto folder = FolderOf(assetBundleName);
    if (!folder) return;
    // Only the package's own versions: a folder may also hold the folders of longer names.
    for (const auto& file : FilesOfCacheHandler(*folder)) {
        std::error_code ec;
        fs::remove(file.path(), ec);
    }
    std::error_code ec;
    if (fs::is_empty(*folder, ec) && !ec) fs::remove(*folder, ec);
}

void AssetBundleCacheHandler::StartDeletion() {
    // One subscription serves the whole queue; a running one picks up new requests by itself.
    if (!deleteUpdateDisposable_.IsEmpty()) return;
    std::weak_ptr<bool> alive = aliveFlag();
    deleteUpdateDisposable_ = Engine::Rx::EveryUpdate().Subscribe([this, alive](std::int64_t) {
        if (const auto flag = alive.lock(); flag && *flag) DeleteOldVersions();
    });
}

// The per-frame limit counts requests, not files. If it were 2, five queued packages would take
// three frames.
void AssetBundleCacheHandler::DeleteOldVersions() {
    oneFrameLimit_ = DeletionsPerFrame;
    while (!deleteRequests_.empty() && oneFrameLimit_ > 0) {
        const DeleteOldHashRequest request = std::move(deleteRequests_.front());
        deleteRequests_.pop_front();
        --oneFrameLimit_;
        const auto folder = FolderOf(request.AssetBundleName);
        if (!folder) continue;
        const auto files = FilesOfCacheHandler(*folder);
        // A single file is left alone, whatever its name.
        if (files.size() <= 1) continue;
        for (const auto& file : files) {
            // The version just fetched stays. With files h1, h2 and h3 and a request for h3, h1
            // and h2 are removed.
            if (file.path().filename().string().ends_with(request.Hash)) continue;
            std::error_code ec;
            fs::remove(file.path(), ec);
        }
    }
    // The exchange leaves the member empty, so StartDeletion can subscribe again later.
    if (deleteRequests_.empty()) std::exchange(deleteUpdateDisposable_, {}).Dispose();
}

bool AssetBundleCacheHandler::CacheClear() {
    bool cleared = !cachePath_.empty();
    if (cleared) {
        std::error_code ec;
        fs::remove_all(cachePath_, ec);
        // The error is noted at once because the next call overwrites ec.
        if (ec) cleared = false;
        fs::create_directories(cachePath_, ec);
        if (ec || !fs::is_directory(cachePath_)) cleared = false;
    }
    // The bookkeeping is reset and the base class cleared even when the disk step failed; the
    // return value is true only if both succeeded.
    downloadInProgress_.clear();
    downloadOnlyJobs_.clear();
    deleteRequests_.clear();
    std::exchange(deleteUpdateDisposable_, {}).Dispose();
    const bool base = AssetBundleHandler::CacheClear();
    return cleared && base;
}

}  // namespace Brivel::Asset
