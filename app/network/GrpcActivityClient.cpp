/*
 * Keeps one server stream of activity notices open and passes its summaries to subscribers. A
 * start stops the previous run, opens a call, leaves a reader coroutine on it and arms a watch
 * that starts over when keep-alives stop or a new access token arrives. Each run has its own
 * cancellation source, by which late coroutines notice that they have been stopped or replaced.
 * Starts that follow each other too quickly are put off by a timer.
 */
#include "app/network/GrpcActivityClient.h"

#include <exception>
#include <optional>
#include <utility>

#include "app/network/proto/EmptyExtension.h"
#include "engine/core/Clock.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subjects.h"
#include "engine/rx/TimeOperators.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/net/AsyncStreamingCall.h"
#include "framework/net/CallInvoker.h"
#include "framework/net/IGrpcClient.h"
#include "framework/net/StreamMethods.h"

namespace Tamsine::Activity {

namespace {

using NotifyCall = Brivel::Net::AsyncServerStreamingCall<pb::NotifyStream>;

// Keep-alive ages and the restart rate run on real time since start-up: a change of the device's
// clock can neither keep a dead stream alive nor force restarts.
double NowActivity() { return Engine::Clocks::Now(Engine::Clock::Real); }

}  // namespace

// Shared so that work in progress can outlast the client: a start holds the core strongly, while
// timers, subscriptions and the reader hold it weakly and end once it is gone.
struct GrpcActivityClient::Core : std::enable_shared_from_this<Core> {
    GetClient getClient;
    Engine::Rx::Observable<pb::AccessToken> accessTokenObs;
    std::optional<NotifyCall> stream;
    double lastKeepAliveTime = 0;
    std::shared_ptr<Engine::CancellationTokenSource> cancellation;
    std::unique_ptr<Engine::CompositeDisposable> compositeDisposable = std::make_unique<Engine::CompositeDisposable>();
    bool isInitializing = false;
    // Not touched by Stop, so subscribers keep receiving across restarts.
    Engine::Rx::Subject<pb::NotifySummary> receiveSubject;
    double lastStartTime = 0;
    int retryCount = 0;

    void Stop() {
        // Cancelled before the call is disposed: the reader woken by the disposal then sees its
        // run ended. In the other order it could take the broken read for a failure and start
        // again.
        if (cancellation && !cancellation->IsCancellationRequested()) cancellation->Cancel();
        // Swapped out first: disposing may reach back into this client.
        auto old = std::exchange(compositeDisposable, std::make_unique<Engine::CompositeDisposable>());
        old->Dispose();
        if (stream) {
            // Taken out of the field first, so a Stop reached from within Dispose finds no stream
            // to dispose again.
            auto call = std::move(*stream);
            stream.reset();
            call.Dispose();
        }
    }

    // Counts starts that come less than QuickRestartSeconds after the previous try and refuses
    // once MaxRetryCount such tries have come in a row. A refused try also moves lastStartTime, so
    // the gap is measured from the latest try; a long enough gap sets the count back to 0.
    bool CanStart() {
        const double now = NowActivity();
        if (now - lastStartTime < QuickRestartSeconds)
            ++retryCount;
        else
            retryCount = 0;
        lastStartTime = now;
        return retryCount < MaxRetryCount;
    }

    void Initialize() {
        // A request made while a start is under way is dropped, not queued.
        if (isInitializing) return;
        auto start = InitializeAsync(shared_from_this());
        start.Forget();
    }

    // Clears isInitializing however the start ends.
    struct InitializingScope {
        Core& core;
        explicit InitializingScope(Core& c) : core(c) { core.isInitializing = true; }
        ~InitializingScope() { core.isInitializing = false; }
    };

    static Engine::Task<void> InitializeAsync(std::shared_ptr<Core> self) {
        self->Stop();
        std::weak_ptr<Core> weak = self;
        if (!self->CanStart()) {
            // Added after Stop has put a fresh composite in place, so a later Stop or start also
            // removes this pending timer.
            self->compositeDisposable->Add(
                Engine::Rx::Timer(ReconnectSeconds, Engine::Clock::Real).Subscribe([weak](std::int64_t) {
                    if (auto core = weak.lock()) core->Initialize();
                }));
            co_return;
        }
        std::shared_ptr<Engine::CancellationTokenSource> run;
        bool cancelled = false;
        {
            InitializingScope initializing(*self);
            // Set before opening, so the new run is not judged by the age of the old one's last
            // keep-alive. Time spent opening counts towards the limit.
            self->lastKeepAliveTime = NowActivity();
            auto opening = StartStream(self, run);
            try {
                co_await opening;
            } catch (const Engine::OperationCanceledException&) {
                cancelled = true;
            }
            // A start stopped meanwhile arms nothing: a disposed client stays stopped.
            if (!cancelled && !run->IsCancellationRequested()) self->InstallWatch();
        }
        // A run stopped by Stop ends here as cancelled and does not restart, even if its opening
        // was cancelled too. Only a cancellation from elsewhere reaches the next line.
        if (run->IsCancellationRequested()) throw Engine::OperationCanceledException();
        // Has to stay outside the block above: while InitializingScope is alive, Initialize
        // returns without doing anything.
        if (cancelled) self->Initialize();
    }

    void InstallWatch() {
        // The core owns these subscriptions, so a strong reference in them would form a cycle and
        // keep it alive.
        std::weak_ptr<Core> weak = weak_from_this();
        compositeDisposable->Add(Engine::Rx::Interval(KeepAliveCheckIntervalSeconds, Engine::Clock::Real)
                                     .Subscribe([weak](std::int64_t) {
                                         auto core = weak.lock();
                                         // Looked at once per check interval, so a dead stream can
                                         // be noticed up to one interval late. The locked core
                                         // stays valid although Initialize disposes the very
                                         // subscription that is running.
                                         if (core && NowActivity() - core->lastKeepAliveTime > KeepAliveExpiredSeconds)
                                             core->Initialize();
                                     }));
        // The header is read only when a call opens, so a new token takes a new call.
        compositeDisposable->Add(accessTokenObs.Subscribe([weak](const pb::AccessToken&) {
            if (auto core = weak.lock()) core->Initialize();
        }));
    }

    // Opens the call of a new run, whose source it stores in `run` before its first wait.
    static Engine::Task<void> StartStream(std::shared_ptr<Core> self,
                                          std::shared_ptr<Engine::CancellationTokenSource>& run) {
        // The caller awaits this coroutine, which keeps the variable behind run alive throughout.
        if (self->cancellation && !self->cancellation->IsCancellationRequested()) self->cancellation->Cancel();
        run = std::make_shared<Engine::CancellationTokenSource>();
        self->cancellation = run;
        auto client = self->getClient ? self->getClient() : nullptr;
        if (!client) throw Engine::InvalidOperationException("No client core to open the activity stream with.");
        // Own copy of the source: during the wait self->cancellation may come to belong to a newer
        // run.
        const auto ownRun = run;
        auto opening = client->CreateStream(
            [](const std::shared_ptr<Brivel::Net::CallInvoker>& invoker, Brivel::Net::IHeader& header) {
                return invoker->AsyncServerStreamingCall(Brivel::Net::StreamMethods::ActivityNotifyServiceConnectStream,
                                                         Brivel::Net::CallOptions{header.Header(), {}, {}},
                                                         EmptyExtension::Default());
            });
        NotifyCall call;
        try {
            call = co_await opening;
        } catch (const Engine::OperationCanceledException&) {
            if (self->stream) self->stream->Dispose();
            self->stream.reset();
            throw;
        }
        if (ownRun->IsCancellationRequested()) {
            // Stopped while opening: this call is not ours to keep.
            call.Dispose();
            co_return;
        }
        self->stream = call;
        // Passed on as a weak reference, so an open stream does not keep the core alive.
        auto reading = StreamResponse(self, call, ownRun);
        reading.Forget();
    }

    static Engine::Task<void> StreamResponse(std::weak_ptr<Core> weak, NotifyCall call,
                                             std::shared_ptr<Engine::CancellationTokenSource> run) {
        const auto reader = call.ResponseStream();
        while (true) {
            bool more = false;
            bool failed = false;
            auto next = reader.MoveNext();
            try {
                more = co_await next;
            } catch (...) {
                failed = true;
            }
            // Our own stop ends the loop quietly, as a cancelled task.
            if (run->IsCancellationRequested()) throw Engine::OperationCanceledException();
            // A broken read starts the stream over; that start's Stop also cancels this run.
            if (failed) {
                if (auto core = weak.lock()) core->Initialize();
                co_return;
            }
            // A normal end by the server does not restart here. With no more keep-alives coming,
            // the watch does so once the age passes KeepAliveExpiredSeconds.
            if (!more) co_return;
            // Locked only after a message has come, and let go before the next wait.
            auto core = weak.lock();
            if (!core) co_return;
            const auto message = reader.Current();
            if (!message) continue;
            switch (message->event_case()) {
                case pb::NotifyStream::kKeepAlive:
                    // Only keep-alive messages refresh the age; summaries do not count as a sign
                    // of life.
                    core->lastKeepAliveTime = NowActivity();
                    break;
                case pb::NotifyStream::kSummary:
                    // A subscriber may stop the client from here; the run check after the next
                    // read then ends the loop.
                    core->receiveSubject.OnNext(message->summary());
                    break;
                default:
                    break;
            }
        }
    }
};

GrpcActivityClient::GrpcActivityClient(GetClient getClient, Engine::Rx::Observable<pb::AccessToken> accessTokenObs)
    : core_(std::make_shared<Core>()) {
    core_->getClient = std::move(getClient);
    core_->accessTokenObs = std::move(accessTokenObs);
}

// A start still waiting holds the core, finds its run cancelled and arms no watch.
GrpcActivityClient::~GrpcActivityClient() { core_->Stop(); }

Engine::Rx::Observable<pb::NotifySummary> GrpcActivityClient::ReceiveObs() const {
    return core_->receiveSubject.AsObservable();
}

void GrpcActivityClient::Initialize() { core_->Initialize(); }
// Leaves the subject open and the core usable, so Initialize can start the stream again
// afterwards.
void GrpcActivityClient::Dispose() { core_->Stop(); }
bool GrpcActivityClient::IsInitializing() const { return core_->isInitializing; }
bool GrpcActivityClient::HasStream() const { return core_->stream.has_value(); }

}  // namespace Tamsine::Activity
