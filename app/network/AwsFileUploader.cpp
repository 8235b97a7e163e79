/*
 * Uploads run in two steps: a slot request over gRPC, then an HTTP PUT of the bytes to the slot's
 * presigned address. The single-file methods go through UploadFile, while UploadFilesAsync asks
 * for all its slots at once and starts one PUT per file. Both end in the static Upload, which
 * limits parallel PUTs and retries. The counter, the HTTP client and the loading flag sit in a
 * shared State that running uploads hold, so they can finish after the uploader is destroyed.
 */
#include "app/network/AwsFileUploader.h"

#include <array>
#include <exception>
#include <utility>

#include "app/network/INetwork.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/net/HttpClient.h"
#include "engine/tasks/Tasks.h"
#include "framework/asset/DownloadAddress.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/UploadServiceRpcClient.h"

namespace Tamsine {

namespace {

// Closes a scope however the coroutine holding it ends.
struct ScopeCloserUploader {
    Engine::Disposable scope;
    ~ScopeCloserUploader() { scope.Dispose(); }
};

// Counts one running PUT for as long as it lives.
struct RunningUploadUploader {
    int& count;
    explicit RunningUploadUploader(int& c) : count(c) { ++count; }
    ~RunningUploadUploader() { --count; }
    // A copy would count down twice for one count up and let too many PUTs run.
    RunningUploadUploader(const RunningUploadUploader&) = delete;
    RunningUploadUploader& operator=(const RunningUploadUploader&) = delete;
};

}  // namespace

const AwsFileUploader::ContentTypeData& AwsFileUploader::ImageFormatData(ContentType type) {
    // Indexed by the enum's values (Png 0, Jpeg 1, Wav 2), so a new or moved ContentType needs the
    // same change here. at() throws for a value outside the table.
    static const std::array<ContentTypeData, 3> table{ContentTypeData("image/png", ImageCacheExpire),
                                                      ContentTypeData("image/jpeg", ImageCacheExpire),
                                                      ContentTypeData("audio/wav", AudioCacheExpire)};
    return table.at(static_cast<std::size_t>(type));
}

AwsFileUploader::AwsFileUploader(INetwork& network, LoadingScopeFactory loadingScope)
    : network_(network), loadingScope_(std::move(loadingScope)), state_(std::make_shared<State>()) {
    state_->http = std::make_shared<Engine::Net::HttpClient>();
}

// Closes the client rather than just dropping it, because running uploads still hold the State and
// would keep it open.
AwsFileUploader::~AwsFileUploader() { state_->http->Close(); }

Engine::Disposable AwsFileUploader::NotDisplayLoadingScope() {
    state_->notDisplayLoading = true;
    // Weak, so a scope disposed after the uploader is gone does nothing and does not prolong the
    // State.
    std::weak_ptr<State> state = state_;
    return Engine::Disposable::Create([state] {
        if (auto s = state.lock()) s->notDisplayLoading = false;
    });
}

std::shared_ptr<const Brivel::Net::RequestArgs> AwsFileUploader::CreateArgs(Engine::CancellationToken token) const {
    // The flag is read when the request is built; a scope opened or closed later does not change a
    // request already made.
    if (state_->notDisplayLoading)
        return std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::Retryable, token);
    return std::make_shared<const Brivel::Net::RequestArgs>(token);
}

Engine::Task<std::optional<pb::GetPresignedURLResponse>> AwsFileUploader::GetPreSignedUrlAsync(
    pb::UploadType type, Engine::CancellationToken token) {
    const auto client = network_.Client();
    if (!client) co_return std::nullopt;
    pb::GetPresignedURLRequest request;
    request.set_upload_type(type);
    auto call = client->UploadService().GetPresignedURLAsync(std::move(request), CreateArgs(token));
    const auto result = co_await call;
    if (result.HasError() || !result.Result) co_return std::nullopt;
    co_return *result.Result;
}

Engine::Task<std::optional<pb::GetMultipleUploadTypePresignedURLListResponse>>
AwsFileUploader::GetMultiplePreSignedUrlAsync(const std::vector<FileData>& files, Engine::CancellationToken token) {
    const auto client = network_.Client();
    if (!client) co_return std::nullopt;
    pb::GetMultipleUploadTypePresignedURLListRequest request;
    // Sums the files into one entry per upload type. Files of types A, B, A give two entries, A
    // with count 2 and B with count 1.
    for (const auto& file : files) {
        pb::GetPresignedURLListRequest* entry = nullptr;
        for (auto& existing : *request.mutable_presigned_url_request_list())
            if (existing.upload_type() == file.uploadType) entry = &existing;
        if (!entry) {
            entry = request.add_presigned_url_request_list();
            entry->set_upload_type(file.uploadType);
        }
        entry->set_count(entry->count() + 1);
    }
    // Plain arguments instead of CreateArgs: the loading flag has no effect on requests for
    // several files.
    auto call = client->UploadService().GetMultipleUploadTypePresignedURLListAsync(
        std::move(request), std::make_shared<const Brivel::Net::RequestArgs>(token));
    const auto result = co_await call;
    if (result.HasError() || !result.Result) co_return std::nullopt;
    co_return *result.Result;
}

// Static and handed everything by value, so it touches no uploader member and can go on after the
// uploader is destroyed. Gives true only for a stored file; a refused address, cancellation and
// exhausted attempts are all false.
Engine::Task<bool> AwsFileUploader::Upload(std::shared_ptr<State> state, std::string signUrl, std::string contentType, std::int64_t cacheExpire,
                                           std::string bytes, Engine::CancellationToken token) {
    // Pictures and voice recordings never travel in the clear, except to our own loopback store.
    if (!Brivel::Asset::DownloadAddress::IsAllowed(signUrl)) {
        Engine::Debug::LogWarning("Upload refused: the presigned address is neither https nor a loopback http address.");
        co_return false;
    }
    // Waits for a free place by looking again each frame. The count is shared by all uploads of
    // this uploader, single or grouped.
    while (state->uploadingCount >= ParallelUploadCount) {
        if (token.IsCancellationRequested()) co_return false;
        auto place = Engine::Tasks::NextFrame(token);
        try {
            co_await place;
        } catch (const Engine::OperationCanceledException&) {
            co_return false;
        }
    }
    if (token.IsCancellationRequested()) co_return false;
    // Nothing waits between the last look at the count and this line, so on the main thread two
    // uploads cannot both take the last place. The place is held through the retries and given
    // back on any exit.
    RunningUploadUploader running(state->uploadingCount);
    for (int attempt = 1; attempt <= UploadRetryTimes; ++attempt) {
        Engine::Net::HttpRequest request;
        request.method = "PUT";
        request.url = signUrl;
        // Copied, not moved, because the request is consumed by SendAsync and a second attempt
        // needs the bytes again.
        request.body = bytes;
        request.contentType = contentType;
        // The first attempt gets 60 seconds and the second 120, so one file can hold its place for
        // about three minutes.
        request.options.timeoutSeconds = attempt * RequestTimeout;
        // A slow link may go quiet for a while; only the whole-request limit ends an attempt.
        request.options.stallSeconds = request.options.timeoutSeconds;
        request.options.timeoutClock = Engine::Clock::Real;
        // Zero stands for no caching and sends neither header; 604800 gives "max-age=604800".
        if (cacheExpire > 0) {
            request.options.headers.Set("Metadata-Directive", "REPLACE");
            request.options.headers.Set("Cache-Control", "max-age=" + std::to_string(cacheExpire));
        }
        auto send = state->http->SendAsync(std::move(request), token);
        Engine::Net::HttpResponse response;
        try {
            response = co_await send;
        } catch (const Engine::OperationCanceledException&) {
            co_return false;
        }
        if (token.IsCancellationRequested()) co_return false;
        // Statuses 1 to 399 count as stored. A transport error, status 0, or 400 and above moves
        // on to the next attempt at once, without a pause.
        if (response.error == Engine::Net::HttpError::None && response.statusCode > 0 && response.statusCode < 400)
            co_return true;
    }
    co_return false;
}

Engine::Task<std::optional<std::string>> AwsFileUploader::UploadFile(std::string bytes, pb::UploadType type,
                                                                     ContentType contentType, std::int64_t cacheExpire,
                                                                     Engine::CancellationToken token) {
    // From the first wait on, only this copy and the coroutine's own values are used, since the
    // uploader may be gone.
    auto state = state_;
    ScopeCloserUploader loading;
    if (loadingScope_) {
        loading.scope = loadingScope_();
        // The flag is looked at once, here; ending the quiet scope later does not bring the
        // indicator back for this upload.
        if (state->notDisplayLoading) loading.scope.Dispose();
    }
    auto slotRequest = GetPreSignedUrlAsync(type, token);
    const auto slot = co_await slotRequest;
    if (token.IsCancellationRequested()) co_return std::nullopt;
    if (!slot || slot->presigned_url().empty()) co_return std::nullopt;
    const auto& data = ImageFormatData(contentType);
    auto put = Upload(state, slot->presigned_url(), data.contentType, cacheExpire, std::move(bytes), token);
    const bool uploaded = co_await put;
    // Cancelling after a successful PUT still gives none, although the bytes are already stored.
    if (!uploaded || token.IsCancellationRequested()) co_return std::nullopt;
    co_return slot->display_url();
}

Engine::Task<std::optional<std::string>> AwsFileUploader::UploadPngAsync(std::string data, pb::UploadType type,
                                                                         bool useCache, Engine::CancellationToken token) {
    // Without caching the expiry is passed as 0, which makes Upload leave out the cache headers.
    // The JPEG and WAV variants do the same.
    return UploadFile(std::move(data), type, ContentType::Png, useCache ? ImageCacheExpire : 0, token);
}

Engine::Task<std::optional<std::string>> AwsFileUploader::UploadJpegAsync(std::string data, pb::UploadType type,
                                                                          bool useCache, Engine::CancellationToken token) {
    return UploadFile(std::move(data), type, ContentType::Jpeg, useCache ? ImageCacheExpire : 0, token);
}

Engine::Task<std::optional<std::string>> AwsFileUploader::UploadWavAsync(std::string data, pb::UploadType type,
                                                                         bool useCache, Engine::CancellationToken token) {
    return UploadFile(std::move(data), type, ContentType::Wav, useCache ? AudioCacheExpire : 0, token);
}

Engine::Task<std::optional<std::vector<AwsFileUploader::UploadedGroup>>> AwsFileUploader::UploadFilesAsync(
    std::vector<FileData> files, bool useCache, Engine::CancellationToken token) {
    auto state = state_;
    // The request takes files by reference; they live in this coroutine's frame and so last
    // through the wait. An empty list is still sent, and with a valid response gives a result with
    // no groups.
    auto slotRequest = GetMultiplePreSignedUrlAsync(files, token);
    const auto response = co_await slotRequest;
    if (!response || token.IsCancellationRequested()) co_return std::nullopt;

    // Each file takes the first remaining slot of its type. The groups hold only the slots used,
    // so a server that hands out more slots than asked gives no address of a file never stored.
    const auto& slots = response->presigned_url_list();
    std::vector<bool> taken(static_cast<std::size_t>(slots.size()), false);
    std::vector<int> slotOfFile;
    slotOfFile.reserve(files.size());
    // Files of types A, B, A against slots A, A, B get slots 0, 2 and 1.
    for (const auto& file : files) {
        int found = -1;
        for (int i = 0; i < slots.size() && found < 0; ++i)
            if (!taken[static_cast<std::size_t>(i)] && slots[i].upload_type() == file.uploadType) found = i;
        // Too few slots of a type ends the call before any PUT has started.
        if (found < 0) co_return std::nullopt;
        taken[static_cast<std::size_t>(found)] = true;
        slotOfFile.push_back(found);
    }

    // All PUTs are created together, but Upload lets only two run at a time; the rest wait there
    // for a place.
    std::vector<Engine::Task<bool>> puts;
    puts.reserve(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& data = ImageFormatData(files[i].contentType);
        puts.push_back(Upload(state, slots[slotOfFile[i]].presigned_url(), data.contentType, useCache ? data.cacheExpire : 0,
                              std::move(files[i].data), token));
    }
    auto all = Engine::Tasks::WhenAll(std::move(puts));
    const auto results = co_await all;
    if (token.IsCancellationRequested()) co_return std::nullopt;
    // One failed file makes the whole result none, even though others may already be stored.
    for (bool uploaded : results)
        if (!uploaded) co_return std::nullopt;

    // In response order, groups by first appearance: a type's k-th used slot holds its k-th file.
    std::vector<UploadedGroup> groups;
    // With slots A, A, B used by files 0, 2 and 1, the result is A with the addresses of files 0
    // and 2, then B with that of file 1.
    for (int i = 0; i < slots.size(); ++i) {
        if (!taken[static_cast<std::size_t>(i)]) continue;
        auto group = groups.begin();
        while (group != groups.end() && group->first != slots[i].upload_type()) ++group;
        if (group == groups.end()) {
            groups.emplace_back(slots[i].upload_type(), std::vector<std::string>{});
            // emplace_back may move the vector's storage, so the iterator is taken anew.
            group = std::prev(groups.end());
        }
        group->second.push_back(slots[i].display_url());
    }
    co_return groups;
}

}  // namespace Tamsine
