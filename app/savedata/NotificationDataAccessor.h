/*
 * Declares the flat push settings record and the accessor that replaces and reads it. The record's
 * member initializers serve twice: as the starting values of a new record and, through
 * defaultData_, as GetData's answer while the collection is empty. Both operations obtain their
 * collection through the stored provider.
 */
#pragma once

#include <cstdint>
#include <tuple>

#include "app/savedata/db/CollectionProvider.h"
#include "app/savedata/record/RecordFields.h"

namespace pb {
// The forward declaration is enough because Save takes the message by reference; the generated
// protobuf header is needed only where its members are read.
class PushSetting;
}

namespace Tamsine::SaveData {

// The push settings mirrored from the server and the two local reminder switches: at most one
// document; the defaults below stand while none is stored.
class NotificationDataAccessor {
public:
    struct NotificationReceiveData {
        std::int32_t Id = 0;
        bool SleepTimeMode = false;
        // The default start is later than the default end, so the window runs past midnight. Save
        // fills the hours and minutes even when SleepTimeMode is off.
        std::int32_t SleepTimeStartHour = 23;
        std::int32_t SleepTimeStartMinutes = 0;
        std::int32_t SleepTimeEndHour = 7;
        std::int32_t SleepTimeEndMinutes = 0;
        // This flag and the push type flags below start as true to agree with Save, which stores
        // true for whatever the server's message omits.
        bool GlobalNotify = true;
        bool PostLike = true;
        bool PostComment = true;
        bool ThreadComment = true;
        bool CommentLike = true;
        bool Switch = true;
        bool Pair = true;
        bool FanRequest = true;
        bool FanRequestApprove = true;
        bool Followed = true;
        bool DirectMessage = true;
        bool Present = true;
        bool NewAchievement = true;
        // Local switch: ticket-expiry reminders.
        bool GachaTicketTerm = true;
        bool NewChallenge = true;
        bool TradeSuccess = true;
        bool TradeForMe = true;
        bool TradeExpired = true;
        // Local switch: like-challenge reminders.
        bool LocalChallengePush = true;

        // Pairs each member with its text name. A member added above must be listed here too, or
        // code that walks the record through Fields() will not see it.
        static constexpr auto Fields() {
            using D = NotificationReceiveData;
            return std::make_tuple(
                Field("Id", &D::Id), Field("SleepTimeMode", &D::SleepTimeMode),
                Field("SleepTimeStartHour", &D::SleepTimeStartHour),
                Field("SleepTimeStartMinutes", &D::SleepTimeStartMinutes),
                Field("SleepTimeEndHour", &D::SleepTimeEndHour), Field("SleepTimeEndMinutes", &D::SleepTimeEndMinutes),
                Field("GlobalNotify", &D::GlobalNotify), Field("PostLike", &D::PostLike),
                Field("PostComment", &D::PostComment), Field("ThreadComment", &D::ThreadComment),
                Field("CommentLike", &D::CommentLike), Field("Switch", &D::Switch), Field("Pair", &D::Pair),
                Field("FanRequest", &D::FanRequest), Field("FanRequestApprove", &D::FanRequestApprove),
                Field("Followed", &D::Followed), Field("DirectMessage", &D::DirectMessage),
                Field("Present", &D::Present), Field("NewAchievement", &D::NewAchievement),
                Field("GachaTicketTerm", &D::GachaTicketTerm), Field("NewChallenge", &D::NewChallenge),
                Field("TradeSuccess", &D::TradeSuccess), Field("TradeForMe", &D::TradeForMe),
                Field("TradeExpired", &D::TradeExpired), Field("LocalChallengePush", &D::LocalChallengePush));
        }
    };

    explicit NotificationDataAccessor(CollectionProvider<NotificationReceiveData> getCollection)
        : getCollection(std::move(getCollection)) {}

    // Replaces the stored settings by the server's and the two local switches.
    void Save(const pb::PushSetting& value, bool isGachaTicketTerm, bool isReceiveLocalChallengePush);
    // The stored settings, or the defaults while none are stored.
    NotificationReceiveData GetData();

    // A provider rather than a collection: it is called anew for each operation, so the accessor
    // holds no collection between calls.
    const CollectionProvider<NotificationReceiveData> getCollection;

private:
    // Takes all its values from the member initializers of the record, so changing one of those
    // also changes what GetData returns for an empty collection.
    const NotificationReceiveData defaultData_{};
};

}  // namespace Tamsine::SaveData
