/*
 * Takes sign-up, sign-in, refresh, link and unlink through the account and device states that
 * decide their results. A test puts the server into a state through server->accounts(), the clock
 * or a queued answer in server->auth(), then calls it over gRPC with the fixture's helpers and
 * compares the result enum. The helpers expect every call itself to go through, because these
 * refusals travel inside an OK reply. State builds up within a test, so the order of its calls and
 * table rows matters.
 */
#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LocalServerFixture.h"
#include "engine/platform/token/IdentityToken.h"
#include "localserver/AccountStore.h"
#include "localserver/AuthServiceHandler.h"
#include "localserver/Server.h"
#include "proto/auth.grpc.pb.h"

namespace AuthStatesTesting {

using namespace LocalServer;
using namespace std::chrono_literals;
using Engine::Platform::IdentityToken;

// Given to the server as idpSecret and used by IdToken to sign, so the two must stay the same for
// the tokens made here to verify.
constexpr const char* statesSecret = "fedcba9876543210fedcba9876543210";

class AuthStatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<ManualServerClock>();
        ServerOptions options;
        options.clock = clock;
        options.idpSecret = statesSecret;
        // Small values keep the edges within reach: the third sign-up of a day is refused, a
        // refresh token is tried at 599 and 600 seconds, and access tokens last 90 seconds.
        options.auth.signUpLimit = 2;
        options.auth.refreshLifetime = 600s;
        options.auth.tokenLifetime = 90s;
        // The helpers send 1.4.0 by default, which is not below 1.4, so a test meets the version
        // check only when it passes an older one.
        options.auth.minClientVersion = "1.4";
        server = std::make_unique<Server>(options);
        server->Start();
        stub = pb::AuthService::NewStub(LocalServerTesting::LoopbackChannel(server->grpcTarget()));
    }
    void TearDown() override { server->Shutdown(); }

    // Returned by pointer because a ClientContext can be neither copied nor moved. Every helper
    // call takes a new one.
    static std::unique_ptr<grpc::ClientContext> Context(const std::string& accessToken = {}) {
        return LocalServerTesting::CallContext(accessToken);
    }
    // Hands back the whole reply, since tests also read the day's count and limit, which come with
    // refusals too.
    pb::SignUpResponse SignUp(const std::string& device, const std::string& version = "1.4.0") {
        pb::SignUpRequest request;
        request.set_device_id(device);
        request.set_client_version(version);
        pb::SignUpResponse reply;
        auto context = Context();
        EXPECT_TRUE(stub->SignUp(context.get(), request, &reply).ok());
        return reply;
    }
    // The sign-in type follows from idToken: without one this is a guest sign-in by uid, with one
    // a social sign-in, for which the tests leave uid empty.
    pb::SignInResponse SignIn(const std::string& uid, const std::string& device = "device-1",
                              const std::string& version = "1.4.0", const std::string& idToken = {}) {
        pb::SignInRequest request;
        request.set_uid(uid);
        request.set_device_id(device);
        request.set_client_version(version);
        request.set_idaas_token(idToken);
        request.set_sign_in_type(idToken.empty() ? pb::SignInType::GUEST : pb::SignInType::SOCIAL);
        pb::SignInResponse reply;
        auto context = Context();
        EXPECT_TRUE(stub->SignIn(context.get(), request, &reply).ok());
        return reply;
    }
    pb::RefreshAccessTokenResponse Refresh(const std::string& refreshToken) {
        pb::RefreshAccessTokenRequest request;
        request.set_refresh_token(refreshToken);
        request.set_device_id("device-1");
        pb::RefreshAccessTokenResponse reply;
        auto context = Context();
        EXPECT_TRUE(stub->RefreshAccessToken(context.get(), request, &reply).ok());
        return reply;
    }
    pb::LinkResponse::ResultType Link(const std::string& access, const std::string& idToken, pb::PlatformType::Enum platform) {
        pb::LinkRequest request;
        request.set_jwt_token(idToken);
        request.set_platform(platform);
        pb::LinkResponse reply;
        auto context = Context(access);
        EXPECT_TRUE(stub->Link(context.get(), request, &reply).ok());
        return reply.result();
    }
    // False means that the platform had no link to remove; the call itself is still expected to be
    // OK.
    bool Unlink(const std::string& access, pb::PlatformType::Enum platform) {
        pb::UnlinkRequest request;
        request.set_platform(platform);
        pb::UnlinkResponse reply;
        auto context = Context(access);
        EXPECT_TRUE(stub->Unlink(context.get(), request, &reply).ok());
        return reply.success();
    }
    // The expiry is in whole seconds, counted from the server's clock and not the machine's. With
    // that clock at 5,500 ms the division gives 5, and the token expires at 3605.
    std::string IdToken(const std::string& user) {
        const auto now = clock->NowUnixMilliseconds() / 1000;
        return IdentityToken::Sign({"google", user, now + 3600, ""}, statesSecret);
    }

    std::shared_ptr<ManualServerClock> clock;
    std::unique_ptr<Server> server;
    std::unique_ptr<pb::AuthService::Stub> stub;
};

TEST(ClientVersionTest, DottedNumbersCompareByPart) {
    struct Case {
        const char* version;
        const char* minimum;
        bool below;
    };
    // Parts compare as numbers from the left: 1.3.9 is below 1.4 because 3 < 4, whatever the 9
    // says, and 1.10 is above 1.9 because 10 > 9. A missing part counts as 0, so 1.4 equals 1.4.0.
    // In 1.4.0-beta the third part still reads as 0, below 1. The eleven-digit part does not fit
    // in 32 bits and must still compare as larger than 2.
    for (const Case& c : {Case{"1.3.9", "1.4", true}, Case{"1.4", "1.4.0", false}, Case{"1.10", "1.9", false},
                          Case{"", "1", true}, Case{"2", "", false}, Case{"1.4.0-beta", "1.4.1", true},
                          Case{"99999999999.0", "2", false}}) {
        SCOPED_TRACE(std::string(c.version) + " vs " + c.minimum);
        EXPECT_EQ(ClientVersionBelow(c.version, c.minimum), c.below);
    }
}

TEST_F(AuthStatesTest, SignUpRefusalsComeInOrderAndEveryAnswerCountsTheDevicesDay) {
    // Uses one of the device's two sign-ups for the day, so the refusals below have a count of 1
    // to report.
    ASSERT_EQ(SignUp("device-1").result(), pb::SignUpResponse::SUCCESS);
    struct Case {
        const char* name;
        bool closed;
        const char* version;
        bool suspended;
        pb::SignUpResponse::ResultType result;
    };
    // The first two rows also carry the reasons of the rows after them, so the result shows which
    // check comes first: a closed service, then an old client, then a suspended device.
    const std::vector<Case> cases = {
        {"closed before everything", true, "1.0", true, pb::SignUpResponse::SERVICE_CLOSED},
        {"an old client before a suspension", false, "1.3.9", true, pb::SignUpResponse::CLIENT_UPDATE_REQUIRED},
        {"a suspended device", false, "1.4", true, pb::SignUpResponse::DEVICE_SUSPENDED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The policy is read, changed in one field and set again, which keeps the sign-up limit
        // and minimum version from SetUp.
        auto policy = server->accounts().Policy();
        policy.serviceClosed = c.closed;
        server->accounts().SetPolicy(policy);
        server->accounts().SetDeviceSuspended("device-1", c.suspended);
        const auto answer = SignUp("device-1", c.version);
        EXPECT_EQ(answer.result(), c.result);
        EXPECT_EQ(answer.uid(), "");
        EXPECT_EQ(answer.today_create_count(), 1);
        EXPECT_EQ(answer.limit_create_count(), 2);
    }
    // The last row left the device suspended. Both switches are cleared so that only the daily
    // limit can refuse from here on.
    auto policy = server->accounts().Policy();
    policy.serviceClosed = false;
    server->accounts().SetPolicy(policy);
    server->accounts().SetDeviceSuspended("device-1", false);
    // No refusal made an account: the second of the day still may, the third may not.
    const auto second = SignUp("device-1");
    EXPECT_EQ(second.result(), pb::SignUpResponse::SUCCESS);
    EXPECT_EQ(second.today_create_count(), 2);
    const auto third = SignUp("device-1");
    EXPECT_EQ(third.result(), pb::SignUpResponse::DEVICE_INSTALL_LIMITED);
    EXPECT_EQ(third.uid(), "");
    // A sign-up refused for the limit is not counted either: the count stays at 2 and does not
    // become 3.
    EXPECT_EQ(third.today_create_count(), 2);
    EXPECT_EQ(third.limit_create_count(), 2);
}

TEST_F(AuthStatesTest, SignInRefusesOldClientsSuspendedDevicesAndBannedAccounts) {
    const auto uid = SignUp("device-1").uid();
    struct Case {
        const char* name;
        std::string uid;
        const char* version;
        bool suspended, banned;
        pb::SignInResponse::ResultType result;
    };
    // The client version is checked before the device and the device before the account, so a
    // banned account on a suspended device is told about the device. The good row comes last and
    // leaves a successful sign-in for the check after the loop.
    const std::vector<Case> cases = {
        {"an old client of a banned account", uid, "1.3", true, true, pb::SignInResponse::CLIENT_UPDATE_REQUIRED},
        {"a suspended device of a banned account", uid, "1.4", true, true, pb::SignInResponse::DEVICE_SUSPENDED},
        {"an unknown uid", "nobody", "1.4", false, false, pb::SignInResponse::NOT_FOUND},
        {"a banned account", uid, "1.4", false, true, pb::SignInResponse::ACCOUNT_BANNED},
        {"a good one", uid, "1.4", false, false, pb::SignInResponse::SUCCESS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both flags are written for every row, false included, so no row inherits the state of
        // the one before.
        server->accounts().SetDeviceSuspended("device-1", c.suspended);
        server->accounts().SetBanned(uid, c.banned);
        const auto answer = SignIn(c.uid, "device-1", c.version);
        EXPECT_EQ(answer.result(), c.result);
        // Both tokens must be there on success and absent on every refusal.
        EXPECT_EQ(answer.access_token().token().empty(), c.result != pb::SignInResponse::SUCCESS);
        EXPECT_EQ(answer.refresh_token().token().empty(), c.result != pb::SignInResponse::SUCCESS);
    }
    EXPECT_EQ(server->accounts().LastSignInDevice(uid), "device-1");
    // The access token lasts the policy's lifetime on the server's clock.
    EXPECT_EQ(SignIn(uid).access_token().expire_at(), clock->NowUnixMilliseconds() + 90'000);
}

TEST_F(AuthStatesTest, EachRefreshResultHasItsState) {
    const auto uid = SignUp("device-1").uid();
    struct Case {
        const char* name;
        // Brings the account and its devices into the state; given the refresh token to use.
        std::function<std::string(const std::string& refreshToken)> arrange;
        pb::RefreshAccessTokenResponse::ResultType result;
    };
    // The rows share one account and a clock that is never turned back. That works because each
    // row starts from a new sign-in, from which its refresh token's lifetime is counted.
    const std::vector<Case> cases = {
        {"a good token", [](const std::string& t) { return t; }, pb::RefreshAccessTokenResponse::SUCCESS},
        {"an unknown token", [](const std::string&) { return std::string("no-such-token"); },
         pb::RefreshAccessTokenResponse::INVALID_REFRESH_TOKEN},
        {"an expired token",
         [this](const std::string& t) {
             // Exactly the refresh lifetime, so the token is used at the very moment of expiry and
             // is already invalid.
             clock->Advance(600s);
             return t;
         },
         pb::RefreshAccessTokenResponse::INVALID_REFRESH_TOKEN},
        {"a token one moment before its expiry",
         [this](const std::string& t) {
             // One second of the 600 is left, which is enough.
             clock->Advance(599s);
             return t;
         },
         pb::RefreshAccessTokenResponse::SUCCESS},
        {"the account signed in elsewhere since",
         [this, uid](const std::string& t) {
             // The later sign-in on device-2 gets its own result: the older token is answered with
             // OTHER_DEVICE_LOGGING_IN and not as invalid.
             EXPECT_EQ(SignIn(uid, "device-2").result(), pb::SignInResponse::SUCCESS);
             return t;
         },
         pb::RefreshAccessTokenResponse::OTHER_DEVICE_LOGGING_IN},
        {"a banned account on a suspended device",
         [this, uid](const std::string& t) {
             // Both refusals apply and the ban wins. Sign-in answers the same pair the other way
             // round, with DEVICE_SUSPENDED.
             server->accounts().SetBanned(uid, true);
             server->accounts().SetDeviceSuspended("device-1", true);
             return t;
         },
         pb::RefreshAccessTokenResponse::ACCOUNT_BANNED},
        {"a suspended device",
         [this](const std::string& t) {
             server->accounts().SetDeviceSuspended("device-1", true);
             return t;
         },
         pb::RefreshAccessTokenResponse::DEVICE_SUSPENDED},
        {"a scripted result",
         [this](const std::string& t) {
             // Nothing is wrong with the account or token here, so the result can only come from
             // the queue. It is used up by this one refresh; the refreshes after the loop get real
             // answers again.
             server->auth().EnqueueResult("RefreshAccessToken", pb::RefreshAccessTokenResponse::CLIENT_UPDATE_REQUIRED);
             return t;
         },
         pb::RefreshAccessTokenResponse::CLIENT_UPDATE_REQUIRED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the sign-in: a ban or suspension left by the previous row would refuse
        // it, and the ASSERT would end the test.
        server->accounts().SetBanned(uid, false);
        server->accounts().SetDeviceSuspended("device-1", false);
        const auto signedIn = SignIn(uid, "device-1");
        ASSERT_EQ(signedIn.result(), pb::SignInResponse::SUCCESS);
        // The state is arranged after the sign-in, which needs a good account, and before the
        // refresh that is to meet it.
        const auto answer = Refresh(c.arrange(signedIn.refresh_token().token()));
        EXPECT_EQ(answer.result(), c.result);
        if (c.result == pb::RefreshAccessTokenResponse::SUCCESS) {
            EXPECT_FALSE(answer.access_token().token().empty());
            // Counted from the clock after arrange has moved it. In the 599 second row the access
            // token still gets its full 90 seconds, although the refresh token has one second
            // left.
            EXPECT_EQ(answer.access_token().expire_at(), clock->NowUnixMilliseconds() + 90'000);
        } else {
            EXPECT_TRUE(answer.access_token().token().empty());
        }
    }
    // A new sign-in on the same device retires the device's previous refresh token.
    const auto first = SignIn(uid).refresh_token().token();
    const auto second = SignIn(uid).refresh_token().token();
    // Same device this time, so the replaced token is simply invalid and not a sign-in elsewhere.
    EXPECT_EQ(Refresh(first).result(), pb::RefreshAccessTokenResponse::INVALID_REFRESH_TOKEN);
    EXPECT_EQ(Refresh(second).result(), pb::RefreshAccessTokenResponse::SUCCESS);
}

TEST_F(AuthStatesTest, LinksRefuseUnverifiedTokensAndTakenIdentitiesAndUnlinkSaysWhetherOneWent) {
    const auto owner = SignUp("device-1").uid();
    const auto ownerAccess = SignIn(owner).access_token().token();
    const auto other = SignUp("device-2").uid();
    const auto otherAccess = SignIn(other, "device-2").access_token().token();

    // User, provider and expiry are as IdToken would make them; only the signing secret differs,
    // so the signature alone must cause the failure.
    const std::string unverified = IdentityToken::Sign({"google", "idp-a", clock->NowUnixMilliseconds() / 1000 + 3600, ""},
                                                       "another-secret");
    EXPECT_EQ(Link(ownerAccess, unverified, pb::PlatformType::GOOGLE), pb::LinkResponse::FAILED);
    // Also shows that the failed attempt left no link behind. The platform that gets linked is the
    // one in the request: further down, a token naming google is linked to APPLE as well.
    ASSERT_EQ(Link(ownerAccess, IdToken("idp-a"), pb::PlatformType::GOOGLE), pb::LinkResponse::SUCCESS);
    // Another account's provider user, and a platform that links another user.
    EXPECT_EQ(Link(otherAccess, IdToken("idp-a"), pb::PlatformType::APPLE), pb::LinkResponse::ALREADY_LINK);
    // GOOGLE already links idp-a for this account, and a second user does not replace it.
    EXPECT_EQ(Link(ownerAccess, IdToken("idp-b"), pb::PlatformType::GOOGLE), pb::LinkResponse::ALREADY_LINK);
    // The same user on the other platform is fine; a scripted result replaces the answer.
    EXPECT_EQ(Link(ownerAccess, IdToken("idp-a"), pb::PlatformType::APPLE), pb::LinkResponse::SUCCESS);
    server->auth().EnqueueResult("Link", pb::LinkResponse::FAILED);
    EXPECT_EQ(Link(otherAccess, IdToken("idp-c"), pb::PlatformType::GOOGLE), pb::LinkResponse::FAILED);
    // The same link now succeeds, so the scripted failure above was spent on one call and linked
    // nothing.
    EXPECT_EQ(Link(otherAccess, IdToken("idp-c"), pb::PlatformType::GOOGLE), pb::LinkResponse::SUCCESS);

    // Social sign-in finds the account while any platform still links the user.
    EXPECT_TRUE(Unlink(ownerAccess, pb::PlatformType::GOOGLE));
    EXPECT_FALSE(Unlink(ownerAccess, pb::PlatformType::GOOGLE));
    // Only the APPLE link is left and still leads to the account. Once that goes too, the same
    // identity is NOT_FOUND.
    EXPECT_EQ(SignIn("", "device-1", "1.4", IdToken("idp-a")).result(), pb::SignInResponse::SUCCESS);
    EXPECT_TRUE(Unlink(SignIn(owner).access_token().token(), pb::PlatformType::APPLE));
    EXPECT_EQ(SignIn("", "device-1", "1.4", IdToken("idp-a")).result(), pb::SignInResponse::NOT_FOUND);
}

TEST_F(AuthStatesTest, ScriptedSignInResultsReplaceTheAnswerAndIssueNothing) {
    const auto uid = SignUp("device-1").uid();
    // Queued for the next SignIn only. The account is in fact good, as the second sign-in shows by
    // succeeding.
    server->auth().EnqueueResult("SignIn", pb::SignInResponse::ACCOUNT_BANNED);
    const auto refused = SignIn(uid);
    EXPECT_EQ(refused.result(), pb::SignInResponse::ACCOUNT_BANNED);
    EXPECT_TRUE(refused.refresh_token().token().empty());
    EXPECT_EQ(server->accounts().LastSignInDevice(uid), "");
    EXPECT_EQ(SignIn(uid).result(), pb::SignInResponse::SUCCESS);
}

}  // namespace AuthStatesTesting
