#pragma once

#include <functional>
#include <memory>

#include "engine/rx/Observable.h"
#include "proto/activity_notify.pb.h"
#include "proto/auth.pb.h"

namespace Brivel::Net {
class IGrpcClient;
}

namespace Tamsine::Activity {

// Keeps ActivityNotifyService/ConnectStream open for the signed-in user and publishes every
// notification summary pushed on it. It repairs the stream itself: a restart when the keep-alives
// stop for more than two minutes, when reading fails and on every new access token; three starts
// less than five seconds apart are the most, then it tries again ten seconds later. Everything
// runs on the main loop. Main-thread object.
class GrpcActivityClient {
public:
    using GetClient = std::function<std::shared_ptr<Brivel::Net::IGrpcClient>()>;

    static constexpr double KeepAliveCheckIntervalSeconds = 10;
    static constexpr double KeepAliveExpiredSeconds = 120;
    static constexpr double ReconnectSeconds = 10;
    static constexpr double QuickRestartSeconds = 5;
    static constexpr int MaxRetryCount = 3;

    // Nothing starts until Initialize.
    GrpcActivityClient(GetClient getClient, Engine::Rx::Observable<pb::AccessToken> accessTokenObs);
    ~GrpcActivityClient();
    GrpcActivityClient(const GrpcActivityClient&) = delete;
    GrpcActivityClient& operator=(const GrpcActivityClient&) = delete;

    // One value per summary event, in arrival order.
    Engine::Rx::Observable<pb::NotifySummary> ReceiveObs() const;

    // (Re)starts the stream; callers never wait. A no-op while a start is in progress. A start
    // without a client core fails as an unobserved error and leaves the client stopped.
    void Initialize();
    // Stops everything; Initialize may start the client again.
    void Dispose();

    bool IsInitializing() const;
    // A call is open (it may have ended on the server's side).
    bool HasStream() const;

private:
    struct Core;
    std::shared_ptr<Core> core_;
};

}  // namespace Tamsine::Activity
