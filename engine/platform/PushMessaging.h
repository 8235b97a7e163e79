#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"

namespace Engine::Platform {

// The phone's push messaging, standing in for the push service and the notification centre. The
// push token is the setting "PushToken" when set, else one made once per install (64 lower-case
// hex digits, kept in an owner-only file of the persistent data folder). The notification centre
// keeps the notifications shown, the badge number and the scheduled local notifications; every
// call is noted in the journal. The engine shutdown empties it. Main thread.
class PushMessaging {
public:
    static constexpr std::string_view TokenSetting = "PushToken";

    struct Notification {
        std::string title;
        std::string body;
    };
    struct LocalNotification {
        std::int32_t id = 0;
        std::string title;
        std::string body;
        DateTime fireTime;
    };

    static PushMessaging& Instance();

    std::string Token();

    // A notification arrives and is shown; the badge goes up by one.
    void Deliver(Notification notification);
    const std::vector<Notification>& Delivered() const { return delivered_; }
    void RemoveAllDelivered();
    int Badge() const { return badge_; }
    // Negative numbers count as 0.
    void SetBadge(int badge);

    // Replaces a scheduled notification of the same id.
    void Schedule(LocalNotification notification);
    // False when none of the id was scheduled.
    bool Cancel(std::int32_t id);
    void CancelAll();
    const std::vector<LocalNotification>& Scheduled() const { return scheduled_; }

    // "Token", "Deliver", "RemoveAllDelivered", "SetBadge N", "Schedule ID", "Cancel ID", "CancelAll".
    const std::vector<std::string>& Journal() const { return journal_; }
    void ClearJournal() { journal_.clear(); }
    // Empty notification centre, empty journal, the token read afresh.
    void Reset();

private:
    PushMessaging();

    std::optional<std::string> token_;
    std::vector<Notification> delivered_;
    int badge_ = 0;
    std::vector<LocalNotification> scheduled_;
    std::vector<std::string> journal_;
};

}  // namespace Engine::Platform
