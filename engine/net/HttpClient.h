#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine::Net {

// What a client applies to every request it sends, on top of the request's own options.
// Not an aggregate, for the reason given at HttpOptions.
struct HttpClientSettings {
    HttpClientSettings() = default;

    // The whole-request timeout of every request, on the request's timeout clock; a request that
    // asks for a shorter one keeps its own. 0 means none, as in HttpOptions.
    double timeoutSeconds = 0;
    // Every request negotiates HTTP/2, falling back to HTTP/1.1 where the server has none.
    bool preferHttp2 = false;
};

// HTTP on libcurl. Transfers run on one network thread of the client's own; each completes on the
// main thread as the result of its Task. Failures (no connection, timeout, a body over the cap)
// are values in the HttpResponse; an HTTP error status is a response like any other.
//
// The whole-request timeout and the stall guard (no byte either way for 60 s unless the request
// says otherwise) run on the request's named engine clock and are checked once per frame;
// real-time limits inside curl back them up. Redirects are followed by the client itself, hop by
// hop, within the rules of HttpOptions::allowCrossOriginRedirects. A cancelled token ends the
// task Canceled at once and stops the transfer. Engine shutdown and destroying the client end
// every transfer. Main-thread object.
//
// A client may be closed while others still hold it: Close ends every transfer as destroying it
// would, and from then on every request fails at once (HttpError::InvalidRequest).
class HttpClient {
public:
    HttpClient();
    explicit HttpClient(HttpClientSettings settings);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    Task<HttpResponse> SendAsync(HttpRequest request, CancellationToken token = {});

    Task<HttpResponse> GetAsync(std::string url, HttpOptions options = {}, CancellationToken token = {});
    // GET whose successful body is streamed into `destination`.
    Task<HttpResponse> DownloadAsync(std::string url, std::filesystem::path destination, HttpProgress progress = {},
                                     HttpOptions options = {}, CancellationToken token = {});
    Task<HttpResponse> PutAsync(std::string url, std::string body, std::string contentType, HttpOptions options = {},
                                CancellationToken token = {});
    Task<HttpResponse> PostAsync(std::string url, std::string body, std::string contentType, HttpOptions options = {},
                                 CancellationToken token = {});

    // Transfers started and not yet completed.
    std::size_t PendingCount() const;
    const HttpClientSettings& Settings() const;

    // Pending transfers end Canceled; later requests fail at once. Idempotent.
    void Close();
    bool IsClosed() const;

private:
    struct Core;
    std::shared_ptr<Core> core_;
};

}  // namespace Engine::Net
