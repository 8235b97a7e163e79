#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/asset/ContentPackage.h"
#include "framework/asset/IDownloader.h"
#include "framework/asset/ParallelWebRequest.h"
#include "framework/core/SecureString.h"

namespace Brivel::Asset {

// Fetches one package version into the disk cache (cache root / package name / hash text) and
// opens it from there; a version already on disk is opened without a request. A non-success
// status is a failure carrying the status and its reason phrase; a failed or cancelled download
// leaves no file at the cache path. A file that does not open (bad bytes, wrong CRC) ends done
// without content. Main-thread object; serves one package once.
class CacheDownloader final : public IDownloader<std::shared_ptr<ContentPackage>>,
                              public std::enable_shared_from_this<CacheDownloader> {
public:
    using Content = std::shared_ptr<ContentPackage>;
    using Secret = std::shared_ptr<const SecureString>;

    static constexpr std::string_view NoClientMessage = "http client is null.";
    static constexpr std::string_view NoHashMessage = "doesn't exist in the AssetBundleManifest.";
    static constexpr std::string_view NotReachableMessage = "network is not reachable.";

    // requestPath: the serving build's folder below the base address ("<hash>/<platform>").
    CacheDownloader(std::string requestPath, std::string filePath, std::string cachePath, Secret password,
                    bool downloadOnly, std::string hash, std::uint32_t crc);

    const std::string& Key() const override { return key_; }
    const std::string& FilePath() const override { return filePath_; }
    bool IsDone() const override { return isDone_; }
    bool IsError() const override { return isError_; }
    std::int64_t ResponseCode() const override { return responseCode_; }
    const std::string& Error() const override { return error_; }
    float Progress() const override { return isDone_ ? 1.0f : 0.0f; }
    void Send(const Client& client, const std::string& baseUrl, Engine::CancellationToken token) override;
    Content GetContent() override { return assetBundle_; }
    // The opened package belongs to whoever took it.
    void Dispose() override {}
    bool PopNotify() override { return false; }
    std::shared_ptr<IDownloader<Content>> Clone() const override;

    // The cache file of this package version.
    const std::filesystem::path& CachePath() const { return cachePath_; }
    bool DownloadOnly() const { return downloadOnly_; }

private:
    static Engine::Task<void> Run(std::shared_ptr<CacheDownloader> self, Client client, std::string address,
                                  Engine::CancellationToken token);
    Engine::Task<void> LoadLocalAsync(Engine::CancellationToken token);
    Engine::Task<void> DownloadAsync(Client client, std::string address, Engine::CancellationToken token);
    void Fail(std::int64_t status, std::string error);

    std::string key_;
    std::string filePath_;
    bool isDone_ = false;
    bool isError_ = false;
    std::int64_t responseCode_ = 0;
    std::string error_;
    Secret password_;
    std::string cachePathOrigin_;
    bool downloadOnly_;
    std::string hash_;
    std::uint32_t crc_;
    std::string requestPath_;
    std::filesystem::path cachePath_;
    Content assetBundle_;
};

// The scheduler over disk-cache package downloads; creates the cache root when it is missing.
class ParallelCacheDownloader final : public ParallelWebRequest<std::shared_ptr<ContentPackage>> {
public:
    ParallelCacheDownloader(Client client, std::string baseUrl, const std::filesystem::path& cachePath,
                            ParallelLoadParam param);
};

}  // namespace Brivel::Asset
