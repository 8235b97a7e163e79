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
class HttpClient {
public:
    HttpClient();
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

private:
    struct Core;
    std::shared_ptr<Core> core_;
};

}  // namespace Engine::Net
