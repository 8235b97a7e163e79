/*
 * Builds requests in which the parts touched through mutable_ accessors are present and the rest
 * absent. Presence carries the meaning: switching off still sends its part, with is_on false.
 */
#include "app/network/proto/PushSettingUpdate.h"

namespace Tamsine::Proto {

pb::UpdateUserPushSettingRequest PushSettingUpdate::ForType(pb::PushType::Enum type, bool isOn) {
    pb::UpdateUserPushSettingRequest request;
    auto* entry = request.mutable_push_setting()->add_push_settings();
    entry->set_type(type);
    entry->set_is_on(isOn);
    return request;
}

pb::UpdateUserPushSettingRequest PushSettingUpdate::ForGlobal(bool isOn) {
    pb::UpdateUserPushSettingRequest request;
    request.mutable_push_setting()->mutable_global_push_setting()->set_is_on(isOn);
    return request;
}

pb::UpdateUserPushSettingRequest PushSettingUpdate::ForTimePeriod(const pb::PushTimePeriod& period, bool isOn) {
    pb::UpdateUserPushSettingRequest request;
    auto* periodSetting = request.mutable_push_setting()->mutable_push_time_period_setting();
    auto* sent = periodSetting->mutable_time_period();
    // mutable_start_time makes the time present even if the period lacks one, whose getter then
    // supplies an empty message to copy.
    sent->mutable_start_time()->CopyFrom(period.start_time());
    sent->mutable_end_time()->CopyFrom(period.end_time());
    periodSetting->set_is_on(isOn);
    return request;
}

}  // namespace Tamsine::Proto
