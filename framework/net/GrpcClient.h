#pragma once

#include <grpcpp/support/channel_arguments.h>
#include <grpcpp/support/client_interceptor.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/net/ErrorNotifyRule.h"
#include "framework/net/GrpcClientException.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/IRpcClient.h"
#include "framework/net/ITime.h"
#include "framework/net/Metadata.h"

namespace grpc {
class Channel;
}

namespace Brivel {
class DecorationLogger;
}

namespace Brivel::Net {

class CallInvoker;
class CustomInterceptor;
class IRequest;
class RequestInvoker;

// What a core's channel is opened with: gRPC's channel arguments, client interceptors of the
// channel itself, which see each call below the core's own interceptor, and the time limit of
// every unary call, counted from when it goes on the wire (none: no deadline). Streams get none.
struct GrpcChannelOptions {
    grpc::ChannelArguments arguments;
    std::vector<std::unique_ptr<grpc::experimental::ClientInterceptorFactoryInterface>> interceptors;
    std::optional<std::chrono::milliseconds> unaryTimeLimit;
};

// The one object per server session through which every server call passes. It sends the
// registered unary requests strictly one at a time in queue order, refreshes the access token
// before it expires and after an unauthenticated answer, routes every outcome to its caller and
// to the two error streams, drives the loading flag, lets the session pause, resume and clear the
// queue, opens streams, and shuts down.
//
// Every publication and delivery runs the subscriber's or caller's code inside it, and that code
// may call back into the core (pause, clear, register a call, shut down): the core walks
// snapshots and looks a send record up again after each. A subscriber's exception does not stop
// the core: the steps go on, and the exception reaches the platform's unobserved-exception
// handler afterwards. Main-thread object; the core may be destroyed with work pending, which then
// reaches nobody.
class GrpcClient final : public IGrpcClient {
public:
    // The refresh operation the account authentication hands over with the token: true when a new
    // token has been installed.
    using UpdateTokenAction = std::function<Engine::Task<bool>()>;
    // A token expiring this soon after the check is refreshed first.
    static constexpr std::int64_t TokenRefreshMarginMillis = 10000;
    // A request held under ErrorNotifyRule::Closed after a system error is sent again this long
    // after its failure, doubling with each further failure up to the most; never while paused.
    static constexpr double FirstResendDelaySeconds = 1;
    static constexpr double MaxResendDelaySeconds = 30;

    // Without an address, or with one the safe channel form refuses, the core has no channel: it
    // answers every request at once with the open-channel error.
    GrpcClient(std::string apiAddress, GrpcChannelOptions options, std::shared_ptr<ITime> time,
               std::shared_ptr<DecorationLogger> logger);
    ~GrpcClient() override;
    GrpcClient(const GrpcClient&) = delete;
    GrpcClient& operator=(const GrpcClient&) = delete;

    // --- session control

    // Keeps `updateTokenFunc` as the refresh operation (warning when there is none), then hands the
    // token and its expiry (Unix milliseconds) to the interceptor.
    void UpdateToken(std::string token, std::int64_t expireToken, UpdateTokenAction updateTokenFunc);
    void UpdateCookie(const std::vector<std::string>& cookies);
    IndexCounter::Scope NoAuthScope() override;
    // While paused a new registration only queues; a finished send still starts the next one.
    void PauseRequest(bool pause);
    bool RequestPaused() const { return requestStop; }
    // Delivers the error held for `id`, if any, and runs the queue, paused or not.
    void ResumeError(std::uint64_t id);
    // Answers everything pending with the "clear" cancellation. A call already on the wire runs on;
    // its answer reaches nobody.
    void ClearRequest();
    // Ends the core: everything pending is answered, nothing is sent or published any more. The
    // task completes once no send of this core is still on the wire (at once without a channel).
    Engine::Task<void> ShutdownAsync();
    bool IsShutDown() const { return isShutDown_; }
    const std::string& ApiAddress() const { return apiAddress_; }

    // The current value first, then every change.
    Engine::Rx::Observable<bool> DisplayLoadingObservable() const { return displayLoadingProperty; }
    // The response header and trailer of every successful call that has an entry in either.
    Engine::Rx::Observable<ResponseMetadata> OnReceiveMetaData() const { return receiveMetaData; }
    Engine::Rx::Observable<std::shared_ptr<const GrpcClientException>> SystemErrorObservable() const {
        return systemErrorSubject;
    }
    Engine::Rx::Observable<std::shared_ptr<const GrpcClientException>> ControllableErrorOnlyObservable() const {
        return controllableErrorSubject;
    }

    // --- service clients

    // Registers a client once; nothing after shutdown.
    void AddClient(std::shared_ptr<IRpcClient> client);
    // The next registered request is sent at once, beside a send in flight and paused or not.
    void SetNextImmediate();

    // Each creates its client on first use and registers it. After shutdown a new client is not
    // registered, and a request given to it is answered at once with the shutdown cancellation.
#define BRIVEL_NET_DECLARE_CORE_GETTER(Service) Service##RpcClient& Service() override;
    BRIVEL_NET_RPC_SERVICES(BRIVEL_NET_DECLARE_CORE_GETTER)
#undef BRIVEL_NET_DECLARE_CORE_GETTER

protected:
    Engine::Task<void> OpenStreamAsync(StreamOpener open) override;

private:
    using ErrorPointer = std::shared_ptr<const GrpcClientException>;
    enum class SendStart { Sending, Dropped, FinishedAtOnce, NotSent };

    Engine::Task<void> Register(std::uint64_t id);
    Engine::Task<void> CheckAccessToken();
    Engine::Task<void> RefreshAfterUnauthenticated(std::uint64_t id, UpdateTokenAction action);
    // Runs the refresh operation; a missing one, one that throws or one cancelled reports false.
    static Engine::Task<bool> RunUpdateTokenAction(UpdateTokenAction action);
    void Invoke();
    SendStart InvokeSingle(std::uint64_t id, bool fromPump);
    void FinishInvoker(std::uint64_t id);
    void FinishUnauthenticated(const std::shared_ptr<RequestInvoker>& record);
    void FinishError(std::uint64_t id, const ErrorPointer& e, ErrorNotifyRule rule);
    void TagNoAuthRequest(std::uint64_t id);
    void NoteFailedSend(std::uint64_t id);
    // Whether the pump may send `id` now: false for a held request waiting for the resume or for
    // its back-off, which then runs the pump when it has passed.
    bool ResendDue(std::uint64_t id);
    void ScheduleResend(double dueAt);
    Engine::Task<void> ResendWhenDue(double dueAt);
    void RefuseWithoutChannel(std::uint64_t id);
    bool CheckDisplayLoading();
    std::shared_ptr<IRequest> FindRequest(std::uint64_t id);
    std::shared_ptr<IRpcClient> FindClient(std::uint64_t id);
    void RemoveCurrent(const std::shared_ptr<RequestInvoker>& record);
    // Runs a publication or delivery; a subscriber's exception is kept for ReportFailures, so the
    // steps after it still run.
    template <class F>
    void RunSubscribers(F&& publish);
    void SetLoading(bool value, bool force = false);
    void Publish(Engine::Rx::Subject<ErrorPointer>& subject, const ErrorPointer& e);
    void ReportFailures();
    // After shutdown a getter's new client answers its requests with the shutdown cancellation.
    void AnswerAfterShutdown(const std::shared_ptr<IRpcClient>& client);
    void SendLeftWire();

    std::shared_ptr<ITime> time;
    std::shared_ptr<DecorationLogger> logger;
    std::shared_ptr<grpc::Channel> channel;
    std::shared_ptr<CustomInterceptor> interceptor;
    std::shared_ptr<CallInvoker> interceptCallInvoker;
    std::vector<std::shared_ptr<IRpcClient>> clients;
    bool requestStop = false;
    std::vector<std::shared_ptr<RequestInvoker>> current;
    std::deque<std::uint64_t> requestQueue;
    std::vector<std::uint64_t> delayRequestQueue;
    bool updateTokenRequest = false;
    bool immediateInvoke = false;
    std::uint64_t immediateId = 0;
    UpdateTokenAction updateTokenAction;
    std::map<std::uint64_t, ErrorPointer> delayErrors;
    Engine::CancellationTokenSource cancellationTokenSource;
    Engine::CompositeDisposable disposable;
    std::string apiAddress_;
    bool isShutDown_ = false;
    Engine::Rx::ReactiveProperty<bool> displayLoadingProperty{false};
    Engine::Rx::Subject<ResponseMetadata> receiveMetaData;
    Engine::Rx::Subject<ErrorPointer> systemErrorSubject;
    Engine::Rx::Subject<ErrorPointer> controllableErrorSubject;

#define BRIVEL_NET_DECLARE_CORE_CLIENT_FIELD(Service) std::shared_ptr<Service##RpcClient> Service##Item;
    BRIVEL_NET_RPC_SERVICES(BRIVEL_NET_DECLARE_CORE_CLIENT_FIELD)
#undef BRIVEL_NET_DECLARE_CORE_CLIENT_FIELD

    // Requests registered first in a newly opened no-auth scope: the refresh operation's own calls.
    std::set<std::uint64_t> noAuthRequests_;
    // Held requests that failed with a system error: how often, and when the next send may go.
    struct Resend {
        int failures = 0;
        double dueAt = 0;
    };
    std::map<std::uint64_t, Resend> resends_;
    std::optional<double> resendTimerDue_;
    // No-auth scopes opened whose call has not registered yet.
    std::int64_t noAuthScopesUnclaimed_ = 0;
    // The send whose outcome InvokeSingle is starting; its pump runs in the caller's loop.
    std::uint64_t startingId_ = 0;
    bool startingFinished_ = false;
    // Sends of this core still on the wire, and the shutdown waiting for them.
    int sendsOnWire_ = 0;
    std::optional<Engine::TaskCompletionSource<void>> shutdownDone_;
    std::vector<std::exception_ptr> failures_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Brivel::Net
