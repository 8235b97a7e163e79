// The account model against the local server over the operator's session: the deletion, the
// health check with its scope, and the app-tracking request.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "SignInFixture.h"
#include "app/setting/AccountModel.h"
#include "app/tracking/UserEventTracker.h"
#include "engine/tasks/Tasks.h"
#include "framework/net/GrpcClient.h"
#include "localserver/AccountStore.h"
#include "localserver/RpcScript.h"
#include "localserver/UserServiceHandler.h"

namespace AccountModelTests {

using Tamsine::AuthorizationTrackingStatus;
using Tamsine::UserEventTracker;
using UserSignInTests::SignInFixture;

// The script finds recorded, forced and held calls by these full method paths, so they must match
// the service's names exactly.
const std::string deletePath = "/pb.UserService/DeleteUser";
const std::string healthPath = "/pb.SystemService/HealthCheck";

Engine::Task<AuthorizationTrackingStatus> AuthorizedLaterOfModelTest(Engine::CancellationToken) {
    Engine::Task<void> waiting = Engine::Tasks::DelayFrame(2);
    // Two frames pass before the answer, so the caller has to wait for it and cannot read a
    // finished task.
    co_await waiting;
    co_return AuthorizationTrackingStatus::Authorized;
}

// The token is ignored and the condition never holds, so a caller gets out of this wait only by
// watching its own token.
Engine::Task<AuthorizationTrackingStatus> NeverAnsweredOfModelTest(Engine::CancellationToken) {
    Engine::Task<void> waiting = Engine::Tasks::WaitUntil([] { return false; });
    co_await waiting;
    co_return AuthorizationTrackingStatus::Authorized;
}

// The exception comes after the first suspension and therefore reaches the caller through the
// task.
Engine::Task<AuthorizationTrackingStatus> FailingLaterOfModelTest(Engine::CancellationToken) {
    Engine::Task<void> waiting = Engine::Tasks::NextFrame();
    co_await waiting;
    throw Engine::InvalidOperationException("The platform refused the request.");
}

// There is no co_await or co_return in the body, so this is a plain function and not a coroutine:
// it throws out of the call itself, before a task exists. A caller that guards only the await
// would miss it.
Engine::Task<AuthorizationTrackingStatus> ThrowingAtOnceOfModelTest(Engine::CancellationToken) {
    throw Engine::InvalidOperationException("The platform has no such request.");
}

// Adds an account model to the signed-in setting and gathers what the server logs. The helpers
// start a deletion, read back the requests the server received, or run the application until a
// call is held or a dialog shows.
class AccountModelTest : public SignInFixture {
protected:
    void SetUp() override {
        SignInFixture::SetUp();
        // The server may log from a thread of its own, so the lines are written and read under the
        // same mutex.
        server->accounts().SetLog([this](const std::string& line) {
            std::lock_guard lock(logMutex);
            logLines.push_back(line);
        });
        // The model gets a getter and not a client, so it can ask for the client that the session
        // has at the time of a call.
        model = std::make_unique<Tamsine::Account::Model>([this] { return op->NetworkEntity().GetClientEntity(); },
                                                          user(), prefs());
    }
    void TearDown() override {
        // The tracking answer is static and would otherwise stay in force for the tests that
        // follow.
        UserEventTracker::SetAppTrackingAnswer(nullptr);
        model.reset();
        SignInFixture::TearDown();
    }

    bool Delete(pb::DeleteUserReasonCode::Enum code, const std::string& reason, Engine::CancellationToken token = {}) {
        return Await(model->DeleteUser(code, reason, token));
    }
    std::vector<pb::DeleteUserRequest> DeletionsSent() {
        std::vector<pb::DeleteUserRequest> sent;
        // Recorded requests are held by a base type; the cast picks the deletions, and their
        // messages are copied so they can be examined on their own.
        for (const auto& call : server->rpcScript().CallsOf(deletePath))
            if (const auto* request = dynamic_cast<const pb::DeleteUserRequest*>(call.request.get())) sent.push_back(*request);
        return sent;
    }
    std::vector<std::string> Log() {
        // Returns a copy, so the caller can compare it without holding the lock.
        std::lock_guard lock(logMutex);
        return logLines;
    }
    bool RunUntilHeld() {
        // Gives up after 1500 steps. The return value then tells a held call from a timeout, and
        // the tests assert on it.
        for (int i = 0; i < 1500 && server->rpcScript().HeldCount(deletePath) == 0; ++i) RunFor(1);
        return server->rpcScript().HeldCount(deletePath) > 0;
    }
    bool RunUntilDialog() {
        for (int i = 0; i < 1500 && Dialogs().empty(); ++i) RunFor(1);
        return !Dialogs().empty();
    }
    // The session's token has long expired; the refreshes the core starts are counted (and fail).
    void ExpireSessionToken() {
        // The refresh always answers false, so a call that checks the token cannot obtain a new
        // one. The counter shows whether the check took place.
        op->NetworkEntity().GetClientEntity()->UpdateToken("expired", 1, [this]() -> Engine::Task<bool> {
            ++refreshes;
            co_return false;
        });
    }

    std::unique_ptr<Tamsine::Account::Model> model;
    std::mutex logMutex;
    std::vector<std::string> logLines;
    int refreshes = 0;
};

TEST_F(AccountModelTest, OnlyADeletionTheServerCallsSuccessfulIsTrue) {
    const auto uid = SignedUpGuest();
    // A forced number replaces the server's result for one call. The last two cases leave it
    // unset, so there the server itself refuses the length of the text.
    struct Case {
        const char* name;
        std::optional<int> forced;  // the server's own answer when unset
        std::string reason;
    };
    const std::vector<Case> refusals = {
        {"FAILED", pb::DeleteUserResponse::FAILED, "x"},
        {"NONE", pb::DeleteUserResponse::NONE, "x"},
        {"a number outside the schema", 7, "x"},
        {"101 units", std::nullopt, std::string(101, 'a')},
        // An emoji is two units: 51 of them are 102.
        {"51 emoji", std::nullopt, [] {
             std::string text;
             for (int i = 0; i < 51; ++i) text += "\xF0\x9F\x98\x80";
             return text;
         }()},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        if (c.forced) server->rpcScript().ForceNextResult(deletePath, *c.forced);
        EXPECT_FALSE(Delete(pb::DeleteUserReasonCode::TOO_MANY_ERRORS, c.reason));
        // A refusal must leave the account in place; the same account also serves the next case.
        EXPECT_TRUE(server->accounts().Exists(uid));
    }
    // None of the five refusals was logged as a deletion, and a refusal is told by the return
    // value alone, without a dialog.
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(Dialogs().empty());

    std::string hundredUnits;
    // Fifty emoji of two units each make exactly 100, the longest text accepted, although they
    // take 200 bytes. A limit counted in bytes would refuse them.
    for (int i = 0; i < 50; ++i) hundredUnits += "\xF0\x9F\x98\x80";
    EXPECT_TRUE(Delete(pb::DeleteUserReasonCode::STOPPED_PLAYING, hundredUnits));
    EXPECT_FALSE(server->accounts().Exists(uid));
    // The code is logged, never the text.
    EXPECT_EQ(Log(), std::vector<std::string>{"delete " + uid + " 5"});
    EXPECT_TRUE(Dialogs().empty());
    // The uid signs in no more.
    EXPECT_EQ(Await(user().SignInAsync(Args())).first, pb::SignInResponse::NOT_FOUND);
}

TEST_F(AccountModelTest, OtherWithAnEmptyReasonSendsNineAndTheEmptyText) {
    SignedUpGuest();
    EXPECT_TRUE(Delete(pb::DeleteUserReasonCode::OTHER, ""));
    const auto sent = DeletionsSent();
    // One request, so an empty reason neither holds the deletion back nor sends it twice.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(static_cast<int>(sent[0].reason_cd()), 9);
    EXPECT_EQ(sent[0].reason(), "");
}

TEST_F(AccountModelTest, ADeletedProviderLinkSignsInNoMore) {
    // The account is linked to a provider, so the sign-in at the end goes by a provider token and
    // not by a guest's uid alone.
    LinkedGoogleGuest();
    EXPECT_TRUE(Delete(pb::DeleteUserReasonCode::DATA_TOO_HEAVY, "too big"));
    // The provider account's fresh token finds no account any more.
    EXPECT_EQ(Await(user().SignInAsync(Args())).first, pb::SignInResponse::NOT_FOUND);
}

TEST_F(AccountModelTest, ACancelledDeletionIsFalseWithoutADialog) {
    const auto uid = SignedUpGuest();
    ASSERT_FALSE(uid.empty());
    Engine::CancellationTokenSource cancelBefore;
    // Cancelled before the call starts: the answer is false and the account stays.
    cancelBefore.Cancel();
    EXPECT_FALSE(Delete(pb::DeleteUserReasonCode::OTHER, "", cancelBefore.Token()));
    EXPECT_TRUE(server->accounts().Exists(uid));

    LocalServer::RpcOutcome held;
    // The server keeps this call unanswered until it is released, which lets the cancellation fall
    // in the middle of it.
    held.hold = true;
    server->rpcScript().Enqueue(deletePath, held);
    Engine::CancellationTokenSource cancelLater;
    auto deleting = model->DeleteUser(pb::DeleteUserReasonCode::OTHER, "", cancelLater.Token());
    // Without this wait the cancellation could come before the request is sent and would repeat
    // the case above.
    ASSERT_TRUE(RunUntilHeld());
    cancelLater.Cancel();
    EXPECT_FALSE(Await(deleting));
    // A dialog would open some steps after the failure, so its absence is checked only after a few
    // have run.
    RunFor(5);
    EXPECT_TRUE(Dialogs().empty());
    // What the server did with the call it had is not the caller's to know: only the answer counts.
    server->rpcScript().Release(deletePath);
    RunFor(5);
}

TEST_F(AccountModelTest, WithoutASessionNothingIsSent) {
    // The getter yields no client, as when no session is open: both calls have to answer false
    // instead of using the null pointer.
    Tamsine::Account::Model sessionless([] { return std::shared_ptr<Brivel::Net::GrpcClient>(); }, user(), prefs());
    EXPECT_FALSE(Await(sessionless.HealthCheckAsync({})));
    EXPECT_FALSE(Await(sessionless.DeleteUser(pb::DeleteUserReasonCode::OTHER, "", {})));
    // The empty call lists show that the false came from the model and not from a refusing server.
    EXPECT_TRUE(server->rpcScript().CallsOf(healthPath).empty());
    EXPECT_TRUE(server->rpcScript().CallsOf(deletePath).empty());
    sessionless.Dispose();
    EXPECT_TRUE(sessionless.IsDisposed());
}

TEST_F(AccountModelTest, TheHealthCheckSkipsTheTokenCheckUntilItEnds) {
    ExpireSessionToken();
    // Answered though the token has expired, and no refresh started for it.
    EXPECT_TRUE(Await(model->HealthCheckAsync({})));
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(server->rpcScript().CallsOf(healthPath).size(), 1u);
    EXPECT_TRUE(Dialogs().empty());

    // The scope closed with the call: the next call checks the token again.
    EXPECT_FALSE(Delete(pb::DeleteUserReasonCode::OTHER, ""));
    // A lower bound, because one call may try the refresh more than once.
    EXPECT_GE(refreshes, 1);
}

TEST_F(AccountModelTest, AFailedHealthCheckShowsTheErrorDialogAndClosesItsScope) {
    ExpireSessionToken();
    // Fails the next health check alone; calls to other paths are answered as usual.
    LocalServer::RpcOutcome unavailable;
    unavailable.code = grpc::StatusCode::UNAVAILABLE;
    unavailable.detail = "down";
    server->rpcScript().Enqueue(healthPath, unavailable);
    EXPECT_FALSE(Await(model->HealthCheckAsync({})));
    ASSERT_TRUE(RunUntilDialog());
    // The failed check did not start a refresh either, so the dialog is about the server's answer
    // and not about the token.
    EXPECT_EQ(refreshes, 0);
    Tamsine::DialogTrace::Press(*TopDialog(), 0);
    // Waits for the answered dialog to go, so the deletion below starts with none open.
    for (int i = 0; i < 600 && !Dialogs().empty(); ++i) RunFor(1);
    EXPECT_FALSE(Delete(pb::DeleteUserReasonCode::OTHER, ""));
    // The refresh shows that the token check is back although the health check failed: its scope
    // closes on the failure path too.
    EXPECT_GE(refreshes, 1);
}

TEST_F(AccountModelTest, TheTrackingRequestNeverFailsTowardsTheCaller) {
    struct Case {
        const char* name;
        // A null answer means that no platform request is installed, as on the desktop.
        UserEventTracker::AppTrackingAnswer answer;
        bool cancelFirst;
        AuthorizationTrackingStatus expected;
    };
    const std::vector<Case> cases = {
        {"this desktop", nullptr, false, AuthorizationTrackingStatus::NotDetermined},
        {"a later answer", AuthorizedLaterOfModelTest, false, AuthorizationTrackingStatus::Authorized},
        {"cancelled before asking", AuthorizedLaterOfModelTest, true, AuthorizationTrackingStatus::Denied},
        {"cancelled on this desktop", nullptr, true, AuthorizationTrackingStatus::Denied},
        {"a later failure", FailingLaterOfModelTest, false, AuthorizationTrackingStatus::NotDetermined},
        {"a failure at once", ThrowingAtOnceOfModelTest, false, AuthorizationTrackingStatus::NotDetermined},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserEventTracker::SetAppTrackingAnswer(c.answer);
        // The counter is static and runs on across cases and tests, so only its difference counts.
        const int before = UserEventTracker::AppTrackingRequestCount();
        Engine::CancellationTokenSource source;
        if (c.cancelFirst) source.Cancel();
        // Cancellation gives Denied, while a failure of the platform gives NotDetermined, whether
        // it is thrown at once or later. No case lets an exception through to the caller.
        EXPECT_EQ(Await(model->AppTrackingRequest(source.Token())), c.expected);
        // A request counts even when it was cancelled beforehand or failed.
        EXPECT_EQ(UserEventTracker::AppTrackingRequestCount(), before + 1);
    }
}

TEST_F(AccountModelTest, ATrackingRequestCancelledBeforeThePlatformAnswersIsDenied) {
    UserEventTracker::SetAppTrackingAnswer(NeverAnsweredOfModelTest);
    Engine::CancellationTokenSource source;
    auto asking = model->AppTrackingRequest(source.Token());
    RunFor(3);
    // Makes sure that the cancellation below meets a pending request and not one that has already
    // ended.
    ASSERT_FALSE(asking.IsCompleted());
    source.Cancel();
    EXPECT_EQ(Await(asking), AuthorizationTrackingStatus::Denied);
}

}  // namespace AccountModelTests
