// The client core's cost per unary call, against the in-process local server: sequential Echo
// calls through the core, and the same calls through the bare gRPC stub in its callback form with
// the same hop of the reply to the main thread that a single-threaded app needs (its fair peer),
// plus the bare synchronous stub for reference. Each prints us_per_call.
//
// BM_CoreVsStub runs the core and the callback stub in alternating batches on one server and
// prints core_vs_stub, the ratio of their times per call (goal: at most 1.1). BM_MainThreadHop
// times the hop alone: a job posted from another thread while the main loop waits for work, until
// it runs there (hop_us, the median, goal: at most 20 us; with the 90th percentile and the mean).
#include <benchmark/benchmark.h>

#include <grpcpp/grpcpp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/MainThread.h"
#include "engine/core/TestClock.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/SandboxServiceRpcClient.h"
#include "localserver/Server.h"
#include "proto/sandbox.grpc.pb.h"

namespace {

using namespace Brivel::Net;
using Clock = std::chrono::steady_clock;

constexpr int CallsPerRun = 1000;
constexpr int CallsPerBatch = 200;
constexpr int HopsPerRun = 1000;

class BenchTime final : public ITime {
public:
    std::int64_t GetCurrentUnixTimestampMillis() override {
        return (Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) / (Engine::Clocks::TicksPerSecond / 1000);
    }
};

double Micros(Clock::duration spent) { return std::chrono::duration<double, std::micro>(spent).count(); }

void ReportPerCall(benchmark::State& state, Clock::duration spent, int callsPerIteration = CallsPerRun) {
    const double calls = static_cast<double>(state.iterations()) * callsPerIteration;
    state.counters["us_per_call"] = Micros(spent) / calls;
}

// Echo calls through a core on the server; false when one failed.
class CoreCaller {
public:
    explicit CoreCaller(const std::string& target)
        : core_("http://" + target, {}, std::make_shared<BenchTime>(), nullptr), sandbox_(core_.SandboxService()) {
        request_.set_msg("bench");
    }
    ~CoreCaller() { core_.ShutdownAsync().Forget(); }

    bool Run(int calls) {
        for (int i = 0; i < calls; ++i) {
            auto answer = sandbox_.EchoAsync(request_, args_);
            if (!clock_.PumpUntil([&] { return answer.IsCompleted(); }, 30) || answer.Result().HasError()) return false;
        }
        return true;
    }

private:
    Engine::TestClock clock_;
    GrpcClient core_;
    SandboxServiceRpcClient& sandbox_;
    const std::shared_ptr<const RequestArgs> args_ =
        std::make_shared<const RequestArgs>(RequestFlag::Default, ErrorNotifyRule::Open);
    pb::EchoRequest request_;
};

std::shared_ptr<grpc::Channel> PlainChannel(const std::string& target) {
    grpc::ChannelArguments arguments;
    arguments.SetInt(GRPC_ARG_ENABLE_HTTP_PROXY, 0);
    return grpc::CreateCustomChannel(target, grpc::InsecureChannelCredentials(), arguments);
}

// Echo calls through the generated stub's callback form; each reply is posted to the main thread,
// which waits for it as the app's loop would.
class CallbackStubCaller {
public:
    explicit CallbackStubCaller(const std::string& target) : stub_(pb::SandboxService::NewStub(PlainChannel(target))) {
        request_.set_msg("bench");
    }

    bool Run(int calls) {
        for (int i = 0; i < calls; ++i) {
            grpc::ClientContext context;
            pb::EchoResponse reply;
            bool done = false;
            bool ok = false;
            stub_->async()->Echo(&context, &request_, &reply, [&done, &ok](grpc::Status status) {
                Engine::MainThread::Post([&done, &ok, succeeded = status.ok()] {
                    ok = succeeded;
                    done = true;
                });
            });
            if (!clock_.PumpUntil([&] { return done; }, 30) || !ok) return false;
        }
        return true;
    }

private:
    Engine::TestClock clock_;
    std::unique_ptr<pb::SandboxService::Stub> stub_;
    pb::EchoRequest request_;
};

void BM_EchoThroughTheCore(benchmark::State& state) {
    LocalServer::Server server{LocalServer::ServerOptions{}};
    server.Start();
    {
        CoreCaller core(server.grpcTarget());
        Clock::duration spent{};
        for (auto _ : state) {
            const auto start = Clock::now();
            if (!core.Run(CallsPerRun)) {
                state.SkipWithError("an Echo call through the core failed");
                break;
            }
            spent += Clock::now() - start;
        }
        ReportPerCall(state, spent);
    }
    server.Shutdown();
}
BENCHMARK(BM_EchoThroughTheCore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EchoThroughTheCallbackStub(benchmark::State& state) {
    LocalServer::Server server{LocalServer::ServerOptions{}};
    server.Start();
    {
        CallbackStubCaller stub(server.grpcTarget());
        Clock::duration spent{};
        for (auto _ : state) {
            const auto start = Clock::now();
            if (!stub.Run(CallsPerRun)) {
                state.SkipWithError("an Echo call through the callback stub failed");
                break;
            }
            spent += Clock::now() - start;
        }
        ReportPerCall(state, spent);
    }
    server.Shutdown();
}
BENCHMARK(BM_EchoThroughTheCallbackStub)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EchoThroughTheBareStub(benchmark::State& state) {
    LocalServer::Server server{LocalServer::ServerOptions{}};
    server.Start();
    auto stub = pb::SandboxService::NewStub(PlainChannel(server.grpcTarget()));
    pb::EchoRequest request;
    request.set_msg("bench");

    Clock::duration spent{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < CallsPerRun; ++i) {
            grpc::ClientContext context;
            pb::EchoResponse reply;
            if (!stub->Echo(&context, request, &reply).ok()) {
                state.SkipWithError("an Echo call through the stub failed");
                break;
            }
        }
        spent += Clock::now() - start;
    }
    ReportPerCall(state, spent);
    server.Shutdown();
}
BENCHMARK(BM_EchoThroughTheBareStub)->Unit(benchmark::kMillisecond)->UseRealTime();

// Batches of each in turn on one server, so a drift of the machine's speed hits both alike.
void BM_CoreVsStub(benchmark::State& state) {
    LocalServer::Server server{LocalServer::ServerOptions{}};
    server.Start();
    {
        CoreCaller core(server.grpcTarget());
        CallbackStubCaller stub(server.grpcTarget());
        if (!core.Run(CallsPerBatch) || !stub.Run(CallsPerBatch)) state.SkipWithError("warming up failed");
        Clock::duration coreSpent{}, stubSpent{};
        bool coreFirst = true;
        for (auto _ : state) {
            for (int turn = 0; turn < 2; ++turn) {
                const bool coreTurn = (turn == 0) == coreFirst;
                const auto start = Clock::now();
                const bool ok = coreTurn ? core.Run(CallsPerBatch) : stub.Run(CallsPerBatch);
                (coreTurn ? coreSpent : stubSpent) += Clock::now() - start;
                if (!ok) state.SkipWithError("an Echo call failed");
            }
            coreFirst = !coreFirst;
        }
        const double calls = static_cast<double>(state.iterations()) * CallsPerBatch;
        state.counters["core_us"] = Micros(coreSpent) / calls;
        state.counters["stub_us"] = Micros(stubSpent) / calls;
        state.counters["core_vs_stub"] = Micros(coreSpent) / std::max(Micros(stubSpent), 1e-9);
    }
    server.Shutdown();
}
BENCHMARK(BM_CoreVsStub)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// A worker posts one job at a time while the main thread waits for work; the hop is the time from
// the post to the job running on the main thread.
void BM_MainThreadHop(benchmark::State& state) {
    Engine::TestClock clock;
    std::vector<std::int64_t> allHops;
    for (auto _ : state) {
        std::atomic<int> done{0};
        std::vector<std::int64_t> hops;
        hops.reserve(HopsPerRun);
        std::thread worker([&] {
            for (int i = 0; i < HopsPerRun; ++i) {
                // Let the main loop settle into its wait, as between two replies.
                std::this_thread::sleep_for(std::chrono::microseconds(50));
                const auto sent = Clock::now();
                Engine::MainThread::Post([&, sent] {
                    hops.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - sent).count());
                    done.fetch_add(1, std::memory_order_release);
                });
                while (done.load(std::memory_order_acquire) <= i) std::this_thread::yield();
            }
        });
        clock.PumpUntil([&] { return done.load(std::memory_order_acquire) >= HopsPerRun; }, 60);
        worker.join();
        allHops.insert(allHops.end(), hops.begin(), hops.end());
    }
    if (allHops.empty()) return;
    double total = 0;
    for (auto hop : allHops) total += static_cast<double>(hop);
    std::sort(allHops.begin(), allHops.end());
    const auto at = [&](double share) {
        return static_cast<double>(allHops[static_cast<std::size_t>(share * static_cast<double>(allHops.size() - 1))]) / 1000.0;
    };
    // The hop's own cost is the median: the mean also carries the hops that waited for a
    // processor on a busy machine, and is shown beside it.
    state.counters["hop_us"] = at(0.5);
    state.counters["hop_p90_us"] = at(0.9);
    state.counters["hop_mean_us"] = total / 1000.0 / static_cast<double>(allHops.size());
}
BENCHMARK(BM_MainThreadHop)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
