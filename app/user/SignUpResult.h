#pragma once

#include <cstdint>

#include "proto/auth.pb.h"

namespace Tamsine::Title {

// What a sign-up came to. LimitCreateCount is -1 when the server gave no answer.
struct SignUpResult {
    bool Success = false;
    pb::SignUpResponse::ResultType Result = pb::SignUpResponse::NONE;
    std::int32_t TodayCreateCount = 0;
    std::int32_t LimitCreateCount = -1;
    bool IsServiceClosed = false;
};

}  // namespace Tamsine::Title
