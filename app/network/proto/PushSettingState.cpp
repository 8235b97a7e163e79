/*
 * Reads the server's push setting into a plain state object, starting from the member defaults and
 * overwriting just what the message carries. FromResponse unwraps the response and hands on to
 * FromSetting; a missing required part throws before any state is returned.
 */
#include "app/network/proto/PushSettingState.h"

#include "engine/core/Exceptions.h"

namespace Tamsine::Proto {

namespace {

// Unset hours or minutes read as 0 in protobuf.
PushSettingState::TimeOfDay ToTimeOfDay(const pb::PushTime& time) { return {time.hours(), time.minutes()}; }

}  // namespace

PushSettingState PushSettingState::FromResponse(const pb::GetUserPushSettingResponse& response) {
    if (!response.has_push_setting()) {
        throw Engine::FormatException("The push setting response carries no push_setting.");
    }
    return FromSetting(response.push_setting());
}

PushSettingState PushSettingState::FromSetting(const pb::PushSetting& setting) {
    if (!setting.has_push_time_period_setting()) {
        throw Engine::FormatException("The push setting carries no push_time_period_setting.");
    }
    PushSettingState state;
    const auto& periodSetting = setting.push_time_period_setting();
    state.sleepTimeOn_ = periodSetting.is_on();
    if (periodSetting.has_time_period()) {
        // A present but empty time is midnight, not the default.
        const auto& period = periodSetting.time_period();
        // Each end falls back on its own: a period with just a start of 22:30 gives 22:30 to
        // 07:00.
        if (period.has_start_time()) {
            state.sleepStart_ = ToTimeOfDay(period.start_time());
        }
        if (period.has_end_time()) {
            state.sleepEnd_ = ToTimeOfDay(period.end_time());
        }
    }
    if (setting.has_global_push_setting()) {
        state.globalOn_ = setting.global_push_setting().is_on();
    }
    for (const auto& typeSetting : setting.push_settings()) {
        // try_emplace keeps an existing entry, so of two entries for one type the second has no
        // effect.
        state.typeSwitches_.try_emplace(static_cast<int>(typeSetting.type()), typeSetting.is_on());
    }
    return state;
}

bool PushSettingState::IsTypeOn(pb::PushType::Enum type) const {
    const auto found = typeSwitches_.find(static_cast<int>(type));
    return found == typeSwitches_.end() || found->second;
}

}  // namespace Tamsine::Proto
