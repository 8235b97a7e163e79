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

    // "Token", "Deliver", "RemoveAllDelivered", "SetBadge N", "Schedule ID", "Cancel ID", "CancelAll",
    // and the push client's "GetToken", "RequestPermission".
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
    std::vector<LocalNotification> scheduled_;
    std::vector<std::string> journal_;
};

}  // namespace Engine::Platform
