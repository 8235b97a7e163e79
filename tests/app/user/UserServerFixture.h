/*
 * Gives each test its own local server and a client core signed in to it, so models are tested
 * with real calls. `SetUp` starts the server before building the core, because the core needs its
 * address. `core` lasts the whole test, while `session` is a second handle to it that a test may
 * drop to stand for a missing client. Answers arrive only while the test clock is pumped, which
 * `Await` and `Settle` take care of.
 */
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/tasks/Task.h"
#include "framework/net/FanclubServiceRpcClient.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "localserver/RpcScript.h"
#include "localserver/Server.h"
#include "localserver/SocialStore.h"

namespace UserServerFixtures {

class WallTimeOfUserFixture final : public Brivel::Net::ITime {
public:
    std::int64_t GetCurrentUnixTimestampMillis() override {
        // Ticks since the Unix epoch divided by the ticks in one millisecond; the integer division
        // drops any part of a millisecond.
        return (Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) / (Engine::Clocks::TicksPerSecond / 1000);
    }
};

// A local server and a client core signed in as its test user ("test-user"); `session` is what
// the models' client getters give.
class UserServerFixture : public ::testing::Test {
protected:
    static constexpr const char* accessToken = "user-fixture-token";
    static constexpr const char* self = "test-user";

    void SetUp() override {
        LocalServer::ServerOptions options;
        options.testToken = accessToken;
        server = std::make_unique<LocalServer::Server>(options);
        server->Start();
        core = std::make_shared<Brivel::Net::GrpcClient>("http://" + server->grpcTarget(),
                                                         Brivel::Net::GrpcChannelOptions{},
                                                         std::make_shared<WallTimeOfUserFixture>(), nullptr);
        // The token has to equal `options.testToken` above, which ties the calls to the server's
        // test user.
        core->UpdateToken(accessToken, INT64_MAX / 2, []() -> Engine::Task<bool> { co_return false; });
        session = core;
    }
    // The shutdown is pumped to its end while the server is still running, and only then are the
    // core and the server let go.
    void TearDown() override {
        session.reset();
        auto ending = core->ShutdownAsync();
        clock.PumpUntil([&] { return ending.IsCompleted(); }, 30);
        core.reset();
        server->Shutdown();
    }

    // Takes the task by value, so callers move theirs in.
    template <class T>
    T Await(Engine::Task<T> task) {
        EXPECT_TRUE(clock.PumpUntil([&] { return task.IsCompleted(); }, 30)) << "no answer in time";
        return task.Result();
    }
    // Lets every call sent so far be answered and handled: the core sends one call at a time, so
    // once a later call has its answer the earlier ones have theirs.
    void Settle() {
        // The probe goes through `core`, so it works even after a test has reset `session`. It is
        // recorded as a `Leave` call, which matters to tests that count calls.
        pb::LeaveFanclubRequest probe;
        probe.set_target_mid("settle-probe");
        Engine::Task<Brivel::Net::RpcResult<pb::LeaveFanclubResponse>> sent = core->FanclubService().LeaveAsync(
            probe, std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::AllowDuplicate,
                                                                    Brivel::Net::ErrorNotifyRule::Ignore,
                                                                    Engine::CancellationToken{}));
        Await(std::move(sent));
        clock.AdvanceFrames(3);
        // The condition is never true, so this pumps for the whole span and lets late handlers
        // run.
        clock.PumpUntil([] { return false; }, 0.02);
    }
    std::size_t CallsOf(const std::string& method) { return server->rpcScript().CallsOf(method).size(); }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::unique_ptr<LocalServer::Server> server;
    std::shared_ptr<Brivel::Net::GrpcClient> core;
    std::shared_ptr<Brivel::Net::GrpcClient> session;
};

}  // namespace UserServerFixtures
