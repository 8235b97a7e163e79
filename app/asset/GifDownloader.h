#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/GifDecoder.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/asset/IDownloader.h"
#include "framework/asset/ParallelWebRequest.h"

namespace Tamsine {

class GifData;

// What a finished GIF job reports.
struct GifResult {
    bool done = false;
    // The entity tag of the disk copy that now holds the GIF, as the server sent it less its quotes.
    std::string etag;
    // Null when nothing was decoded (download only, or a 304).
    std::shared_ptr<GifData> gifData;
};

// One GIF: read from its disk copy (`Local`, while the copy exists) or fetched, stored deflated
// beside the copies of other GIFs, and decoded into frames. The disk copy is FilePath + "." + the
// lower-case hex of its entity tag (nothing after the dot without one), so no server text becomes
// a path as it stands. Only https, or http to a loopback host, is fetched.
//
// A job with caps (a GIF of another user's post) stops reading a body past caps->maxBytes, and
// fails for a GIF the decoder refuses under the caps or cannot read whole; such a body is never
// stored, and a disk copy it read stays for loads without caps.
//
// A copy that cannot be read or inflated is deleted when the job fails, so the next load fetches
// the GIF again; a failed job deletes only a file it wrote itself. Main thread.
class GifDownloader final : public Brivel::Asset::IDownloader<GifResult>,
                            public std::enable_shared_from_this<GifDownloader> {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // Longest GIF accepted, downloaded or inflated from disk.
    static constexpr std::uint64_t MaxBodyBytes = std::uint64_t{16} << 20;

    using Caps = std::optional<Engine::GifDecoder::Limits>;

    GifDownloader(Passkey, std::string key, std::string url, std::string etag, std::string savePath, bool downloadOnly,
                  bool local, Caps caps);
    static std::shared_ptr<GifDownloader> Create(std::string key, std::string url, std::string etag, std::string savePath,
                                                 bool downloadOnly, Caps caps = std::nullopt);
    static std::shared_ptr<GifDownloader> CreateForLocal(std::string key, std::string url, std::string etag,
                                                         std::string savePath, bool downloadOnly,
                                                         Caps caps = std::nullopt);

    // The disk copy of a GIF path and entity tag.
    static std::string StoredFile(std::string_view filePath, std::string_view etag);

    // The inflated content of a disk copy; null when the token is cancelled by then. A file that
    // cannot be read or inflated, or inflates past MaxBodyBytes, fails the task.
    static Engine::Task<std::shared_ptr<std::vector<std::uint8_t>>> LoadRawData(std::filesystem::path path,
                                                                                Engine::CancellationToken token);
    // A new GifData of the bytes; decoding failures end it with the frames made so far. With caps,
    // bytes over caps->maxBytes or a GIF not decoded whole under them fail the task instead.
    static Engine::Task<std::shared_ptr<GifData>> ConvertToGifData(std::vector<std::uint8_t> bytes,
                                                                   Engine::CancellationToken token, Caps caps = std::nullopt);

    const std::string& Key() const override { return key_; }
    const std::string& FilePath() const override { return filePath_; }
    bool IsDone() const override { return isDone_; }
    bool IsError() const override { return isError_; }
    std::int64_t ResponseCode() const override { return responseCode_; }
    const std::string& Error() const override { return error_; }
    float Progress() const override { return isDone_ ? 1.0f : 0.0f; }
    void Send(const Client& client, const std::string& baseUrl, Engine::CancellationToken token) override;
    GifResult GetContent() override;
    void Dispose() override {}
    bool PopNotify() override;
    std::shared_ptr<Brivel::Asset::IDownloader<GifResult>> Clone() const override;
    // A GIF refused for its size or by its caps is refused again.
    bool IsRetryable() const override { return !refused_; }

    const std::string& Url() const { return url_; }
    bool Local() const { return local_; }
    bool downloadOnly() const { return downloadOnly_; }
    const Caps& caps() const { return caps_; }
    const std::string& etag() const { return etag_; }
    const std::string& responseEtag() const { return responseEtag_; }

private:
    static Engine::Task<void> Run(std::shared_ptr<GifDownloader> self, Client client, std::string address,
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
    Caps caps_;
    bool refused_ = false;
    bool isNext_ = false;
    std::string responseEtag_;
    std::shared_ptr<GifData> loadedGifData_;
    std::filesystem::path writtenFile_;  // the copy this job stored; the only one a failure removes
    std::filesystem::path readFile_;     // the copy this job read; removed when reading it failed
};

// The per-frame scheduler over GIF jobs.
class ParallelGifDownloader final : public Brivel::Asset::ParallelWebRequest<GifResult> {
public:
    ParallelGifDownloader(Client client, std::string baseUrl, Brivel::Asset::ParallelLoadParam param)
        : Brivel::Asset::ParallelWebRequest<GifResult>(std::move(client), std::move(baseUrl), param) {}
};

}  // namespace Tamsine
