// The client core's cost per unary call: 1,000 sequential Echo calls through the core against the
// in-process local server, and the same calls through the bare gRPC stub on a channel of its own.
// Each prints us_per_call.
#include <benchmark/benchmark.h>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/TestClock.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/SandboxServiceRpcClient.h"
#include "localserver/Server.h"
#include "proto/sandbox.grpc.pb.h"

namespace {

using namespace Brivel::Net;

constexpr int CallsPerRun = 1000;

class BenchTime final : public ITime {
public:
    std::int64_t GetCurrentUnixTimestampMillis() override {
        return (Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) / (Engine::Clocks::TicksPerSecond / 1000);
    }
};

void ReportPerCall(benchmark::State& state, std::chrono::steady_clock::duration spent) {
    const double calls = static_cast<double>(state.iterations()) * CallsPerRun;
    state.counters["us_per_call"] = std::chrono::duration<double, std::micro>(spent).count() / calls;
}

void BM_EchoThroughTheCore(benchmark::State& state) {
    Engine::TestClock clock;
    LocalServer::Server server{LocalServer::ServerOptions{}};
    server.Start();
    GrpcClient core("http://" + server.grpcTarget(), {}, std::make_shared<BenchTime>(), nullptr);
    auto& sandbox = core.SandboxService();
    const auto args = std::make_shared<const RequestArgs>(RequestFlag::Default, ErrorNotifyRule::Open);
    pb::EchoRequest request;
    request.set_msg("bench");

    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < CallsPerRun; ++i) {
            auto answer = sandbox.EchoAsync(request, args);
            if (!clock.PumpUntil([&] { return answer.IsCompleted(); }, 30) || answer.Result().HasError()) {
                state.SkipWithError("an Echo call through the core failed");
                break;
            }
        }
        spent += std::chrono::steady_clock::now() - start;
    }
    ReportPerCall(state, spent);
    core.ShutdownAsync().Forget();
    server.Shutdown();
}
BENCHMARK(BM_EchoThroughTheCore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EchoThroughTheBareStub(benchmark::State& state) {
    LocalServer::Server server{LocalServer::ServerOptions{}};
    server.Start();
    grpc::ChannelArguments arguments;
    arguments.SetInt(GRPC_ARG_ENABLE_HTTP_PROXY, 0);
    auto stub = pb::SandboxService::NewStub(
        grpc::CreateCustomChannel(server.grpcTarget(), grpc::InsecureChannelCredentials(), arguments));
    pb::EchoRequest request;
    request.set_msg("bench");

    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < CallsPerRun; ++i) {
            grpc::ClientContext context;
            pb::EchoResponse reply;
            if (!stub->Echo(&context, request, &reply).ok()) {
                state.SkipWithError("an Echo call through the stub failed");
                break;
            }
        }
        spent += std::chrono::steady_clock::now() - start;
    }
    ReportPerCall(state, spent);
    server.Shutdown();
}
BENCHMARK(BM_EchoThroughTheBareStub)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
