#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/tasks/CancellationToken.h"

namespace Engine::Net {
class HttpClient;
}

namespace Brivel::Asset {

// One download as the scheduler drives it. It reports through its flags, which the scheduler polls
// once a frame; it never calls back, and its result is never an exception.
template <class T>
class IDownloader {
public:
    using Client = std::shared_ptr<Engine::Net::HttpClient>;

    virtual ~IDownloader() = default;

    // Identity: the scheduler refuses a second downloader of the same key while one waits or runs.
    virtual const std::string& Key() const = 0;
    // Identity for the scheduler's retry memory.
    virtual const std::string& FilePath() const = 0;
    virtual bool IsDone() const = 0;
    // Tested before IsDone.
    virtual bool IsError() const = 0;
    // 0 while no response has arrived, or when none did.
    virtual std::int64_t ResponseCode() const = 0;
    virtual const std::string& Error() const = 0;
    virtual float Progress() const = 0;
    // Starts the download and returns at once; called once per object.
    virtual void Send(const Client& client, const std::string& baseUrl, Engine::CancellationToken token) = 0;
    // Called when done or notified; may throw.
    virtual T GetContent() = 0;
    // Called once when the downloader leaves the scheduler.
    virtual void Dispose() = 0;
    // True once when an intermediate content is ready.
    virtual bool PopNotify() = 0;
    // A new, unsent downloader for the same download.
    virtual std::shared_ptr<IDownloader<T>> Clone() const = 0;
    // False when a failure would repeat as it stands (a refused content): the scheduler then does
    // not retry it.
    virtual bool IsRetryable() const { return true; }
};

}  // namespace Brivel::Asset
