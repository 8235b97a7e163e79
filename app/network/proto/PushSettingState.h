#pragma once

#include <cstdint>
#include <map>

#include "proto/user.pb.h"

namespace Tamsine::Proto {

// The push-notification setting as the settings screen shows it: the server's message read with
// the defaults for what it leaves out.
class PushSettingState {
public:
    struct TimeOfDay {
        std::int32_t hours = 0;
        std::int32_t minutes = 0;

        bool operator==(const TimeOfDay&) const = default;
    };

    static constexpr TimeOfDay DefaultSleepStart{23, 0};
    static constexpr TimeOfDay DefaultSleepEnd{7, 0};

    // Before anything was read: every type and the global switch on, quiet hours off, 23:00-07:00.
    PushSettingState() = default;

    // Engine::FormatException when the response lacks push_setting or its quiet-hours part; the
    // server always sends both.
    static PushSettingState FromResponse(const pb::GetUserPushSettingResponse& response);
    static PushSettingState FromSetting(const pb::PushSetting& setting);

    bool IsSleepTimeOn() const { return sleepTimeOn_; }
    TimeOfDay SleepStart() const { return sleepStart_; }
    TimeOfDay SleepEnd() const { return sleepEnd_; }
    // An absent global part means on.
    bool IsGlobalOn() const { return globalOn_; }
    // The first entry of the type decides; a type without an entry is on.
    bool IsTypeOn(pb::PushType::Enum type) const;

private:
    bool sleepTimeOn_ = false;
    TimeOfDay sleepStart_ = DefaultSleepStart;
    TimeOfDay sleepEnd_ = DefaultSleepEnd;
    bool globalOn_ = true;
    std::map<int, bool> typeSwitches_;
};

}  // namespace Tamsine::Proto
