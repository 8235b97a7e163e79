/*
 * Gives the gRPC status codes a typed enum whose explicit values must stay equal to the numbers
 * gRPC uses.
 */
#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace Brivel::Net {

// The gRPC status of a call, with the standard numbering.
enum class StatusCode : std::int32_t {
    OK = 0,
    Cancelled = 1,
    Unknown = 2,
    InvalidArgument = 3,
    DeadlineExceeded = 4,
    NotFound = 5,
    AlreadyExists = 6,
    PermissionDenied = 7,
    ResourceExhausted = 8,
    FailedPrecondition = 9,
    Aborted = 10,
    OutOfRange = 11,
    Unimplemented = 12,
    Internal = 13,
    Unavailable = 14,
    DataLoss = 15,
    Unauthenticated = 16,
};
// Repeats the seventeen enumerators, 0 to 16, by name; a change to the enum has to be made here as
// well.
ENGINE_ENUM(StatusCode, OK, Cancelled, Unknown, InvalidArgument, DeadlineExceeded, NotFound, AlreadyExists,
            PermissionDenied, ResourceExhausted, FailedPrecondition, Aborted, OutOfRange, Unimplemented, Internal,
            Unavailable, DataLoss, Unauthenticated)

}  // namespace Brivel::Net
