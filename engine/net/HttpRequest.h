#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/EnumInfo.h"
#include "engine/net/HttpHeaders.h"

namespace Engine::Net {

enum class HttpVersion {
    Http1_1,  // the default: replies carry a reason phrase
    Http2,    // negotiated, falling back to HTTP/1.1 where the server has no HTTP/2
};
ENGINE_ENUM(HttpVersion, Http1_1, Http2)

// Bytes of the body received so far and the whole length (-1 while unknown). Runs on the main thread.
using HttpProgress = std::function<void(std::uint64_t receivedBytes, std::int64_t totalBytes)>;

// How one request is made.
// The request types declare their constructor so that they are not aggregates: g++ 12 corrupts
// aggregate temporaries with string members inside co_await expressions (`co_await
// client.GetAsync(url)` with a defaulted options argument).
struct HttpOptions {
    static constexpr std::uint64_t DefaultMaxBodyBytes = std::uint64_t{64} << 20;
    static constexpr double DefaultStallSeconds = 60;

    HttpOptions() = default;

    HttpHeaders headers;
    std::string ifNoneMatch;            // sent as If-None-Match when not empty
    // Timeouts run on timeoutClock. 0, infinity and anything past a few decades mean none; a
    // negative or NaN timeout makes the request invalid.
    double timeoutSeconds = 0;          // the whole request
    double stallSeconds = DefaultStallSeconds;  // no byte either way for this long ends the request
    Clock timeoutClock = Clock::Real;
    std::uint64_t maxBodyBytes = DefaultMaxBodyBytes;  // a longer response body fails the request
    HttpVersion version = HttpVersion::Http1_1;
    // Redirects (up to 5) are followed within the request's scheme, host and port. With this set
    // they may lead to other origins too, carrying of the caller's headers only Accept and
    // Accept-Language, and only as a GET or HEAD (a 303 or a POST's 301/302 turns into a GET; any
    // other request stops at the redirect). A redirect from https to http is never followed. A
    // redirect not followed is the response.
    bool allowCrossOriginRedirects = false;
    // A PEM file of certificates trusted in place of the system's (a loopback server's own); empty:
    // the system's.
    std::filesystem::path trustedCertificates;
};

struct HttpRequest {
    HttpRequest() = default;

    std::string method = "GET";
    std::string url;                    // http or https only
    std::string body;
    std::string contentType;            // sent as Content-Type when not empty
    // When set, a successful (2xx) body is streamed into this file, which appears only once the
    // transfer has completed; the response's body then stays empty.
    std::filesystem::path destination;
    HttpProgress progress;
    HttpOptions options;
};

}  // namespace Engine::Net
