/*
 * Turns a chat voice address into a playable clip: cached archive or download, then unzip, then
 * WAV decoding. LoadVoice passes everything to the static coroutine Load, which may outlive the
 * loader. Load therefore shares the alive_ flag with the loader and checks it after each co_await,
 * before it touches self again. The cache itself, keyed by the address, comes from
 * TemporaryFileCache.
 */
#include "app/asset/cache/ChatVoiceLoader.h"

#include <utility>
#include <vector>

#include "app/audio/AudioClipWavDecoder.h"
#include "app/utility/ZipUtility.h"
#include "engine/audio/AudioClip.h"
#include "engine/net/HttpClient.h"
#include "framework/asset/DownloadAddress.h"
#include "framework/asset/DownloadFailure.h"

namespace Tamsine::Loaders {

namespace {

// Ends a load whose loader is gone as a cancellation rather than as a failure.
void ThrowIfGoneChatVoice(const std::shared_ptr<bool>& alive) {
    if (!*alive) throw Engine::OperationCanceledException();
}

}  // namespace

ChatVoiceLoader::ChatVoiceLoader()
    : TemporaryFileCache(FileType::ChatVoice, CacheCount), client_(std::make_unique<Engine::Net::HttpClient>()) {}

ChatVoiceLoader::~ChatVoiceLoader() {
    // Loads resumed by the client's shutdown below must not touch the cache.
    *alive_ = false;
    // Reset in the destructor body, while the cache members and the base class still exist,
    // instead of being left to member destruction.
    client_.reset();
}

void ChatVoiceLoader::AddVoice(std::span<const std::uint8_t> bytes, std::string_view url) { AddBytesCache(bytes, url); }

Engine::Task<std::shared_ptr<Engine::AudioClip>> ChatVoiceLoader::LoadVoice(std::string url, std::string password,
                                                                            Engine::CancellationToken ct) {
    return Load(this, alive_, std::move(url), std::move(password), std::move(ct));
}

Engine::Task<std::shared_ptr<Engine::AudioClip>> ChatVoiceLoader::Load(ChatVoiceLoader* self,
                                                                       std::shared_ptr<bool> alive, std::string url,
                                                                       std::string password,
                                                                       Engine::CancellationToken ct) {
    // A token cancelled beforehand stops the load before the cache or the network is touched.
    ct.ThrowIfCancellationRequested();
    std::vector<std::uint8_t> archive;
    bool downloaded = false;
    // A cache hit skips the address check, since no request is made for it.
    if (self->ExistsCache(url)) {
        archive = self->LoadBytes(url);
    } else {
        if (!Brivel::Asset::DownloadAddress::IsAllowed(url))
            throw Engine::ArgumentException(std::string(Brivel::Asset::DownloadAddress::RefusedMessage), "url");
        Engine::Net::HttpOptions options;
        // The limit is 16 << 20, or 16777216 bytes; the same number goes into the failure text
        // below.
        options.maxBodyBytes = MaxVoiceBytes;
        Engine::Task<Engine::Net::HttpResponse> fetch = self->client_->GetAsync(url, options, ct);
        Engine::Net::HttpResponse response = co_await fetch;
        // The flag is the coroutine's own shared copy, so it can be read even after the loader is
        // destroyed; self cannot.
        ThrowIfGoneChatVoice(alive);
        if (!response.IsSuccess())
            throw VoiceDownloadException(Brivel::Asset::DescribeDownloadFailure(response, MaxVoiceBytes),
                                         response.statusCode);
        archive.assign(response.body.begin(), response.body.end());
        downloaded = true;
    }

    Engine::Task<std::vector<std::uint8_t>> unzip = ZipUtility::ZipBytesFirstOrDefault(archive, std::move(password), ct);
    std::vector<std::uint8_t> wav = co_await unzip;
    ThrowIfGoneChatVoice(alive);
    std::shared_ptr<Engine::AudioClip> clip;
    // An empty result leaves clip null, which is still a success, so the archive is cached below.
    if (!wav.empty()) clip = Audio::AudioClipWavDecoder::ToAudioClip(wav, ClipName);
    // Only an archive that opened (and decoded) is kept, so a damaged download is fetched again.
    if (downloaded) self->AddBytesCache(archive, url);
    co_return clip;
}

}  // namespace Tamsine::Loaders
