#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/rx/Disposable.h"
#include "framework/asset/AssetBundleHandler.h"
#include "framework/core/SecureString.h"

namespace Brivel::Asset {

// The content handler with its own disk cache: cache root / package name / hash text, one file per
// version. After a download the other versions of the package go, two packages a frame; a failed
// download removes the package's versions. Every file operation acts on a path below the cache
// root made from a checked package name.
class AssetBundleCacheHandler : public AssetBundleHandler {
public:
    struct DeleteOldHashRequest {
        std::string AssetBundleName;
        std::string Hash;
    };
    static constexpr int DeletionsPerFrame = 2;

    AssetBundleCacheHandler(Client client, const LoadParameter& parameter, std::string appVersion);
    ~AssetBundleCacheHandler() override;

    bool IsCache(const std::string& assetBundleName, bool cachePrioritize) override;
    std::filesystem::path GetCachePath(const std::string& assetBundleName, const Hash128& hash) override;
    bool IsCache(const std::string& assetBundleName, const Hash128& hash) override;
    // The version named by the newest file of the package's folder (on equal times, the greatest
    // name); the invalid hash when there is none or the folder cannot be read.
    Hash128 GetCacheHash(const std::string& assetBundleName) override;
    // Empties the cache root (the local CRC copy too) and the handler; false when the folder could
    // not be removed or made again.
    bool CacheClear() override;

    const std::filesystem::path& cachePath() const { return cachePath_; }
    const std::map<std::string, std::string, std::less<>>& downloadInProgress() const { return downloadInProgress_; }
    std::size_t DeleteQueueCount() const { return deleteRequests_.size(); }
    // Stored packages being opened for a waiting asset request.
    std::size_t PendingOpenCount() const { return pendingOpens_; }

protected:
    std::shared_ptr<IDownloader<Content>> CreateRequest(const std::string& requestPath, const std::string& assetBundleName,
                                                        const std::string& assetName, const Hash128& hash,
                                                        std::uint32_t crc) override;
    void OnCompleteDownload(const RequestResult<Content>& result) override;
    void OnDownloadError(const RequestResult<Content>& result) override;
    void DeleteCache(const std::string& assetBundleName) override;

private:
    // The package's folder below the cache root; nothing for a name that is not a package name.
    std::optional<std::filesystem::path> FolderOf(std::string_view assetBundleName) const;
    void Complete(const RequestResult<Content>& result);
    static Engine::Task<void> OpenStored(AssetBundleCacheHandler* self, std::weak_ptr<bool> alive,
                                         RequestResult<Content> result, std::filesystem::path path, std::uint32_t crc);
    void StartDeletion();
    void DeleteOldVersions();

    std::filesystem::path cachePath_;
    std::shared_ptr<const SecureString> password_;
    std::map<std::string, std::string, std::less<>> downloadInProgress_;
    std::set<std::string, std::less<>> downloadOnlyJobs_;
    std::deque<DeleteOldHashRequest> deleteRequests_;
    Engine::Disposable deleteUpdateDisposable_;
    int oneFrameLimit_ = 0;
    std::size_t pendingOpens_ = 0;
};

}  // namespace Brivel::Asset
