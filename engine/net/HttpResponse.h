#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/EnumInfo.h"
#include "engine/net/HttpHeaders.h"

namespace Engine::Net {

// Why a request produced no usable answer.
enum class HttpError {
    None,            // a response arrived whole (whatever its status)
    InvalidRequest,  // refused before sending: a bad method, header or URL
    Transport,       // connection, protocol or TLS failure; curlCode and errorMessage say which
    Timeout,         // the whole-request timeout passed
    BodyTooLarge,    // the body went past maxBodyBytes
    File,            // the destination file could not be written
};
ENGINE_ENUM(HttpError, None, InvalidRequest, Transport, Timeout, BodyTooLarge, File)

// The outcome of one request. Failures are values: a request never throws.
// Not an aggregate, for the reason given at HttpOptions.
struct HttpResponse {
    HttpResponse() = default;

    long statusCode = 0;               // of the final response; 0 when none arrived
    std::string reasonPhrase;          // "Not Found"; HTTP/2 has none
    HttpHeaders headers;               // of the final response
    std::string body;                  // empty for a body streamed into a file
    std::uint64_t receivedBytes = 0;   // body bytes received, also those written to a file
    HttpError error = HttpError::None;
    int curlCode = 0;                  // CURLcode of the transfer; 0 when it completed
    std::string errorMessage;

    bool IsSuccess() const { return error == HttpError::None && statusCode >= 200 && statusCode < 300; }
    bool IsNotModified() const { return error == HttpError::None && statusCode == 304; }
    std::optional<std::string> ETag() const { return headers.Get("ETag"); }
};

}  // namespace Engine::Net
