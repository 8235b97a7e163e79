#pragma once

#include <cstdint>
#include <exception>
#include <memory>

#include "engine/core/EnumInfo.h"
#include "framework/net/GrpcClientException.h"
#include "framework/net/IRequest.h"

namespace Brivel::Net {

// Where the client core takes a failed send.
enum class FailureRoute {
    // Delivered by the call's rule, never published.
    Cancellation,
    // Refresh the token and send again; never published.
    TokenExpiry,
    // The system-error stream; the id is queued again.
    System,
    // The controllable-error stream.
    Controllable,
};
ENGINE_ENUM(FailureRoute, Cancellation, TokenExpiry, System, Controllable)

// How one failed send is classified: the mapped error and the two marks the core routes by.
struct SendFailure {
    std::shared_ptr<const GrpcClientException> Exception;
    // The send ended: set for a cancellation found while the call ran.
    bool Successful = false;
    bool ControllableError = false;

    FailureRoute Route() const;
};

// A failed gRPC call with status Unknown, DeadlineExceeded or Unavailable: the connection failed.
bool IsUnavailable(const std::exception_ptr& e);

// Classifies the failure `e` of the send `id` of `request`.
SendFailure CatchException(const std::exception_ptr& e, std::uint64_t id, const IRequest& request);

}  // namespace Brivel::Net
