#pragma once

#include <cstdint>

#include "proto/auth.pb.h"

namespace Tamsine::Title {

// What a sign-up of the user model hands the account screens.
struct SignUpResult {
    SignUpResult(bool success, pb::SignUpResponse::ResultType result, std::int32_t todayCreateCount,
                 std::int32_t limitCreateCount, bool isServiceClosed)
        : Success(success),
          Result(result),
          TodayCreateCount(todayCreateCount),
          LimitCreateCount(limitCreateCount),
          IsServiceClosed(isServiceClosed) {}

    bool Success;
    pb::SignUpResponse::ResultType Result;
    // Accounts this device created today, and how many a day it may create.
    std::int32_t TodayCreateCount;
    std::int32_t LimitCreateCount;
    bool IsServiceClosed;
};

}  // namespace Tamsine::Title
