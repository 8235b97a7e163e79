#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "engine/tasks/Tasks.h"
#include "framework/net/RpcCatalog.h"
#include "framework/net/RpcClients.h"

namespace {

using namespace Brivel::Net;
using LocalServer::RpcOutcome;

const std::vector<std::string> getterOrder = {
    "AchievementService", "ActivityNotifyService", "AuthService",   "AvatarService",  "ChallengeService",
    "ChatService",        "CommentService",        "DevelopService", "FanclubService", "GiftBoxService",
    "HashTagService",     "MasterService",         "MeetUpService", "NewsService",    "PostService",
    "PresentService",     "ProfileService",        "ReportService", "SandboxService", "ShopService",
    "SocialService",      "SystemService",         "TopService",    "TradeService",   "UploadService",
    "UserService",        "UserItemService"};

TEST(RpcCatalogTest, TheTableMatchesTheSchemasAndTheGetterOrder) {
    const auto& catalog = UnaryRpcCatalog();
    ASSERT_EQ(catalog.size(), 132u);
    const auto* pool = google::protobuf::DescriptorPool::generated_pool();

    std::vector<std::string> services;
    std::map<std::string, std::vector<std::string>> rpcsOf;
    for (const auto& row : catalog) {
        SCOPED_TRACE(row.rpcName);
        if (services.empty() || services.back() != row.getter) services.push_back(row.getter);
        const std::string rpc = row.rpcName.substr(row.rpcName.find('.') + 1);
        rpcsOf[row.getter].push_back(rpc);
        EXPECT_EQ(row.rpcName, row.getter + "RpcClient." + rpc);
        EXPECT_EQ(row.path, "/pb." + row.getter + "/" + rpc);
        const auto* service = pool->FindServiceByName("pb." + row.getter);
        ASSERT_NE(service, nullptr);
        const auto* method = service->FindMethodByName(rpc);
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(method->input_type(), row.request);
        EXPECT_EQ(method->output_type(), row.response);
        EXPECT_FALSE(method->client_streaming());
        EXPECT_FALSE(method->server_streaming());
    }
    // Each service once, in getter order.
    EXPECT_EQ(services, getterOrder);

    // Every unary method of every service is in the table, in declaration order; the streaming
    // ones are exactly the three the stream methods name.
    std::set<std::string> streaming;
    for (const auto& getter : getterOrder) {
        const auto* service = pool->FindServiceByName("pb." + getter);
        ASSERT_NE(service, nullptr);
        std::vector<std::string> unary;
        for (int i = 0; i < service->method_count(); ++i) {
            const auto* method = service->method(i);
            if (method->client_streaming() || method->server_streaming())
                streaming.insert(getter + "." + method->name());
            else
                unary.push_back(method->name());
        }
        EXPECT_EQ(rpcsOf[getter], unary) << getter;
    }
    EXPECT_EQ(streaming, (std::set<std::string>{"ActivityNotifyService.ConnectStream", "ChatService.ChatStream",
                                                "SandboxService.EchoStream"}));
}

class RpcClientsTest : public NetTesting::LocalServerTest {
protected:
    void SetUp() override {
        LocalServerTest::SetUp();
        interceptor = std::make_shared<CustomInterceptor>(nullptr);
        invoker = std::make_shared<CallInvoker>(channel, interceptor);
    }

    std::shared_ptr<CustomInterceptor> interceptor;
    std::shared_ptr<CallInvoker> invoker;
};

// Sends one call of every RPC and names the method the server received and the RPC name of the
// answer's error (or "ok").
#define RPC_CLIENTS_TEST_CALL(Service, Rpc, Req, Resp)                                                       \
    {                                                                                                         \
        auto task = Service##Client.Rpc##Async(Req(), std::make_shared<const RequestArgs>(RequestFlag::All)); \
        calls.push_back({"/pb." #Service "/" #Rpc, #Service "RpcClient." #Rpc, [task] {                       \
                             return !task.IsCompleted()      ? std::string("pending")                         \
                                    : task.Result().HasError() ? task.Result().Error->param->rpcName          \
                                                               : std::string("ok");                           \
                         }});                                                                                 \
    }
#define RPC_CLIENTS_TEST_SERVICE(Service)                       \
    Service##RpcClient Service##Client(invoker, nullptr);       \
    NetTesting::SendAtOnce Service##Sender(Service##Client);    \
    BRIVEL_NET_RPCS_##Service(RPC_CLIENTS_TEST_CALL)

TEST_F(RpcClientsTest, EveryRpcGoesToItsOwnMethodAndIsNamedByItsClient) {
    struct Sent {
        std::string path;
        std::string rpcName;
        std::function<std::string()> answer;
    };
    std::vector<Sent> calls;
    BRIVEL_NET_RPC_SERVICES(RPC_CLIENTS_TEST_SERVICE)
    ASSERT_EQ(calls.size(), 132u);
    ASSERT_TRUE(PumpUntil([&] {
        for (const auto& call : calls)
            if (call.answer() == "pending") return false;
        return true;
    }));
    const auto received = script().Calls();
    std::multiset<std::string> paths;
    for (const auto& call : received) paths.insert(call.method);
    for (const auto& call : calls) {
        SCOPED_TRACE(call.path);
        EXPECT_EQ(paths.count(call.path), 1u);
        // Only the sandbox's Echo, the token renewal, the master data and the health check (which
        // need no token) answer; every other RPC has no handler yet or refuses a caller without a token.
        const bool answers = call.path == "/pb.SandboxService/Echo" || call.path == "/pb.AuthService/RefreshAccessToken" ||
                             call.path == "/pb.MasterService/GetMaster" || call.path == "/pb.SystemService/HealthCheck";
        EXPECT_EQ(call.answer(), answers ? "ok" : call.rpcName);
    }
}

TEST_F(RpcClientsTest, AResponseReachesItsCallerWithTheHeaderAndTrailer) {
    RpcOutcome outcome;
    outcome.trailingMetadata = {{"master-checksum", "abc"}};
    script().Enqueue("/pb.SandboxService/Echo", outcome);
    SandboxServiceRpcClient client(invoker, nullptr);
    NetTesting::SendAtOnce sender(client);
    pb::EchoRequest request;
    request.set_msg("hello");
    auto task = client.EchoAsync(request, std::make_shared<const RequestArgs>());
    Pump(task);
    const auto& result = task.Result();
    ASSERT_FALSE(result.HasError()) << result.Error->ToString();
    EXPECT_EQ(result.Result->msg(), "hello");
    ASSERT_TRUE(result.Trailer.has_value());
    EXPECT_EQ(*result.Trailer, (Metadata{{"master-checksum", "abc"}}));
    EXPECT_TRUE(result.Header.has_value());
    // The request went out as given.
    auto received = script().CallsOf("/pb.SandboxService/Echo");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].request->SerializeAsString(), request.SerializeAsString());
    EXPECT_FALSE(client.Has(sender.registered.at(0)));
}

TEST_F(RpcClientsTest, TheReportRpcKeepsItsLowerCaseName) {
    ReportServiceRpcClient client(invoker, nullptr);
    NetTesting::SendAtOnce sender(client);
    auto task = client.reportAsync(pb::ReportRequest());
    Pump(task);
    ASSERT_TRUE(task.Result().HasError());
    EXPECT_EQ(task.Result().Error->param->rpcName, "ReportServiceRpcClient.report");
    EXPECT_EQ(script().Calls().at(0).method, "/pb.ReportService/report");
}

TEST_F(RpcClientsTest, ACallWhoseTokenFiresInFlightEndsAsACancellation) {
    RpcOutcome held;
    held.hold = true;
    script().Enqueue("/pb.SandboxService/EchoAuth", held);
    SandboxServiceRpcClient client(invoker, nullptr);
    NetTesting::SendAtOnce sender(client);
    Engine::CancellationTokenSource source;
    auto task = client.EchoAuthAsync(pb::EchoRequest(), std::make_shared<const RequestArgs>(source.Token()));
    ASSERT_TRUE(PumpUntil([&] { return script().HeldCount() == 1; }));
    source.Cancel();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.Result().Cancelled());
    EXPECT_EQ(task.Result().Error->MessageCode(), "request_cancelled");
    EXPECT_EQ(task.Result().Error->param->rpcName, "SandboxServiceRpcClient.EchoAuth");
    ASSERT_EQ(sender.failures.size(), 1u);
    EXPECT_EQ(sender.failures[0].Route(), FailureRoute::Cancellation);
}

TEST_F(RpcClientsTest, ContinuationsMayCallAgainOrClearTheCallBeingDelivered) {
    SandboxServiceRpcClient client(invoker, nullptr);
    NetTesting::SendAtOnce sender(client);
    int answersOfFirst = 0;
    bool firstPendingInside = false;
    Engine::Task<RpcResult<pb::EchoResponse>> second;
    auto caller = Engine::Tasks::Create([&]() -> Engine::Task<void> {
        pb::EchoRequest request;
        request.set_msg("first");
        auto result = co_await client.EchoAsync(request, std::make_shared<const RequestArgs>());
        ++answersOfFirst;
        EXPECT_FALSE(result.HasError());
        // Still pending: the core has not seen the completion yet.
        firstPendingInside = client.Has(sender.registered.at(0));
        request.set_msg("second");
        second = client.EchoAsync(request, std::make_shared<const RequestArgs>());
        // The call being delivered is cleared from inside its own delivery.
        client.Clear();
    });
    Pump(caller);
    EXPECT_EQ(answersOfFirst, 1);
    EXPECT_TRUE(firstPendingInside);
    EXPECT_FALSE(client.Has(sender.registered.at(0)));
    // The clear took the second call with it; its caller was answered once.
    ASSERT_EQ(sender.registered.size(), 2u);
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_TRUE(second.Result().Cancelled());
    // Its late response, if any, reaches nobody.
    clock.PumpUntil([] { return false; }, 0.2);
    EXPECT_EQ(answersOfFirst, 1);
}

TEST_F(RpcClientsTest, TheClientAndItsChannelMayGoInsideTheDelivery) {
    auto client = std::make_unique<SandboxServiceRpcClient>(invoker, nullptr);
    std::vector<std::uint64_t> ids;
    auto subscription = client->RegisterIdObservable().Subscribe([&](const std::uint64_t& id) { ids.push_back(id); });
    bool delivered = false;
    auto caller = Engine::Tasks::Create([&]() -> Engine::Task<void> {
        auto result = co_await client->EchoAsync(pb::EchoRequest(), std::make_shared<const RequestArgs>());
        delivered = !result.HasError();
        // Everything that made the call goes while the call is still being delivered.
        subscription.Dispose();
        client.reset();
        invoker.reset();
        channel.reset();
    });
    ASSERT_EQ(ids.size(), 1u);
    auto sent = client->InvokeAsync(ids[0]);
    Pump(sent);
    EXPECT_TRUE(delivered);
    EXPECT_TRUE(sent.IsCompletedSuccessfully());
    EXPECT_TRUE(caller.IsCompletedSuccessfully());
}

}  // namespace
