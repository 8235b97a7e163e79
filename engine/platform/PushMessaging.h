#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"

namespace Engine::Platform {

// The phone's push messaging, standing in for the push service and the notification centre. The
// push token is the setting "PushToken" when set, else one made once per install (64 lower-case
// hex digits, kept in an owner-only file of the persistent data folder). The notification centre
// keeps the notifications shown, the badge number, the channels and the scheduled local
// notifications; every call is noted in the journal. The engine shutdown empties it. Main thread.
class PushMessaging {
public:
    static constexpr std::string_view TokenSetting = "PushToken";

    struct Notification {
        std::string title;
        std::string body;
    };
    // A notification channel as the app registers it; what is not set stays at its zero value.
    struct NotificationChannel {
        std::string id;
        std::string name;
        std::string description;
        // 0 none, 1 min, 2 low, 3 default, 4 high.
        int importance = 0;
        bool showBadge = false;
        std::string group;
        bool bypassDnd = false;
        bool enableLights = false;
        bool enableVibration = false;
        std::vector<std::int64_t> vibrationPattern;
        int lockScreenVisibility = 0;
    };
    // A local notification; the centre fills in id and channel when it is sent.
    struct LocalNotification {
        std::int32_t id = 0;
        std::string channelId;
        std::string title;
        std::string body;
        std::string smallIcon;
        std::string largeIcon;
        // Local time, kept to the second.
        DateTime fireTime;
        int number = 0;
        std::string group;
        bool showInForeground = false;
    };
    // What the notification centre was asked to do, as its observer hears it.
    struct CentreEvent {
        enum class Kind { Channel, Notice, Cancel, CancelAll, CancelShown };
        Kind kind = Kind::Channel;
        // Set for Channel.
        const NotificationChannel* channel = nullptr;
        // Set for Notice.
        const LocalNotification* notice = nullptr;
        // The id cancelled, for Cancel.
        std::int32_t id = 0;
    };
    using CentreObserver = std::function<void(const CentreEvent&)>;

    static PushMessaging& Instance();

    std::string Token();

    // A notification arrives and is shown; the badge goes up by one.
    void Deliver(Notification notification);
    const std::vector<Notification>& Delivered() const { return delivered_; }
    void RemoveAllDelivered();
    int Badge() const { return badge_; }
    // Negative numbers count as 0.
    void SetBadge(int badge);

    // --- Local notifications ---
    // Registering a channel id again replaces its record.
    void RegisterChannel(NotificationChannel channel);
    const std::vector<NotificationChannel>& Channels() const { return channels_; }
    // Schedules the notification on a registered channel and returns its id: positive, increasing
    // within the process and never given twice (the centre's reset keeps the count). Throws
    // std::invalid_argument for a channel not registered, std::overflow_error once the ids run out.
    std::int32_t Send(const std::string& channelId, LocalNotification notification);
    // False when none of the id was scheduled.
    bool Cancel(std::int32_t id);
    void CancelAll();
    // Removes the shown notifications and the badge.
    void CancelAllShown();
    const std::vector<LocalNotification>& Scheduled() const { return scheduled_; }
    // One observer at a time; none to stop. The reset drops it.
    void SetCentreObserver(CentreObserver observer) { observer_ = std::move(observer); }

    // "Token", "Deliver", "RemoveAllDelivered", "SetBadge N", "Channel ID", "Send ID", "Cancel ID",
    // "CancelAll", "CancelAllShown".
    const std::vector<std::string>& Journal() const { return journal_; }
    void ClearJournal() { journal_.clear(); }
    // Empty notification centre, empty journal, the token read afresh.
    void Reset();

private:
    PushMessaging();

    std::optional<std::string> token_;
    std::vector<Notification> delivered_;
    int badge_ = 0;
    std::vector<std::string> journal_;
    // Local notifications.
    std::vector<NotificationChannel> channels_;
    std::vector<LocalNotification> scheduled_;
    std::int32_t lastId_ = 0;
    CentreObserver observer_;
};

}  // namespace Engine::Platform
