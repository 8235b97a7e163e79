/*
 * Runs GrpcClient against a scripted local server and compares what happens, in order, with an
 * expected list. The fixture collects one list of events from three sides: a recorder notes calls
 * as they start on the channel, subscriptions note the core's publications, and Call notes a
 * result when its caller resumes. Outcomes are queued per method path and used up in the order of
 * arrival, and a held one keeps its call open until it is released. Completions are handled while
 * a test pumps, so WaitHeld and Settle mark the points where state can be checked.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "engine/core/Clock.h"
#include "engine/core/MainThread.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/rx/Factories.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Tasks.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/RpcClients.h"
#include "framework/net/RpcException.h"
#include "framework/net/StreamMethods.h"
#include "proto/auth.pb.h"
#include "proto/chat.pb.h"
#include "tests/support/LogCapture.h"
#include "tools/CallStartRecorder.h"

namespace GrpcClientTests {
namespace {

using namespace Brivel::Net;
using LocalServer::RpcOutcome;
using ErrorPointer = std::shared_ptr<const GrpcClientException>;

// gRPC method paths of the form /package.Service/Method. They key the server's queued outcomes and
// its record of calls, so they must match the names in the proto files.
const std::string echoPath = "/pb.SandboxService/Echo";
const std::string echoAuthPath = "/pb.SandboxService/EchoAuth";
const std::string refreshPath = "/pb.AuthService/RefreshAccessToken";

// Unix time in milliseconds, taken from the engine's wall clock. GiveToken computes expiries from
// it and CoreTestTime gives it to the core, so both sides measure a token's remaining life on one
// clock.
std::int64_t CoreTestNowMillis() {
    return (Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) / (Engine::Clocks::TicksPerSecond / 1000);
}

class CoreTestTime final : public ITime {
public:
    std::int64_t GetCurrentUnixTimestampMillis() override { return CoreTestNowMillis(); }
};

// The rule decides what happens to an error. Open publishes it and answers the caller, Ignore
// answers without publishing, and Closed publishes it and can keep the call for a resend, in which
// case the caller goes on waiting.
std::shared_ptr<const RequestArgs> ArgsOf(RequestFlag flag = RequestFlag::Default, ErrorNotifyRule rule = ErrorNotifyRule::Open,
                                          Engine::CancellationToken token = {}) {
    return std::make_shared<const RequestArgs>(flag, rule, std::move(token));
}

// The server keeps such a call open until Release is called for its path, then handles it as it
// would without the hold. A test that forgets to release it cannot get through Settle.
RpcOutcome HoldOutcome() {
    RpcOutcome outcome;
    outcome.hold = true;
    return outcome;
}

// The detail matters as much as the code: UNAVAILABLE with an empty one is published as a system
// error, while a JSON object with an id makes the failure controllable.
RpcOutcome FailureOutcome(grpc::StatusCode code, std::string detail) {
    RpcOutcome outcome;
    outcome.code = code;
    outcome.detail = std::move(detail);
    return outcome;
}

// The last word is the error's rpc name, which tells who ended a call: "clear" is the core's
// clear, "shutdown" a request made after shutdown, and a name such as
// "SandboxServiceRpcClient.Echo" on a cancellation is the service client's own clear. A dash
// stands for no name.
std::string ResultText(const std::string& label, const ErrorPointer& error) {
    if (!error) return "result " + label + " ok";
    return "result " + label + " error " + error->MessageCode() + " " +
           (error->param->rpcName.empty() ? "-" : error->param->rpcName);
}

// A core on the local server under the test clock, with every event it makes written down in the
// order it happens: calls as they start on the channel, results as callers get them, and the
// core's publications.
class GrpcClientTest : public NetTesting::LocalServerTest {
protected:
    void SetUp() override {
        LocalServerTest::SetUp();
        // Reachability is shared by the whole process, so a test starts from the default state and
        // TearDown restores it.
        Engine::Platform::Reachability::Reset();
        // Tokens from a refresh are then called t1, t2 and so on, which lets the expected events
        // spell them out.
        server->tokens().NameTokensInOrder();
        account = server->CreateTestAccount();
        // Set before the core exists, so that no call can start without being written down.
        recorder.SetHandler([this](const Tools::CallStartRecorder::Start& start) { events.push_back(SendText(start)); });
        core = MakeCore("http://" + server->grpcTarget());
        Watch(*core);
    }
    void TearDown() override {
        // The sources of events are cut off before the core goes, so that its destruction writes
        // nothing through the fixture.
        recorder.SetHandler(nullptr);
        watching.Dispose();
        core.reset();
        Engine::Platform::Reachability::Reset();
        LocalServerTest::TearDown();
    }

    std::unique_ptr<GrpcClient> MakeCore(const std::string& address) {
        GrpcChannelOptions options;
        // Cores that replace the fixture's own are made here too, so their sends land in the same
        // list and count in LiveCalls.
        options.interceptors.push_back(recorder.CreateFactory());
        return std::make_unique<GrpcClient>(address, std::move(options), std::make_shared<CoreTestTime>(), nullptr);
    }

    void Watch(GrpcClient& watched) {
        // The subscriptions gather in `watching`. A test that replaces the core clears that first
        // and then watches the new one, or events would come from two cores.
        watching.Add(watched.SystemErrorObservable().Subscribe(
            [this](const ErrorPointer& e) { events.push_back("system " + e->MessageCode()); }));
        watching.Add(watched.ControllableErrorOnlyObservable().Subscribe(
            [this](const ErrorPointer& e) { events.push_back("controllable " + e->MessageCode()); }));
        watching.Add(watched.OnReceiveMetaData().Subscribe([this](const ResponseMetadata& metadata) {
            // Header and trailer entries are counted together: no header and one trailer entry
            // gives "metadata 1".
            events.push_back("metadata " + std::to_string(metadata.Header.size() + metadata.Trailer.size()));
        }));
        // Every value after the one a new subscriber gets first.
        watching.Add(watched.DisplayLoadingObservable().Skip(1).Subscribe(
            [this](const bool& value) { events.push_back(std::string("loading ") + (value ? "true" : "false")); }));
    }

    static std::string SendText(const Tools::CallStartRecorder::Start& start) {
        std::string label = start.method;
        // The refresh request has no text of its own to serve as a label, so it gets a fixed one.
        if (start.method == refreshPath) {
            label = "refresh";
        } else if (start.method == echoPath || start.method == echoAuthPath) {
            // Decodes the bytes that were sent to recover the label the test gave the call. Other
            // methods, streams among them, keep their full path as label.
            pb::EchoRequest request;
            if (request.ParseFromString(start.request)) label = request.msg();
        }
        auto auth = start.metadata.find("authorization");
        return "send " + label + " auth=" + (auth == start.metadata.end() ? "-" : auth->second);
    }

    // An Echo (or EchoAuth) call whose text is its label; its result is written down when its
    // caller resumes, then `then` runs inside that continuation.
    Engine::Task<RpcResult<pb::EchoResponse>> Call(std::string label, std::shared_ptr<const RequestArgs> args = ArgsOf(),
                                                   bool auth = false, std::function<void()> then = {}) {
        pb::EchoRequest request;
        request.set_msg(label);
        // The call is registered here, before the first suspension, so with a free queue its
        // "send" event is already written when Call returns.
        auto answer = auth ? core->SandboxService().EchoAuthAsync(request, args) : core->SandboxService().EchoAsync(request, args);
        auto result = co_await answer;
        events.push_back(ResultText(label, result.Error));
        // Runs before this coroutine returns: the task handed to the test is still incomplete, and
        // the core is still in the middle of handling the completion that resumed it.
        if (then) then();
        co_return result;
    }

    // The account authentication's refresh as the core runs it: a no-auth scope around
    // RefreshAccessToken, the new token installed on SUCCESS. `before` runs first and may wait.
    Engine::Task<bool> Refresh() {
        // Written before any waiting, so "refresh start" marks the moment the core asked for a
        // token, not the moment the request went out.
        events.push_back("refresh start");
        if (beforeRefresh) {
            auto before = beforeRefresh();
            co_await before;
        }
        bool refreshed = false;
        {
            // While the scope is open the token check finds no token, so the refresh's own call is
            // not made to wait for a refresh. The old token still goes out with it.
            auto scope = core->NoAuthScope();
            pb::RefreshAccessTokenRequest request;
            request.set_refresh_token(account.refreshToken);
            request.set_device_id("device");
            // Picked before the await: g++ 12 destroys the temporaries of an awaited call twice.
            auto answer = core->AuthService().RefreshAccessTokenAsync(request, ArgsOf(RequestFlag::Retryable, ErrorNotifyRule::Open));
            auto result = co_await answer;
            events.push_back(ResultText("refresh", result.Error));
            // Both tests are needed: the call can succeed while the response itself says that no
            // token was given. In either case the old token stays.
            if (!result.HasError() && result.Result->result() == pb::RefreshAccessTokenResponse::SUCCESS) {
                // The refresh operation is handed over again with each token; the core keeps it
                // for the next expiry.
                core->UpdateToken(result.Result->access_token().token(), result.Result->access_token().expire_at(),
                                  [this] { return Refresh(); });
                refreshed = true;
            }
        }
        // The scope has closed by now, so the calls the core resends after this result meet the
        // token check again.
        events.push_back(refreshed ? "refresh true" : "refresh false");
        co_return refreshed;
    }
    // The tests use 60000 ms for a token that is not yet due. One with 1000 ms left already counts
    // as due, because the core refreshes ahead of the expiry.
    void GiveToken(const std::string& token, std::int64_t expiresInMillis) {
        core->UpdateToken(token, CoreTestNowMillis() + expiresInMillis, [this] { return Refresh(); });
    }

    // Until every call has ended and its completion has been handled.
    void Settle() {
        // Both conditions are needed: a call can have ended on the wire while its completion still
        // waits for the main thread. The result of a held call never comes, so holds must be
        // released first.
        ASSERT_TRUE(PumpUntil([&] { return recorder.LiveCalls() == 0 && Engine::MainThread::PendingCount() == 0; }));
    }
    // Waits until the server itself holds the calls. A "send" event alone does not show that,
    // since it is written when the call starts on the client.
    void WaitHeld(const std::string& path, std::size_t count = 1) {
        ASSERT_TRUE(PumpUntil([&] { return script().HeldCount(path) == count; }));
    }

    LocalServer::TestAccount account;
    Tools::CallStartRecorder recorder;
    std::unique_ptr<GrpcClient> core;
    Engine::CompositeDisposable watching;
    std::vector<std::string> events;
    // When set, its task is awaited before the refresh makes its call, which lets a test keep a
    // refresh running with nothing on the wire.
    std::function<Engine::Task<void>()> beforeRefresh;
};

using Events = std::vector<std::string>;

// ---- ordering on synchronous resumption

TEST_F(GrpcClientTest, ACallMadeInAContinuationQueuesBehindTheCompletionItRunsIn) {
    // One trailer entry is enough to make the core publish metadata, which gives the expected list
    // a mark between the caller's resumption and the next send.
    RpcOutcome withTrailer;
    withTrailer.trailingMetadata = {{"set-cookie", "k=1"}};
    script().Enqueue(echoPath, withTrailer);
    // Declared outside the lambda so that the task of the second call can be checked after the
    // continuation has ended.
    Engine::Task<RpcResult<pb::EchoResponse>> later;
    // c joins the queue before a has left it, so the loading flag stays up in between and a single
    // true and false frame both calls.
    auto first = Call("a", ArgsOf(), false, [&] {
        later = Call("c");
        // Registered behind the record still in flight: not sent yet.
        events.push_back("registered c");
    });
    Settle();
    // The metadata of the first completion is published before the call made in its
    // continuation goes out; the first caller had resumed before either.
    EXPECT_EQ(events, (Events{"loading true", "send a auth=-", "result a ok", "registered c", "metadata 1", "send c auth=-",
                              "result c ok", "loading false"}));
    EXPECT_TRUE(later.IsCompletedSuccessfully());
}

TEST_F(GrpcClientTest, ACallCarriesTheCookiesGivenBeforeItsTurnCame) {
    auto first = Call("a", ArgsOf(), false, [&] { core->UpdateCookie({"session=2"}); });
    auto second = Call("b");
    // Set after b was registered, but replaced by a's continuation before b's turn. An update
    // replaces the whole list, so b carries session=2 and nothing of this one.
    core->UpdateCookie({"session=1"});
    Settle();
    const auto calls = script().CallsOf(echoPath);
    ASSERT_EQ(calls.size(), 2u);
    // "a" had started with none; "b" started after a's continuation had set the new one.
    EXPECT_TRUE(NetTesting::ValuesOf(calls[0].metadata, "cookie").empty());
    EXPECT_EQ(NetTesting::ValuesOf(calls[1].metadata, "cookie"), std::vector<std::string>{"session=2"});
}

TEST_F(GrpcClientTest, OnlyResponsesWithHeaderOrTrailerEntriesArePublished) {
    RpcOutcome withHeader;
    withHeader.initialMetadata = {{"x-one", "1"}};
    // Taken by the first call, which then answers with no entries at all; the second outcome gives
    // the next call one header entry.
    script().Enqueue(echoPath, RpcOutcome{});
    script().Enqueue(echoPath, withHeader);
    std::vector<ResponseMetadata> published;
    auto subscription = core->OnReceiveMetaData().Subscribe([&](const ResponseMetadata& m) { published.push_back(m); });
    auto plain = Call("plain");
    auto headed = Call("headed");
    Settle();
    // Two calls completed but one publication arrived, so the response without entries was passed
    // over and not published empty.
    ASSERT_EQ(published.size(), 1u);
    ASSERT_EQ(published[0].Header.size(), 1u);
    EXPECT_EQ(published[0].Header[0], (std::pair<std::string, std::string>{"x-one", "1"}));
    EXPECT_TRUE(published[0].Trailer.empty());
}

TEST_F(GrpcClientTest, SetNextImmediateSendsTheNextRegistrationBesideTheOneInFlight) {
    script().Enqueue(echoPath, HoldOutcome());
    auto a = Call("a");
    // Held before b goes out, so the hold cannot fall to b.
    WaitHeld(echoPath);
    // Paused, the queue sends nothing. That b goes out all the same shows that it passes both the
    // pause and the call in flight.
    core->PauseRequest(true);
    core->SetNextImmediate();
    // RequestFlag::None keeps b and c out of the loading flag, so the loading events below belong
    // to a alone.
    auto b = Call("b", ArgsOf(RequestFlag::None));
    // Only the one after it: paused, it waits in the queue.
    auto c = Call("c", ArgsOf(RequestFlag::None));
    EXPECT_EQ(events, (Events{"loading true", "send a auth=-", "send b auth=-"}));
    core->PauseRequest(false);
    // b is answered first although a was sent earlier, because a is still held. Lifting the pause
    // does not free c, which goes on waiting for a to finish.
    ASSERT_TRUE(PumpUntil([&] { return b.IsCompleted(); }));
    script().Release(echoPath);
    Settle();
    EXPECT_EQ(events, (Events{"loading true", "send a auth=-", "send b auth=-", "result b ok", "result a ok",
                              "loading false", "send c auth=-", "result c ok"}));
}

// ---- the token refresh

TEST_F(GrpcClientTest, ARegistrationDuringARefreshIsSentWithTheOldTokenAndParkedBehindTheStarter) {
    // No outcome is queued for the call: the server does not know "old" and rejects it by itself,
    // which is what starts the refresh.
    GiveToken("old", 60000);
    // The refresh renews something else first, so a registration meanwhile finds the queue free.
    auto renewed = std::make_shared<Engine::TaskCompletionSource<void>>();
    beforeRefresh = [renewed] { return renewed->GetTask(); };
    auto a = Call("a", ArgsOf(), true);
    // Three events are "loading true", the send of a, and "refresh start", so from here on the
    // refresh is known to be running.
    ASSERT_TRUE(PumpUntil([&] { return events.size() >= 3; }));
    auto b = Call("b", ArgsOf(), true);
    // Waits until b has been sent with the old token, rejected, and handled. Its rejection starts
    // no second refresh; it is parked behind the running one.
    ASSERT_TRUE(PumpUntil([&] { return script().CallsOf(echoAuthPath).size() == 2 && Engine::MainThread::PendingCount() == 0 &&
                                       recorder.LiveCalls() == 0; }));
    renewed->SetResult();
    Settle();
    // A call that waits for the refresh does not count as loading, so the flag falls after a's
    // rejection and again after b's. Afterwards a, which started the refresh, goes first and b
    // follows, both with t1.
    EXPECT_EQ(events, (Events{"loading true", "send a auth=Bearer old", "refresh start", "loading false", "loading true",
                              "send b auth=Bearer old", "loading false", "send refresh auth=Bearer old",
                              "result refresh ok", "refresh true", "loading true", "send a auth=Bearer t1", "result a ok",
                              "send b auth=Bearer t1", "result b ok", "loading false"}));
}

TEST_F(GrpcClientTest, ACallRegisteredWhileTheRefreshsCallIsOnTheWireIsRefreshedForAndSentAgain) {
    GiveToken("old", 60000);
    // This failure starts the refresh. The hold queued next keeps the refresh's own call on the
    // wire while z is registered.
    script().Enqueue(echoAuthPath, FailureOutcome(grpc::StatusCode::UNAUTHENTICATED, "expired"));
    script().Enqueue(refreshPath, HoldOutcome());
    auto a = Call("a", ArgsOf(), true);
    WaitHeld(refreshPath);
    // Inside the refresh's no-auth scope, but not the refresh's own call.
    auto z = Call("z", ArgsOf(), true);
    // Outcomes are used up in the order of the sends: this success is for a's resend with t1, the
    // failure after it for z's first send. The second send of z finds the queue empty and gets the
    // server's own answer.
    script().Enqueue(echoAuthPath, RpcOutcome{});
    script().Enqueue(echoAuthPath, FailureOutcome(grpc::StatusCode::UNAUTHENTICATED, "expired"));
    script().Release(refreshPath);
    Settle();
    // z waits unsent while the refresh runs, then goes out with t1. Its rejection there is a new
    // one, so a second refresh gives t2 before z is sent again.
    EXPECT_EQ(events, (Events{"loading true", "send a auth=Bearer old", "refresh start", "loading false",
                              "send refresh auth=Bearer old", "loading true", "result refresh ok", "refresh true",
                              "send a auth=Bearer t1", "result a ok", "send z auth=Bearer t1", "refresh start",
                              "loading false", "send refresh auth=Bearer t1", "result refresh ok", "refresh true",
                              "loading true", "send z auth=Bearer t2", "result z ok", "loading false"}));
}

TEST_F(GrpcClientTest, TheRefreshsOwnCallFailingUnauthenticatedIsAnsweredAtOnce) {
    GiveToken("old", 60000);
    script().Enqueue(echoAuthPath, FailureOutcome(grpc::StatusCode::UNAUTHENTICATED, "expired"));
    // If this failure were treated like any other expiry, the refresh would wait for a refresh and
    // never end.
    script().Enqueue(refreshPath, FailureOutcome(grpc::StatusCode::UNAUTHENTICATED, "expired"));
    auto a = Call("a", ArgsOf(), true);
    Settle();
    EXPECT_EQ(std::count(events.begin(), events.end(), "refresh start"), 1);
    EXPECT_NE(std::find(events.begin(), events.end(), "refresh false"), events.end());
    // A refresh that reports false shuts the core down, and the shutdown answers a, which would
    // otherwise wait for a token that never comes.
    EXPECT_TRUE(core->IsShutDown());
    ASSERT_TRUE(a.IsCompleted());
    EXPECT_TRUE(a.Result().HasError());
}

TEST_F(GrpcClientTest, ARefreshThatFailsWithoutReportingFalseStillEndsTheCore) {
    struct Case {
        const char* name;
        std::function<Engine::Task<bool>()> refresh;
    };
    // The first operation has no co_await or co_return and so is a plain function: its exception
    // leaves the call itself. The other two are coroutines that end a frame later, one faulted and
    // one with a cancellation.
    const Case cases[] = {
        {"throws at once", []() -> Engine::Task<bool> { throw Engine::InvalidOperationException("no refresh"); }},
        {"throws later",
         []() -> Engine::Task<bool> {
             co_await Engine::Tasks::NextFrame();
             throw Engine::InvalidOperationException("no refresh");
         }},
        {"is cancelled", []() -> Engine::Task<bool> {
             co_await Engine::Tasks::NextFrame();
             throw Engine::OperationCanceledException();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        watching.Clear();
        core = MakeCore("http://" + server->grpcTarget());
        Watch(*core);
        // Created anew for each case, since the check below counts the exceptions logged in that
        // case alone.
        Engine::Testing::LogCapture log;
        // Due by the token check: the first call waits for the refresh.
        core->UpdateToken("old", CoreTestNowMillis() + 1000, c.refresh);
        auto a = Call("a");
        // Registered while the refresh runs, or after it ended the core.
        auto b = Call("b");
        // Three frames are more than enough, as the operations wait for one frame at most. Pumping
        // the network is not needed because neither call was sent.
        for (int frame = 0; frame < 3; ++frame) clock.Advance();
        ASSERT_TRUE(a.IsCompleted());
        ASSERT_TRUE(b.IsCompleted());
        // a was awaiting the refresh, so its service client ended it and the error carries that
        // client's name.
        EXPECT_EQ(a.Result().Error->param->rpcName, "SandboxServiceRpcClient.Echo");
        EXPECT_TRUE(a.Result().Cancelled());
        EXPECT_TRUE(b.Result().Cancelled());
        EXPECT_TRUE(core->IsShutDown());
        // One log entry per failed refresh, also for the cancelled one, however many calls were
        // waiting for it.
        EXPECT_EQ(log.Count(Engine::LogType::Exception), 1u);
        Settle();
        auto late = Call("late");
        ASSERT_TRUE(late.IsCompleted());
        // A request made after the shutdown is not ended by a clear but turned away on arrival,
        // which the different name shows.
        EXPECT_EQ(late.Result().Error->param->rpcName, "shutdown");
    }
}

TEST_F(GrpcClientTest, WithoutARefreshOperationADueTokenGoesOutAsItIs) {
    Engine::Testing::LogCapture log;
    // The expiry is 1 ms in the past. With no operation there is nothing to wait for, so the core
    // warns when it gets the token and then sends it as it stands.
    core->UpdateToken("old", CoreTestNowMillis() - 1, nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "update token action is null."));
    auto a = Call("a");
    Settle();
    EXPECT_EQ(events, (Events{"loading true", "send a auth=Bearer old", "result a ok", "loading false"}));
}

// ---- streams

TEST_F(GrpcClientTest, AStreamOpensWithTheCoresHeadersBesideTheQueue) {
    GiveToken("old", 60000);
    core->UpdateCookie({"session=1"});
    // Occupies the queue for the whole test, so a stream that was queued like a call could not
    // open.
    script().Enqueue(echoPath, HoldOutcome());
    auto queued = Call("held");
    auto opened = core->CreateStream([](const std::shared_ptr<CallInvoker>& invoker, IHeader& header) {
        return invoker->AsyncServerStreamingCall(StreamMethods::SandboxServiceEchoStream, CallOptions{header.Header(), {}, {}},
                                                 NetTesting::EchoOf("stream"));
    });
    // Not queued behind the held call.
    ASSERT_TRUE(opened.IsCompletedSuccessfully());
    {
        // The reader lives in this block so that its handle is gone before `opened` is emptied
        // further down.
        auto reader = opened.Result().ResponseStream();
        int replies = 0;
        for (;;) {
            // A false result marks the end of the stream; the loop pumps each step to its end
            // before it asks for the next.
            auto next = reader.MoveNext();
            Pump(next);
            if (!next.Result()) break;
            ++replies;
        }
        EXPECT_EQ(replies, 3);
    }
    // gRPC lets go of the call when its last handle goes.
    opened = {};
    const auto stream = script().CallsOf("/pb.SandboxService/EchoStream");
    ASSERT_EQ(stream.size(), 1u);
    EXPECT_EQ(NetTesting::ValuesOf(stream[0].metadata, "authorization"), std::vector<std::string>{"Bearer old"});
    EXPECT_EQ(NetTesting::ValuesOf(stream[0].metadata, "cookie"), std::vector<std::string>{"session=1"});
    // Streams count for neither the loading flag nor the error streams.
    EXPECT_EQ(events, (Events{"loading true", "send held auth=Bearer old", "send /pb.SandboxService/EchoStream auth=Bearer old"}));
    // The held call is still open and has to be released before Settle can finish.
    script().Release(echoPath);
    Settle();
}

TEST_F(GrpcClientTest, AStreamWaitsForARunningRefreshAndEndsCancelledWhenTheCoreShutsDown) {
    GiveToken("old", 60000);
    script().Enqueue(echoAuthPath, FailureOutcome(grpc::StatusCode::UNAUTHENTICATED, R"({"id":"Expired","message":"m"})"));
    script().Enqueue(refreshPath, HoldOutcome());
    auto a = Call("a", ArgsOf(), true);
    WaitHeld(refreshPath);
    // Asks for the headers when it runs, not when it is passed in, which is how a stream that
    // waited gets the renewed token.
    const auto openChat = [](const std::shared_ptr<CallInvoker>& invoker, IHeader& header) {
        return invoker->AsyncDuplexStreamingCall(StreamMethods::ChatServiceChatStream, CallOptions{header.Header(), {}, {}});
    };
    auto waiting = core->CreateDuplexStream(openChat);
    // Several frames go by without the stream opening, so it is the refresh it waits for and not
    // just the next frame.
    for (int frame = 0; frame < 5; ++frame) clock.Advance();
    EXPECT_FALSE(waiting.IsCompleted());
    script().Release(refreshPath);
    ASSERT_TRUE(PumpUntil([&] { return a.IsCompleted(); }));
    // Gives the waiting stream one more frame to go on after the refresh has ended.
    clock.Advance();
    ASSERT_TRUE(waiting.IsCompletedSuccessfully());
    // It opened with the new token.
    ASSERT_TRUE(PumpUntil([&] { return !script().CallsOf("/pb.ChatService/ChatStream").empty(); }));
    EXPECT_EQ(NetTesting::ValuesOf(script().CallsOf("/pb.ChatService/ChatStream")[0].metadata, "authorization"),
              std::vector<std::string>{"Bearer t1"});
    waiting.Result().Dispose();

    // A refresh that never ends: the waiting stream ends cancelled at shutdown, and so does one
    // asked for afterwards.
    script().Enqueue(echoAuthPath, FailureOutcome(grpc::StatusCode::UNAUTHENTICATED, R"({"id":"Expired","message":"m"})"));
    script().Enqueue(refreshPath, HoldOutcome());
    auto b = Call("b", ArgsOf(), true);
    WaitHeld(refreshPath);
    auto stuck = core->CreateDuplexStream(openChat);
    clock.Advance();
    EXPECT_FALSE(stuck.IsCompleted());
    // The waiting callers are ended before ShutdownAsync returns; its task stays open for as long
    // as a call is on the wire.
    auto shutdown = core->ShutdownAsync();
    EXPECT_TRUE(stuck.IsCanceled());
    EXPECT_TRUE(core->CreateStream([](const std::shared_ptr<CallInvoker>& invoker, IHeader&) {
                        return invoker->AsyncServerStreamingCall(StreamMethods::SandboxServiceEchoStream, {},
                                                                 NetTesting::EchoOf("x"));
                    }).IsCanceled());
    // The refresh call is still on the wire: the shutdown ends with it.
    EXPECT_FALSE(shutdown.IsCompleted());
    script().Release(refreshPath);
    Pump(shutdown);
    // b had been waiting for the refresh that never gave a token; the shutdown answered it.
    EXPECT_TRUE(b.IsCompleted());
}

TEST_F(GrpcClientTest, AStreamFactoryThatThrowsFailsTheTask) {
    // The explicit return type is needed because the body only throws and leaves nothing to deduce
    // the call type from.
    auto failed = core->CreateStream(
        [](const std::shared_ptr<CallInvoker>&, IHeader&) -> AsyncServerStreamingCall<pb::EchoResponse> {
            throw Engine::ArgumentException("bad stream", "func");
        });
    // The exception does not leave CreateStream itself. It is stored in the task, and reading the
    // result throws it again with its own type.
    ASSERT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.Result(), Engine::ArgumentException);
}

// ---- clients

// A service client that counts who listens to it.
class CountingClient final : public IRpcClient {
public:
    Engine::Rx::Observable<std::uint64_t> RegisterIdObservable() override {
        // Wraps the subject so that each subscription is counted before it is passed on; the
        // subject alone would not show how often the core subscribed.
        return Engine::Rx::Create<std::uint64_t>([this](const Engine::Rx::Observer<std::uint64_t>& observer) {
            ++subscriptions;
            return ids.Subscribe(observer);
        });
    }
    void Clear() override { ++clears; }
    bool Has(std::uint64_t) override { return false; }
    bool TryGetRequest(std::uint64_t, std::shared_ptr<IRequest>& result) override {
        // This client never holds a request, so the output is set to null to match the false
        // result.
        result = nullptr;
        return false;
    }
    bool Finish(std::uint64_t) override { return false; }
    void CheckCancel() override {}
    Engine::Task<ResponseMetadata> InvokeAsync(std::uint64_t) override { return Engine::Tasks::FromResult(ResponseMetadata{}); }
    bool FinishError(std::uint64_t, std::shared_ptr<const GrpcClientException>) override { return false; }

    Engine::Rx::Subject<std::uint64_t> ids;
    int subscriptions = 0;
    int clears = 0;
};

TEST_F(GrpcClientTest, AClientIsRegisteredOnceAndNotAfterShutdown) {
    auto counted = std::make_shared<CountingClient>();
    core->AddClient(counted);
    // The second registration must not subscribe again, or each id would reach the core twice.
    core->AddClient(counted);
    EXPECT_EQ(counted->subscriptions, 1);
    core->ClearRequest();
    EXPECT_EQ(counted->clears, 1);

    // The getters hand out one client each, made on first use.
    auto* first = &core->PostService();
    // Compares addresses: the same client object has to come back, since it holds the requests
    // made through it.
    EXPECT_EQ(first, &core->PostService());

    core->ShutdownAsync().Forget();
    // The shutdown cleared it twice more: in its clear and once more on its own.
    EXPECT_EQ(counted->clears, 3);
    auto late = std::make_shared<CountingClient>();
    core->AddClient(late);
    EXPECT_EQ(late->subscriptions, 0);
    core->ClearRequest();
    EXPECT_EQ(late->clears, 0);
    // The core is already shut down here, so the argument is checked before a late client is
    // silently ignored.
    EXPECT_THROW(core->AddClient(nullptr), Engine::ArgumentNullException);
}

TEST_F(GrpcClientTest, AfterShutdownEveryRequestIsAnsweredAtOnceWithTheShutdownCancellation) {
    auto& sandbox = core->SandboxService();
    core->ShutdownAsync().Forget();
    // A client made before, and one made by its getter now.
    auto before = sandbox.EchoAsync(NetTesting::EchoOf("x"), ArgsOf());
    // This getter is used for the first time after the shutdown; the client it makes must turn
    // requests away as well.
    auto made = core->ReportService().reportAsync(pb::ReportRequest(), ArgsOf());
    ASSERT_TRUE(before.IsCompleted());
    ASSERT_TRUE(made.IsCompleted());
    EXPECT_EQ(before.Result().Error->param->rpcName, "shutdown");
    EXPECT_EQ(made.Result().Error->param->rpcName, "shutdown");
    EXPECT_TRUE(made.Result().Cancelled());
    Settle();
    // Nothing reached the server, so the requests were answered on the client and not sent and
    // then cancelled.
    EXPECT_TRUE(script().Calls().empty());
}

// ---- a core without a channel

TEST_F(GrpcClientTest, ACoreWithoutAChannelAnswersEveryCallWithTheChannelError) {
    // One address without a scheme, one plain-text address off loopback and one with a foreign
    // scheme: the channel factory refuses all three, and the core has to live without a channel.
    for (const std::string address : {"", "http://example.com", "ftp://127.0.0.1:1"}) {
        SCOPED_TRACE(address);
        events.clear();
        watching.Clear();
        Engine::Testing::LogCapture log;
        core = MakeCore(address);
        Watch(*core);
        // Token, cookies and scope must still be accepted although there is no channel to use them
        // on.
        core->UpdateToken("old", 0, [this] { return Refresh(); });
        core->UpdateCookie({"a=1"});
        auto scope = core->NoAuthScope();
        auto open = Call("open");
        auto ignored = Call("ignored", ArgsOf(RequestFlag::Default, ErrorNotifyRule::Ignore));
        auto closed = Call("closed", ArgsOf(RequestFlag::Default, ErrorNotifyRule::Closed));
        // No "loading" and no "send" appears, as the calls never enter the queue. Closed is
        // answered here like Open and not held, and Ignore differs from both by publishing
        // nothing.
        EXPECT_EQ(events, (Events{"system grpc_channel_err", "result open error grpc_channel_err -",
                                  "result ignored error grpc_channel_err -", "system grpc_channel_err",
                                  "result closed error grpc_channel_err -"}));
        auto stream = core->CreateStream([](const std::shared_ptr<CallInvoker>& invoker, IHeader&) {
            return invoker->AsyncServerStreamingCall(StreamMethods::SandboxServiceEchoStream, {}, NetTesting::EchoOf("x"));
        });
        // Faulted, not cancelled: a stream on a core that was shut down ends cancelled, so the two
        // states can be told apart.
        ASSERT_TRUE(stream.IsFaulted());
        try {
            stream.Result();
            ADD_FAILURE() << "no exception";
        } catch (const GrpcClientException& e) {
            EXPECT_EQ(e.MessageCode(), "grpc_channel_err");
        }
        // With nothing on the wire there is nothing to wait for, so the task is complete on
        // return.
        EXPECT_TRUE(core->ShutdownAsync().IsCompletedSuccessfully());
    }
    EXPECT_TRUE(script().Calls().empty());
}

// ---- re-entrance

TEST_F(GrpcClientTest, ASubscriberMayShutTheCoreDownInsideAPublication) {
    script().Enqueue(echoPath, FailureOutcome(grpc::StatusCode::UNAVAILABLE, ""));
    auto subscription = core->SystemErrorObservable().Subscribe([&](const ErrorPointer&) {
        auto done = core->ShutdownAsync();
        // The failed call was the only one on the wire, so the shutdown is complete at once. Of
        // the two "loading false" events before this one, the first comes from the emptied queue
        // and the second is the notification that a shutdown forces.
        events.push_back(done.IsCompleted() ? "shut down" : "shutting down");
    });
    auto a = Call("a");
    auto b = Call("b");
    Settle();
    // Published first, so the caller gets the shutdown's clear instead of its error.
    EXPECT_EQ(events, (Events{"loading true", "send a auth=-", "system grpc_unknown_err", "result a error request_cancelled clear",
                              "result b error request_cancelled clear", "loading false", "loading false", "shut down"}));
    EXPECT_TRUE(core->IsShutDown());
    // b was answered from the queue and never sent.
    EXPECT_EQ(script().CallsOf(echoPath).size(), 1u);
}

TEST_F(GrpcClientTest, AClearFromACallersContinuationAnswersEveryoneOnce) {
    Engine::Task<RpcResult<pb::EchoResponse>> madeInClear;
    Engine::Task<RpcResult<pb::EchoResponse>> madeAfterClear;
    auto a = Call("a", ArgsOf(), false, [&] {
        // a has its result already, so this clear must not answer it a second time; it reaches b,
        // which is still queued.
        core->ClearRequest();
        // Registered after the clear has returned, so nothing takes it away and it is sent as
        // usual.
        madeAfterClear = Call("after");
    });
    // Answered by that clear, it calls again; its client's own clear, still to come, takes that
    // call too.
    auto b = Call("b", ArgsOf(), false, [&] { madeInClear = Call("in-clear"); });
    Settle();
    EXPECT_EQ(events, (Events{"loading true", "send a auth=-", "result a ok", "result b error request_cancelled clear",
                              "result in-clear error request_cancelled SandboxServiceRpcClient.Echo", "loading false",
                              "loading true", "send after auth=-", "result after ok", "loading false"}));
    EXPECT_TRUE(madeInClear.IsCompleted());
    EXPECT_TRUE(madeAfterClear.IsCompletedSuccessfully());
    // The sends are those of a and "after". Neither b nor "in-clear" left the client.
    EXPECT_EQ(script().CallsOf(echoPath).size(), 2u);
}

TEST_F(GrpcClientTest, ACallMadeWhileAClearDeliversIsSentOnceTheClearHasEnded) {
    script().Enqueue(echoPath, HoldOutcome());
    Engine::Task<RpcResult<pb::EchoResponse>> again;
    auto a = Call("a");
    // A call of a client the clear comes to later; its caller calls a client already cleared.
    pb::RefreshAccessTokenRequest request;
    request.set_refresh_token("none");
    auto b = Engine::Tasks::Create([&]() -> Engine::Task<void> {
        // Goes through the authentication client, so its answer comes after the Sandbox client has
        // been dealt with in the same clear.
        auto answer = core->AuthService().RefreshAccessTokenAsync(request, ArgsOf());
        auto result = co_await answer;
        events.push_back(ResultText("b", result.Error));
        again = Call("again");
    });
    WaitHeld(echoPath);
    core->ClearRequest();
    // The clear let go of the call on the wire, so the new one goes at once.
    EXPECT_EQ(events, (Events{"loading true", "send a auth=-", "result a error request_cancelled clear",
                              "result b error request_cancelled clear", "loading false", "loading true", "send again auth=-"}));
    // a's caller was answered long ago, but its call is still open on the server and would keep
    // Settle waiting.
    script().Release(echoPath);
    Settle();
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(events.back(), "loading false");
}

TEST_F(GrpcClientTest, TheCoreMayBeDestroyedInsideAPublicationOrADelivery) {
    struct Case {
        const char* name;
        bool inPublication;
    };
    for (const Case c : {Case{"publication", true}, Case{"delivery", false}}) {
        // The first round destroys the core from a subscriber, the second from a caller's
        // continuation. In both, functions of the core are still further up the call stack when it
        // goes.
        SCOPED_TRACE(c.name);
        events.clear();
        watching.Clear();
        core = MakeCore("http://" + server->grpcTarget());
        Watch(*core);
        // The server keeps its record across both rounds, so the check compares with the count
        // before this one.
        const auto sentBefore = script().CallsOf(echoPath).size();
        // The JSON id makes the failure controllable, which is the stream the first round listens
        // to.
        script().Enqueue(echoPath, FailureOutcome(grpc::StatusCode::INTERNAL, R"({"id":"Boom","message":"m"})"));
        Engine::Disposable subscription;
        if (c.inPublication)
            subscription = core->ControllableErrorOnlyObservable().Subscribe([&](const ErrorPointer&) { core.reset(); });
        auto a = Call("a", ArgsOf(), false, [&] {
            if (!c.inPublication) core.reset();
        });
        auto b = Call("b");
        ASSERT_TRUE(PumpUntil([&] { return core == nullptr; }));
        Settle();
        // Nothing more went out, and the late work found nobody.
        EXPECT_EQ(script().CallsOf(echoPath).size(), sentBefore + 1);
        // b was still queued when the core went. Its caller must be answered all the same, or it
        // would wait for ever.
        EXPECT_TRUE(b.IsCompleted());
        // The subscription outlives the core that it came from, and disposing of it must still be
        // possible.
        subscription.Dispose();
    }
}

TEST_F(GrpcClientTest, ASubscriberThatThrowsStopsNeitherTheCallerNorTheQueue) {
    std::vector<std::string> reported;
    // Collects exceptions that no caller awaits, which is where the core is expected to send what
    // a subscriber throws.
    Engine::Tasks::SetUnobservedExceptionHandler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& error) {
            reported.push_back(error.what());
        }
    });
    script().Enqueue(echoPath, FailureOutcome(grpc::StatusCode::INTERNAL, R"({"id":"Boom","message":"m"})"));
    auto subscription = core->ControllableErrorOnlyObservable().Subscribe([&](const ErrorPointer&) {
        events.push_back("throwing");
        throw std::runtime_error("subscriber failed");
    });
    auto a = Call("a");
    auto b = Call("b");
    Settle();
    // Reset before the test ends, since the handler refers to a local vector.
    Engine::Tasks::ResetUnobservedExceptionHandler();
    // The exception in the subscriber comes between the publication and the answer; a still gets
    // its own error, "Boom", and b is still sent.
    EXPECT_EQ(events, (Events{"loading true", "send a auth=-", "controllable Boom", "throwing", "result a error Boom SandboxServiceRpcClient.Echo",
                              "send b auth=-", "result b ok", "loading false"}));
    EXPECT_EQ(reported, std::vector<std::string>{"subscriber failed"});
}

// ---- shutdown and hostile runs

TEST_F(GrpcClientTest, ShutdownAnswersCallsParkedBehindARefreshAndSendsNothingAfterIt) {
    GiveToken("old", 60000);
    script().Enqueue(echoAuthPath, HoldOutcome());
    script().Enqueue(refreshPath, HoldOutcome());
    auto a = Call("a", ArgsOf(), true);
    auto b = Call("b", ArgsOf(), true);
    // a answers 16 and starts the refresh; b goes with the old token and is parked.
    WaitHeld(echoAuthPath);
    // Once released, the call gets the server's own answer, a rejection, because "old" is not a
    // token it issued.
    script().Release(echoAuthPath);
    WaitHeld(refreshPath);
    // The one call still live is the held refresh, so both EchoAuth calls have ended and their
    // completions have been handled.
    ASSERT_TRUE(PumpUntil([&] { return script().CallsOf(echoAuthPath).size() == 2 && recorder.LiveCalls() == 1 &&
                                       Engine::MainThread::PendingCount() == 0; }));
    auto shutdown = core->ShutdownAsync();
    ASSERT_TRUE(a.IsCompleted());
    ASSERT_TRUE(b.IsCompleted());
    // The one awaiting the refresh is its client's; the parked one is the clear's.
    EXPECT_EQ(a.Result().Error->param->rpcName, "SandboxServiceRpcClient.EchoAuth");
    EXPECT_EQ(b.Result().Error->param->rpcName, "clear");
    // The refresh's own call is in flight: the clear answers it, and the refresh reports false
    // to a core already shut down. The forced notification comes last.
    EXPECT_EQ(events, (Events{"loading true", "send a auth=Bearer old", "refresh start", "send b auth=Bearer old",
                              "loading false", "send refresh auth=Bearer old", "result b error request_cancelled clear",
                              "result a error request_cancelled SandboxServiceRpcClient.EchoAuth",
                              "result refresh error request_cancelled clear", "refresh false", "loading false"}));
    const auto seen = events.size();
    // The refresh call is still on the wire; its late answer reaches nobody.
    EXPECT_FALSE(shutdown.IsCompleted());
    script().Release(refreshPath);
    Pump(shutdown);
    Settle();
    // An unchanged count shows that the late answer caused no result, no publication and no
    // resend.
    EXPECT_EQ(events.size(), seen);
    EXPECT_EQ(script().CallsOf(echoAuthPath).size(), 2u);
}

TEST_F(GrpcClientTest, TheServerStoppingMidCallAnswersTheCallerAndTheQueueGoesOn) {
    script().Enqueue(echoPath, HoldOutcome());
    auto a = Call("a");
    auto b = Call("b");
    WaitHeld(echoPath);
    // Cuts the connection while a is held and b still waits in the queue, so a fails on the wire
    // and b has no server left to reach.
    server->Shutdown();
    Settle();
    ASSERT_TRUE(a.IsCompleted());
    ASSERT_TRUE(b.IsCompleted());
    EXPECT_EQ(a.Result().Error->MessageCode(), "grpc_unknown_err");
    // Just the presence of an error is required; the code is left open.
    EXPECT_TRUE(b.Result().HasError());
    // Open: the re-queued ids were dropped once their callers had their errors.
    EXPECT_EQ(events.back(), "loading false");
}

TEST_F(GrpcClientTest, AThousandsLongRunOfCancelledRequestsEndsInOnePumpRun) {
    script().Enqueue(echoPath, HoldOutcome());
    auto first = Call("first");
    Engine::CancellationTokenSource source;
    std::vector<Engine::Task<RpcResult<pb::EchoResponse>>> cancelled;
    // Long enough that skipping each cancelled request by a nested call could use up the stack.
    constexpr int count = 5000;
    for (int i = 0; i < count; ++i)
        cancelled.push_back(core->SandboxService().EchoAsync(NetTesting::EchoOf("c" + std::to_string(i)),
                                                             ArgsOf(RequestFlag::Default, ErrorNotifyRule::Ignore, source.Token())));
    auto last = Call("last");
    // All of them are cancelled while they wait behind the held call, so the queue has to step
    // over the whole run before it reaches the last one.
    source.Cancel();
    WaitHeld(echoPath);
    script().Release(echoPath);
    Settle();
    for (const auto& task : cancelled) {
        ASSERT_TRUE(task.IsCompleted());
        ASSERT_TRUE(task.Result().Cancelled());
    }
    EXPECT_TRUE(last.IsCompletedSuccessfully());
    // The first and the last call; a cancelled request must not reach the server.
    EXPECT_EQ(script().CallsOf(echoPath).size(), 2u);
}

// ---- resends under the Closed rule

// A loopback port nobody listens on.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which asks the system to pick a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
    // Reads back the port the system chose. As listen is never called on the socket, a connection
    // to it is refused.
    EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(fd);
    // The socket address holds the port in network byte order.
    return ntohs(address.sin_port);
}

TEST_F(GrpcClientTest, UnderClosedAnUnreachableServerIsNotResentWhilePausedButAfterTheResume) {
    // A second core beside the fixture's own. It is not watched, so the test counts its
    // publications itself.
    auto closed = MakeCore("http://127.0.0.1:" + std::to_string(ClosedPort()));
    int published = 0;
    // As the error processor does: pause while the error is shown.
    auto pausing = closed->SystemErrorObservable().Subscribe([&](const ErrorPointer&) {
        ++published;
        closed->PauseRequest(true);
    });
    pb::EchoRequest request;
    request.set_msg("a");
    auto answer = closed->SandboxService().EchoAsync(request, ArgsOf(RequestFlag::Default, ErrorNotifyRule::Closed));
    ASSERT_TRUE(PumpUntil([&] { return published == 1; }));
    // Machine time for a tight loop to show, and game and real time well past any back-off.
    PumpUntil([] { return false; }, 0.3);
    // 60 frames of one second each, twice the longest back-off of 30 seconds.
    clock.AdvanceFrames(60, 1.0);
    PumpUntil([] { return false; }, 0.1);
    EXPECT_EQ(published, 1);
    EXPECT_FALSE(answer.IsCompleted());  // held, not answered

    closed->PauseRequest(false);
    // The resend fails again, as the port is still closed, and the subscriber pauses the core
    // again. That is why the count stops at 2.
    closed->ResumeError(0);
    ASSERT_TRUE(PumpUntil([&] { return published == 2; }));
    PumpUntil([] { return false; }, 0.2);
    EXPECT_EQ(published, 2);
    pausing.Dispose();
    // Under Closed the caller gets no error of its own while the server stays away, so a clear is
    // what finally answers it.
    closed->ClearRequest();
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_TRUE(answer.Result().Cancelled());
}

TEST_F(GrpcClientTest, UnderClosedASystemErrorIsResentAfterABackOffThatDoublesUpToThirtySeconds) {
    constexpr int failures = 7;
    // Seven failures are queued and nothing after them, so the eighth send gets the server's
    // normal answer.
    for (int i = 0; i < failures; ++i) script().Enqueue(echoPath, FailureOutcome(grpc::StatusCode::UNAVAILABLE, ""));
    std::vector<double> sentAt;
    // Replaces the fixture's handler, so this test has no "send" events; it notes when each send
    // starts on the test's real-time clock.
    recorder.SetHandler([&](const Tools::CallStartRecorder::Start&) { sentAt.push_back(Engine::Clocks::Now(Engine::Clock::Real)); });
    auto a = Call("a", ArgsOf(RequestFlag::Default, ErrorNotifyRule::Closed));
    // 1200 frames of 0.1 seconds are 120 seconds, enough for back-offs that add up to
    // 1+2+4+8+16+30+30 = 91.
    for (int frame = 0; frame < 1200 && !a.IsCompleted(); ++frame) {
        // The completion is handled before the clock moves, so a back-off starts at the time of
        // its send and the gaps can be compared directly.
        Settle();
        clock.AdvanceFrames(1, 0.1);
    }
    Settle();
    ASSERT_TRUE(a.IsCompleted());
    EXPECT_FALSE(a.Result().HasError());  // the send after the last failure went through
    ASSERT_EQ(sentAt.size(), static_cast<std::size_t>(failures + 1));
    // Doubles from 1 up to 16; the next step would be 32 and is cut to 30, where it stays. The
    // tolerance of 0.15 covers the frame step of 0.1 seconds.
    const std::vector<double> backOff{1, 2, 4, 8, 16, 30, 30};
    for (std::size_t i = 0; i < backOff.size(); ++i)
        EXPECT_NEAR(sentAt[i + 1] - sentAt[i], backOff[i], 0.15) << "resend " << i + 1;
    EXPECT_EQ(std::count(events.begin(), events.end(), "system grpc_unknown_err"), failures);
}

// ---- no reachability

TEST_F(GrpcClientTest, CallsMadeWhileOfflineGoOutInTheOrderTheyWereMade) {
    using Engine::Platform::NetworkReachability;
    Engine::Platform::Reachability::Set(NetworkReachability::NotReachable);
    // A follow and its unfollow must not swap.
    auto a = Call("a");
    auto b = Call("b");
    auto c = Call("c");
    Settle();
    // Each call publishes its own error, but no caller is answered: the calls are kept although
    // they use the Open rule, and go out later.
    EXPECT_EQ(std::count(events.begin(), events.end(), "system network_not_reachable"), 3);
    EXPECT_TRUE(script().CallsOf(echoPath).empty());
    // Also drops the "loading true" of the offline phase, which is why the list below has a
    // closing "loading false" without its opening.
    events.clear();
    Engine::Platform::Reachability::Set(NetworkReachability::ReachableViaLocalAreaNetwork);
    // Starts the kept calls again; they must go out one after another in the order in which they
    // were made.
    core->ResumeError(0);
    Settle();
    EXPECT_EQ(events, (Events{"send a auth=-", "result a ok", "send b auth=-", "result b ok", "send c auth=-",
                              "result c ok", "loading false"}));
}

}  // namespace
}  // namespace GrpcClientTests

