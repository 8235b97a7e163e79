#pragma once

#include <cstdint>

#include "proto/fanclub.pb.h"

namespace Tamsine::Fan {

// The signed-in user's fan-club flags; None is always set.
enum class FanManageStatus : std::int32_t {
    None = 1,
    // An own club with members or join requests to manage.
    MyFanClub = 2,
    // A member of at least one other club.
    JoinedFanClub = 4,
};

class FanDefine {
public:
    static FanManageStatus GetStatus(const pb::UserFanclubSummary& summary) {
        std::int32_t status = static_cast<std::int32_t>(FanManageStatus::None);
        if (summary.has_my_fanclub() || summary.has_received_join_reqest())
            status |= static_cast<std::int32_t>(FanManageStatus::MyFanClub);
        if (summary.has_joined_fanclub()) status |= static_cast<std::int32_t>(FanManageStatus::JoinedFanClub);
        return static_cast<FanManageStatus>(status);
    }
};

}  // namespace Tamsine::Fan
