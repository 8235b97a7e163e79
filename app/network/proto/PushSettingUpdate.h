#pragma once

#include "proto/user.pb.h"

namespace Tamsine::Proto {

// The partial requests of a push-setting change: each carries only the part that changed and
// leaves the other two absent, so that the server keeps them.
class PushSettingUpdate {
public:
    PushSettingUpdate() = delete;

    // One type switched: exactly one entry in push_settings.
    static pb::UpdateUserPushSettingRequest ForType(pb::PushType::Enum type, bool isOn);
    // The global switch alone.
    static pb::UpdateUserPushSettingRequest ForGlobal(bool isOn);
    // Quiet hours whole: both times present (an absent one goes as 00:00) and the current switch.
    static pb::UpdateUserPushSettingRequest ForTimePeriod(const pb::PushTimePeriod& period, bool isOn);
};

}  // namespace Tamsine::Proto
