/*
 * Keeps a duplex chat stream open and reopens it after a loss, while callers keep using the same
 * queue and subjects. Create makes the first attempt; a one-second watcher then calls StartStream
 * whenever no stream stands and no pause is running. Each start makes its own cancellation source,
 * by which three loops recognise their stream: one passes responses to receiveSubject, one writes
 * requestQueue in order, and one queues keep-alives when sending is idle. A failed read or write,
 * a new access token or a lack of server keep-alives drops the stream and leaves the reopening to
 * the watcher.
 */
#include "app/chat/GrpcChatClient.h"

#include <google/protobuf/util/message_differencer.h>

#include <algorithm>
#include <deque>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subjects.h"
#include "engine/rx/TimeOperators.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Tasks.h"
#include "framework/net/AsyncStreamingCall.h"
#include "framework/net/CallInvoker.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/StreamMethods.h"

namespace Tamsine::Chat {

namespace {

using ChatCall = Brivel::Net::AsyncDuplexStreamingCall<pb::ChatStreamRequest, pb::ChatStreamResponse>;
using Source = std::shared_ptr<Engine::CancellationTokenSource>;

// The start throttle and the keep-alive expiry measure on the monotonic clock: a device clock set
// back or forward must neither keep a dead stream nor drop a live one.
double MonotonicNow() { return Engine::Clocks::RealSeconds(); }

// Idle keep-alives follow the game's own time.
double SceneNow() { return Engine::Time::timeAsDouble(); }

bool IsClientKeepAlive(const pb::ChatStreamRequest& request) {
    return request.action_case() == pb::ChatStreamRequest::kClientKeepAlive;
}

// Accepts null, which is what the first start passes, and leaves a source that is already
// cancelled alone.
void CancelIfNot(const Source& source) {
    if (source && !source->IsCancellationRequested()) source->Cancel();
}

}  // namespace

// The state behind the client. The loops hold it by shared_ptr, so it outlives the client until
// they end; timers and subscriptions hold it weakly, so they don't keep it alive.
struct GrpcChatClient::Core : std::enable_shared_from_this<Core> {
    GetClient getClient;
    Engine::Rx::Observable<pb::AccessToken> accessTokenObs;
    // Starts at 1 for the creator; zero or less means disposed.
    std::int32_t referenceCount = 1;
    std::optional<ChatCall> stream;
    // Belongs to the client, not to one stream: requests still waiting when a stream drops go out
    // on the next one.
    std::deque<pb::ChatStreamRequest> requestQueue;
    // Scene time, while lastKeepAliveTime below is monotonic time; the two must not be compared
    // with each other.
    double lastRequestTimeSec = 0;
    double lastKeepAliveTime = 0;
    // The source of the latest start. It stays set after its stream has gone, so IsCurrent also
    // checks that a stream is there.
    Source cancellation;
    Engine::CompositeDisposable compositeDisposable;
    // Inside compositeDisposable: the one pause timer that can be running.
    std::shared_ptr<Engine::SerialDisposable> pauseTimer = std::make_shared<Engine::SerialDisposable>();
    Engine::Disposable accessTokenSubsDisposable;
    Engine::Disposable keepAliveCheckDisposable;
    bool isConnecting = false;
    // Unset until the first attempt: a first start soon after launch is no quick restart.
    std::optional<double> lastStartTime;
    int retryCount = 0;
    bool canRetry = true;
    Engine::Rx::Subject<pb::ChatStreamResponse> receiveSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> startSubject;

    Core() { compositeDisposable.Add(Engine::Disposable(pauseTimer)); }

    bool IsDisposed() const { return referenceCount <= 0; }

    // True while `run` is the source of the open stream.
    bool IsCurrent(const Source& run) const {
        // Comparing the source as well as the stream tells a loop left over from an earlier stream
        // that the one now open is not its own.
        return stream.has_value() && cancellation == run && !run->IsCancellationRequested();
    }

    // The watcher and the pause timer go first, so that dropping the stream can't be answered by a
    // new start.
    void Shutdown() {
        compositeDisposable.Dispose();
        accessTokenSubsDisposable.Dispose();
        keepAliveCheckDisposable.Dispose();
        CancelIfNot(cancellation);
        DropStream();
    }

    // Cleared before the call is disposed: disposing resumes the loops' pending read and write.
    void DropStream() {
        if (!stream) return;
        auto call = std::move(*stream);
        stream.reset();
        call.Dispose();
    }

    // Starts nothing itself: with the stream gone, the watcher's next tick opens another unless a
    // pause is running.
    void CancelStream() {
        CancelIfNot(cancellation);
        DropStream();
    }

    // Ends one stream from one of its loops. The call is disposed too: the loops' reads and writes
    // take no token, so this is what ends the sibling loop's pending one.
    void FinalizeStream(const Source& run, const ChatCall& call) {
        // A late loop of an earlier run must not clear the stream of a newer one. The reset comes
        // before the cancel, so whatever the cancel resumes already finds the stream gone.
        if (cancellation == run) stream.reset();
        CancelIfNot(run);
        call.Dispose();
    }

    // Counts attempts that follow the previous one within QuickRestartSeconds. If MaxRetryCount
    // were 3, a first attempt would count 0 and pass, quick ones after it would count 1 and 2 and
    // pass, and the next would count 3 and be refused.
    bool CanStart() {
        const double now = MonotonicNow();
        if (lastStartTime && now - *lastStartTime < QuickRestartSeconds)
            ++retryCount;
        else
            retryCount = 0;
        // Set for a refused attempt too, so the gap to the next one is measured from the refusal.
        lastStartTime = now;
        return retryCount < MaxRetryCount;
    }

    // Blocks the watcher for ReconnectSeconds. The retry count is left as it is; CanStart resets
    // it once the gap between attempts is long enough.
    void Pause() {
        canRetry = false;
        std::weak_ptr<Core> weak = weak_from_this();
        pauseTimer->SetDisposable(
            Engine::Rx::Timer(ReconnectSeconds, Engine::Clock::Real).Subscribe([weak](std::int64_t) {
                if (auto core = weak.lock()) core->canRetry = true;
            }));
    }

    void InstallWatcher() {
        std::weak_ptr<Core> weak = weak_from_this();
        compositeDisposable.Add(Engine::Rx::Interval(1, Engine::Clock::Real).Subscribe([weak](std::int64_t) {
            auto core = weak.lock();
            // canRetry is tested here and not in StartStream. A start still waiting for its call
            // is turned away by StartStream itself, before it would count as another attempt.
            if (!core || core->IsDisposed() || core->stream || !core->canRetry) return;
            auto start = StartStream(core);
            start.Forget();
        }));
    }

    void StartExpiryTimer() {
        // Gives the new stream a full expiry period; the time left from the previous stream could
        // end it at the first check.
        lastKeepAliveTime = MonotonicNow();
        std::weak_ptr<Core> weak = weak_from_this();
        keepAliveCheckDisposable =
            Engine::Rx::Interval(KeepAliveCheckIntervalSeconds, Engine::Clock::Real).Subscribe([weak](std::int64_t) {
                auto core = weak.lock();
                // Checked once per interval, so a silent stream may last up to one interval beyond
                // KeepAliveExpiredSeconds.
                if (core && MonotonicNow() - core->lastKeepAliveTime > KeepAliveExpiredSeconds) core->CancelStream();
            });
    }

    // Any request counts as activity, not just keep-alives. The queue test holds it to one waiting
    // keep-alive; without it CheckKeepAlive would add another on each pass until the writer took
    // one.
    bool KeepAliveDue() const {
        return SceneNow() - lastRequestTimeSec >= ClientKeepAliveSeconds &&
               std::none_of(requestQueue.begin(), requestQueue.end(), IsClientKeepAlive);
    }

    // isConnecting holds for the rest of a start, however it ends.
    struct ConnectingScope {
        Core& core;
        explicit ConnectingScope(Core& c) : core(c) { core.isConnecting = true; }
        ~ConnectingScope() { core.isConnecting = false; }
        ConnectingScope(const ConnectingScope&) = delete;
        ConnectingScope& operator=(const ConnectingScope&) = delete;
    };

    static Engine::Task<void> StartStream(std::shared_ptr<Core> self) {
        if (self->stream || self->isConnecting || self->IsDisposed()) co_return;
        if (!self->CanStart()) {
            self->Pause();
            co_return;
        }
        // Taken after the throttle and released on every way out, including the throw below, so a
        // failed start doesn't block the next.
        ConnectingScope connecting(*self);
        // Keep-alives meant for the old stream are dropped; other requests stay in their order.
        std::erase_if(self->requestQueue, IsClientKeepAlive);
        // The old subscription and expiry check act on whichever stream is current, so left
        // running they could cancel the new one.
        self->accessTokenSubsDisposable.Dispose();
        self->keepAliveCheckDisposable.Dispose();
        CancelIfNot(self->cancellation);
        const auto run = std::make_shared<Engine::CancellationTokenSource>();
        // Stored before the wait, so that Shutdown can cancel a start whose call has not arrived
        // yet.
        self->cancellation = run;

        // Held across the wait: the opening runs inside this client core.
        const auto client = self->getClient ? self->getClient() : nullptr;
        if (!client) throw Engine::InvalidOperationException("No server connection to open the chat stream with.");
        auto opening = client->CreateDuplexStream(
            [](const std::shared_ptr<Brivel::Net::CallInvoker>& invoker, Brivel::Net::IHeader& header) {
                return invoker->AsyncDuplexStreamingCall(Brivel::Net::StreamMethods::ChatServiceChatStream,
                                                         Brivel::Net::CallOptions{header.Header(), {}, {}});
            });
        ChatCall call = co_await opening;
        if (run->IsCancellationRequested()) {
            // The last owner left while the call was on its way.
            call.Dispose();
            co_return;
        }
        // Must be set before the loops start: they test IsCurrent and would leave at once without
        // it.
        self->stream = call;

        auto reading = StreamResponse(self, call, run);
        reading.Forget();
        auto sending = RequestUpdate(self, call, run);
        sending.Forget();
        auto producing = CheckKeepAlive(self, run);
        producing.Forget();

        std::weak_ptr<Core> weak = self;
        // A new token doesn't alter the open stream; it drops it, and the watcher opens the next.
        self->accessTokenSubsDisposable = self->accessTokenObs.Subscribe([weak](const pb::AccessToken&) {
            if (auto core = weak.lock()) core->CancelStream();
        });
        // The run may already be over, for instance if a token arrived during the subscription.
        // Then no expiry check starts and no start is announced.
        if (!self->IsCurrent(run)) co_return;
        self->StartExpiryTimer();
        self->startSubject.OnNext(Engine::Rx::Unit::Default());
    }

    // Reads until the run ends, passing each response to the subscribers before the next read.
    static Engine::Task<void> StreamResponse(std::shared_ptr<Core> self, ChatCall call, Source run) {
        const auto reader = call.ResponseStream();
        while (self->IsCurrent(run)) {
            bool more = false;
            bool failed = false;
            auto next = reader.MoveNext();
            try {
                more = co_await next;
            } catch (...) {
                failed = true;
            }
            if (failed) {
                self->FinalizeStream(run, call);
                co_return;
            }
            // Ended well by the server: a failing write or the expiry drops the stream.
            if (!more) co_return;
            // The stream may have been dropped during the wait; what was read from it is then
            // discarded.
            if (!self->IsCurrent(run)) co_return;
            const auto response = reader.Current();
            if (!response) continue;
            // A response of exactly MaxResponseBytes still passes; a larger one is not handed on
            // and costs the stream.
            if (response->ByteSizeLong() > MaxResponseBytes) {
                Engine::Debug::LogWarning("The chat stream sent a response of " + std::to_string(response->ByteSizeLong()) +
                                          " bytes; the stream is restarted.");
                self->FinalizeStream(run, call);
                co_return;
            }
            self->receiveSubject.OnNext(*response);
            // Subscribers run first and may end this run, hence the second test: a stale loop must
            // not refresh the time of another stream. Other responses don't postpone the expiry.
            if (response->action_case() == pb::ChatStreamResponse::kServerKeepAlive && self->IsCurrent(run))
                self->lastKeepAliveTime = MonotonicNow();
        }
    }

    // The one place that writes to the stream: it awaits each write and then the spacing, so
    // writes never overlap and requests leave in queue order.
    static Engine::Task<void> RequestUpdate(std::shared_ptr<Core> self, ChatCall call, Source run) {
        const auto token = run->Token();
        const auto writer = call.RequestStream();
        // Valid for the whole loop because self is held by the coroutine.
        Core* const core = self.get();
        while (!run->IsCancellationRequested()) {
            if (core->requestQueue.empty()) {
                bool cancelled = false;
                auto queued = Engine::Tasks::WaitUntil([core] { return !core->requestQueue.empty(); }, token);
                try {
                    co_await queued;
                } catch (const Engine::OperationCanceledException&) {
                    cancelled = true;
                }
                if (cancelled) co_return;
            }
            // Tested before the request is taken, so that one queued for a dropped stream stays
            // for the next.
            if (!core->IsCurrent(run)) co_return;

            // Taken out before the write, since the queue can change during the wait. From here on
            // Withdraw no longer finds it, unless the write fails.
            auto request = std::move(core->requestQueue.front());
            core->requestQueue.pop_front();
            core->lastRequestTimeSec = SceneNow();
            bool failed = false;
            try {
                auto writing = writer.WriteAsync(request);
                co_await writing;
            } catch (...) {
                failed = true;
            }
            if (failed) {
                // Written again first on the next stream.
                core->requestQueue.push_front(std::move(request));
                core->FinalizeStream(run, call);
                co_return;
            }

            bool cancelled = false;
            auto spacing = Engine::Tasks::Delay(WriteSpacingSeconds, Engine::Clock::Game, token);
            try {
                co_await spacing;
            } catch (const Engine::OperationCanceledException&) {
                cancelled = true;
            }
            if (cancelled) co_return;
        }
    }

    // Only queues keep-alives; RequestUpdate writes them. The idle time carries over between
    // streams, so one opened after a long silence gets a keep-alive soon after its first frame.
    static Engine::Task<void> CheckKeepAlive(std::shared_ptr<Core> self, Source run) {
        const auto token = run->Token();
        Core* const core = self.get();
        bool cancelled = false;
        auto firstFrame = Engine::Tasks::NextFrame(token);
        try {
            co_await firstFrame;
        } catch (const Engine::OperationCanceledException&) {
            cancelled = true;
        }
        while (!cancelled) {
            auto due = Engine::Tasks::WaitUntil([core] { return core->KeepAliveDue(); }, token);
            try {
                co_await due;
            } catch (const Engine::OperationCanceledException&) {
                cancelled = true;
            }
            if (cancelled) break;
            pb::ChatStreamRequest keepAlive;
            keepAlive.set_client_keep_alive(true);
            core->requestQueue.push_back(std::move(keepAlive));
        }
    }
};

std::shared_ptr<GrpcChatClient> GrpcChatClient::Create(GetClient getClient,
                                                       Engine::Rx::Observable<pb::AccessToken> accessTokenObs) {
    std::shared_ptr<GrpcChatClient> client(new GrpcChatClient(std::move(getClient), std::move(accessTokenObs)));
    std::weak_ptr<Core> weak = client->core_;
    auto first = Core::StartStream(client->core_);
    // However the first attempt ends, the watcher restarts what is missing from then on.
    first.OnCompleted([weak] {
        // Loops may still hold the core after disposal, so a successful lock alone doesn't mean
        // that the client is in use.
        if (auto core = weak.lock(); core && !core->IsDisposed()) core->InstallWatcher();
    });
    first.Forget();
    return client;
}

GrpcChatClient::GrpcChatClient(GetClient getClient, Engine::Rx::Observable<pb::AccessToken> accessTokenObs)
    : core_(std::make_shared<Core>()) {
    core_->getClient = std::move(getClient);
    core_->accessTokenObs = std::move(accessTokenObs);
}

// Ends the client however many references are still counted; at zero, a watcher or start that
// still reaches the core does nothing.
GrpcChatClient::~GrpcChatClient() {
    core_->referenceCount = 0;
    core_->Shutdown();
}

// The subject belongs to the core, so a subscription carries on across restarts.
Engine::Rx::Observable<pb::ChatStreamResponse> GrpcChatClient::ReceiveObs() const {
    return core_->receiveSubject.AsObservable();
}

Engine::Rx::Observable<Engine::Rx::Unit> GrpcChatClient::StartObs() const { return core_->startSubject.AsObservable(); }

// Returns at once, with or without a stream; the request waits until RequestUpdate takes it.
void GrpcChatClient::Send(pb::ChatStreamRequest req) { core_->requestQueue.push_back(std::move(req)); }

// Compares by content and removes the first match, so of two equal requests one stays queued.
// False means that none was waiting, as when the writer has already taken it.
bool GrpcChatClient::Withdraw(const pb::ChatStreamRequest& req) {
    auto& queue = core_->requestQueue;
    const auto found = std::find_if(queue.begin(), queue.end(), [&req](const pb::ChatStreamRequest& queued) {
        return google::protobuf::util::MessageDifferencer::Equals(queued, req);
    });
    if (found == queue.end()) return false;
    queue.erase(found);
    return true;
}

// Each call needs a Dispose of its own: with one added owner the count is 2, the first Dispose
// leaves 1 and the stream open, and the second reaches 0 and shuts down.
void GrpcChatClient::AddReferenceCount() { ++core_->referenceCount; }

void GrpcChatClient::Dispose() {
    if (--core_->referenceCount > 0) return;
    // Kept alive through the shutdown: a subscriber told of it may drop this client.
    const auto core = core_;
    core->Shutdown();
}

std::int32_t GrpcChatClient::ReferenceCount() const { return core_->referenceCount; }
bool GrpcChatClient::HasStream() const { return core_->stream.has_value(); }
bool GrpcChatClient::IsConnecting() const { return core_->isConnecting; }
bool GrpcChatClient::CanRetry() const { return core_->canRetry; }
std::size_t GrpcChatClient::QueueSize() const { return core_->requestQueue.size(); }

}  // namespace Tamsine::Chat
