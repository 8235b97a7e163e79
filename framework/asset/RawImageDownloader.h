#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/tasks/Task.h"
#include "framework/asset/IDownloader.h"
#include "framework/asset/ParallelWebRequest.h"
#include "framework/asset/RawImageResult.h"

namespace Brivel::Asset {

// Downloads one picture into the disk cache and decodes it. A stored copy (`Local`) is shown
// first: it is loaded and notified, and then revalidated with its entity tag. A stored copy that
// cannot be read or decoded is deleted and fetched again in the same download.
//
// The stored file is FilePath + "." + the lower-case hex of the entity tag exactly as received
// (nothing after the dot when there was none), so no server text becomes part of a path as it
// stands; If-None-Match sends the tag back unchanged.
class RawImageDownloader final : public IDownloader<RawImageResult>,
                                 public std::enable_shared_from_this<RawImageDownloader> {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // Longest picture body accepted, downloaded or stored.
    static constexpr std::uint64_t MaxBodyBytes = std::uint64_t{16} << 20;

    RawImageDownloader(Passkey, std::string key, std::string url, std::string etag, std::string saveFilePath,
                       bool downloadOnly, bool local);

    static std::shared_ptr<RawImageDownloader> Create(std::string key, std::string url, std::string etag,
                                                      std::string saveFilePath, bool downloadOnly);
    static std::shared_ptr<RawImageDownloader> CreateForLocal(std::string key, std::string url, std::string etag,
                                                              std::string saveFilePath, bool downloadOnly);

    // The stored file of a picture path and entity tag, and the tag a stored file's suffix stands
    // for (nothing when the suffix is not lower-case hex of whole bytes).
    static std::string StoredFile(std::string_view filePath, std::string_view etag);
    static std::string EncodeTag(std::string_view etag);
    static std::optional<std::string> DecodeTag(std::string_view suffix);

    // Reads and decodes a stored picture off the main thread; null when it cannot be read or is
    // not a picture within the codec's caps.
    static Engine::Task<std::shared_ptr<Engine::Texture2D>> LoadLocalTexture(std::filesystem::path filePath,
                                                                             Engine::CancellationToken token);

    const std::string& Key() const override { return key_; }
    const std::string& FilePath() const override { return filePath_; }
    bool IsDone() const override { return isDone_; }
    bool IsError() const override { return isError_; }
    std::int64_t ResponseCode() const override { return responseCode_; }
    const std::string& Error() const override { return error_; }
    float Progress() const override { return isDone_ ? 1.0f : 0.0f; }
    void Send(const Client& client, const std::string& baseUrl, Engine::CancellationToken token) override;
    RawImageResult GetContent() override;
    void Dispose() override { disposed_ = true; }
    bool PopNotify() override;
    std::shared_ptr<IDownloader<RawImageResult>> Clone() const override;

    const std::string& Url() const { return url_; }
    bool Local() const { return local_; }
    bool downloadOnly() const { return downloadOnly_; }
    const std::string& etag() const { return etag_; }

private:
    static Engine::Task<void> Run(std::shared_ptr<RawImageDownloader> self, Client client, std::string address,
                                  Engine::CancellationToken token);
    Engine::Task<void> Fetch(Client client, std::string address, Engine::CancellationToken token);

    std::string key_;
    std::string url_;
    std::string filePath_;
    bool isDone_ = false;
    bool isError_ = false;
    std::int64_t responseCode_ = 0;
    std::string error_;
    bool local_;
    std::string etag_;
    bool downloadOnly_;
    bool isNext_ = false;
    std::string responseEtag_;
    std::shared_ptr<Engine::Texture2D> loadedTexture_;
    bool storedResponse_ = false;  // the response body is (being) stored under responseEtag_
    bool notified_ = false;        // the stored copy's notice has been taken
    bool disposed_ = false;
};

// The scheduler over picture downloads.
class ParallelRawImageDownloader final : public ParallelWebRequest<RawImageResult> {
public:
    ParallelRawImageDownloader(Client client, std::string baseUrl, ParallelLoadParam param)
        : ParallelWebRequest<RawImageResult>(std::move(client), std::move(baseUrl), param) {}
};

}  // namespace Brivel::Asset
