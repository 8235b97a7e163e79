/*
 * Turns a failed server call into an error object that wraps an immutable, shareable record. A
 * caught exception goes through Read, which picks the record by the kind of exception and reports
 * whether the server's JSON supplied the code and message. The Create functions skip Read and
 * build their record through MakeClientError with a fixed code, so Parsed stays false for them.
 * Both paths end in the constructor that takes a record, which rejects null.
 */
#include "framework/net/GrpcClientException.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "engine/core/OutsideJson.h"
#include "framework/net/RpcException.h"

namespace Brivel::Net {

// The client message codes.
namespace GrpcClientCodes {
// Where there is no better text, the same constant serves as both the code and the message of an
// error.
constexpr const char* cancelledCode = "request_cancelled";
constexpr const char* notReachableCode = "network_not_reachable";
constexpr const char* unknownCode = "grpc_unknown_err";
constexpr const char* retryCode = "grpc_retry_err";
constexpr const char* duplicateCode = "grpc_request_duplicate_err";
constexpr const char* channelCode = "grpc_channel_err";
constexpr const char* updateTokenFailCode = "update_token_fail";
constexpr const char* unauthenticatedCode = "unauthenticated";
// Used when a failed call brought no JSON object as its detail, so the server named no code of its
// own.
constexpr const char* systemErrorCode = "system_err";
// The fallback for a failure that is neither a GrpcClientException nor an RpcException, a null
// exception pointer included.
constexpr const char* otherExceptionCode = "e";
}  // namespace GrpcClientCodes

namespace {

// Runs while the base class is being initialised, before the constructor body could check
// anything, so a null record throws here instead of being dereferenced.
const std::string& RecordMessageOf(const std::shared_ptr<const GrpcClientException::Param>& param) {
    if (!param) throw Engine::ArgumentNullException("param");
    return param->message;
}

// Uses the public record constructor, so Parsed keeps its default of false. Retryable is false
// unless the caller passes true, which only CreateNotReachable does.
std::shared_ptr<const GrpcClientException> MakeClientError(std::uint64_t requestId, std::string rpcName, StatusCode status,
                                                std::string messageCode, std::string message, bool retryable = false) {
    return std::make_shared<const GrpcClientException>(
        std::make_shared<const GrpcClientException::Param>(requestId, std::move(rpcName), status,
                                                           std::move(messageCode), std::move(message)),
        retryable);
}

// A wrong type counts as missing: {"id": 7} gives an empty id. Calling get on a non-string would
// throw and break Read's promise not to.
std::string DetailStringMember(const nlohmann::json& object, const char* name) {
    auto found = object.find(name);
    if (found == object.end() || !found->is_string()) return {};
    return found->get<std::string>();
}

}  // namespace

GrpcClientException::Param::Param(std::uint64_t requestId, std::string rpcName, Net::StatusCode statusCode,
                                  std::string messageCode, std::string message)
    : requestId(requestId),
      rpcName(std::move(rpcName)),
      statusCode(statusCode),
      messageCode(std::move(messageCode)),
      message(std::move(message)) {}

std::string GrpcClientException::Param::ToString() const {
    return "NetworkError: " + rpcName + "\nStatusCode: " + Engine::Enums::ToString(statusCode) +
           ", MessageCode: " + messageCode + ", Message: " + message;
}

std::optional<GrpcClientException::ServerErrorDetail> GrpcClientException::ServerErrorDetail::Read(
    std::string_view detail) {
    // Without exceptions a text that is not JSON, or that nests deeper than any detail does, reads as
    // "discarded"; invalid UTF-8 inside a string is a parse error too.
    auto json = Engine::OutsideJson::ParseOrDiscarded(detail);
    // One check covers both cases: a discarded parse is not an object, and neither is valid JSON
    // such as [1] or "text".
    if (!json.is_object()) return std::nullopt;
    return ServerErrorDetail{DetailStringMember(json, "id"), DetailStringMember(json, "message")};
}

// The base is initialised before the members, so the message is read from the parameter before the
// next initialiser moves it away.
GrpcClientException::GrpcClientException(std::shared_ptr<const Param> param, bool retryable)
    : Engine::Exception(RecordMessageOf(param)), param(std::move(param)), Retryable(retryable) {}

GrpcClientException::GrpcClientException(std::uint64_t requestId, const std::exception_ptr& e, bool retryable,
                                         std::string rpcName)
    : GrpcClientException(Read(requestId, e, std::move(rpcName)), retryable) {}

// A delegating constructor can't initialise members itself, so Parsed is assigned in the body
// after the record constructor has set it to false.
GrpcClientException::GrpcClientException(Reading reading, bool retryable)
    : GrpcClientException(std::move(reading.param), retryable) {
    Parsed = reading.parsed;
}

// Each path returns at once, so rpcName is moved at most once. Retryable is not part of the
// result: it comes from the constructor's argument, even when e is itself a GrpcClientException.
GrpcClientException::Reading GrpcClientException::Read(std::uint64_t requestId, const std::exception_ptr& e,
                                                       std::string rpcName) {
    try {
        // Rethrowing a null pointer is undefined, so null skips the handlers and reaches the last
        // return, giving code "e" with an empty message.
        if (e) std::rethrow_exception(e);
    } catch (const GrpcClientException& error) {
        // The record is shared as it stands, so the requestId and rpcName passed in are ignored.
        // Parsed becomes false even if the original error had it set.
        return {error.param, false};
    } catch (const RpcException& failed) {
        const auto& detail = failed.Detail();
        if (detail.empty()) {
            // Without a detail the call's own status is not trusted: it reads as unavailable.
            return {std::make_shared<const Param>(requestId, std::move(rpcName), StatusCode::Unavailable,
                                                  GrpcClientCodes::systemErrorCode, detail),
                    false};
        }
        // A detail of {"id": "post_gone", "message": "Deleted"} gives code "post_gone", message
        // "Deleted" and Parsed true, with the call's own status. The object {} also counts as
        // parsed and leaves both texts empty.
        if (auto server = ServerErrorDetail::Read(detail)) {
            return {std::make_shared<const Param>(requestId, std::move(rpcName), failed.StatusCode(),
                                                  std::move(server->id), std::move(server->message)),
                    true};
        }
        // A detail such as "connection reset" is no JSON object: the status is kept, the code is
        // "system_err" and the raw text becomes the message.
        return {std::make_shared<const Param>(requestId, std::move(rpcName), failed.StatusCode(), GrpcClientCodes::systemErrorCode,
                                              detail),
                false};
    } catch (...) {
    }
    // The empty handler above falls through to here, where MessageOf rethrows e to find its text.
    return {std::make_shared<const Param>(requestId, std::move(rpcName), StatusCode::Unknown, GrpcClientCodes::otherExceptionCode,
                                          MessageOf(e)),
            false};
}

// Handlers are tried in order, so the more specific kinds come before std::exception. A
// GrpcClientException is caught as an Engine::Exception and gives its record's message.
std::string GrpcClientException::MessageOf(const std::exception_ptr& e) {
    if (!e) return {};
    try {
        std::rethrow_exception(e);
    } catch (const RpcException& failed) {
        return failed.Detail();
    } catch (const Engine::Exception& error) {
        return error.Message();
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "An exception of an unknown kind was thrown.";
    }
}

// The request id is 0 even if the cancelled call had one, so rpcName is what tells such errors
// apart.
std::shared_ptr<const GrpcClientException> GrpcClientException::CreateCancel(std::string rpcName) {
    return MakeClientError(0, std::move(rpcName), StatusCode::Cancelled, GrpcClientCodes::cancelledCode, GrpcClientCodes::cancelledCode);
}

// The one Create function that marks its error as retryable.
std::shared_ptr<const GrpcClientException> GrpcClientException::CreateNotReachable() {
    return MakeClientError(0, "", StatusCode::Unknown, GrpcClientCodes::notReachableCode, GrpcClientCodes::notReachableCode, true);
}

std::shared_ptr<const GrpcClientException> GrpcClientException::CreateUnknown(std::uint64_t requestId,
                                                                              const std::exception_ptr& e,
                                                                              std::string rpcName) {
    return MakeClientError(requestId, std::move(rpcName), StatusCode::Unknown, GrpcClientCodes::unknownCode, MessageOf(e));
}

// Differs from CreateUnknown only in the message code; Retryable stays false here too.
std::shared_ptr<const GrpcClientException> GrpcClientException::CreateRetry(std::uint64_t requestId,
                                                                            const std::exception_ptr& e,
                                                                            std::string rpcName) {
    return MakeClientError(requestId, std::move(rpcName), StatusCode::Unknown, GrpcClientCodes::retryCode, MessageOf(e));
}

// The request's type name travels as the message. The id is 0 because the registry refuses a
// duplicate before giving it one.
std::shared_ptr<const GrpcClientException> GrpcClientException::CreateDuplicateRequest(std::string type,
                                                                                       std::string rpcName) {
    return MakeClientError(0, std::move(rpcName), StatusCode::Unknown, GrpcClientCodes::duplicateCode, std::move(type));
}

std::shared_ptr<const GrpcClientException> GrpcClientException::CreateOpenChannel() {
    return MakeClientError(0, "", StatusCode::Unknown, GrpcClientCodes::channelCode, "Channel has reached Shutdown state.");
}

std::shared_ptr<const GrpcClientException> GrpcClientException::CreateUpdateTokenFail() {
    return MakeClientError(0, "", StatusCode::Unknown, GrpcClientCodes::updateTokenFailCode, GrpcClientCodes::updateTokenFailCode);
}

std::shared_ptr<const GrpcClientException> GrpcClientException::CreateUnauthenticated() {
    return MakeClientError(0, "", StatusCode::Unauthenticated, GrpcClientCodes::unauthenticatedCode, GrpcClientCodes::unauthenticatedCode);
}

}  // namespace Brivel::Net
