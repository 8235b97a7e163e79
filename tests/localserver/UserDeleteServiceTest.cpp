// The account deletion of UserService and SystemService's health check.
#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "LocalServerFixture.h"
#include "localserver/AccountStore.h"
#include "localserver/RpcScript.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "localserver/TokenIssuer.h"
#include "localserver/UserServiceHandler.h"
#include "proto/auth.grpc.pb.h"
#include "proto/system.grpc.pb.h"
#include "proto/user.grpc.pb.h"

namespace UserDeleteServiceTests {
namespace {

using namespace LocalServer;
using namespace std::chrono_literals;

// Appends the piece as a whole, since the fill constructor of std::string repeats a single char
// and a UTF-8 character may take several. A count of zero or less gives an empty text.
std::string RepeatedOfDeleteTest(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Each test gets its own running server, a fresh account and a token for it, and talks to the
// server through gRPC stubs. State that no RPC shows, such as whether the account still exists, is
// read straight from the server's account store.
class UserDeleteServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = LocalServerTesting::StartServer(std::make_shared<ManualServerClock>());
        // The callback may run on a server thread while the test thread reads the lines, so both
        // sides take logMutex. It holds the fixture's this pointer, so no call may still be
        // running when the fixture goes.
        server->accounts().SetLog([this](const std::string& line) {
            std::lock_guard lock(logMutex);
            log.push_back(line);
        });
        auto channel = LocalServerTesting::LoopbackChannel(server->grpcTarget());
        users = pb::UserService::NewStub(channel);
        auth = pb::AuthService::NewStub(channel);
        system = pb::SystemService::NewStub(channel);
        account = server->CreateTestAccount();
        // The lifetime of 24 hours runs on the manual clock, which no test here moves, so the
        // token does not run out by time. Only a deletion ends it.
        token = server->tokens().IssueToken(account.uid, 24h).token;
    }
    // The log and its mutex are declared after the server and so are destroyed before it. Shutting
    // down here ends the calls while both still exist.
    void TearDown() override { server->Shutdown(); }

    // Sends whatever the token member holds at the time of the call and hands back the raw status,
    // so that a refused call can be checked too. The default reason code is the one that appears
    // as 3 in the expected log line.
    grpc::Status Delete(const std::string& reason, pb::DeleteUserResponse& response,
                        pb::DeleteUserReasonCode::Enum code = pb::DeleteUserReasonCode::ITEMS_TOO_EXPENSIVE) {
        pb::DeleteUserRequest request;
        request.set_reason_cd(code);
        request.set_reason(reason);
        auto context = LocalServerTesting::CallContext(token);
        return users->DeleteUser(context.get(), request, &response);
    }
    // For calls that get through: the status must be OK and the outcome stands in the result
    // field. A bad status is reported as a failure, but the test goes on with the result of a
    // response nobody filled in.
    pb::DeleteUserResponse::ResultType DeleteResult(const std::string& reason) {
        pb::DeleteUserResponse response;
        const auto status = Delete(reason, response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response.result();
    }
    // Signs in by uid alone and sends no token, so its answer depends on the account and not on
    // whether the fixture's token is still good.
    pb::SignInResponse::ResultType GuestSignIn() {
        pb::SignInRequest request;
        request.set_uid(account.uid);
        request.set_device_id("device");
        request.set_sign_in_type(pb::SignInType::GUEST);
        pb::SignInResponse response;
        auto context = LocalServerTesting::CallContext();
        const auto status = auth->SignIn(context.get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response.result();
    }
    // Returns a copy made under the lock, so the caller can compare it while the server may still
    // be adding lines.
    std::vector<std::string> Log() {
        std::lock_guard lock(logMutex);
        return log;
    }

    std::unique_ptr<Server> server;
    std::unique_ptr<pb::UserService::Stub> users;
    std::unique_ptr<pb::AuthService::Stub> auth;
    std::unique_ptr<pb::SystemService::Stub> system;
    TestAccount account;
    std::string token;
    // Guards log, which the server's callback writes and Log() reads.
    std::mutex logMutex;
    std::vector<std::string> log;
};

TEST_F(UserDeleteServiceTest, TheDeletedAccountSignsInNoMoreByUidRefreshTokenOrProvider) {
    // The link and the sign-in must work first. Otherwise the checks after the deletion would pass
    // for an account that never had an identity or could never sign in.
    ASSERT_EQ(server->accounts().Link(account.uid, "idp-user", 1), LinkOutcome::Linked);
    ASSERT_EQ(GuestSignIn(), pb::SignInResponse::SUCCESS);
    const std::string secretReason = "secret words";
    EXPECT_EQ(DeleteResult(secretReason), pb::DeleteUserResponse::SUCCESS);

    EXPECT_FALSE(server->accounts().Exists(account.uid));
    EXPECT_EQ(GuestSignIn(), pb::SignInResponse::NOT_FOUND);
    EXPECT_FALSE(server->accounts().UidOfIdentity("idp-user"));
    EXPECT_EQ(server->accounts().CheckRefreshToken(account.refreshToken, 0).check, RefreshCheck::Invalid);
    // The code goes to the log; the text does not.
    EXPECT_EQ(Log(), std::vector<std::string>{"delete " + account.uid + " 3"});
    // The token it came with has ended.
    pb::DeleteUserResponse again;
    // The refusal comes as a gRPC status and not as a result, which is why this goes through
    // Delete and not DeleteResult.
    EXPECT_EQ(Delete("", again).error_code(), grpc::StatusCode::UNAUTHENTICATED);
}

TEST_F(UserDeleteServiceTest, AReasonOverAHundredUtf16UnitsIsFailedAndDeletesNothing) {
    struct Case {
        const char* name;
        std::string reason;
        pb::DeleteUserResponse::ResultType result;
    };
    // One letter is one unit, so 101 letters are just over. The last case is 99 letters and 2
    // units for the emoji: 101 units, though only 100 characters.
    const std::vector<Case> refused = {
        {"101 letters", std::string(101, 'a'), pb::DeleteUserResponse::FAILED},
        // Two units each: 51 are 102, though 204 bytes.
        {"51 emoji", RepeatedOfDeleteTest("\xF0\x9F\x98\x80", 51), pb::DeleteUserResponse::FAILED},
        {"100 letters and an emoji", std::string(99, 'a') + "\xF0\x9F\x98\x80", pb::DeleteUserResponse::FAILED},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeleteResult(c.reason), c.result);
        // The cases share one account, so a refusal that deleted it would also spoil the cases
        // after it and the accepted deletion at the end.
        EXPECT_TRUE(server->accounts().Exists(account.uid));
    }
    EXPECT_TRUE(Log().empty());
    // A hundred kana are 300 bytes but a hundred units.
    EXPECT_EQ(DeleteResult(RepeatedOfDeleteTest("\xE3\x81\x82", 100)), pb::DeleteUserResponse::SUCCESS);
}

TEST_F(UserDeleteServiceTest, ADeletionNeedsAValidTokenAndAForcedResultDeletesNothing) {
    pb::DeleteUserRequest request;
    pb::DeleteUserResponse response;
    auto withoutToken = LocalServerTesting::CallContext();
    EXPECT_EQ(users->DeleteUser(withoutToken.get(), request, &response).error_code(), grpc::StatusCode::UNAUTHENTICATED);
    auto unknownToken = LocalServerTesting::CallContext("made-up");
    EXPECT_EQ(users->DeleteUser(unknownToken.get(), request, &response).error_code(), grpc::StatusCode::UNAUTHENTICATED);

    // Even a forced SUCCESS leaves the account in place: the scripted result is answered instead
    // of deleting. It holds for one call, as the unforced deletion further down really removes the
    // account.
    for (const int forced : {int(pb::DeleteUserResponse::FAILED), int(pb::DeleteUserResponse::NONE),
                             int(pb::DeleteUserResponse::SUCCESS)}) {
        SCOPED_TRACE(forced);
        server->rpcScript().ForceNextResult(UserServiceHandler::DeleteUserMethod, forced);
        EXPECT_EQ(DeleteResult(""), forced);
        EXPECT_TRUE(server->accounts().Exists(account.uid));
    }
    EXPECT_TRUE(Log().empty());
    // A deleted account cannot be deleted twice, even with a token still open.
    const auto second = server->tokens().IssueToken(account.uid, 24h).token;
    EXPECT_EQ(DeleteResult(""), pb::DeleteUserResponse::SUCCESS);
    // Delete reads the member on each call, so from here on the second token is sent. It was
    // issued before the deletion and still passes the token check, so the answer is the result
    // FAILED under an OK status, where the first token would get UNAUTHENTICATED.
    token = second;
    EXPECT_EQ(DeleteResult(""), pb::DeleteUserResponse::FAILED);
}

TEST_F(UserDeleteServiceTest, TheHealthCheckAnswersWithOrWithoutAToken) {
    // The elements are spelled out as std::string because the braced list of a range-for needs one
    // common type. A literal next to the token would not compile.
    for (const std::string& bearer : {std::string(), std::string("made-up"), token}) {
        SCOPED_TRACE(bearer);
        google::protobuf::Empty request;
        google::protobuf::Empty response;
        auto context = LocalServerTesting::CallContext(bearer);
        const auto status = system->HealthCheck(context.get(), request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
    }
    // The scripted outcome is queued under the full gRPC method path and takes the place of the
    // handler's answer, so even a call that needs no token can be made to fail.
    RpcOutcome down;
    down.code = grpc::StatusCode::UNAVAILABLE;
    server->rpcScript().Enqueue("/pb.SystemService/HealthCheck", down);
    google::protobuf::Empty request;
    google::protobuf::Empty response;
    auto context = LocalServerTesting::CallContext();
    EXPECT_EQ(system->HealthCheck(context.get(), request, &response).error_code(), grpc::StatusCode::UNAVAILABLE);
}

}  // namespace
}  // namespace UserDeleteServiceTests
