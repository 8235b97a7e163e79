#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LocalServerFixture.h"
#include "localserver/RpcScript.h"
#include "localserver/Server.h"
#include "proto/giftbox.grpc.pb.h"
#include "proto/sandbox.grpc.pb.h"

namespace {

using namespace LocalServer;
using namespace std::chrono_literals;

const std::string echoPath = "/pb.SandboxService/Echo";

bool WaitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

class RpcScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Start();
        channel = LocalServerTesting::LoopbackChannel(server.grpcTarget());
        sandbox = pb::SandboxService::NewStub(channel);
    }
    void TearDown() override { server.Shutdown(); }

    grpc::Status Echo(const std::string& text, pb::EchoResponse* reply = nullptr, grpc::ClientContext* given = nullptr) {
        grpc::ClientContext own;
        auto& context = given ? *given : own;
        context.set_deadline(std::chrono::system_clock::now() + 30s);
        pb::EchoRequest request;
        request.set_msg(text);
        pb::EchoResponse ignored;
        return sandbox->Echo(&context, request, reply ? reply : &ignored);
    }

    RpcScript& script() { return server.rpcScript(); }

    Server server;
    std::shared_ptr<grpc::Channel> channel;
    std::unique_ptr<pb::SandboxService::Stub> sandbox;
};

TEST_F(RpcScriptTest, OutcomesAnswerTheNextCallsOfTheirMethodInOrder) {
    RpcOutcome denied;
    denied.code = grpc::StatusCode::PERMISSION_DENIED;
    denied.detail = R"({"id":"AccountSuspended","message":"m"})";
    RpcOutcome unavailable;
    unavailable.code = grpc::StatusCode::UNAVAILABLE;
    unavailable.detail = "later";
    script().Enqueue(echoPath, denied);
    script().Enqueue(echoPath, unavailable);
    // Another method's outcome is not used up by these calls.
    script().Enqueue("/pb.SandboxService/EchoAuth", denied);

    auto first = Echo("one");
    EXPECT_EQ(first.error_code(), grpc::StatusCode::PERMISSION_DENIED);
    EXPECT_EQ(first.error_message(), denied.detail);
    auto second = Echo("two");
    EXPECT_EQ(second.error_code(), grpc::StatusCode::UNAVAILABLE);
    EXPECT_EQ(second.error_message(), "later");
    pb::EchoResponse reply;
    EXPECT_TRUE(Echo("three", &reply).ok());
    EXPECT_EQ(reply.msg(), "three");
}

TEST_F(RpcScriptTest, AnOutcomeAddsMetadataToTheServicesOwnAnswer) {
    RpcOutcome outcome;
    outcome.initialMetadata = {{"set-cookie", "a=1"}, {"set-cookie", "b=2"}};
    outcome.trailingMetadata = {{"master-checksum", "abc"}};
    script().Enqueue(echoPath, outcome);
    grpc::ClientContext context;
    pb::EchoResponse reply;
    ASSERT_TRUE(Echo("hi", &reply, &context).ok());
    EXPECT_EQ(reply.msg(), "hi");
    std::vector<std::string> cookies;
    for (auto [it, end] = context.GetServerInitialMetadata().equal_range("set-cookie"); it != end; ++it)
        cookies.emplace_back(it->second.data(), it->second.size());
    EXPECT_EQ(cookies, (std::vector<std::string>{"a=1", "b=2"}));
    auto checksum = context.GetServerTrailingMetadata().find("master-checksum");
    ASSERT_NE(checksum, context.GetServerTrailingMetadata().end());
    EXPECT_EQ(std::string(checksum->second.data(), checksum->second.size()), "abc");
}

TEST_F(RpcScriptTest, EntriesForTheNextAnswerAddUpAndSkipAFailure) {
    const auto valuesOf = [](const std::multimap<grpc::string_ref, grpc::string_ref>& entries, const std::string& key) {
        std::vector<std::string> values;
        for (auto [it, end] = entries.equal_range(key); it != end; ++it) values.emplace_back(it->second.data(), it->second.size());
        return values;
    };
    RpcOutcome failure;
    failure.code = grpc::StatusCode::INTERNAL;
    RpcOutcome own;
    own.initialMetadata = {{"set-cookie", "own=0"}};
    script().Enqueue(echoPath, failure);
    script().Enqueue(echoPath, own);
    script().AddToNextAnswer(echoPath, {{"set-cookie", "a=1"}}, {});
    script().AddToNextAnswer(echoPath, {{"set-cookie", "b=2"}, {"x-other", ""}}, {{"master-checksum", "c1"}});

    grpc::ClientContext failed;
    EXPECT_EQ(Echo("failed", nullptr, &failed).error_code(), grpc::StatusCode::INTERNAL);
    EXPECT_TRUE(valuesOf(failed.GetServerInitialMetadata(), "set-cookie").empty());

    grpc::ClientContext normal;
    ASSERT_TRUE(Echo("normal", nullptr, &normal).ok());
    EXPECT_EQ(valuesOf(normal.GetServerInitialMetadata(), "set-cookie"), (std::vector<std::string>{"own=0", "a=1", "b=2"}));
    EXPECT_EQ(valuesOf(normal.GetServerInitialMetadata(), "x-other"), (std::vector<std::string>{""}));
    EXPECT_EQ(valuesOf(normal.GetServerTrailingMetadata(), "master-checksum"), (std::vector<std::string>{"c1"}));

    // Used up: an answer the script says nothing about carries none of them.
    grpc::ClientContext after;
    ASSERT_TRUE(Echo("after", nullptr, &after).ok());
    EXPECT_TRUE(valuesOf(after.GetServerInitialMetadata(), "set-cookie").empty());
    EXPECT_TRUE(valuesOf(after.GetServerTrailingMetadata(), "master-checksum").empty());
}

TEST_F(RpcScriptTest, AServiceWithoutAHandlerIsScriptedAndRecordedLikeAnyOther) {
    auto gifts = pb::GiftBoxService::NewStub(channel);
    auto call = [&](pb::GetGiftBoxHistoryResponse& reply) {
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + 30s);
        context.AddMetadata("cookie", "b=2");
        context.AddMetadata("authorization", "Bearer t");
        context.AddMetadata("cookie", "a=1");
        pb::GetGiftBoxHistoryRequest request;
        request.set_offset_id("17");
        return gifts->GetGiftBoxHistoryList(&context, request, &reply);
    };
    RpcOutcome outcome;
    outcome.code = grpc::StatusCode::FAILED_PRECONDITION;
    outcome.detail = "scripted";
    script().Enqueue("/pb.GiftBoxService/GetGiftBoxHistoryList", outcome);
    pb::GetGiftBoxHistoryResponse reply;
    auto scripted = call(reply);
    EXPECT_EQ(scripted.error_code(), grpc::StatusCode::FAILED_PRECONDITION);
    EXPECT_EQ(scripted.error_message(), "scripted");
    EXPECT_EQ(call(reply).error_code(), grpc::StatusCode::UNIMPLEMENTED);

    const auto calls = script().Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "/pb.GiftBoxService/GetGiftBoxHistoryList");
    ASSERT_NE(calls[0].request, nullptr);
    const auto& request = dynamic_cast<const pb::GetGiftBoxHistoryRequest&>(*calls[0].request);
    EXPECT_EQ(request.offset_id(), "17");
    // Ordered by key, the entries of one key in the order sent.
    LocalServer::MetadataEntries ours;
    for (const auto& entry : calls[0].metadata)
        if (entry.first == "cookie" || entry.first == "authorization") ours.push_back(entry);
    EXPECT_EQ(ours, (LocalServer::MetadataEntries{{"authorization", "Bearer t"}, {"cookie", "b=2"}, {"cookie", "a=1"}}));
    EXPECT_EQ(script().CallsOf(echoPath).size(), 0u);
}

TEST_F(RpcScriptTest, AHeldCallAnswersWhenReleasedOrWhenItsCallerCancels) {
    RpcOutcome held;
    held.hold = true;
    script().Enqueue(echoPath, held);
    script().Enqueue(echoPath, held);

    grpc::Status released;
    std::thread first([&] { released = Echo("first"); });
    ASSERT_TRUE(WaitFor([&] { return script().HeldCount(echoPath) == 1; }));
    EXPECT_EQ(script().HeldCount(), 1u);
    EXPECT_TRUE(script().Release(echoPath));
    first.join();
    EXPECT_TRUE(released.ok());
    EXPECT_EQ(script().HeldCount(), 0u);

    grpc::ClientContext cancelled;
    grpc::Status gone;
    std::thread second([&] { gone = Echo("second", nullptr, &cancelled); });
    ASSERT_TRUE(WaitFor([&] { return script().HeldCount(echoPath) == 1; }));
    cancelled.TryCancel();
    second.join();
    EXPECT_EQ(gone.error_code(), grpc::StatusCode::CANCELLED);
    EXPECT_TRUE(WaitFor([&] { return script().HeldCount() == 0; }));
    EXPECT_FALSE(script().Release(echoPath));
}

TEST_F(RpcScriptTest, AReleaseBeforeTheCallArrivesLiftsTheHold) {
    RpcOutcome held;
    held.hold = true;
    held.code = grpc::StatusCode::ABORTED;
    held.detail = "after the hold";
    script().Enqueue(echoPath, held);
    EXPECT_TRUE(script().Release(echoPath));
    EXPECT_FALSE(script().Release(echoPath));
    // Not held, but the rest of the outcome stands.
    EXPECT_EQ(Echo("x").error_code(), grpc::StatusCode::ABORTED);
}

TEST_F(RpcScriptTest, AHeldCallFailsUnavailableWhenTheServerStops) {
    RpcOutcome held;
    held.hold = true;
    script().Enqueue(echoPath, held);
    grpc::Status status;
    std::thread caller([&] { status = Echo("x"); });
    ASSERT_TRUE(WaitFor([&] { return script().HeldCount() == 1; }));
    server.Shutdown();
    caller.join();
    EXPECT_EQ(status.error_code(), grpc::StatusCode::UNAVAILABLE);
}

TEST_F(RpcScriptTest, ResetForgetsOutcomesAndTheRecord) {
    RpcOutcome denied;
    denied.code = grpc::StatusCode::PERMISSION_DENIED;
    script().Enqueue(echoPath, denied);
    ASSERT_FALSE(Echo("x").ok());
    script().Enqueue(echoPath, denied);
    script().Reset();
    EXPECT_EQ(script().CallCount(), 0u);
    EXPECT_TRUE(Echo("y").ok());
    ASSERT_EQ(script().CallCount(), 1u);
    EXPECT_EQ(dynamic_cast<const pb::EchoRequest&>(*script().Calls()[0].request).msg(), "y");
}

// A sandbox whose Echo notes whether its answer is scripted, as a handler with effects would ask.
class AskingSandbox final : public pb::SandboxService::Service {
public:
    explicit AskingSandbox(RpcScript& script) : script_(script) {}
    grpc::Status Echo(grpc::ServerContext* context, const pb::EchoRequest* request, pb::EchoResponse* reply) override {
        asked.push_back(script_.AnswersInstead(*context));
        reply->set_msg(request->msg());
        return grpc::Status::OK;
    }
    std::vector<bool> asked;

private:
    RpcScript& script_;
};

// Builds a server of one sandbox service behind the script's interceptor.
std::unique_ptr<grpc::Server> StartScriptedSandbox(RpcScript& script, pb::SandboxService::Service& sandbox,
                                                   std::unique_ptr<pb::SandboxService::Stub>& stub) {
    grpc::ServerBuilder builder;
    int port = 0;
    builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
    builder.RegisterService(&sandbox);
    std::vector<std::unique_ptr<grpc::experimental::ServerInterceptorFactoryInterface>> interceptors;
    interceptors.push_back(script.CreateInterceptorFactory());
    builder.experimental().SetInterceptorCreators(std::move(interceptors));
    auto server = builder.BuildAndStart();
    if (server) stub = pb::SandboxService::NewStub(LocalServerTesting::LoopbackChannel("127.0.0.1:" + std::to_string(port)));
    return server;
}

TEST(RpcScriptHandlerTest, AHandlerLearnsThatItsAnswerIsScripted) {
    RpcScript script;
    AskingSandbox sandbox(script);
    std::unique_ptr<pb::SandboxService::Stub> stub;
    auto server = StartScriptedSandbox(script, sandbox, stub);
    ASSERT_NE(server, nullptr);

    RpcOutcome failing;
    failing.code = grpc::StatusCode::INTERNAL;
    RpcOutcome metadataOnly;
    metadataOnly.trailingMetadata = {{"x-note", "1"}};
    script.Enqueue(echoPath, failing);
    script.Enqueue(echoPath, metadataOnly);
    for (int i = 0; i < 3; ++i) {
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + 30s);
        pb::EchoResponse reply;
        stub->Echo(&context, pb::EchoRequest(), &reply);
    }
    server->Shutdown();
    // Only the call whose status is replaced; a call with metadata only keeps the handler's answer.
    EXPECT_EQ(sandbox.asked, (std::vector<bool>{true, false, false}));
}

// A sandbox whose Echo releases its own method while the call is between taking its outcome
// and answering, as a test releasing right after a call went out can.
class ReleasingSandbox final : public pb::SandboxService::Service {
public:
    explicit ReleasingSandbox(RpcScript& script) : script_(script) {}
    grpc::Status Echo(grpc::ServerContext*, const pb::EchoRequest* request, pb::EchoResponse* reply) override {
        released = script_.Release(echoPath);
        heldWhileHandling = script_.HeldCount(echoPath);
        reply->set_msg(request->msg());
        return grpc::Status::OK;
    }
    bool released = false;
    std::size_t heldWhileHandling = 99;

private:
    RpcScript& script_;
};

TEST(RpcScriptHandlerTest, AReleaseAfterTheCallTookItsHoldButBeforeItAnswersIsNotLost) {
    RpcScript script;
    ReleasingSandbox sandbox(script);
    std::unique_ptr<pb::SandboxService::Stub> stub;
    auto server = StartScriptedSandbox(script, sandbox, stub);
    ASSERT_NE(server, nullptr);
    RpcOutcome held;
    held.hold = true;
    script.Enqueue(echoPath, held);

    grpc::ClientContext context;
    context.set_deadline(std::chrono::system_clock::now() + 10s);
    pb::EchoRequest request;
    request.set_msg("x");
    pb::EchoResponse reply;
    const auto status = stub->Echo(&context, request, &reply);
    server->Shutdown();
    EXPECT_TRUE(sandbox.released);
    // Not counted as held before it starts to answer.
    EXPECT_EQ(sandbox.heldWhileHandling, 0u);
    EXPECT_TRUE(status.ok()) << status.error_message();
    EXPECT_EQ(reply.msg(), "x");
    EXPECT_EQ(script.HeldCount(), 0u);
}

}  // namespace
