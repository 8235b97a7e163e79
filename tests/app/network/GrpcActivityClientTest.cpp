/*
 * Drives a GrpcActivityClient against a local notify server on a hand-moved clock, and checks when
 * it opens, keeps, restarts and gives up its summary stream. The fixture ties the client to a
 * session's core and to a token subject; tests send summaries, keep-alives, failures or tokens,
 * then compare the hub's counts with the client's own state. Two kinds of time matter: Settle and
 * Quiet let network traffic arrive while the test clock stands still, and Pass moves the test
 * clock. A derived fixture holds a start half-way in the token refresh, and the last test runs
 * without a core.
 */
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NetworkTestSupport.h"
#include "app/network/GrpcActivityClient.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"
#include "localserver/ActivityNotifyServiceHandler.h"

namespace GrpcActivityClientTesting {

using namespace NetworkTesting;
using Tamsine::Activity::GrpcActivityClient;

const std::string connectPath = "/pb.ActivityNotifyService/ConnectStream";
// One day past the server clock's default: 24 * 3600000 = 86400000 ms. The tests move their clock
// by minutes, so a token with this expiry does not run out under them.
constexpr std::int64_t farExpiry = LocalServer::ManualServerClock::DefaultUnixMilliseconds + 24 * 3600000LL;

class GrpcActivityClientTest : public NetworkSessionTest {
protected:
    // The session must exist before InstallToken, which writes into that session's core.
    void SetUp() override {
        NetworkSessionTest::SetUp();
        Engine::Tasks::SetUnobservedExceptionHandler([this](std::exception_ptr e) { unobserved.push_back(e); });
        MakeHandler().CreateSession(Record(0));
        InstallToken(farExpiry, [] { return Engine::Tasks::FromResult(true); });
        // The client gets a function, not a core, so a start after a new CreateSession can find
        // the new core.
        client = std::make_unique<GrpcActivityClient>([this] { return handler->Client(); }, tokens.AsObservable());
        received.Add(client->ReceiveObs().Subscribe([this](const pb::NotifySummary& s) { summaries.push_back(s); }));
        // Well past start-up, as on a device: the first start is no quick restart.
        clock.AdvanceSeconds(30, 0.5);
    }
    // Undoes SetUp backwards. The client goes before the base tears down the handler its function
    // reads, and the exception handler is reset because it captures this fixture.
    void TearDown() override {
        received.Dispose();
        client.reset();
        Engine::Tasks::ResetUnobservedExceptionHandler();
        NetworkSessionTest::TearDown();
    }

    // Replaces the token, its expiry and the refresh action of the current core together. It has
    // to be called again after a new session, because that session has its own core.
    void InstallToken(std::int64_t expiry, Brivel::Net::GrpcClient::UpdateTokenAction refresh) {
        handler->GetClientEntity()->UpdateToken(server->tokens().IssueToken("activity-user").token, expiry,
                                                std::move(refresh));
    }

    LocalServer::NotifyStreamHub& hub() { return server->notifyStreams(); }

    // Drains replies (real time of the test clock stands still) until `done`.
    bool Settle(const std::function<bool()>& done) { return clock.PumpUntil(done, 10); }
    // Lets the machine's network deliver whatever is on its way, then checks.
    void Quiet() { clock.PumpUntil([] { return false; }, 0.2); }

    // Test-clock seconds in steps of a quarter second, draining replies after each.
    void Pass(double seconds) {
        // A length that is no multiple of 0.25 is rounded up: Pass(0.3) would move the clock by
        // 0.5. Quarters are exact in binary, so the sum does not drift.
        for (double passed = 0; passed < seconds; passed += 0.25) {
            clock.Advance(0.25);
            clock.PumpUntil([] { return false; }, 0.002);
        }
    }

    // `opened` is the total since the hub began, not the number open now. Requiring exactly one
    // open stream as well shows that the previous one has ended, and HasStream that the client has
    // noticed its new one.
    bool OpenStreams(std::size_t opened) {
        return Settle([&] { return hub().OpenedCount() == opened && hub().OpenCount() == 1 && client->HasStream(); });
    }

    // The timestamp serves only as a marker by which a test tells one summary from another.
    static pb::NotifySummary SummaryOf(int badge) {
        pb::NotifySummary summary;
        summary.add_badge_list()->set_timestamp(badge);
        return summary;
    }

    Engine::Rx::Subject<pb::AccessToken> tokens;
    std::unique_ptr<GrpcActivityClient> client;
    std::vector<pb::NotifySummary> summaries;
    std::vector<std::exception_ptr> unobserved;
    Engine::CompositeDisposable received;
};

TEST_F(GrpcActivityClientTest, PublishesSummariesInOrderIgnoresOtherEventsAndDisposeEndsItQuietly) {
    client->Initialize();
    ASSERT_TRUE(OpenStreams(1));
    const auto calls = script().CallsOf(connectPath);
    ASSERT_EQ(calls.size(), 1u);
    bool bearer = false;
    // The flag is or-ed over all entries, since metadata has no promised order and holds other
    // keys too.
    for (const auto& [key, value] : calls[0].metadata) bearer |= key == "authorization" && value.starts_with("Bearer ");
    EXPECT_TRUE(bearer) << "the header provider's entries go with the call";
    ASSERT_TRUE(calls[0].request);
    EXPECT_EQ(calls[0].request->ByteSizeLong(), 0u);

    hub().SendSummary(SummaryOf(1));
    hub().SendKeepAlive();
    // A message with no event set must neither reach the subscribers nor end the stream.
    hub().Send(pb::NotifyStream{});
    hub().SendSummary(SummaryOf(2));
    ASSERT_TRUE(Settle([&] { return summaries.size() == 2; }));
    EXPECT_EQ(summaries[0].badge_list(0).timestamp(), 1);
    EXPECT_EQ(summaries[1].badge_list(0).timestamp(), 2);
    Quiet();
    EXPECT_EQ(hub().OpenedCount(), 1u) << "an event-less message is no reason to restart";

    client->Dispose();
    EXPECT_FALSE(client->HasStream());
    ASSERT_TRUE(Settle([&] { return hub().OpenCount() == 0; }));
    hub().SendSummary(SummaryOf(3));
    tokens.OnNext(pb::AccessToken{});
    // 150 seconds is longer than the 2:10 within which a silent stream is restarted, so a watch
    // left running would show up as a second opened stream.
    Pass(150);
    EXPECT_EQ(summaries.size(), 2u);
    EXPECT_EQ(hub().OpenedCount(), 1u) << "no restart after Dispose: neither the watch nor a token";
    EXPECT_TRUE(unobserved.empty()) << "our own cancellation is no failure";

    client->Initialize();
    EXPECT_TRUE(OpenStreams(2)) << "Initialize starts a disposed client again";
}

// Failures come one second apart after a calm 20 seconds. Streams 2, 3 and 4 are the three allowed
// restarts; the next failure opens nothing until the retry.
TEST_F(GrpcActivityClientTest, ThreeQuickRestartsRunTheFourthIsRefusedAndOneFollowsTenSecondsLater) {
    client->Initialize();
    ASSERT_TRUE(OpenStreams(1));
    Pass(20);
    for (std::size_t restart = 2; restart <= 4; ++restart) {
        hub().FailAll(grpc::StatusCode::UNAVAILABLE, "gone");
        ASSERT_TRUE(OpenStreams(restart)) << "restart " << restart - 1;
        Pass(1);
    }
    hub().FailAll(grpc::StatusCode::UNAVAILABLE, "gone");
    ASSERT_TRUE(Settle([&] { return !client->HasStream(); }));
    Quiet();
    EXPECT_EQ(hub().OpenedCount(), 4u) << "the fourth quick restart is refused";
    // Together with the next step this brackets the retry: nothing after 9.5 seconds, a fifth
    // stream after 9.5 + 0.75 = 10.25.
    Pass(9.5);
    EXPECT_EQ(hub().OpenedCount(), 4u);
    Pass(0.75);
    EXPECT_TRUE(OpenStreams(5)) << "ten seconds later the retry passes";
    EXPECT_TRUE(unobserved.empty());
}

// Only keep-alives count as a sign of life. Neither a flow of summaries nor a clean end by the
// server changes when the restart comes.
TEST_F(GrpcActivityClientTest, WithoutKeepAlivesTheStreamRestartsBetweenTwoMinutesAndTwoMinutesTen) {
    struct Case {
        const char* name;
        bool serverEnds;  // the server ends the stream well at once instead of sending summaries
    };
    for (const Case c : {Case{"summaries only", false}, Case{"ended by the server", true}}) {
        SCOPED_TRACE(c.name);
        client->Dispose();
        ASSERT_TRUE(Settle([&] { return hub().OpenCount() == 0; }));
        // The hub keeps counting across both cases, so each compares with the count at its own
        // beginning: 0 for the first, 2 for the second.
        const auto opened = hub().OpenedCount();
        client->Initialize();
        ASSERT_TRUE(OpenStreams(opened + 1));
        if (c.serverEnds) {
            // Unlike FailAll, a clean end brings no immediate restart; the client waits for its
            // watch to notice the silence.
            hub().EndAll();
            ASSERT_TRUE(Settle([&] { return hub().OpenCount() == 0; }));
        }
        // Four rounds of 29.75 make 119 seconds, just under two minutes. The 11.25 that follow
        // make 130.25, just over 2:10.
        for (int i = 0; i < 4; ++i) {
            if (!c.serverEnds) hub().SendSummary(SummaryOf(i));
            Pass(29.75);
        }
        EXPECT_EQ(hub().OpenedCount(), opened + 1) << "no restart within two minutes";
        Pass(11.25);
        EXPECT_TRUE(OpenStreams(opened + 2)) << "restarted by 2:10";
    }
}

TEST_F(GrpcActivityClientTest, KeepAlivesKeepTheStreamAndEveryNewTokenRestartsIt) {
    client->Initialize();
    ASSERT_TRUE(OpenStreams(1));
    for (int i = 0; i < 10; ++i) {
        hub().SendKeepAlive();
        // The keep-alive has to arrive before the clock moves, or the silence would be measured
        // from the one before.
        Quiet();
        Pass(30);
    }
    EXPECT_EQ(hub().OpenedCount(), 1u) << "five minutes of keep-alives, no restart";
    tokens.OnNext(pb::AccessToken{});
    EXPECT_TRUE(OpenStreams(2));
    Pass(10);
    tokens.OnNext(pb::AccessToken{});
    EXPECT_TRUE(OpenStreams(3));
}

TEST_F(GrpcActivityClientTest, ASubscriberMayDestroyTheClientWhileASummaryIsPublished) {
    client->Initialize();
    ASSERT_TRUE(OpenStreams(1));
    // The client is destroyed inside its own publishing, so it must not touch its members once the
    // subscribers return. The fixture's subscriber records the first summary; the second, sent
    // already, must not be published.
    Engine::Disposable destroying = client->ReceiveObs().Subscribe([this](const pb::NotifySummary&) { client.reset(); });
    hub().SendSummary(SummaryOf(1));
    hub().SendSummary(SummaryOf(2));
    ASSERT_TRUE(Settle([&] { return client == nullptr; }));
    EXPECT_TRUE(Settle([&] { return hub().OpenCount() == 0; })) << "the destroyed client's call is closed";
    tokens.OnNext(pb::AccessToken{});
    Pass(150);
    EXPECT_EQ(hub().OpenedCount(), 1u);
    EXPECT_EQ(summaries.size(), 1u);
    EXPECT_TRUE(unobserved.empty());
    // The subscription handle outlives the client it came from, and disposing it must still work.
    destroying.Dispose();
}

// Starts that wait for the core's token refresh, which the test ends.
class GrpcActivityClientStartTest : public GrpcActivityClientTest {
protected:
    // An expiry one second in the past makes the core ask for a refresh before it opens a call.
    // That task stays open until EndRefresh, which a test may call once, as there is a single
    // completion source.
    void HoldNextStart() {
        InstallToken(LocalServer::ManualServerClock::DefaultUnixMilliseconds - 1000, [this] { return refresh.GetTask(); });
    }
    // The refresh ends; with success the core gets a valid token first.
    void EndRefresh(bool success) {
        // The token goes in before the result is set, because the waiting start may go on from
        // within SetResult and needs a valid token by then.
        if (success) InstallToken(farExpiry, [] { return Engine::Tasks::FromResult(true); });
        refresh.SetResult(success);
    }
    Engine::TaskCompletionSource<bool> refresh;
};

TEST_F(GrpcActivityClientStartTest, ATokenOrInitializeDuringAStartChangesNothing) {
    client->Initialize();
    ASSERT_TRUE(OpenStreams(1));
    HoldNextStart();
    tokens.OnNext(pb::AccessToken{});
    EXPECT_TRUE(client->IsInitializing());
    EXPECT_FALSE(client->HasStream());
    ASSERT_TRUE(Settle([&] { return hub().OpenCount() == 0; })) << "the old stream was stopped";
    // Neither request may be queued for later: after the refresh the hub must count one new
    // stream, not two or three.
    client->Initialize();
    tokens.OnNext(pb::AccessToken{});
    Pass(1);
    EXPECT_TRUE(client->IsInitializing());
    EndRefresh(true);
    EXPECT_TRUE(OpenStreams(2));
    EXPECT_FALSE(client->IsInitializing());
    Quiet();
    EXPECT_EQ(hub().OpenedCount(), 2u) << "one start only";
    Pass(6);
    tokens.OnNext(pb::AccessToken{});
    EXPECT_TRUE(OpenStreams(3)) << "the token subscription is back once the call is open";
}

TEST_F(GrpcActivityClientStartTest, DisposeDuringAStartClosesTheNewCallAndArmsNothing) {
    HoldNextStart();
    client->Initialize();
    EXPECT_TRUE(client->IsInitializing());
    client->Dispose();
    EndRefresh(true);
    Quiet();
    EXPECT_FALSE(client->IsInitializing());
    EXPECT_FALSE(client->HasStream());
    EXPECT_TRUE(Settle([&] { return hub().OpenCount() == 0; }));
    // The count is read here rather than expected to be zero, since the interrupted start may or
    // may not have reached the server before its call was closed.
    const auto opened = hub().OpenedCount();
    tokens.OnNext(pb::AccessToken{});
    Pass(150);
    EXPECT_EQ(hub().OpenedCount(), opened) << "no watch and no token subscription after Dispose";
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(GrpcActivityClientStartTest, AFailedRefreshEndsTheCoreAndTheClientKeepsTryingAtTheRateLimit) {
    HoldNextStart();
    client->Initialize();
    EndRefresh(false);  // the core shuts down: opening ends cancelled, and the run was not ours to stop
    Quiet();
    EXPECT_FALSE(client->IsInitializing());
    EXPECT_EQ(hub().OpenedCount(), 0u);
    // A new session: the timer's retry finds the new core.
    handler->CreateSession(Record(0));
    InstallToken(farExpiry, [] { return Engine::Tasks::FromResult(true); });
    // Just over the ten seconds of the rate limit. The client was never told of the new session;
    // its own retry asks for the core again.
    Pass(10.5);
    EXPECT_TRUE(OpenStreams(1));
    EXPECT_TRUE(unobserved.empty());
}

TEST(GrpcActivityClientNoCoreTest, AStartWithoutACoreFailsUnobservedAndLeavesTheClientStopped) {
    Engine::TestClock clock;
    std::vector<std::exception_ptr> unobserved;
    Engine::Tasks::SetUnobservedExceptionHandler([&](std::exception_ptr e) { unobserved.push_back(e); });
    Engine::Rx::Subject<pb::AccessToken> tokens;
    int asked = 0;
    {
        // The inner block destroys the client while the clock, the subject and the exception list
        // still exist.
        GrpcActivityClient client(
            [&] {
                ++asked;
                return std::shared_ptr<Brivel::Net::IGrpcClient>();
            },
            tokens.AsObservable());
        clock.AdvanceSeconds(30, 0.5);
        client.Initialize();
        EXPECT_FALSE(client.IsInitializing());
        EXPECT_FALSE(client.HasStream());
        ASSERT_EQ(unobserved.size(), 1u);
        EXPECT_THROW(std::rethrow_exception(unobserved[0]), Engine::InvalidOperationException);
        tokens.OnNext(pb::AccessToken{});
        // The wait exceeds both the ten-second retry and the 2:10 watch, so either would have
        // asked for a core again and raised `asked` above 1.
        clock.AdvanceSeconds(150, 0.5);
        EXPECT_EQ(asked, 1) << "no watch, no token subscription, no retry";
    }
    Engine::Tasks::ResetUnobservedExceptionHandler();
}

}  // namespace GrpcActivityClientTesting
