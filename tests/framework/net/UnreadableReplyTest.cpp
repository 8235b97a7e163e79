/*
 * Sends real calls to a local gRPC server that replies either with bytes that do not decode or
 * with no message, and checks that the caller gets an error, not an empty response. The first test
 * works on the bare invoker and reads the exception and the call status. The second goes through
 * GrpcClient and also checks which error stream publishes the failure. Both run once for each
 * reply case and pump the test clock until the asynchronous work is complete.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/TestClock.h"
#include "engine/platform/NetworkReachability.h"
#include "framework/net/CallInvoker.h"
#include "framework/net/ChannelFactory.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/RpcException.h"
#include "framework/net/SandboxServiceRpcClient.h"
#include "proto/sandbox.pb.h"
#include "tests/support/CaseName.h"
#include "tests/support/GenericGrpcServer.h"

namespace {

using namespace Brivel::Net;
using ErrorPointer = std::shared_ptr<const GrpcClientException>;

// The invoker test passes this descriptor by hand; the test through the core uses the client's own
// EchoAsync instead.
const Method<pb::EchoRequest, pb::EchoResponse> echo(MethodType::Unary, "pb.SandboxService", "Echo");

class WallTime final : public ITime {
public:
    std::int64_t GetCurrentUnixTimestampMillis() override {
        // Ticks since the Unix epoch are divided by the ticks in one millisecond, and integer
        // division drops the rest: at 1000 ticks per millisecond, 2999 ticks give 2.
        return (Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) / (Engine::Clocks::TicksPerSecond / 1000);
    }
};

// An OK answer whose body does not decode, and one with no message at all.
struct ReplyCase {
    const char* name;
    Testing::GenericGrpcServer::Answer answer;
    StatusCode status;
};

const std::vector<ReplyCase>& ReplyCases() {
    // Built on first use and then kept, so the returned reference stays valid for the suite that
    // is instantiated from it.
    static const std::vector<ReplyCase> cases{
        {"Undecodable", Testing::GenericGrpcServer::Garbage, StatusCode::Internal},
        {"NoMessage", Testing::GenericGrpcServer::NoMessage, StatusCode::Unimplemented},
    };
    return cases;
}

class UnreadableReplyTest : public ::testing::TestWithParam<ReplyCase> {
protected:
    // Reachability is shared by the whole process, so it is reset on both sides of a test to keep
    // a failed call from affecting its neighbours.
    void SetUp() override { Engine::Platform::Reachability::Reset(); }
    void TearDown() override { Engine::Platform::Reachability::Reset(); }

    Engine::TestClock clock;
    // GoogleTest sets the parameter before it constructs the fixture, so a member initializer may
    // already read it.
    Testing::GenericGrpcServer server{GetParam().answer};
};

TEST_P(UnreadableReplyTest, TheCallFailsInsteadOfDeliveringAnEmptyMessage) {
    auto channel = CreateChannel("http://" + server.target());
    ASSERT_NE(channel, nullptr);
    CallInvoker invoker(channel);
    pb::EchoRequest request;
    request.set_msg("hello");
    auto call = invoker.AsyncUnaryCall(echo, {}, request);
    auto response = call.ResponseAsync();
    // The wait is bounded by 30, so a call that never ends fails the test here instead of hanging
    // it.
    ASSERT_TRUE(clock.PumpUntil([&] { return response.IsCompleted(); }, 30));
    ASSERT_TRUE(response.IsFaulted());
    try {
        // An exception of another type passes the catch below and is reported by GoogleTest as a
        // failure.
        std::rethrow_exception(response.Exception());
    } catch (const RpcException& failed) {
        EXPECT_EQ(failed.StatusCode(), GetParam().status);
        EXPECT_FALSE(failed.Detail().empty());
    }
    EXPECT_EQ(call.GetStatus().StatusCode, GetParam().status);
}

// Through the core the failure is mapped and routed as any failed call: a controllable error
// for a call that may not be retried, a system error for one that may.
TEST_P(UnreadableReplyTest, TheCoreHandsTheCallerAnErrorAndPublishesIt) {
    struct Route {
        RequestFlag flag;
        const char* stream;
    };
    for (const Route route : {Route{RequestFlag::None, "controllable"}, Route{RequestFlag::Retryable, "system"}}) {
        SCOPED_TRACE(route.stream);
        // Each route gets a fresh client and a fresh list, so the second pass can't see an error
        // published in the first.
        GrpcClient core("http://" + server.target(), {}, std::make_shared<WallTime>(), nullptr);
        std::vector<std::string> published;
        auto system = core.SystemErrorObservable().Subscribe([&](const ErrorPointer&) { published.push_back("system"); });
        auto controllable = core.ControllableErrorOnlyObservable().Subscribe(
            [&](const ErrorPointer&) { published.push_back("controllable"); });
        pb::EchoRequest request;
        request.set_msg("hello");
        auto args = std::make_shared<const RequestArgs>(route.flag, ErrorNotifyRule::Open);
        auto answer = core.SandboxService().EchoAsync(request, args);
        ASSERT_TRUE(clock.PumpUntil([&] { return answer.IsCompleted(); }, 30));
        const auto result = answer.Result();
        ASSERT_TRUE(result.HasError());
        EXPECT_EQ(result.Result, nullptr);
        EXPECT_EQ(result.Error->StatusCode(), GetParam().status);
        EXPECT_EQ(result.Error->MessageCode(), "system_err");
        // Comparing the whole list shows that the error was published once and on one stream only.
        EXPECT_EQ(published, std::vector<std::string>{route.stream});
        system.Dispose();
        controllable.Dispose();
        // The shutdown is pumped to its end before the client goes out of scope at the end of the
        // pass.
        auto shutdown = core.ShutdownAsync();
        ASSERT_TRUE(clock.PumpUntil([&] { return shutdown.IsCompleted(); }, 30));
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, UnreadableReplyTest, ::testing::ValuesIn(ReplyCases()),
                         [](const ::testing::TestParamInfo<ReplyCase>& info) {
                             return Engine::Testing::CaseName(info.param.name);
                         });

}  // namespace
