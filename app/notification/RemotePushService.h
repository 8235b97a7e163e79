#pragma once

#include <memory>
#include <string>

#include "engine/platform/PushMessaging.h"
#include "engine/rx/Observable.h"
#include "engine/tasks/Task.h"

namespace Tamsine {

// The app's side of the push-messaging client: the current push token and the notification parts
// of the messages that arrive while the app runs. Its handlers go on the client once, at
// construction when push is available and notifications are already allowed, else at the first
// InitializeAsync. Titles and bodies are published as plain text cut to 200 and 2,000 UTF-16 units;
// a token that is empty, longer than 4,096 bytes or holds control characters is dropped with a
// warning. Main thread.
class RemotePushService {
public:
    using Notification = Engine::Platform::PushMessaging::Notification;
    static constexpr int MaxTitleUnits = 200;
    static constexpr int MaxBodyUnits = 2000;
    static constexpr std::size_t MaxTokenBytes = 4096;

    RemotePushService(bool remotePushAvailable, bool isAlreadyAskAuthorization);
    // Disposes.
    ~RemotePushService();
    RemotePushService(const RemotePushService&) = delete;
    RemotePushService& operator=(const RemotePushService&) = delete;

    Engine::Rx::Observable<Notification> MessageObservable() const;
    // The current token first ("" until one arrives), then each new one.
    Engine::Rx::Observable<std::string> TokenObservable() const;
    std::string Token() const;

    // Adds the handlers when not yet added, then asks the client for the token. Does nothing when
    // push is unavailable; a failure is dropped and the token stays as it was.
    Engine::Task<void> InitializeAsync();

    void OnTokenReceived(const std::string& token);
    // Publishes the notification part; a message without one is ignored.
    void OnMessageReceived(const Engine::Platform::PushMessaging::Message& message);

    // Ends both streams and, when push is available, takes its handlers off the client. Once.
    void Dispose();

private:
    struct State;
    static Engine::Task<void> Initialize(std::shared_ptr<State> state);
    static void AddHandlers(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
};

}  // namespace Tamsine
