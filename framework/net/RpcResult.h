#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/net/GrpcClientException.h"
#include "framework/net/Metadata.h"

namespace Brivel::Net {

namespace Detail {
// The error of a result for which no call was made: status Unknown, code "grpc_unknown_err".
std::shared_ptr<const GrpcClientException> NoResultError();
}  // namespace Detail

// The outcome of one server call: the response with its header and trailer, or the error. Calls
// hand one back instead of throwing; callers test HasError, then Cancelled, before reading Result.
template <class T>
class RpcResult {
public:
    // What an empty task handle reads as: no call was made, so no response can be trusted.
    RpcResult() : Error(Detail::NoResultError()) {}
    // A success.
    RpcResult(std::shared_ptr<T> result, Metadata header, Metadata trailer)
        : Result(std::move(result)), Header(std::move(header)), Trailer(std::move(trailer)) {}
    // A failure; a null error throws ArgumentNullException, so a failed result always says why.
    explicit RpcResult(std::shared_ptr<const GrpcClientException> e) : Error(std::move(e)) {
        if (!Error) throw Engine::ArgumentNullException("e");
    }

    bool HasError() const { return Error != nullptr; }
    bool Cancelled() const { return Error && Error->StatusCode() == StatusCode::Cancelled; }

    // Null on success.
    std::shared_ptr<const GrpcClientException> Error;
    // The response message; null when Error is set.
    std::shared_ptr<T> Result;
    // None when Error is set.
    std::optional<Metadata> Header;
    std::optional<Metadata> Trailer;
};

}  // namespace Brivel::Net
