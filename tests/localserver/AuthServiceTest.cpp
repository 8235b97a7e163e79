/*
 * Drives token refresh, wakeup and push-token calls over a real gRPC channel and compares the
 * replies with what the server's token store and auth handler kept. Access tokens come either from
 * a refresh or straight from server->tokens(), and EchoAuthWith turns a token into a verdict by
 * calling a method that demands one. The fixture and the server share one manual clock, so a test
 * can move a token to its exact expiry without waiting. Call deadlines run on the system clock and
 * are untouched by that.
 */
#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "LocalServerFixture.h"
#include "localserver/AuthServiceHandler.h"
#include "localserver/Server.h"
#include "proto/auth.grpc.pb.h"
#include "proto/sandbox.grpc.pb.h"

namespace {

using namespace LocalServer;
using namespace std::chrono_literals;

class AuthServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture keeps its own reference to the clock, so tests can advance the time the
        // running server reads.
        clock = std::make_shared<ManualServerClock>();
        ServerOptions options;
        options.clock = clock;
        server = std::make_unique<Server>(options);
        server->Start();
        auto channel = LocalServerTesting::LoopbackChannel(server->grpcTarget());
        auth = pb::AuthService::NewStub(channel);
        sandbox = pb::SandboxService::NewStub(channel);
    }
    void TearDown() override { server->Shutdown(); }

    // Two results come back: the returned status tells whether the call went through, and the
    // reply's result whether the token was accepted. A bad refresh token is an OK call with a
    // refusing reply.
    grpc::Status Refresh(const std::string& refreshToken, pb::RefreshAccessTokenResponse& reply) {
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + 10s);
        pb::RefreshAccessTokenRequest request;
        request.set_refresh_token(refreshToken);
        request.set_device_id("device-1");
        return auth->RefreshAccessToken(&context, request, &reply);
    }
    // Each call makes a new context, since gRPC does not allow one to be reused.
    grpc::StatusCode EchoAuthWith(const std::string& token) {
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + 10s);
        context.AddMetadata("authorization", "Bearer " + token);
        pb::EchoRequest request;
        request.set_msg("hi");
        pb::EchoResponse reply;
        return sandbox->EchoAuth(&context, request, &reply).error_code();
    }

    std::shared_ptr<ManualServerClock> clock;
    std::unique_ptr<Server> server;
    std::unique_ptr<pb::AuthService::Stub> auth;
    std::unique_ptr<pb::SandboxService::Stub> sandbox;
};

TEST_F(AuthServiceTest, AKnownRefreshTokenGetsAnAccessTokenForAnHourOnTheServersClock) {
    const auto account = server->CreateTestAccount();
    EXPECT_FALSE(account.uid.empty());
    EXPECT_EQ(account.refreshToken.size(), 64u);
    EXPECT_NE(server->CreateTestAccount().refreshToken, account.refreshToken);

    // No access token goes with the call.
    pb::RefreshAccessTokenResponse reply;
    const auto status = Refresh(account.refreshToken, reply);
    ASSERT_TRUE(status.ok()) << status.error_message();
    EXPECT_EQ(reply.result(), pb::RefreshAccessTokenResponse::SUCCESS);
    // Exact equality works because the manual clock stands still during the call. Times are in
    // milliseconds, so the hour is 3,600,000.
    EXPECT_EQ(reply.access_token().expire_at(), clock->NowUnixMilliseconds() + 3600 * 1000);
    const auto issued = server->tokens().ValidateToken(reply.access_token().token());
    ASSERT_TRUE(issued.has_value());
    EXPECT_EQ(issued->subject, account.uid);

    EXPECT_EQ(EchoAuthWith(reply.access_token().token()), grpc::StatusCode::OK);
    // After 3,599,999 ms one millisecond is left and the token still passes. One more brings the
    // clock to expire_at itself, where it is refused, so the expiry moment is already outside the
    // lifetime.
    clock->Advance(3599999ms);
    EXPECT_EQ(EchoAuthWith(reply.access_token().token()), grpc::StatusCode::OK);
    clock->Advance(1ms);
    EXPECT_EQ(EchoAuthWith(reply.access_token().token()), grpc::StatusCode::UNAUTHENTICATED);
}

TEST_F(AuthServiceTest, AnyOtherRefreshTokenIsInvalidAndIssuesNothing) {
    server->CreateTestAccount();
    // Taken after the account is made but before IssueToken below, which accounts for the one
    // extra token expected at the end. The three refused refreshes must add none.
    const auto kept = server->tokens().KeptCount();
    // An access token is no refresh token.
    const auto access = server->tokens().IssueToken("user-1");
    for (const std::string& token : {std::string(), std::string("unknown"), access.token}) {
        SCOPED_TRACE(token);
        pb::RefreshAccessTokenResponse reply;
        // The call itself succeeds for a refused token; only the result field carries the refusal.
        ASSERT_TRUE(Refresh(token, reply).ok());
        EXPECT_EQ(reply.result(), pb::RefreshAccessTokenResponse::INVALID_REFRESH_TOKEN);
        EXPECT_FALSE(reply.has_access_token());
    }
    EXPECT_EQ(server->tokens().KeptCount(), kept + 1);
}

TEST_F(AuthServiceTest, NamedTokensCountOnlyTheAnswersTheHandlerGave) {
    server->tokens().NameTokensInOrder();
    const auto account = server->CreateTestAccount();
    // The script holds two outcomes for three calls. The first, left at its defaults, lets the
    // handler answer; the second fails the call with UNAVAILABLE; the third finds nothing scripted
    // and is handled normally.
    RpcOutcome failure;
    failure.code = grpc::StatusCode::UNAVAILABLE;
    failure.detail = "scripted";
    RpcOutcome ok;
    server->rpcScript().Enqueue("/pb.AuthService/RefreshAccessToken", ok);
    server->rpcScript().Enqueue("/pb.AuthService/RefreshAccessToken", failure);

    std::vector<std::string> tokens;
    for (int i = 0; i < 3; ++i) {
        pb::RefreshAccessTokenResponse reply;
        const auto status = Refresh(account.refreshToken, reply);
        tokens.push_back(status.ok() ? reply.access_token().token() : "failed");
    }
    // The failed call uses up no name: had it taken one, the last token would be t3.
    EXPECT_EQ(tokens, (std::vector<std::string>{"t1", "failed", "t2"}));
    EXPECT_EQ(EchoAuthWith("t2"), grpc::StatusCode::OK);
}

TEST_F(AuthServiceTest, WakeupAnswersTheScriptedResultAndNotesTheDeviceForAValidTokenOnly) {
    const auto access = server->tokens().IssueToken("user-1");
    auto wakeup = [&](const std::string& token, pb::WakeupResponse& reply) {
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + 10s);
        // An empty token means no authorization header at all, so both a missing and a forged
        // token are tried below.
        if (!token.empty()) context.AddMetadata("authorization", "Bearer " + token);
        pb::WakeupRequest request;
        request.set_device_id("device-1");
        request.set_device_name("Pixel 7");
        return auth->Wakeup(&context, request, &reply);
    };
    pb::WakeupResponse reply;
    ASSERT_TRUE(wakeup(access.token, reply).ok());
    EXPECT_EQ(reply.result(), pb::WakeupResponse::SUCCESS);
    server->auth().SetWakeupResult(pb::WakeupResponse::CLIENT_UPDATE_REQUIRED);
    ASSERT_TRUE(wakeup(access.token, reply).ok());
    EXPECT_EQ(reply.result(), pb::WakeupResponse::CLIENT_UPDATE_REQUIRED);
    EXPECT_EQ(wakeup("", reply).error_code(), grpc::StatusCode::UNAUTHENTICATED);
    EXPECT_EQ(wakeup("forged", reply).error_code(), grpc::StatusCode::UNAUTHENTICATED);
    const auto wakeups = server->auth().Wakeups();
    // Four calls were made, but only the two with a valid token are noted. The second counts
    // although its result told the client to update.
    ASSERT_EQ(wakeups.size(), 2u);
    EXPECT_EQ(wakeups[0].deviceId, "device-1");
    EXPECT_EQ(wakeups[0].deviceName, "Pixel 7");
}

TEST_F(AuthServiceTest, UpdateFcmTokenIsNotedForAValidTokenOnly) {
    const auto access = server->tokens().IssueToken("user-1");
    auto update = [&](const std::string& token) {
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + 10s);
        if (!token.empty()) context.AddMetadata("authorization", "Bearer " + token);
        pb::UpdateFCMTokenRequest request;
        request.set_fcm_token("push-1");
        google::protobuf::Empty reply;
        return auth->UpdateFCMToken(&context, request, &reply).error_code();
    };
    EXPECT_EQ(update(""), grpc::StatusCode::UNAUTHENTICATED);
    EXPECT_EQ(update(access.token), grpc::StatusCode::OK);
    // The refused call carried the same push token, so a single entry shows that it was not noted.
    EXPECT_EQ(server->auth().FcmTokens(), std::vector<std::string>{"push-1"});
}

}  // namespace
