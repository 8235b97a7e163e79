/*
 * Builds the exception from a status, with Detail as its message.
 */
#include "framework/net/RpcException.h"

#include <utility>

namespace Brivel::Net {

// The base is initialised before status_, so Detail is read before the move.
RpcException::RpcException(Net::Status status) : Engine::Exception(status.Detail), status_(std::move(status)) {}

RpcException::RpcException(Net::StatusCode statusCode, std::string detail)
    : RpcException(Net::Status{statusCode, std::move(detail)}) {}

}  // namespace Brivel::Net
