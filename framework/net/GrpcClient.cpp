/*
 * Sends unary calls one by one over a single gRPC channel and turns each outcome into an answer, a
 * held error, a resend or a token refresh. A client announces a request id, Register checks the
 * token and queues the id, Invoke picks the front one, InvokeSingle puts it on the wire, and
 * FinishInvoker routes the result and runs Invoke again. Deliveries and awaits may run code that
 * destroys the core, so methods copy alive_ first and test it before touching members afterwards.
 * Exceptions from subscribers collect in failures_ and are reported at the end of an entry point.
 */
#include "framework/net/GrpcClient.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/tasks/Tasks.h"
#include "framework/net/CallInvoker.h"
#include "framework/net/ChannelFactory.h"
#include "framework/net/CustomInterceptor.h"
#include "framework/net/RequestInvoker.h"
#include "framework/net/RpcClients.h"

namespace Brivel::Net {
namespace {

// Takes out of `list` one occurrence of each id of `taken`, keeping the order of the rest.
template <class List>
void RemoveClearedIds(List& list, const std::vector<std::uint64_t>& taken) {
    if (taken.empty()) return;
    std::unordered_map<std::uint64_t, int> left;
    // Counts matter because an id may occur more than once: taking {5} out of {5, 7, 5, 9} leaves
    // {7, 5, 9}.
    for (auto id : taken) ++left[id];
    List kept;
    for (auto id : list) {
        auto found = left.find(id);
        if (found != left.end() && found->second > 0) {
            --found->second;
            continue;
        }
        kept.push_back(id);
    }
    list = std::move(kept);
}

}  // namespace

template <class F>
void GrpcClient::RunSubscribers(F&& publish) {
    // The flag is copied before the call because publish() may destroy the core, and failures_ may
    // be touched only while the core still exists.
    const auto alive = alive_;
    try {
        publish();
    } catch (...) {
        // A subscriber that destroyed the core has nobody left to report to but the platform.
        if (*alive)
            failures_.push_back(std::current_exception());
        else
            Engine::Tasks::FromException(std::current_exception()).Forget();
    }
}

GrpcClient::GrpcClient(std::string apiAddress, GrpcChannelOptions options, std::shared_ptr<ITime> time,
                       std::shared_ptr<DecorationLogger> logger) {
    // Leaves channel, interceptor and call invoker null. Later methods test for that instead of
    // failing: Register refuses the request and UpdateToken just keeps the refresh operation.
    if (apiAddress.empty()) return;
    if (!time) throw Engine::ArgumentNullException("time");
    this->time = std::move(time);
    this->logger = std::move(logger);
    apiAddress_ = std::move(apiAddress);
    if (options.unaryTimeLimit && options.unaryTimeLimit->count() <= 0)
        throw Engine::ArgumentOutOfRangeException("options", "A unary time limit is longer than zero.");
    channel = CreateChannel(apiAddress_, std::move(options.arguments), std::move(options.interceptors));
    if (!channel) return;
    interceptor = std::make_shared<CustomInterceptor>(this->logger);
    interceptCallInvoker = std::make_shared<CallInvoker>(channel, interceptor, options.unaryTimeLimit);
}

// Coroutines and callbacks that outlive the core share this flag, and the write here is how they
// learn that their `this` is gone.
GrpcClient::~GrpcClient() { *alive_ = false; }

// ---- session control

void GrpcClient::UpdateToken(std::string token, std::int64_t expireToken, UpdateTokenAction updateTokenFunc) {
    updateTokenAction = std::move(updateTokenFunc);
    if (!updateTokenAction) Engine::Debug::LogWarning("update token action is null.");
    if (interceptor) interceptor->UpdateToken(std::move(token), expireToken);
}

void GrpcClient::UpdateCookie(const std::vector<std::string>& cookies) {
    if (interceptor) interceptor->UpdateCookie(cookies);
}

IndexCounter::Scope GrpcClient::NoAuthScope() {
    if (!interceptor) return IndexCounter::Scope();
    // TagNoAuthRequest uses this count up when the call made in the scope registers. Without an
    // interceptor no scope is opened, so nothing is counted.
    ++noAuthScopesUnclaimed_;
    return interceptor->NoAuthScope();
}

// Clearing the pause does not start the queue by itself; the next registration, finished send or
// ResumeError does.
void GrpcClient::PauseRequest(bool pause) { requestStop = pause; }

void GrpcClient::ResumeError(std::uint64_t id) {
    const auto alive = alive_;
    auto held = delayErrors.find(id);
    if (held != delayErrors.end()) {
        // The error is copied and its entry erased before the delivery, since the caller's code
        // may change delayErrors and invalidate the iterator.
        const auto e = held->second;
        delayErrors.erase(held);
        FinishError(id, e, ErrorNotifyRule::Open);
        if (!*alive) return;
    }
    // Runs even when no error was held for the id, so a resume also restarts a queue that stood
    // still because of the pause.
    Invoke();
    if (!*alive) return;
    ReportFailures();
}

void GrpcClient::ClearRequest() {
    const auto alive = alive_;
    const auto cancel = GrpcClientException::CreateCancel("clear");
    // What is pending now. A caller answered here may make a new call at once; that call is not
    // part of this clear and is sent in its turn.
    std::vector<std::uint64_t> held;
    for (const auto& [id, e] : delayErrors) held.push_back(id);
    const auto sending = current;
    const std::vector<std::uint64_t> queued(requestQueue.begin(), requestQueue.end());
    const auto parked = delayRequestQueue;
    const auto clientsNow = clients;

    // Held requests are answered first. Their entries go only after the loop, which is harmless
    // because a delivery under Open does not read delayErrors.
    for (auto id : held) {
        FinishError(id, cancel, ErrorNotifyRule::Open);
        if (!*alive) return;
    }
    for (auto id : held) delayErrors.erase(id);

    // The core does not record which client owns an id, so each client is offered all of them.
    for (const auto& client : clientsNow) {
        for (const auto& record : sending) {
            client->FinishError(record->Id, cancel);
            if (!*alive) return;
        }
        for (auto id : queued) {
            client->FinishError(id, cancel);
            if (!*alive) return;
        }
        for (auto id : parked) {
            client->FinishError(id, cancel);
            if (!*alive) return;
        }
        client->Clear();
        if (!*alive) return;
    }

    for (const auto& record : sending) {
        // Only the record is let go; the subscription of the send stays. Its late completion finds
        // no record in FinishInvoker and merely runs the queue.
        RemoveCurrent(record);
        noAuthRequests_.erase(record->Id);
    }
    // Removes the snapshot's ids instead of emptying the queue. With {4, 6} pending and 9
    // registered by a caller during the answers, {4, 6, 9} becomes {9}.
    RemoveClearedIds(requestQueue, queued);
    RemoveClearedIds(delayRequestQueue, parked);
    for (auto id : queued) noAuthRequests_.erase(id);
    for (auto id : parked) noAuthRequests_.erase(id);
    for (auto id : held) resends_.erase(id);
    for (auto id : queued) resends_.erase(id);
    SetLoading(false);
    if (!*alive) return;
    // Calls registered during the answers may have found the old records still in `current` and
    // stayed queued, so the queue is started here.
    if (!requestQueue.empty() && !requestStop) {
        Invoke();
        if (!*alive) return;
    }
    ReportFailures();
}

Engine::Task<void> GrpcClient::ShutdownAsync() {
    // A repeated call gets the same task and runs none of the steps again.
    if (shutdownDone_) return shutdownDone_->GetTask();
    const auto alive = alive_;
    shutdownDone_.emplace();
    // Taken now so that it can still be returned if one of the steps below destroys the core.
    auto done = shutdownDone_->GetTask();
    // Set before the cancellation, whose callbacks may call back in: from here on Publish is
    // silent and AddClient registers nothing.
    isShutDown_ = true;
    try {
        cancellationTokenSource.Cancel();
    } catch (...) {
        if (!*alive) throw;
        failures_.push_back(std::current_exception());
    }
    if (!*alive) return done;

    const auto cancel = GrpcClientException::CreateCancel("shutdown");
    // These get the "shutdown" cancellation. What is queued, parked or in flight is answered by
    // ClearRequest with "clear".
    std::vector<std::uint64_t> held;
    for (const auto& [id, e] : delayErrors) held.push_back(id);
    for (auto id : held) {
        FinishError(id, cancel, ErrorNotifyRule::Open);
        if (!*alive) return done;
    }
    ClearRequest();
    if (!*alive) return done;
    const auto clientsNow = clients;
    for (const auto& client : clientsNow) {
        client->Clear();
        if (!*alive) return done;
    }

    // Forced, so subscribers get a last false even if the value was false already. It has to come
    // before the property is disposed.
    SetLoading(false, true);
    if (!*alive) return done;
    auto loading = displayLoadingProperty;
    RunSubscribers([&] { loading.Dispose(); });
    if (!*alive) return done;
    requestStop = false;
    systemErrorSubject.Dispose();
    receiveMetaData.Dispose();
    // With sends still on the wire the task stays open, and SendLeftWire completes it when the
    // last of them ends.
    if (!channel || sendsOnWire_ == 0) shutdownDone_->TrySetResult();
    ReportFailures();
    return done;
}

// ---- service clients

void GrpcClient::AddClient(std::shared_ptr<IRpcClient> client) {
    if (!client) throw Engine::ArgumentNullException("client");
    if (isShutDown_) return;
    // A second subscription to the same client would register each of its ids twice.
    if (std::find(clients.begin(), clients.end(), client) != clients.end()) return;
    // Added before subscribing, so that FindRequest and FindClient can already find the owner of
    // the first id announced.
    clients.push_back(client);
    const auto alive = alive_;
    disposable.Add(client->RegisterIdObservable().Subscribe([this, alive](const std::uint64_t& id) {
        if (*alive) Register(id).Forget();
    }));
}

// The flag is used up by the first registration that gets past its token check, and covers that
// one request only.
void GrpcClient::SetNextImmediate() { immediateInvoke = true; }

void GrpcClient::AnswerAfterShutdown(const std::shared_ptr<IRpcClient>& client) {
    // Held weakly because the handler is subscribed to the client's own observable, where a strong
    // pointer could keep the client alive through itself. The core is not captured, so the handler
    // works without it.
    std::weak_ptr<IRpcClient> weak = client;
    disposable.Add(client->RegisterIdObservable().Subscribe([weak](const std::uint64_t& id) {
        if (auto held = weak.lock()) held->FinishError(id, GrpcClientException::CreateCancel("shutdown"));
    }));
}

// The item is stored before AddClient runs. After shutdown AddClient returns without subscribing,
// so a client has either the registering handler or the answering one, not both.
#define BRIVEL_NET_DEFINE_CORE_GETTER(Service)                                                  \
    Service##RpcClient& GrpcClient::Service() {                                                 \
        if (!Service##Item) {                                                                   \
            Service##Item = std::make_shared<Service##RpcClient>(interceptCallInvoker, logger); \
            AddClient(Service##Item);                                                           \
            if (isShutDown_) AnswerAfterShutdown(Service##Item);                                \
        }                                                                                       \
        return *Service##Item;                                                                  \
    }
BRIVEL_NET_RPC_SERVICES(BRIVEL_NET_DEFINE_CORE_GETTER)
#undef BRIVEL_NET_DEFINE_CORE_GETTER

// ---- streams

Engine::Task<void> GrpcClient::OpenStreamAsync(StreamOpener open) {
    const auto alive = alive_;
    if (!channel) throw GrpcClientException(GrpcClientException::CreateOpenChannel()->param);
    const auto token = cancellationTokenSource.Token();
    token.ThrowIfCancellationRequested();
    // Streams do not go through the queue, so they wait for a running refresh here. A failed
    // refresh leaves updateTokenRequest set; the shutdown that follows it cancels the token given
    // to this wait.
    if (updateTokenRequest) {
        // Made before the await: g++ 12 destroys the temporaries of an awaited call twice.
        auto refreshEnded = Engine::Tasks::WaitUntil([this, alive] { return !*alive || !updateTokenRequest; }, token);
        co_await refreshEnded;
        if (!*alive) throw Engine::OperationCanceledException();
    }
    co_await CheckAccessToken();
    // CheckAccessToken returns normally after a failed refresh too, having shut the core down, so
    // the outcome has to be read from isShutDown_.
    if (!*alive || isShutDown_) throw Engine::OperationCanceledException();
    // Opened directly: neither the pause nor a unary send in flight holds a stream back.
    open(interceptCallInvoker, *interceptor);
}

// ---- registration and the token

Engine::Task<void> GrpcClient::Register(std::uint64_t id) {
    const auto alive = alive_;
    if (cancellationTokenSource.IsCancellationRequested()) {
        FinishError(id, GrpcClientException::CreateCancel("shutdown"), ErrorNotifyRule::Open);
        co_return;
    }
    if (!channel) {
        RefuseWithoutChannel(id);
        if (*alive) ReportFailures();
        co_return;
    }
    // Done before the await, because the no-auth scope may be closed by the time the coroutine
    // resumes.
    TagNoAuthRequest(id);
    co_await CheckAccessToken();
    if (!*alive) co_return;
    // A failed refresh has shut the core down, and its clear has answered this request.
    if (cancellationTokenSource.IsCancellationRequested()) co_return;
    // An id that already waits is not queued twice, and it leaves the immediate flag for another
    // request.
    if (std::find(requestQueue.begin(), requestQueue.end(), id) != requestQueue.end()) co_return;
    requestQueue.push_back(id);
    if (immediateInvoke) {
        immediateInvoke = false;
        immediateId = id;
        requestQueue.erase(std::find(requestQueue.begin(), requestQueue.end(), id));
        // Skips Invoke and therefore its test for a send in flight and the pause. Passing false
        // makes InvokeSingle run the queue itself if the send ends at once.
        InvokeSingle(id, false);
        if (!*alive) co_return;
        // Invoke normally updates the loading flag; this path did not go through it.
        SetLoading(CheckDisplayLoading());
    } else if (!requestStop) {
        Invoke();
    }
    if (*alive) ReportFailures();
}

void GrpcClient::TagNoAuthRequest(std::uint64_t id) {
    // A scope is opened for the one call made in it (the refresh's own); a call of a feature
    // registered while that call is on the wire is in the scope too, but is not that call.
    const std::int64_t open = interceptor->NoAuthScopeCount();
    // Scopes that closed without making a call stop counting. With two opened and one closed
    // again, the count falls from 2 to 1; this call claims that one and the next call is not
    // tagged.
    noAuthScopesUnclaimed_ = std::min(noAuthScopesUnclaimed_, std::max<std::int64_t>(open, 0));
    if (noAuthScopesUnclaimed_ == 0) return;
    --noAuthScopesUnclaimed_;
    noAuthRequests_.insert(id);
}

void GrpcClient::RefuseWithoutChannel(std::uint64_t id) {
    const auto alive = alive_;
    const auto e = GrpcClientException::CreateOpenChannel();
    const auto request = FindRequest(id);
    // An unknown request, or one whose rule is Ignore, publishes nothing; the answer below is
    // still attempted.
    if (request && request->Args()->ErrorNotifyRule != ErrorNotifyRule::Ignore) {
        Publish(systemErrorSubject, e);
        if (!*alive) return;
    }
    // Open is passed whatever the request's own rule is, so the error is delivered now and not
    // stored in delayErrors.
    FinishError(id, e, ErrorNotifyRule::Open);
}

Engine::Task<void> GrpcClient::CheckAccessToken() {
    // The refresh operation's own call also comes through here. Returning while a refresh runs
    // keeps that call from starting a second refresh and waiting for it.
    if (updateTokenRequest || !interceptor) co_return;
    // The question is asked for a moment 10000 ms ahead, so at time 50000 it is about 60000. A
    // refresh follows only when TokenAvailable answers true.
    if (!interceptor->TokenAvailable(time->GetCurrentUnixTimestampMillis() + TokenRefreshMarginMillis)) co_return;
    // Without a refresh operation the call goes out with the token it has.
    if (!updateTokenAction) co_return;
    const auto alive = alive_;
    // Set before the operation starts, since the operation may register its call before it first
    // suspends.
    updateTokenRequest = true;
    auto refresh = RunUpdateTokenAction(updateTokenAction);
    const bool refreshed = co_await refresh;
    if (!*alive || isShutDown_) co_return;
    if (refreshed) {
        // Requests parked during the refresh go behind those already queued. The exchange empties
        // the parking list, so none of them is queued twice.
        for (auto parked : std::exchange(delayRequestQueue, {})) requestQueue.push_back(parked);
        updateTokenRequest = false;
        co_return;
    }
    // After a failed refresh the session cannot go on: pending requests are answered with "clear"
    // first, then the core shuts down. updateTokenRequest stays set, so no further refresh starts.
    ClearRequest();
    if (*alive) ShutdownAsync().Forget();
}

Engine::Task<void> GrpcClient::RefreshAfterUnauthenticated(std::uint64_t id, UpdateTokenAction action) {
    const auto alive = alive_;
    auto refresh = RunUpdateTokenAction(std::move(action));
    const bool refreshed = co_await refresh;
    if (!*alive || isShutDown_) co_return;
    if (refreshed) {
        // The request that caused the refresh goes first and the parked ones last: with 7
        // rejected, 12 queued and 8 and 9 parked, the queue becomes {7, 12, 8, 9}.
        requestQueue.push_front(id);
        for (auto parked : std::exchange(delayRequestQueue, {})) requestQueue.push_back(parked);
        updateTokenRequest = false;
        co_return;
    }
    ClearRequest();
    if (*alive) ShutdownAsync().Forget();
}

Engine::Task<bool> GrpcClient::RunUpdateTokenAction(UpdateTokenAction action) {
    // `action` stays in this frame while its task runs: the operation may replace the core's own
    // copy (UpdateToken) before it ends.
    try {
        if (!action) co_return false;
        co_return co_await action();
    } catch (...) {
        // A failure is logged and becomes false, so both callers have a single failure path.
        Engine::Debug::LogException(std::current_exception());
    }
    co_return false;
}

// ---- the queue

void GrpcClient::Invoke() {
    const auto alive = alive_;
    for (;;) {
        if (requestQueue.empty()) {
            // Off, unless a send that wants it is still in flight: one started at once beside
            // the queue, or one started after a clear let go of the record whose late
            // completion runs this.
            SetLoading(CheckDisplayLoading());
            return;
        }
        SetLoading(CheckDisplayLoading());
        // The loading subscribers may have sent, cleared or destroyed things, so the state is read
        // again. If they emptied the queue, another round recomputes the flag before leaving.
        if (!*alive || !current.empty() || requestQueue.empty()) {
            if (*alive && requestQueue.empty()) continue;
            return;
        }
        const auto id = requestQueue.front();
        // Only the front is considered. A request waiting for its back-off therefore holds up
        // those behind it, which keeps the order.
        if (!ResendDue(id)) return;
        requestQueue.pop_front();
        const auto start = InvokeSingle(id, true);
        if (!*alive) return;
        // A dropped or already finished send has no later completion to run the queue, so the loop
        // goes on to the next id. Otherwise it stops: a running send calls Invoke when it ends,
        // and NotSent means sending is impossible now.
        if (start != SendStart::Dropped && start != SendStart::FinishedAtOnce) return;
    }
}

GrpcClient::SendStart GrpcClient::InvokeSingle(std::uint64_t id, bool fromPump) {
    if (cancellationTokenSource.IsCancellationRequested()) return SendStart::NotSent;
    const auto alive = alive_;
    if (Engine::Platform::Reachability::InternetReachability() == Engine::Platform::NetworkReachability::NotReachable) {
        // Back at its own place: calls go out in the order they were made.
        requestQueue.push_front(id);
        // The caller is not answered, because the request stays queued. No timer is set here; the
        // next run of the queue tries again.
        Publish(systemErrorSubject, GrpcClientException::CreateNotReachable());
        return SendStart::NotSent;
    }
    std::shared_ptr<RequestInvoker> record;
    // A record that is still listed for this id is used again, so one id does not get two entries
    // in `current`.
    for (const auto& sending : current) {
        if (sending->Id == id) {
            record = sending;
            break;
        }
    }
    if (!record) {
        auto request = FindRequest(id);
        auto client = FindClient(id);
        // The request was answered or cleared while its id was queued, so the id and its no-auth
        // mark are dropped.
        if (!request || !client) {
            noAuthRequests_.erase(id);
            return SendStart::Dropped;
        }
        record = std::make_shared<RequestInvoker>(id, std::move(request), std::move(client), logger);
        current.push_back(record);
    }

    // A send that ends inside Subscribe (its token was cancelled) has its pump run by the caller's
    // loop instead of inside it, so a long run of such sends does not nest.
    const auto outerId = std::exchange(startingId_, id);
    // The outer values are saved because starts can nest: code run inside Subscribe may start an
    // immediate send. They are put back afterwards.
    const auto outerFinished = std::exchange(startingFinished_, false);
    // These flags are shared with callbacks that may run inside Subscribe or long after this
    // method has returned. onWire turns true only if the send outlives Subscribe, so sendsOnWire_
    // is lowered only for sends that raised it.
    auto onWire = std::make_shared<bool>(false);
    auto ended = std::make_shared<bool>(false);
    auto subscription = std::make_shared<Engine::Disposable>();
    auto started = record->InvokeObservable().Subscribe(
        [this, alive, onWire](const std::uint64_t& finished) {
            if (!*alive) return;
            // Leaving the wire may complete the shutdown task, and whoever awaits it may destroy
            // the core, hence the second test before the result is handled.
            if (std::exchange(*onWire, false)) SendLeftWire();
            if (*alive) FinishInvoker(finished);
        },
        [this, alive, ended, subscription] {
            *ended = true;
            // Empty means the send ended inside Subscribe, before its subscription was added to
            // the composite, so there is nothing to remove.
            if (*alive && !subscription->IsEmpty()) disposable.Remove(*subscription);
        });
    if (!*alive) return SendStart::NotSent;
    const bool finishedHere = startingFinished_;
    startingId_ = outerId;
    startingFinished_ = outerFinished;
    if (!*ended) {
        *onWire = true;
        ++sendsOnWire_;
        *subscription = started;
        disposable.Add(started);
        return SendStart::Sending;
    }
    // FinishInvoker did not run the queue for a send that ended during its start. Inside the pump
    // Invoke's loop makes up for it; an immediate send has to do it here.
    if (finishedHere && !fromPump) {
        Invoke();
        if (!*alive) return SendStart::NotSent;
    }
    return finishedHere ? SendStart::FinishedAtOnce : SendStart::Sending;
}

void GrpcClient::FinishInvoker(std::uint64_t id) {
    const auto alive = alive_;
    std::shared_ptr<RequestInvoker> record;
    for (const auto& sending : current) {
        if (sending->Id == id) {
            record = sending;
            break;
        }
    }
    // No record means a clear let go of this send: its outcome is ignored and only the queue is
    // run.
    if (record) {
        const auto e = record->Exception;
        if (record->Successful && !e) {
            // An error held from an earlier send of this request is out of date now.
            delayErrors.erase(id);
            resends_.erase(id);
            if (!record->HeaderMetadata.empty() || !record->TrailerMetadata.empty()) {
                if (!isShutDown_) {
                    ResponseMetadata metadata{record->HeaderMetadata, record->TrailerMetadata};
                    RunSubscribers([&] { receiveMetaData.OnNext(metadata); });
                }
                if (!*alive) return;
            }
            // The record stays in `current` while the caller's code runs, so a normal call made
            // there is queued and sent only after this one is done.
            record->Finish();
            if (!*alive) return;
            RemoveCurrent(record);
        } else if (record->Successful) {
            // The send succeeded but carries an error: it is delivered or held as the rule says,
            // and neither published nor sent again.
            FinishError(id, e, record->NotifyRule());
            if (!*alive) return;
            RemoveCurrent(record);
        } else if (e && e->StatusCode() == StatusCode::Unauthenticated) {
            FinishUnauthenticated(record);
            if (!*alive) return;
        } else {
            const auto rule = record->NotifyRule();
            if (e && rule != ErrorNotifyRule::Ignore) {
                // Controllable errors have their own stream and are not queued again.
                if (record->ControllableError) {
                    Publish(controllableErrorSubject, e);
                } else {
                    if (e->StatusCode() != StatusCode::Cancelled) {
                        // Queued before publishing, so a subscriber that clears the queue also
                        // reaches this request. Under Open the caller is answered below; if no
                        // client holds the id by then, InvokeSingle drops the entry.
                        requestQueue.push_back(id);
                        if (rule == ErrorNotifyRule::Closed) NoteFailedSend(id);
                    }
                    Publish(systemErrorSubject, e);
                }
                if (!*alive) return;
            }
            if (e) {
                // Ignore silences only the error streams; the caller still gets the error.
                FinishError(id, e, rule);
                if (!*alive) return;
            }
            RemoveCurrent(record);
        }
        // Once no client holds the id, its no-auth mark and back-off have no further use and would
        // only pile up.
        if (!FindClient(id)) {
            noAuthRequests_.erase(id);
            resends_.erase(id);
        }
    }
    if (startingId_ == id) {
        startingFinished_ = true;
    } else {
        Invoke();
        if (!*alive) return;
    }
    ReportFailures();
}

void GrpcClient::FinishUnauthenticated(const std::shared_ptr<RequestInvoker>& record) {
    const auto alive = alive_;
    const auto id = record->Id;
    // The refresh operation's own call waits for no refresh: parked, it would wait for the refresh
    // that waits for it. Without a refresh operation there is nothing to wait for either.
    if (noAuthRequests_.contains(id) || !updateTokenAction) {
        // Open overrides the request's rule, so the caller waiting for this answer gets it now.
        FinishError(id, record->Exception, ErrorNotifyRule::Open);
        if (!*alive) return;
        RemoveCurrent(record);
        return;
    }
    // The queue is not stopped during a refresh, so further sends may be rejected too. They are
    // parked until the running refresh ends.
    if (updateTokenRequest) {
        delayRequestQueue.push_back(id);
        RemoveCurrent(record);
        return;
    }
    updateTokenRequest = true;
    RefreshAfterUnauthenticated(id, updateTokenAction).Forget();
    if (!*alive) return;
    // Removed after the refresh has started: a call the operation registers in that step finds
    // `current` occupied and is queued, and FinishInvoker then sends it.
    RemoveCurrent(record);
}

void GrpcClient::FinishError(std::uint64_t id, const ErrorPointer& e, ErrorNotifyRule rule) {
    // Held until ResumeError delivers it, a later send succeeds or a clear answers it. A further
    // failure replaces the stored error.
    if (rule == ErrorNotifyRule::Closed) {
        // Only a pending request can be answered later.
        if (FindClient(id)) delayErrors[id] = e;
        return;
    }
    // Ids are unique, so one client at most holds it; nothing of the core is touched after the
    // delivery.
    const auto clientsNow = clients;
    for (const auto& client : clientsNow)
        if (client->FinishError(id, e)) return;
}

void GrpcClient::NoteFailedSend(std::uint64_t id) {
    Resend& resend = resends_[id];
    // Successive failures wait 1, 2, 4, 8, 16 and then 30 seconds, where 32 meets the cap.
    // Limiting the exponent to 16 keeps the power small however often the request fails.
    const double wait = std::min(MaxResendDelaySeconds, FirstResendDelaySeconds * std::exp2(std::min(resend.failures, 16)));
    ++resend.failures;
    resend.dueAt = Engine::Clocks::Now(Engine::Clock::Real) + wait;
}

bool GrpcClient::ResendDue(std::uint64_t id) {
    auto found = resends_.find(id);
    if (found == resends_.end()) return true;
    // The request has been answered meanwhile. Saying true lets the pump take the id out, and
    // InvokeSingle drops it.
    if (!FindClient(id)) {
        resends_.erase(found);
        return true;
    }
    // The error processor pauses the queue while it shows the error; its resume sends it again.
    if (requestStop) return false;
    const double now = Engine::Clocks::Now(Engine::Clock::Real);
    if (now >= found->second.dueAt) return true;
    ScheduleResend(found->second.dueAt);
    return false;
}

void GrpcClient::ScheduleResend(double dueAt) {
    // A timer that ends earlier is enough: one due at 10 runs the queue, which finds a request due
    // at 12 and sets the next timer. An earlier due time starts a second timer beside the first.
    if (resendTimerDue_ && *resendTimerDue_ <= dueAt) return;
    resendTimerDue_ = dueAt;
    ResendWhenDue(dueAt).Forget();
}

Engine::Task<void> GrpcClient::ResendWhenDue(double dueAt) {
    const auto alive = alive_;
    const auto token = cancellationTokenSource.Token();
    // The token ends the wait at shutdown, and the coroutine then leaves without touching the
    // core.
    auto waiting = Engine::Tasks::Delay(dueAt - Engine::Clocks::Now(Engine::Clock::Real), Engine::Clock::Real, token);
    try {
        co_await waiting;
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    if (!*alive || isShutDown_) co_return;
    // With two timers running, one may end after a later due time was noted. A timer ending at 12
    // leaves a mark of 15 alone, because that wait is still to come.
    if (resendTimerDue_ && *resendTimerDue_ <= dueAt) resendTimerDue_.reset();
    Invoke();
    if (*alive) ReportFailures();
}

bool GrpcClient::CheckDisplayLoading() {
    // Lookups only: no delivery runs here.
    for (const auto& record : current)
        if (record->DisplayLoading()) return true;
    // Queued requests count as well, so the flag does not flicker between two sends that both want
    // it.
    for (std::size_t i = 0; i < requestQueue.size(); ++i) {
        const auto request = FindRequest(requestQueue[i]);
        if (request && request->Args()->DisplayLoading()) return true;
    }
    return false;
}

std::shared_ptr<IRequest> GrpcClient::FindRequest(std::uint64_t id) {
    for (std::size_t i = 0; i < clients.size(); ++i) {
        std::shared_ptr<IRequest> request;
        if (clients[i]->TryGetRequest(id, request)) return request;
    }
    return nullptr;
}

std::shared_ptr<IRpcClient> GrpcClient::FindClient(std::uint64_t id) {
    for (std::size_t i = 0; i < clients.size(); ++i)
        if (clients[i]->Has(id)) return clients[i];
    return nullptr;
}

void GrpcClient::RemoveCurrent(const std::shared_ptr<RequestInvoker>& record) {
    // The record may be gone already, when a delivery before this call cleared the queue; then
    // nothing happens.
    auto found = std::find(current.begin(), current.end(), record);
    if (found != current.end()) current.erase(found);
}

void GrpcClient::SendLeftWire() {
    if (--sendsOnWire_ == 0 && isShutDown_ && shutdownDone_) shutdownDone_->TrySetResult();
}

// ---- publications

void GrpcClient::SetLoading(bool value, bool force) {
    // Works on a copy, so a subscriber that destroys the core does not destroy the property object
    // being used.
    auto loading = displayLoadingProperty;
    RunSubscribers([&] {
        if (force)
            loading.SetValueAndForceNotify(value);
        else
            loading.SetValue(value);
    });
}

void GrpcClient::Publish(Engine::Rx::Subject<ErrorPointer>& subject, const ErrorPointer& e) {
    if (isShutDown_) return;
    const auto target = subject;
    RunSubscribers([&] { target.OnNext(e); });
}

void GrpcClient::ReportFailures() {
    // The list is taken out first, so the loop touches no member and a failure added meanwhile
    // waits for the next report.
    for (auto& failure : std::exchange(failures_, {})) Engine::Tasks::FromException(failure).Forget();
}

}  // namespace Brivel::Net
