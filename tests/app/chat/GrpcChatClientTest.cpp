// The chat stream client against a ChatService the test serves on loopback: the session header,
// the send queue across restarts and failed writes, owners, token changes, the keep-alive expiry
// on the monotonic clock, the start throttle, idle keep-alives, oversized responses, and disposing
// at awkward moments.

#include <gtest/gtest.h>

#include <climits>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ChatStreamTestServer.h"
#include "app/chat/GrpcChatClient.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/ITime.h"

namespace GrpcChatClientTesting {
namespace {

using ChatTesting::ChatStreamTestServer;

using Tamsine::Chat::GrpcChatClient;

constexpr const char* FirstToken = "chat-first-token";
constexpr const char* SecondToken = "chat-second-token";
// Half the maximum leaves room for code that adds a margin to an expiry without overflowing. The
// value counts Unix milliseconds, like the expiry that HoldStarts computes.
constexpr std::int64_t FarExpiry = INT64_MAX / 2;

class WallTimeOfChat final : public Brivel::Net::ITime {
public:
    std::int64_t GetCurrentUnixTimestampMillis() override {
        // TicksPerSecond / 1000 is the number of ticks in a millisecond, so the quotient is whole
        // milliseconds since the Unix epoch.
        return (Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) / (Engine::Clocks::TicksPerSecond / 1000);
    }
};

// Two calls with the same arguments build equal requests. The Withdraw test relies on this: it
// passes a freshly built request and expects it to match the queued one.
pb::ChatStreamRequest TextTo(const std::string& mid, const std::string& text) {
    pb::ChatStreamRequest request;
    request.set_send_mid(mid);
    request.mutable_new_message()->set_type(pb::ChatMessageType::MSG_TEXT);
    request.mutable_new_message()->set_content(text);
    return request;
}

pb::ChatStreamRequest KeepAliveRequest() {
    pb::ChatStreamRequest request;
    request.set_client_keep_alive(true);
    return request;
}

pb::ChatStreamResponse MessageFrom(const std::string& mid, const std::string& text) {
    pb::ChatStreamResponse response;
    auto& message = *response.mutable_new_message();
    // Only the first eight characters go into the id, so "still talking" gives "m-still ta". A
    // text of a mebibyte therefore adds few bytes besides itself, but texts that start alike share
    // an id.
    message.set_message_id("m-" + text.substr(0, 8));
    message.set_from_mid(mid);
    message.mutable_content()->set_type(pb::ChatMessageType::MSG_TEXT);
    message.mutable_content()->set_content(text);
    return response;
}

// The texts of the messages a call read, keep-alives as "*".
std::vector<std::string> Texts(const std::vector<pb::ChatStreamRequest>& got) {
    // A request that is neither a message nor a keep-alive becomes "?", so an unexpected one shows
    // up in a comparison of whole lists instead of vanishing.
    std::vector<std::string> texts;
    for (const auto& request : got)
        texts.push_back(request.has_new_message() ? request.new_message().content()
                        : request.client_keep_alive() ? "*"
                                                      : "?");
    return texts;
}

class GrpcChatClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Exceptions that no caller can catch are gathered here, and most tests end by checking
        // that there were none. The handler captures the fixture, so TearDown has to remove it.
        Engine::Tasks::SetUnobservedExceptionHandler([this](std::exception_ptr e) { unobserved.push_back(e); });
        // Any thread may log.
        Engine::Debug::SetLogHandler([this](Engine::LogType, const std::string& message, const Engine::Object*) {
            std::lock_guard lock(loggedMutex);
            logged.push_back(message);
        });
        // The token lies far from its expiry, so starts go ahead without waiting for a refresh.
        // Tests that need another connection replace `session` and leave `core` to TearDown.
        core = MakeCore(FirstToken, [] { return Engine::Tasks::FromResult(false); });
        session = core;
    }
    void TearDown() override {
        // Subscriptions go before the client, so nothing it does while ending can reach
        // `responses` or `restarts`.
        received.Dispose();
        client.reset();
        // The loop below reads `logged` without its mutex, so the handler is taken off first.
        Engine::Debug::ResetLogHandler();
        for (const auto& line : logged) {
            // Every test in this fixture thereby also checks that neither access token was written
            // to the log.
            EXPECT_EQ(line.find(FirstToken), std::string::npos) << line;
            EXPECT_EQ(line.find(SecondToken), std::string::npos) << line;
        }
        session.reset();
        auto ending = core->ShutdownAsync();
        // The shutdown makes progress only while the clock is pumped, so waiting without pumping
        // could hang. The wait is bounded, and whether it completed is not checked.
        clock.PumpUntil([&] { return ending.IsCompleted(); }, 30);
        core.reset();
        Engine::Tasks::ResetUnobservedExceptionHandler();
    }

    // The caller owns the shutdown of what this returns: TearDown ends only `core`, so a test that
    // makes a second connection must end that one itself.
    std::shared_ptr<Brivel::Net::GrpcClient> MakeCore(const std::string& token,
                                                      Brivel::Net::GrpcClient::UpdateTokenAction refresh,
                                                      std::int64_t expiry = FarExpiry) {
        auto made = std::make_shared<Brivel::Net::GrpcClient>(server.address(), Brivel::Net::GrpcChannelOptions{},
                                                              std::make_shared<WallTimeOfChat>(), nullptr);
        made->UpdateToken(token, expiry, std::move(refresh));
        return made;
    }

    void MakeClient() {
        // The lambda reads `session` each time it is called, so a test can swap or clear the
        // connection and the client's next start sees the change.
        client = GrpcChatClient::Create([this] { return session; }, tokens.AsObservable());
        // `responses` and `restarts` are not cleared here. A test that makes several clients must
        // compare with an earlier count or reset them itself.
        received.Add(client->ReceiveObs().Subscribe([this](const pb::ChatStreamResponse& r) { responses.push_back(r); }));
        received.Add(client->StartObs().Subscribe([this](Engine::Rx::Unit) { ++restarts; }));
    }

    // Drains replies without running a frame.
    bool Settle(const std::function<bool()>& done) { return clock.PumpUntil(done, 10); }
    // Between table cases: the last client and its subscriptions go.
    void ForgetClient() {
        received.Dispose();
        // A disposed composite disposes whatever is added to it later, as is usual in Rx, so the
        // next MakeClient needs a new one.
        received = Engine::CompositeDisposable();
        client.reset();
    }
    // ...and the server has seen its call end.
    bool DropClient() {
        ForgetClient();
        // True at once when no call is open, which lets the table tests call this before their
        // first case as well.
        return Settle([&] { return server.OpenCount() == 0; });
    }
    // Lets whatever is on its way arrive, then the test checks that nothing more happened.
    void Quiet() { clock.PumpUntil([] { return false; }, 0.2); }
    // Frames of `step` seconds (scene, real and wall time alike), draining replies after each.
    void Pass(double seconds, double step = 0.25) {
        // The small tolerance absorbs rounding in the sum. Ten steps of 0.1 add up to slightly
        // less than 1, and without it Pass(1, 0.1) would run an eleventh frame.
        for (double passed = 0; passed < seconds - 1e-9; passed += step) {
            clock.Advance(step);
            clock.PumpUntil([] { return false; }, 0.002);
        }
    }
    // Frames of 1/60 s until `done`, at most `seconds` of them.
    bool RunUntil(const std::function<bool()>& done, double seconds = 5) {
        for (double passed = 0; passed < seconds; passed += Engine::TestClock::DefaultDelta) {
            // The condition is checked before each frame, so one that already holds costs no scene
            // time. After the last frame, Settle still gives late replies a chance without moving
            // the clock.
            if (clock.PumpUntil(done, 0.002)) return true;
            clock.Advance();
        }
        return Settle(done);
    }
    // The stream of call `call` is open on both sides.
    bool OpenOn(int call) {
        // The call number must match exactly, so an extra start fails this too, and an open count
        // of 1 rules out an earlier call left open. No frame runs here: the start must already be
        // under way.
        return Settle([&] { return server.Calls() == call && server.OpenCount() == 1 && client->HasStream(); });
    }

    // Members are destroyed in reverse order, so the clock and the server outlive the connection
    // and the client that use them.
    Engine::TestClock clock;
    ChatStreamTestServer server;
    std::shared_ptr<Brivel::Net::GrpcClient> core;
    std::shared_ptr<Brivel::Net::IGrpcClient> session;
    Engine::Rx::Subject<pb::AccessToken> tokens;
    std::shared_ptr<GrpcChatClient> client;
    std::vector<pb::ChatStreamResponse> responses;
    // Start events seen by a subscriber: a start that ends inside Create (the call at hand at once)
    // is over before anyone can subscribe.
    int restarts = 0;
    std::vector<std::exception_ptr> unobserved;
    std::mutex loggedMutex;
    std::vector<std::string> logged;
    Engine::CompositeDisposable received;
};

TEST_F(GrpcChatClientTest, OpensWithTheSessionHeaderWritesTheQueueInOrderAndPublishesEveryResponse) {
    MakeClient();
    ASSERT_TRUE(OpenOn(1));
    EXPECT_EQ(server.Authorization(1), std::string("Bearer ") + FirstToken);
    for (const char* text : {"one", "two", "three"}) client->Send(TextTo("partner", text));
    // Of the three requests, this one frame takes only "one", which leaves two in the queue. The
    // rest need further frames, hence RunUntil below and not Settle.
    clock.Advance();
    EXPECT_EQ(client->QueueSize(), 2u) << "one request a frame at most, then a pause of 0.1 s";
    ASSERT_TRUE(RunUntil([&] { return server.Got(1).size() == 3; }));
    EXPECT_EQ(Texts(server.Got(1)), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(server.Got(1)[0].send_mid(), "partner");

    pb::ChatStreamResponse typing;
    typing.mutable_typing()->set_from_mid("partner");
    typing.mutable_typing()->set_typing(true);
    server.Push(MessageFrom("partner", "hello"));
    server.Push(typing);
    server.PushKeepAlive();
    ASSERT_TRUE(Settle([&] { return responses.size() == 3; }));
    EXPECT_EQ(responses[0].new_message().content().content(), "hello");
    EXPECT_TRUE(responses[1].has_typing());
    EXPECT_TRUE(responses[2].server_keep_alive()) << "server keep-alives reach subscribers too";
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(GrpcChatClientTest, WithTwoOwnersTheFirstDisposeKeepsTheStreamAndTheSecondEndsEverything) {
    MakeClient();
    ASSERT_TRUE(OpenOn(1));
    // Create counts as the first owner, so a single added reference makes two, and it takes two
    // Dispose calls to end the client.
    client->AddReferenceCount();
    EXPECT_EQ(client->ReferenceCount(), 2);

    client->Dispose();
    EXPECT_TRUE(client->HasStream());
    client->Send(TextTo("partner", "still here"));
    ASSERT_TRUE(RunUntil([&] { return server.Got(1).size() == 1; })) << "the queue still works";
    server.Push(MessageFrom("partner", "reply"));
    ASSERT_TRUE(Settle([&] { return responses.size() == 1; }));

    client->Dispose();
    EXPECT_FALSE(client->HasStream());
    ASSERT_TRUE(Settle([&] { return server.IsDone(1); })) << "the last owner closes the call";
    // Send still accepts a request after the end, which is why the queue size below is 1 and not
    // 0.
    client->Send(TextTo("partner", "too late"));
    tokens.OnNext(pb::AccessToken{});
    // 150 s is longer than the two minutes after which a silent stream is dropped and far longer
    // than the watcher's tick, so a watcher still running would have had many chances to open a
    // second call.
    Pass(150);
    EXPECT_EQ(server.Calls(), 1) << "neither the watcher nor a token restarts a disposed client";
    EXPECT_EQ(client->QueueSize(), 1u) << "queued requests are not written any more";
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(unobserved.empty()) << "our own cancellation is no failure";
}

TEST_F(GrpcChatClientTest, AMessageQueuedWithoutAStreamGoesFirstOnTheNextAndAQueuedKeepAliveIsDropped) {
    MakeClient();
    ASSERT_TRUE(OpenOn(1));
    // The status matters: an error makes the client's read fail and drops the stream, whereas OK
    // would leave it in place until a write fails.
    server.EndAll(grpc::Status(grpc::StatusCode::UNAVAILABLE, "gone"));
    ASSERT_TRUE(Settle([&] { return !client->HasStream(); })) << "a failed read drops the stream";

    // One keep-alive stands before the message and one behind it, so dropping just the head of the
    // queue would not be enough.
    client->Send(KeepAliveRequest());
    client->Send(TextTo("partner", "queued"));
    client->Send(KeepAliveRequest());
    ASSERT_TRUE(RunUntil([&] { return server.Calls() == 2 && !server.Got(2).empty(); }, 2));
    EXPECT_EQ(restarts, 1);
    // Two seconds let a leftover keep-alive be written, yet stay below the five idle seconds after
    // which the client would rightly queue a new one.
    Pass(2);
    EXPECT_EQ(Texts(server.Got(2)), (std::vector<std::string>{"queued"}))
        << "the keep-alives were dropped at the start, and the message's write counts as activity";
    EXPECT_TRUE(Texts(server.Got(1)).empty());
}

TEST_F(GrpcChatClientTest, AFailedWriteGoesBackInFrontAndIsTheNextStreamsFirst) {
    MakeClient();
    ASSERT_TRUE(OpenOn(1));
    // The server ends the call well: reading ends quietly and the stream is dropped by a write.
    server.EndAll(grpc::Status::OK);
    ASSERT_TRUE(Settle([&] { return server.IsDone(1); }));
    // The end of the call has to reach the client before the next check, or HasStream would be
    // true merely because the news had not arrived.
    Quiet();
    EXPECT_TRUE(client->HasStream()) << "a well-ended read does not drop the stream by itself";

    client->Send(TextTo("partner", "first"));
    client->Send(TextTo("partner", "second"));
    // This frame takes "first" off the queue and writes it to a call that is already over. The
    // queue falls to one and returns to two when the failed request is put back ahead of "second".
    clock.Advance();
    ASSERT_TRUE(Settle([&] { return !client->HasStream(); })) << "the write of \"first\" failed";
    EXPECT_EQ(client->QueueSize(), 2u) << "taken, failed and put back";

    ASSERT_TRUE(RunUntil([&] { return server.Calls() == 2 && server.Got(2).size() >= 2; }, 3));
    EXPECT_EQ(Texts(server.Got(2)), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(server.Got(1).empty());
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(GrpcChatClientTest, ANewAccessTokenClosesTheStreamAtOnceAndTheNextOpensWithIt) {
    MakeClient();
    ASSERT_TRUE(OpenOn(1));
    // The token event only closes the stream. The header of the next call comes from the
    // connection in `session`, so the new one has to be there before the watcher's next tick.
    session = MakeCore(SecondToken, [] { return Engine::Tasks::FromResult(false); });

    pb::AccessToken token;
    token.set_token(SecondToken);
    tokens.OnNext(token);
    EXPECT_FALSE(client->HasStream());
    ASSERT_TRUE(Settle([&] { return server.IsDone(1); }));
    // The watcher ticks each second, so 1.25 s holds one tick with a little to spare.
    Pass(1.25);
    ASSERT_TRUE(OpenOn(2)) << "the watcher's next tick";
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(server.Authorization(2), std::string("Bearer ") + SecondToken);

    Pass(6);
    // The token is the same as before: the event itself closes the stream, not a change of its
    // value.
    tokens.OnNext(token);
    Pass(1.25);
    EXPECT_TRUE(OpenOn(3)) << "the new stream listens for tokens too";
    // TearDown ends only `core`, so the second connection is shut down here, and the client that
    // uses it is released before the wait.
    auto ending = std::static_pointer_cast<Brivel::Net::GrpcClient>(session)->ShutdownAsync();
    client.reset();
    clock.PumpUntil([&] { return ending.IsCompleted(); }, 30);
}

TEST_F(GrpcChatClientTest, OnlyTwoMinutesWithoutAServerKeepAliveOnTheMonotonicClockDropTheStream) {
    // The shifts are in ticks, the unit of SetWallTicks. If expiry were measured on the wall
    // clock, setting it back would keep a silent stream for another hour, and setting it forward
    // would drop a healthy one.
    constexpr std::int64_t hour = 3600 * Engine::Clocks::TicksPerSecond;
    struct Case {
        const char* name;
        bool keepAlives;         // the server sends one every 30 s; else only messages
        std::int64_t wallShift;  // the device clock is set so far once the stream is open
    };
    const Case cases[] = {
        {"messages only", false, 0},
        {"messages only, the wall clock set back an hour", false, -hour},
        {"keep-alives", true, 0},
        {"keep-alives, the wall clock set forward an hour", true, hour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(DropClient());
        // All cases share one server, whose call numbers run on, so each case counts from what was
        // there before it.
        const int calls = server.Calls();
        MakeClient();
        ASSERT_TRUE(OpenOn(calls + 1));
        clock.SetWallTicks(clock.WallTicks() + c.wallShift);
        // Four rounds of 30 s and the 5 s after them make 125 s. With messages only, the same call
        // is still the last one then, and at 132.5 s its successor must be open.
        for (int i = 0; i < 4; ++i) {
            Pass(30);
            if (c.keepAlives)
                server.PushKeepAlive();
            else
                server.Push(MessageFrom("partner", "still talking"));
            Quiet();
        }
        Pass(5);
        EXPECT_EQ(server.Calls(), calls + 1) << "no restart within two minutes";
        if (c.keepAlives) {
            // Six more rounds bring the total to 125 + 180 = 305 s, well past the point where a
            // stream without keep-alives is dropped.
            for (int i = 0; i < 6; ++i) {
                Pass(30);
                server.PushKeepAlive();
                Quiet();
            }
            EXPECT_EQ(server.Calls(), calls + 1) << "keep-alives keep the stream for five minutes";
        } else {
            Pass(7.5);
            EXPECT_TRUE(OpenOn(calls + 2)) << "dropped at the tick after two minutes and restarted";
        }
    }
}

TEST_F(GrpcChatClientTest, FromLaunchThreeQuickStartsPassTheFourthPausesStartingForTenSeconds) {
    // More refusals than the test can use up, so each call fails until the count is set to 0
    // below.
    server.RefuseNext(100);
    MakeClient();
    // Each refused call opens, fails at its first read and is dropped; the watcher ticks each second.
    for (int call = 1; call <= 3; ++call) {
        // Waiting for the drop as well as the call matters: the watcher can start again at its
        // next tick only if the failed stream is already gone.
        ASSERT_TRUE(Settle([&] { return server.Calls() == call && !client->HasStream(); })) << "start " << call;
        EXPECT_TRUE(server.IsRefused(call));
        Pass(1);
    }
    Quiet();
    EXPECT_EQ(server.Calls(), 3) << "the fourth quick start is refused";
    EXPECT_FALSE(client->CanRetry());
    Pass(9);
    EXPECT_EQ(server.Calls(), 3);
    // With the 9 s before, this makes 11 s since the refused start, so the ten-second pause is
    // over and a tick has followed it.
    Pass(2);
    ASSERT_TRUE(Settle([&] { return server.Calls() == 4; })) << "the first start after the pause passes";
    EXPECT_TRUE(client->CanRetry());
    // Four calls were made, but the first opened inside Create, before the test subscribed, which
    // leaves calls 2, 3 and 4.
    EXPECT_EQ(restarts, 3) << "refused calls open before they fail: each counts as a start";

    server.RefuseNext(0);
    ASSERT_TRUE(Settle([&] { return !client->HasStream(); }));
    Pass(1);
    EXPECT_TRUE(OpenOn(5)) << "the count began anew after the pause";
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(GrpcChatClientTest, IdleForFiveSecondsQueuesExactlyOneKeepAliveAndAnyWriteCountsAsActivity) {
    MakeClient();
    ASSERT_TRUE(OpenOn(1));
    std::size_t mostQueued = 0;
    const auto frames = [&](double seconds) {
        for (double passed = 0; passed < seconds; passed += Engine::TestClock::DefaultDelta) {
            clock.Advance();
            // Sampled right after the frame, before replies are drained, so a keep-alive that is
            // queued but not yet written is seen.
            mostQueued = std::max(mostQueued, client->QueueSize());
            // Each write's completion comes back within its frame, as on a device: frames run
            // far faster than loopback here, and a write still out when the next keep-alive is
            // due would shift the count being checked.
            clock.PumpUntil([] { return false; }, 0.002);
        }
    };
    // Just short of the five idle seconds, so nothing may be queued yet.
    frames(4.9);
    EXPECT_EQ(client->QueueSize(), 0u);
    // This ends at 20.9 s, between the fourth keep-alive and the one that would be due at 25 s.
    frames(16);  // keep-alives at 5, 10, 15 and 20 s of scene time
    ASSERT_TRUE(Settle([&] { return server.Got(1).size() == 4; }));
    EXPECT_EQ(mostQueued, 1u) << "never two keep-alives queued";
    for (const auto& request : server.Got(1)) {
        EXPECT_TRUE(request.client_keep_alive());
        EXPECT_TRUE(request.send_mid().empty());
    }

    frames(2.5);
    // Sent at about 23.4 s. The next 4.5 s run to 27.9 s, past the 25 s at which a keep-alive
    // would have come had the message not counted. The new one is due near 28.4 s, within the last
    // second of frames.
    client->Send(TextTo("partner", "news"));
    frames(4.5);
    Quiet();
    EXPECT_EQ(Texts(server.Got(1)), (std::vector<std::string>{"*", "*", "*", "*", "news"}))
        << "the message's write restarts the idle time";
    frames(1);
    ASSERT_TRUE(Settle([&] { return server.Got(1).size() == 6; }));
    EXPECT_TRUE(server.Got(1)[5].client_keep_alive());
}

TEST_F(GrpcChatClientTest, AResponseOverOneMebibyteEndsTheStreamUnpublishedAndTheClientRestarts) {
    MakeClient();
    ASSERT_TRUE(OpenOn(1));
    // The 64 bytes leave room for the ids, type and field headers around the text. The assertion
    // below confirms that the whole message fits.
    const auto within = MessageFrom("partner", std::string(GrpcChatClient::MaxResponseBytes - 64, 'a'));
    ASSERT_LE(within.ByteSizeLong(), GrpcChatClient::MaxResponseBytes);
    server.Push(within);
    ASSERT_TRUE(Settle([&] { return responses.size() == 1; })) << "one just within the limit passes";

    // The text alone fills the limit, so the fields around it push the response over.
    const auto over = MessageFrom("partner", std::string(GrpcChatClient::MaxResponseBytes, 'b'));
    server.Push(over);
    server.Push(MessageFrom("partner", "after"));
    ASSERT_TRUE(Settle([&] { return server.IsDone(1); }));
    EXPECT_EQ(responses.size(), 1u) << "neither the oversized response nor what followed it";
    Pass(1.25);
    EXPECT_TRUE(OpenOn(2));
}

TEST_F(GrpcChatClientTest, WithdrawTakesBackOnlyAnEqualRequestThatIsStillQueued) {
    MakeClient();
    ASSERT_TRUE(OpenOn(1));
    client->Send(TextTo("partner", "written"));
    ASSERT_TRUE(RunUntil([&] { return server.Got(1).size() == 1; }));
    EXPECT_FALSE(client->Withdraw(TextTo("partner", "written"))) << "already on the wire";

    // Without a stream nothing is written, so the two requests sent below stay in the queue while
    // Withdraw is tried on them.
    server.EndAll(grpc::Status(grpc::StatusCode::UNAVAILABLE, "gone"));
    ASSERT_TRUE(Settle([&] { return !client->HasStream(); }));
    client->Send(TextTo("partner", "keep"));
    client->Send(TextTo("partner", "take back"));
    EXPECT_FALSE(client->Withdraw(TextTo("other", "take back"))) << "another partner is another request";
    EXPECT_TRUE(client->Withdraw(TextTo("partner", "take back")));
    // The same request fails the second time because the first call has removed it.
    EXPECT_FALSE(client->Withdraw(TextTo("partner", "take back")));
    ASSERT_TRUE(RunUntil([&] { return server.Calls() == 2 && !server.Got(2).empty(); }, 3));
    // Gives a withdrawn request that was still queued time to be written after "keep", while
    // staying below the idle time for a keep-alive.
    Pass(1);
    EXPECT_EQ(Texts(server.Got(2)), (std::vector<std::string>{"keep"}));
}

TEST_F(GrpcChatClientTest, WithoutAConnectionAtFirstTheWatcherOpensTheStreamOnceOneExists) {
    // The client's supplier now returns null, so the start inside Create throws. The exception
    // goes to the unobserved handler and not to the caller of Create.
    session.reset();
    MakeClient();
    EXPECT_FALSE(client->IsConnecting());
    ASSERT_EQ(unobserved.size(), 1u) << "the failed first start is nobody's to catch";
    EXPECT_THROW(std::rethrow_exception(unobserved[0]), Engine::InvalidOperationException);
    session = core;
    Pass(1.25);
    EXPECT_TRUE(OpenOn(1));
    // Unlike a start that ends inside Create, this one comes from the watcher after the test has
    // subscribed, so it is counted.
    EXPECT_EQ(restarts, 1);
}

TEST_F(GrpcChatClientTest, DisposingInsideAReceiveCallbackEndsTheClientQuietly) {
    MakeClient();
    ASSERT_TRUE(OpenOn(1));
    int seen = 0;
    received.Add(client->ReceiveObs().Subscribe([&](const pb::ChatStreamResponse&) {
        ++seen;
        client->Dispose();
        // This drops the test's reference while the client is still delivering to this very
        // callback, so the delivery must not depend on that reference for the client's lifetime.
        client.reset();
    }));
    server.Push(MessageFrom("partner", "one"));
    // The second response may already be on its way when the first one ends the client, and it
    // must still not be delivered.
    server.Push(MessageFrom("partner", "two"));
    ASSERT_TRUE(Settle([&] { return client == nullptr; }));
    ASSERT_TRUE(Settle([&] { return server.IsDone(1); }));
    tokens.OnNext(pb::AccessToken{});
    Pass(150);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(server.Calls(), 1);
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(GrpcChatClientTest, EndingTheClientWithAReadAndAWriteInFlightClosesTheCallAndPublishesNothingLater) {
    // LastDispose ends the client but keeps the object, Drop releases it without any Dispose call,
    // and EngineShutdown stops the engine before the release.
    enum class End { LastDispose, Drop, EngineShutdown };
    struct Case {
        const char* name;
        End end;
    };
    const Case cases[] = {
        {"the last owner disposes", End::LastDispose},
        {"the last owner drops the client", End::Drop},
        {"the engine shuts down, then the client goes", End::EngineShutdown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(DropClient());
        Pass(10);
        const int call = server.Calls() + 1;
        MakeClient();
        ASSERT_TRUE(OpenOn(call));
        client->Send(TextTo("partner", "in flight"));
        server.Push(MessageFrom("partner", "on its way"));
        clock.Advance();  // the write starts; the response may not have arrived yet
        // Whether the response was published before this point depends on timing, so the count is
        // taken just before the end and only later growth is a failure.
        const auto seen = responses.size();
        if (c.end == End::LastDispose) client->Dispose();
        if (c.end == End::EngineShutdown) Engine::Application::Shutdown();
        if (c.end != End::LastDispose) client.reset();
        ASSERT_TRUE(Settle([&] { return server.IsDone(call); })) << "the call is closed";
        Quiet();
        // Two seconds cover more than one watcher tick, so a watcher that survived the end would
        // open another call.
        Pass(2);
        EXPECT_EQ(responses.size(), seen) << "nothing is published after the end";
        EXPECT_EQ(server.Calls(), call);
    }
    EXPECT_TRUE(unobserved.empty());
}

// Starts held by the session's token refresh, which the test ends.
class GrpcChatClientHeldStartTest : public GrpcChatClientTest {
protected:
    void HoldStarts() {
        // Dividing by 10000 turns ticks into milliseconds, and the 1000 subtracted puts the expiry
        // one second in the past. A start must then ask for a refresh, and it waits on a task that
        // stays pending until EndRefresh.
        const auto past = (Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) / 10000 - 1000;
        core->UpdateToken(FirstToken, past, [this] { return refresh.GetTask(); });
    }
    void EndRefresh() {
        // The valid expiry is set before the task completes: the waiting start resumes on the
        // result and would otherwise still find an expired token.
        core->UpdateToken(FirstToken, FarExpiry, [] { return Engine::Tasks::FromResult(false); });
        refresh.SetResult(true);
    }
    Engine::TaskCompletionSource<bool> refresh;
};

TEST_F(GrpcChatClientHeldStartTest, DisposingWhileConnectingClosesTheArrivingCallAndStartsNothing) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "the client destroyed too" : "disposed");
        // A completion source can be completed only once, so each pass needs a new one, made
        // before HoldStarts hands out its task.
        refresh = Engine::TaskCompletionSource<bool>();
        HoldStarts();
        const int calls = server.Calls();
        restarts = 0;
        MakeClient();
        EXPECT_TRUE(client->IsConnecting());
        client->Send(TextTo("partner", "never"));
        client->Dispose();
        // The weak reference allows a look at the client afterwards without keeping it alive. In
        // the first pass `client` still holds it, in the second it may be gone.
        std::weak_ptr<GrpcChatClient> weak = client;
        if (destroy) client.reset();
        EndRefresh();
        Quiet();
        ASSERT_TRUE(Settle([&] { return server.OpenCount() == 0; }));
        tokens.OnNext(pb::AccessToken{});
        Pass(30);
        // Either outcome is accepted: the held start may give up before calling, or its call may
        // arrive and be closed. A call that did arrive must not have carried the queued "never".
        EXPECT_LE(server.Calls(), calls + 1);
        for (int call = calls + 1; call <= server.Calls(); ++call) EXPECT_TRUE(server.Got(call).empty());
        EXPECT_EQ(restarts, 0) << "no start event for a call that was closed at once";
        if (auto alive = weak.lock()) {
            EXPECT_FALSE(alive->HasStream());
            EXPECT_FALSE(alive->IsConnecting());
        }
        ForgetClient();
    }
    EXPECT_TRUE(unobserved.empty());
}

}  // namespace
}  // namespace GrpcChatClientTesting
