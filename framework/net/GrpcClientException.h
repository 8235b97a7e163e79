#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Exceptions.h"
#include "framework/net/StatusCode.h"

namespace Brivel::Net {

// The error of one server call. Features pass it around as a value (shared, never changed once
// built); it can also be thrown, with Message() as its text.
class GrpcClientException : public Engine::Exception {
public:
    // The error record. Two errors may share one.
    class Param {
    public:
        Param(std::uint64_t requestId, std::string rpcName, Net::StatusCode statusCode, std::string messageCode,
              std::string message);

        // "NetworkError: <rpc>\nStatusCode: <name>, MessageCode: <code>, Message: <message>".
        std::string ToString() const;

        // 0 when the error belongs to no request.
        const std::uint64_t requestId;
        // "PostServiceRpcClient.NewPost"; empty when the error belongs to no call.
        const std::string rpcName;
        const Net::StatusCode statusCode;
        const std::string messageCode;
        const std::string message;
    };

    // Throws ArgumentNullException for a null record.
    explicit GrpcClientException(std::shared_ptr<const Param> param, bool retryable = false);

    std::uint64_t RequestId() const { return param->requestId; }
    Net::StatusCode StatusCode() const { return param->statusCode; }
    const std::string& MessageCode() const { return param->messageCode; }
    // Message() is the record's message, the exception's own text.

    std::string ToString() const { return param->ToString(); }

    std::shared_ptr<const Param> param;
    // The user may retry the failed call.
    bool Retryable = false;
    // The message code and message were read from the server's error detail.
    bool Parsed = false;
};

}  // namespace Brivel::Net
