#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "app/asset/cache/TemporaryFileCache.h"
#include "engine/core/Exceptions.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {
class AudioClip;
namespace Net {
class HttpClient;
}
}  // namespace Engine

namespace Tamsine::Loaders {

// A voice download that did not bring an archive: the web request's error, with the status it got
// (0 when no response arrived).
class VoiceDownloadException : public Engine::Exception {
public:
    VoiceDownloadException(std::string message, long statusCode)
        : Engine::Exception(std::move(message)), statusCode_(statusCode) {}
    long StatusCode() const { return statusCode_; }

private:
    long statusCode_;
};

// Chat voice messages: password-protected zip archives holding one WAV, kept (as archives) in a
// temporary file cache of the 30 most recently used. Downloads go through an HTTP client of the
// loader's own. Main-thread object; the archive is opened on the worker pool.
class ChatVoiceLoader : public TemporaryFileCache {
public:
    static constexpr int CacheCount = 30;
    static constexpr std::uint64_t MaxVoiceBytes = std::uint64_t{16} << 20;
    static constexpr const char* ClipName = "VoiceMessage";

    ChatVoiceLoader();
    ~ChatVoiceLoader() override;

    // The message's clip: from the cache, else downloaded (only https, or http to a loopback host;
    // another address fails the task without a request). A downloaded archive is cached once it
    // opened and decoded. Null for an archive without a file or with an empty one. A failed
    // download (VoiceDownloadException), a wrong password or damaged archive
    // (Brivel::InvalidDataException), bytes that are no WAV (ArgumentException) and cache file
    // errors (IOException) fail the task; cancellation cancels it. Destroying the loader cancels
    // its loads.
    Engine::Task<std::shared_ptr<Engine::AudioClip>> LoadVoice(std::string url, std::string password,
                                                               Engine::CancellationToken ct = {});
    // Caches an archive the user just sent under its address, so playing it needs no download.
    void AddVoice(std::span<const std::uint8_t> bytes, std::string_view url);

    Engine::Net::HttpClient& httpClient() { return *client_; }

private:
    static Engine::Task<std::shared_ptr<Engine::AudioClip>> Load(ChatVoiceLoader* self, std::shared_ptr<bool> alive,
                                                                 std::string url, std::string password,
                                                                 Engine::CancellationToken ct);

    std::unique_ptr<Engine::Net::HttpClient> client_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Loaders
