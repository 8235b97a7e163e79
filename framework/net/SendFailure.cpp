/*
 * Sorts the exception of a failed send into one of the routes the client core follows.
 * CatchException tests in a fixed order, first for cancellation, then for an already mapped
 * GrpcClientException, then for the rest, and fills a SendFailure that Route reads. The tests
 * rethrow the exception_ptr and catch by type.
 */
#include "framework/net/SendFailure.h"

#include "engine/core/Exceptions.h"
#include "framework/net/RpcException.h"

namespace Brivel::Net {
namespace {

// Needs a non-null pointer, since std::rethrow_exception is undefined on null; CatchException
// checks first.
bool IsPlatformCancellation(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const Engine::OperationCanceledException&) {
        return true;
    } catch (const GrpcClientException& error) {
        return error.StatusCode() == StatusCode::Cancelled;
    } catch (...) {
        return false;
    }
}

bool IsClientError(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const GrpcClientException&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

// Successful is tested first because a cancellation carries an exception too. Unauthenticated
// comes before ControllableError, so an expired token is never published as an error.
FailureRoute SendFailure::Route() const {
    if (Successful) return FailureRoute::Cancellation;
    if (Exception && Exception->StatusCode() == StatusCode::Unauthenticated) return FailureRoute::TokenExpiry;
    return ControllableError ? FailureRoute::Controllable : FailureRoute::System;
}

bool IsUnavailable(const std::exception_ptr& e) {
    if (!e) return false;
    try {
        std::rethrow_exception(e);
    } catch (const RpcException& failed) {
        const auto status = failed.StatusCode();
        return status == StatusCode::Unknown || status == StatusCode::DeadlineExceeded ||
               status == StatusCode::Unavailable;
    } catch (...) {
        return false;
    }
}

SendFailure CatchException(const std::exception_ptr& e, std::uint64_t id, const IRequest& request) {
    SendFailure failure;
    if (e && IsPlatformCancellation(e)) {
        failure.Successful = true;
        failure.Exception = GrpcClientException::CreateCancel(request.RpcName());
        return failure;
    }
    if (e && IsClientError(e)) {
        // The thrown record as it is, never retryable: a system error, or a token expiry at 16.
        failure.Exception = std::make_shared<const GrpcClientException>(id, e, false, request.RpcName());
        return failure;
    }
    const bool retryable = request.Args()->Retryable();
    failure.Exception = std::make_shared<const GrpcClientException>(id, e, retryable, request.RpcName());
    // A connection failure with nothing parsed returns before ControllableError is set.
    if (IsUnavailable(e) && !failure.Exception->Parsed) {
        failure.Exception = GrpcClientException::CreateUnknown(id, e, request.RpcName());
        return failure;
    }
    if (failure.Exception->StatusCode() == StatusCode::Unauthenticated) return failure;
    const auto& code = failure.Exception->MessageCode();
    // With a retryable request, code "system_err" and nothing parsed, the mark stays false; the
    // same error on a non-retryable request becomes controllable.
    if (retryable && (code.empty() || code == "system_err") && !failure.Exception->Parsed) return failure;
    failure.ControllableError = true;
    return failure;
}

}  // namespace Brivel::Net
