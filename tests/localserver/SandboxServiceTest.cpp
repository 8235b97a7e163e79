#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "LocalServerFixture.h"
#include "localserver/SandboxServiceHandler.h"
#include "localserver/Server.h"
#include "proto/sandbox.grpc.pb.h"

namespace {

using namespace LocalServer;
using namespace std::chrono_literals;

class SandboxServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<ManualServerClock>();
        ServerOptions options;
        options.clock = clock;
        server = std::make_unique<Server>(options);
        server->Start();
        stub = pb::SandboxService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
    }
    void TearDown() override { server->Shutdown(); }

    static void WithDeadline(grpc::ClientContext& context) {
        context.set_deadline(std::chrono::system_clock::now() + 10s);
    }

    grpc::Status EchoAuth(const std::string& authorization, pb::EchoResponse& reply, const std::string& text = "secret echo") {
        grpc::ClientContext context;
        WithDeadline(context);
        if (!authorization.empty()) context.AddMetadata("authorization", authorization);
        pb::EchoRequest request;
        request.set_msg(text);
        return stub->EchoAuth(&context, request, &reply);
    }

    std::shared_ptr<ManualServerClock> clock;
    std::unique_ptr<Server> server;
    std::unique_ptr<pb::SandboxService::Stub> stub;
};

TEST_F(SandboxServiceTest, ListensOnLoopbackPortsOfItsOwnChoosing) {
    EXPECT_GT(server->grpcPort(), 0);
    EXPECT_GT(server->httpPort(), 0);
    EXPECT_NE(server->grpcPort(), server->httpPort());
    EXPECT_EQ(server->ReadyLine(), "grpc=127.0.0.1:" + std::to_string(server->grpcPort()) +
                                       " http=127.0.0.1:" + std::to_string(server->httpPort()));
}

TEST_F(SandboxServiceTest, EchoAnswersTheText) {
    const std::vector<std::string> texts = {"hello", "", "\xe3\x81\x93\xe3\x82\x93\xe3\x81\xab\xe3\x81\xa1\xe3\x81\xaf",
                                            std::string(100000, 'x')};
    for (const auto& text : texts) {
        grpc::ClientContext context;
        WithDeadline(context);
        pb::EchoRequest request;
        request.set_msg(text);
        pb::EchoResponse reply;
        auto status = stub->Echo(&context, request, &reply);
        ASSERT_TRUE(status.ok()) << status.error_message();
        EXPECT_EQ(reply.msg(), text);
    }
}

TEST_F(SandboxServiceTest, EchoStreamAnswersTheTextSeveralTimes) {
    grpc::ClientContext context;
    WithDeadline(context);
    pb::EchoRequest request;
    request.set_msg("again");
    auto reader = stub->EchoStream(&context, request);
    std::vector<std::string> replies;
    pb::EchoResponse reply;
    while (reader->Read(&reply)) replies.push_back(reply.msg());
    auto status = reader->Finish();
    ASSERT_TRUE(status.ok()) << status.error_message();
    EXPECT_EQ(replies, std::vector<std::string>(SandboxServiceHandler::StreamReplies, "again"));
    EXPECT_GT(replies.size(), 1u);
}

TEST_F(SandboxServiceTest, EchoAuthRefusesCallsWithoutAValidBearerToken) {
    auto issued = server->tokens().IssueToken("user-1", 60s);
    struct Case {
        const char* name;
        std::string authorization;
        const char* errorId;
    };
    const Case cases[] = {
        {"no metadata", "", "Unauthenticated"},
        {"not a bearer token", "Basic " + issued.token, "Unauthenticated"},
        {"scheme in lower case", "bearer " + issued.token, "Unauthenticated"},
        {"token alone", issued.token, "Unauthenticated"},
        {"unknown token", "Bearer 0123456789abcdef", "Unauthenticated"},
        {"empty token", "Bearer ", "Unauthenticated"},
        {"token with extra text", "Bearer " + issued.token + "x", "Unauthenticated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pb::EchoResponse reply;
        auto status = EchoAuth(c.authorization, reply);
        EXPECT_EQ(status.error_code(), grpc::StatusCode::UNAUTHENTICATED);
        EXPECT_EQ(reply.msg(), "");
        auto detail = nlohmann::json::parse(status.error_message(), nullptr, false);
        ASSERT_TRUE(detail.is_object()) << status.error_message();
        EXPECT_EQ(detail.value("id", ""), c.errorId);
        EXPECT_FALSE(detail.value("message", "").empty());
        // The server never echoes a token back in its errors.
        EXPECT_EQ(status.error_message().find(issued.token), std::string::npos);
    }
}

TEST_F(SandboxServiceTest, EchoAuthAnswersAnIssuedTokenUntilItExpires) {
    auto issued = server->tokens().IssueToken("user-1", 60s);
    pb::EchoResponse reply;
    auto status = EchoAuth("Bearer " + issued.token, reply);
    ASSERT_TRUE(status.ok()) << status.error_message();
    EXPECT_EQ(reply.msg(), "secret echo");

    clock->Advance(59s);
    reply.Clear();
    EXPECT_TRUE(EchoAuth("Bearer " + issued.token, reply).ok());
    EXPECT_EQ(reply.msg(), "secret echo");

    clock->Advance(1s);
    reply.Clear();
    status = EchoAuth("Bearer " + issued.token, reply);
    EXPECT_EQ(status.error_code(), grpc::StatusCode::UNAUTHENTICATED);
    EXPECT_EQ(nlohmann::json::parse(status.error_message()).value("id", ""), "RequireRefreshAccessToken");
    EXPECT_EQ(reply.msg(), "");

    // A fresh token works again.
    auto renewed = server->tokens().IssueToken("user-1", 60s);
    EXPECT_TRUE(EchoAuth("Bearer " + renewed.token, reply).ok());
}

TEST(LocalServerTest, AGivenPortIsUsedAndABusyOneFailsToStart) {
    Server first;
    first.Start();
    ServerOptions same;
    same.grpcPort = first.grpcPort();
    Server second(same);
    EXPECT_THROW(second.Start(), std::runtime_error);

    ServerOptions busyHttp;
    busyHttp.httpPort = first.httpPort();
    Server third(busyHttp);
    EXPECT_THROW(third.Start(), std::runtime_error);

    // The first still answers.
    auto stub = pb::SandboxService::NewStub(LocalServerTesting::LoopbackChannel(first.grpcTarget()));
    grpc::ClientContext context;
    context.set_deadline(std::chrono::system_clock::now() + 10s);
    pb::EchoRequest request;
    request.set_msg("still here");
    pb::EchoResponse reply;
    ASSERT_TRUE(stub->Echo(&context, request, &reply).ok());
    EXPECT_EQ(reply.msg(), "still here");
}

}  // namespace
