#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/tasks/Task.h"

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
    // "CancelAll", "CancelAllShown", and the push client's "GetToken", "RequestPermission".
    const std::vector<std::string>& Journal() const { return journal_; }
    void ClearJournal() { journal_.clear(); }
    // Empty notification centre, empty journal, the token read afresh, the push client as new.
    void Reset();

    // --- The push client: its token and message events, get-token and its own permission
    // request. Handlers run in the order added; one may add or remove handlers while it runs.
    struct Message {
        // Messages of data only have none.
        std::optional<Notification> notification;
    };
    using TokenHandler = std::function<void(const std::string&)>;
    using MessageHandler = std::function<void(const Message&)>;
    using HandlerId = std::uint64_t;

    HandlerId AddTokenHandler(TokenHandler handler);
    HandlerId AddMessageHandler(MessageHandler handler);
    // False when no such handler is added.
    bool RemoveTokenHandler(HandlerId id);
    bool RemoveMessageHandler(HandlerId id);
    std::size_t TokenHandlerCount() const { return tokenHandlers_.size(); }
    std::size_t MessageHandlerCount() const { return messageHandlers_.size(); }
    // Every add and every successful remove since the last Reset.
    int HandlersAdded() const { return handlersAdded_; }
    int HandlersRemoved() const { return handlersRemoved_; }

    // The client reports a token, or a message that arrived while the app runs.
    void RaiseToken(const std::string& token);
    void RaiseMessage(const Message& message);

    // Token() after a frame; a failure set with SetGetTokenFailure throws std::runtime_error.
    Task<std::string> GetTokenAsync();
    void SetGetTokenFailure(std::optional<std::string> message) { getTokenFailure_ = std::move(message); }
    // The client's own notification prompt, answered in the next frame. It asks the user through
    // the client and leaves the runtime permission of Permission as it is.
    Task<void> RequestPermissionAsync();
    int PermissionRequests() const { return permissionRequests_; }

    // Called with "gettoken" and "client-permission-asked" as the client is asked; nothing: none.
    void SetClientObserver(std::function<void(std::string_view)> observer) { clientObserver_ = std::move(observer); }

private:
    PushMessaging();
    void ResetClient();
    void NoteClient(std::string_view event);

    template <class Handler>
    struct Registered {
        HandlerId id;
        Handler handler;
    };
    std::vector<Registered<TokenHandler>> tokenHandlers_;
    std::vector<Registered<MessageHandler>> messageHandlers_;
    HandlerId nextHandlerId_ = 1;
    int handlersAdded_ = 0;
    int handlersRemoved_ = 0;
    std::optional<std::string> getTokenFailure_;
    int permissionRequests_ = 0;
    std::function<void(std::string_view)> clientObserver_;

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
