#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/upload.pb.h"

namespace Brivel::Net {
class RequestArgs;
}

namespace Engine::Net {
class HttpClient;
}

namespace Tamsine {

class INetwork;

// Puts pictures and voice recordings into the server's object storage: asks UploadService for a
// slot, PUTs the bytes to its presigned address and hands back its display address. Every
// failure (no session, a refused slot request, two failed PUTs, cancellation) is "none"; nothing
// is shown to the user from here. Main-thread object.
class AwsFileUploader {
public:
    static constexpr int RequestTimeout = 60;  // seconds; attempt n waits n times as long
    static constexpr int UploadRetryTimes = 2;
    static constexpr std::int64_t ImageCacheExpire = 604800;
    static constexpr std::int64_t AudioCacheExpire = 604800;
    static constexpr int ParallelUploadCount = 2;

    enum class ContentType { Png = 0, Jpeg = 1, Wav = 2 };

    struct ContentTypeData {
        ContentTypeData(std::string contentType, std::int64_t cacheExpire)
            : contentType(std::move(contentType)), cacheExpire(cacheExpire) {}
        std::string contentType;
        std::int64_t cacheExpire;
    };

    struct FileData {
        FileData(pb::UploadType uploadType, ContentType contentType, std::string data)
            : uploadType(uploadType), contentType(contentType), data(std::move(data)) {}
        pb::UploadType uploadType;
        ContentType contentType;
        std::string data;
    };

    // The display addresses of one upload type, in slot order.
    using UploadedGroup = std::pair<pb::UploadType, std::vector<std::string>>;
    using LoadingScopeFactory = std::function<Engine::Disposable()>;

    static const ContentTypeData& ImageFormatData(ContentType type);

    // `network` must outlive the uploader; `loadingScope` may be empty. Destroying the uploader
    // ends its PUTs in flight.
    // PUTs go through an HTTP client of the uploader's own: the session's limits whole requests
    // to a few seconds, far too short for a picture on a slow link.
    AwsFileUploader(INetwork& network, LoadingScopeFactory loadingScope);
    ~AwsFileUploader();
    AwsFileUploader(const AwsFileUploader&) = delete;
    AwsFileUploader& operator=(const AwsFileUploader&) = delete;

    // While open, slot requests of single files show no loading indicator. A flag, not a count:
    // the first disposal of nested scopes clears it.
    Engine::Disposable NotDisplayLoadingScope();

    Engine::Task<std::optional<std::string>> UploadPngAsync(std::string data, pb::UploadType type, bool useCache,
                                                            Engine::CancellationToken token = {});
    Engine::Task<std::optional<std::string>> UploadJpegAsync(std::string data, pb::UploadType type, bool useCache,
                                                             Engine::CancellationToken token = {});
    Engine::Task<std::optional<std::string>> UploadWavAsync(std::string data, pb::UploadType type, bool useCache,
                                                            Engine::CancellationToken token = {});
    // All files or none: one group per upload type, in the order of its first file, with the
    // display address of the type's k-th file at its k-th place.
    Engine::Task<std::optional<std::vector<UploadedGroup>>> UploadFilesAsync(std::vector<FileData> files, bool useCache,
                                                                             Engine::CancellationToken token = {});

    int UploadingCount() const { return state_->uploadingCount; }
    bool IsNotDisplayLoading() const { return state_->notDisplayLoading; }

private:
    // What uploads still in flight use: they may outlive the uploader.
    struct State {
        std::shared_ptr<Engine::Net::HttpClient> http;
        int uploadingCount = 0;
        bool notDisplayLoading = false;
    };

    std::shared_ptr<const Brivel::Net::RequestArgs> CreateArgs(Engine::CancellationToken token) const;
    Engine::Task<std::optional<pb::GetPresignedURLResponse>> GetPreSignedUrlAsync(pb::UploadType type,
                                                                                 Engine::CancellationToken token);
    Engine::Task<std::optional<pb::GetMultipleUploadTypePresignedURLListResponse>> GetMultiplePreSignedUrlAsync(
        const std::vector<FileData>& files, Engine::CancellationToken token);
    static Engine::Task<bool> Upload(std::shared_ptr<State> state, std::string signUrl, std::string contentType, std::int64_t cacheExpire, std::string bytes,
                              Engine::CancellationToken token);
    // Reads the uploader only before its first wait.
    Engine::Task<std::optional<std::string>> UploadFile(std::string bytes, pb::UploadType type, ContentType contentType,
                                                        std::int64_t cacheExpire, Engine::CancellationToken token);

    INetwork& network_;
    LoadingScopeFactory loadingScope_;
    std::shared_ptr<State> state_;
};

}  // namespace Tamsine
