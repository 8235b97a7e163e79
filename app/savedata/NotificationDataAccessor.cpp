/*
 * Flattens the server's push settings message into one record and keeps it as the only document of
 * its collection. Save first builds the whole record, from the quiet hours, the global switch, the
 * flag table and the two local switches, and only then swaps the stored document inside a
 * transaction. GetData reads it back. Push types the message leaves out count as on, and missing
 * quiet hours fall back to 23:00 to 07:00.
 */
#include "app/savedata/NotificationDataAccessor.h"

#include <utility>

#include "proto/user.pb.h"

namespace Tamsine::SaveData {

namespace {

using PushSettingsRecord = NotificationDataAccessor::NotificationReceiveData;

// Which flag each push type sets.
constexpr std::pair<pb::PushType_Enum, bool PushSettingsRecord::*> PushTypeFlags[] = {
    {pb::PushType_Enum_POST_LIKE, &PushSettingsRecord::PostLike},
    {pb::PushType_Enum_POST_COMMENT, &PushSettingsRecord::PostComment},
    {pb::PushType_Enum_POST_THREAD_COMMENT, &PushSettingsRecord::ThreadComment},
    {pb::PushType_Enum_POST_LIKE_MY_COMMENT, &PushSettingsRecord::CommentLike},
    {pb::PushType_Enum_POST_NEW_MASH_UP, &PushSettingsRecord::Switch},
    {pb::PushType_Enum_POST_NEW_MIX, &PushSettingsRecord::Pair},
    {pb::PushType_Enum_FANCLUB_NEW_REQUEST, &PushSettingsRecord::FanRequest},
    {pb::PushType_Enum_FANCLUB_APPROVE_REQUEST, &PushSettingsRecord::FanRequestApprove},
    {pb::PushType_Enum_FOLLOWER, &PushSettingsRecord::Followed},
    {pb::PushType_Enum_NEW_DIRECT_MESSAGE, &PushSettingsRecord::DirectMessage},
    {pb::PushType_Enum_RECEIVE_PRESENT, &PushSettingsRecord::Present},
    {pb::PushType_Enum_NEW_ACHIEVEMENT, &PushSettingsRecord::NewAchievement},
    {pb::PushType_Enum_NEW_CHALLENGE, &PushSettingsRecord::NewChallenge},
    {pb::PushType_Enum_TRADE_COMPLETE, &PushSettingsRecord::TradeSuccess},
    {pb::PushType_Enum_TRADE_PRIVATE, &PushSettingsRecord::TradeForMe},
    {pb::PushType_Enum_TRADE_EXPIRED, &PushSettingsRecord::TradeExpired},
};

// is_on of the first entry of the type; true when there is none.
bool PushTypeIsOn(const pb::PushSetting& value, pb::PushType_Enum type) {
    // The first entry of a type decides, even if a later duplicate differs.
    for (const auto& entry : value.push_settings())
        if (entry.type() == type) return entry.is_on();
    return true;
}

void ReadQuietHours(const pb::PushSetting& value, PushSettingsRecord& settings) {
    // For an absent sub-message protobuf returns a default instance, so is_on can be read here
    // before the presence test below.
    const auto& setting = value.push_time_period_setting();
    settings.SleepTimeMode = setting.is_on();
    // The fallback hours are written first and then overwritten bound by bound, so a period
    // holding only a start of 22:30 gives 22:30 to 07:00.
    settings.SleepTimeStartHour = 23;
    settings.SleepTimeStartMinutes = 0;
    settings.SleepTimeEndHour = 7;
    settings.SleepTimeEndMinutes = 0;
    if (!value.has_push_time_period_setting() || !setting.has_time_period()) return;
    const auto& period = setting.time_period();
    if (period.has_start_time()) {
        settings.SleepTimeStartHour = period.start_time().hours();
        settings.SleepTimeStartMinutes = period.start_time().minutes();
    }
    if (period.has_end_time()) {
        settings.SleepTimeEndHour = period.end_time().hours();
        settings.SleepTimeEndMinutes = period.end_time().minutes();
    }
}

}  // namespace

void NotificationDataAccessor::Save(const pb::PushSetting& value, bool isGachaTicketTerm,
                                    bool isReceiveLocalChallengePush) {
    NotificationReceiveData settings;
    ReadQuietHours(value, settings);
    // Presence is tested because an absent message must count as on, whereas its is_on() would
    // give the field's default.
    settings.GlobalNotify = value.has_global_push_setting() ? value.global_push_setting().is_on() : true;
    // Each table row writes one member through its pointer. A new push type therefore needs a
    // member in the record, an entry in its Fields() and a row in PushTypeFlags.
    for (const auto& [type, flag] : PushTypeFlags) settings.*flag = PushTypeIsOn(value, type);
    settings.GachaTicketTerm = isGachaTicketTerm;
    settings.LocalChallengePush = isReceiveLocalChallengePush;

    auto collection = getCollection();
    // The old settings stay unless the new ones are written.
    auto transaction = collection.BeginTransaction();
    // Emptying the collection before the insert keeps it at one document, which GetData relies on
    // when it takes the first.
    collection.DeleteAll();
    collection.Insert(settings);
    transaction.Commit();
}

NotificationDataAccessor::NotificationReceiveData NotificationDataAccessor::GetData() {
    auto stored = getCollection().Query().First();
    // The local result can be moved out, while the const defaults are copied, so a caller's
    // changes never reach them.
    return stored ? std::move(*stored) : defaultData_;
}

}  // namespace Tamsine::SaveData
