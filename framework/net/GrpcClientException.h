#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
        // "PostServiceRpcClient.NewPost"; "clear" or "shutdown" for cancellations that end many
        // calls at once; empty when the error belongs to no call.
        const std::string rpcName;
        const Net::StatusCode statusCode;
        const std::string messageCode;
        const std::string message;
    };

    // The server's error detail: a JSON object {"id": ..., "message": ...} carried as the status
    // detail text of a failed call.
    struct ServerErrorDetail {
        // Empty when the member is missing or not a string.
        std::string id;
        std::string message;

        // Nothing when the text is not a JSON object; never throws.
        static std::optional<ServerErrorDetail> Read(std::string_view detail);
    };

    // Throws ArgumentNullException for a null record.
    explicit GrpcClientException(std::shared_ptr<const Param> param, bool retryable = false);
    // Reads a caught failure: another GrpcClientException keeps its record; a failed gRPC call
    // (RpcException) is read by its status and detail; anything else becomes "e".
    GrpcClientException(std::uint64_t requestId, const std::exception_ptr& e, bool retryable, std::string rpcName);

    static std::shared_ptr<const GrpcClientException> CreateCancel(std::string rpcName);
    static std::shared_ptr<const GrpcClientException> CreateNotReachable();
    static std::shared_ptr<const GrpcClientException> CreateUnknown(std::uint64_t requestId, const std::exception_ptr& e,
                                                                    std::string rpcName);
    static std::shared_ptr<const GrpcClientException> CreateRetry(std::uint64_t requestId, const std::exception_ptr& e,
                                                                  std::string rpcName);
    // `type` is the full name of the request message type ("Tamsine.Proto.NewPostRequest").
    static std::shared_ptr<const GrpcClientException> CreateDuplicateRequest(std::string type, std::string rpcName);
    static std::shared_ptr<const GrpcClientException> CreateOpenChannel();
    static std::shared_ptr<const GrpcClientException> CreateUpdateTokenFail();
    static std::shared_ptr<const GrpcClientException> CreateUnauthenticated();

    // The message of a caught failure: a failed gRPC call's status detail, otherwise the
    // exception's own message.
    static std::string MessageOf(const std::exception_ptr& e);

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

private:
    struct Reading {
        std::shared_ptr<const Param> param;
        bool parsed = false;
    };
    GrpcClientException(Reading reading, bool retryable);
    static Reading Read(std::uint64_t requestId, const std::exception_ptr& e, std::string rpcName);
};

}  // namespace Brivel::Net
