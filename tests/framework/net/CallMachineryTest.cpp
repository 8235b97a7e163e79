/*
 * Runs CallInvoker against a gRPC server in the same process and compares what the client reports
 * with what the server saw. A test usually queues an outcome for a method's path, starts a call,
 * and pumps the main thread until the task ends, because completions are posted there and do not
 * run on their own. A held outcome keeps a call open on the server, which gives cancellation,
 * deadlines, dropped streams and shutdown something in flight to act on. The interceptor shared
 * with the invoker supplies the token and cookies that the metadata tests look for.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "NetTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "engine/tasks/CancellationToken.h"
#include "framework/net/CallInvoker.h"
#include "framework/net/CustomInterceptor.h"
#include "framework/net/RpcException.h"
#include "framework/net/SendFailure.h"
#include "framework/net/StreamMethods.h"
#include "proto/chat.pb.h"
#include "proto/sandbox.pb.h"

namespace {

using namespace Brivel::Net;
using NetTesting::EchoOf;
using namespace std::chrono_literals;
using LocalServer::RpcOutcome;

const Method<pb::EchoRequest, pb::EchoResponse> echo(MethodType::Unary, "pb.SandboxService", "Echo");
// Outcomes are queued and calls looked up by this path, so it must stay in step with the service
// and method names above.
const std::string echoPath = "/pb.SandboxService/Echo";
const std::string echoStreamPath = "/pb.SandboxService/EchoStream";

// The failure a task ended with; null, and a test failure, when it has none.
template <class T>
std::exception_ptr FailureOf(const Engine::Task<T>& task) {
    // A cancelled task counts as failed too. The check does not stop the test, so the caller still
    // gets whatever the task holds.
    EXPECT_TRUE(task.IsFaulted() || task.IsCanceled()) << Engine::Enums::ToString(task.Status());
    return task.Exception();
}

// The RpcException `error` holds, if it is one.
std::optional<RpcException> RpcFailureOf(const std::exception_ptr& error) {
    if (!error) return std::nullopt;
    try {
        // An exception_ptr cannot be inspected directly; throwing it again and catching by type is
        // how its content is found. The result is a copy, independent of the pointer.
        std::rethrow_exception(error);
    } catch (const RpcException& failed) {
        return failed;
    } catch (...) {
        return std::nullopt;
    }
}

// Adds the client side to the local server: an invoker on its channel, with an interceptor the
// tests keep hold of so they can change the token and cookies between calls.
class CallMachineryTest : public NetTesting::LocalServerTest {
protected:
    void SetUp() override {
        // Has to come first, so that the base's setup is done before its channel goes into the
        // invoker.
        LocalServerTest::SetUp();
        interceptor = std::make_shared<CustomInterceptor>(nullptr);
        invoker = std::make_unique<CallInvoker>(channel, interceptor);
    }

    // What the server received with the last call of `path`.
    LocalServer::MetadataEntries LastMetadata(const std::string& path) {
        auto calls = script().CallsOf(path);
        EXPECT_FALSE(calls.empty());
        // The expectation above does not return, so the empty case is handled again here; back()
        // on an empty list would be undefined.
        return calls.empty() ? LocalServer::MetadataEntries{} : calls.back().metadata;
    }

    // Makes one Echo call and returns what the server saw of it.
    LocalServer::MetadataEntries EchoAndRead(CallOptions options = {}) {
        auto call = invoker->AsyncUnaryCall(echo, std::move(options), EchoOf("hello"));
        auto response = call.ResponseAsync();
        Pump(response);
        // A finished reply also proves that the server has handled the call, so its metadata is
        // there to read.
        EXPECT_EQ(response.Result()->msg(), "hello");
        return LastMetadata(echoPath);
    }

    // Shared with the invoker: an update made through this pointer takes effect on the next call
    // without rebuilding anything.
    std::shared_ptr<CustomInterceptor> interceptor;
    std::unique_ptr<CallInvoker> invoker;
};

TEST_F(CallMachineryTest, TheServerReceivesExactlyTheInterceptorsEntries) {
    using NetTesting::ValuesOf;
    // Before any token or cookie: neither entry, and headers the caller put on the options are dropped.
    auto seen = EchoAndRead({{{"x-caller", "1"}}, std::nullopt, {}});
    EXPECT_TRUE(ValuesOf(seen, "authorization").empty());
    EXPECT_TRUE(ValuesOf(seen, "cookie").empty());
    EXPECT_TRUE(ValuesOf(seen, "x-caller").empty());

    interceptor->UpdateToken("token-1", 1000);
    // Deliberately not in alphabetical order, to show that cookies travel as separate entries in
    // the order given.
    interceptor->UpdateCookie({"b=2", "a=1", "c=3"});
    seen = EchoAndRead();
    EXPECT_EQ(ValuesOf(seen, "authorization"), std::vector<std::string>{"Bearer token-1"});
    EXPECT_EQ(ValuesOf(seen, "cookie"), (std::vector<std::string>{"b=2", "a=1", "c=3"}));

    // Both are replaced whole.
    interceptor->UpdateToken("token-2", 2000);
    // An empty list takes the cookie entry away completely; no blank one is sent.
    interceptor->UpdateCookie({});
    seen = EchoAndRead();
    EXPECT_EQ(ValuesOf(seen, "authorization"), std::vector<std::string>{"Bearer token-2"});
    EXPECT_TRUE(ValuesOf(seen, "cookie").empty());

    // A no-auth scope does not take the entry away.
    {
        auto scope = interceptor->NoAuthScope();
        seen = EchoAndRead();
        EXPECT_EQ(ValuesOf(seen, "authorization"), std::vector<std::string>{"Bearer token-2"});
    }
}

TEST_F(CallMachineryTest, AnEmptyTokenReachesTheServerAsTheBareScheme) {
    interceptor->UpdateToken("", 1000);
    // Neither an empty token nor its trailing blank is dropped: the header is the scheme, one
    // blank and nothing more.
    EXPECT_EQ(interceptor->Header(), (Metadata{{"authorization", "Bearer "}}));
    const auto seen = EchoAndRead();
    // HTTP/2 keeps the trailing blank of the header value.
    EXPECT_EQ(NetTesting::ValuesOf(seen, "authorization"), std::vector<std::string>{"Bearer "});
}

TEST_F(CallMachineryTest, AStreamStartedBesideAUnaryCallCarriesTheSameEntries) {
    interceptor->UpdateToken("token-1", 1000);
    interceptor->UpdateCookie({"session=abc", "lang=ja"});
    auto unary = invoker->AsyncUnaryCall(echo, {}, EchoOf("unary"));
    // Started before the unary call has been pumped, so both are under way together.
    auto stream = invoker->AsyncServerStreamingCall(StreamMethods::SandboxServiceEchoStream, {}, EchoOf("stream"));
    auto unaryResponse = unary.ResponseAsync();

    std::vector<std::string> replies;
    auto reader = stream.ResponseStream();
    // One read at a time: MoveNext yields true when Current holds a new message and false at the
    // regular end of the stream.
    for (;;) {
        auto next = reader.MoveNext();
        Pump(next);
        if (!next.Result()) break;
        replies.push_back(reader.Current()->msg());
    }
    Pump(unaryResponse);
    // With no outcome queued, the server answers the stream with three copies of the request's
    // text.
    EXPECT_EQ(replies, std::vector<std::string>(3, "stream"));
    EXPECT_EQ(stream.GetStatus().StatusCode, StatusCode::OK);

    // Keeps just the two entries the interceptor adds, in their order, so that other metadata
    // cannot disturb the comparison.
    auto relevant = [](const LocalServer::MetadataEntries& all) {
        LocalServer::MetadataEntries kept;
        for (const auto& entry : all)
            if (entry.first == "authorization" || entry.first == "cookie") kept.push_back(entry);
        return kept;
    };
    const auto unarySeen = relevant(LastMetadata(echoPath));
    EXPECT_EQ(unarySeen, (LocalServer::MetadataEntries{
                             {"authorization", "Bearer token-1"}, {"cookie", "session=abc"}, {"cookie", "lang=ja"}}));
    EXPECT_EQ(relevant(LastMetadata(echoStreamPath)), unarySeen);
    // The server got the stream's one request.
    auto streamCalls = script().CallsOf(echoStreamPath);
    ASSERT_EQ(streamCalls.size(), 1u);
    ASSERT_NE(streamCalls[0].request, nullptr);
    // The request is stored under a general message type; the cast holds because this path takes
    // an EchoRequest.
    EXPECT_EQ(static_cast<const pb::EchoRequest&>(*streamCalls[0].request).msg(), "stream");
}

TEST_F(CallMachineryTest, TheResponseHeaderAndTrailerAreCopiedInOrder) {
    RpcOutcome outcome;
    // "x-b" is sent before "x-a" so that the ordering by key becomes visible, and "x-a" twice so
    // that the order within a key does.
    outcome.initialMetadata = {{"x-b", "2"}, {"x-a", "first"}, {"x-a", "second"}};
    outcome.trailingMetadata = {{"master-checksum", "abc"}, {"set-cookie", "k=1"}, {"set-cookie", "j=2"}};
    script().Enqueue(echoPath, outcome);
    auto call = invoker->AsyncUnaryCall(echo, {}, EchoOf("hello"));
    auto response = call.ResponseAsync();
    Pump(response);
    auto headers = call.ResponseHeadersAsync();
    // Once the response is there the headers need no more pumping.
    ASSERT_TRUE(headers.IsCompletedSuccessfully());
    Metadata own;
    for (const auto& entry : headers.Result())
        if (entry.first.starts_with("x-")) own.push_back(entry);
    // gRPC hands metadata over ordered by key, the entries of one key in the order sent.
    EXPECT_EQ(own, (Metadata{{"x-a", "first"}, {"x-a", "second"}, {"x-b", "2"}}));
    EXPECT_EQ(call.GetTrailers(), (Metadata{{"master-checksum", "abc"}, {"set-cookie", "k=1"}, {"set-cookie", "j=2"}}));
    EXPECT_EQ(call.GetStatus().StatusCode, StatusCode::OK);
}

TEST_F(CallMachineryTest, AFailedCallCarriesItsStatusCodeAndDetailText) {
    struct Case {
        grpc::StatusCode code;
        std::string detail;
    };
    const Case cases[] = {
        {grpc::StatusCode::PERMISSION_DENIED, R"({"id":"AccountSuspended","message":"suspended"})"},
        {grpc::StatusCode::INTERNAL, "plain words"},
        {grpc::StatusCode::UNAVAILABLE, ""},
        // A CANCELLED the server answers is the server's failure, not our cancellation.
        {grpc::StatusCode::CANCELLED, "stopped by the server"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.detail);
        RpcOutcome outcome;
        outcome.code = c.code;
        outcome.detail = c.detail;
        // One outcome for one call, so every round of the loop meets its own failure.
        script().Enqueue(echoPath, outcome);
        auto call = invoker->AsyncUnaryCall(echo, {}, EchoOf("hello"));
        auto response = call.ResponseAsync();
        Pump(response);
        // An empty result here would mean the error was not an RpcException, which is how a
        // server's CANCELLED would look if it were taken for our own cancellation.
        auto failed = RpcFailureOf(FailureOf(response));
        ASSERT_TRUE(failed.has_value());
        // The two status codes are different enum types with the same numbers, hence the casts.
        EXPECT_EQ(static_cast<int>(failed->StatusCode()), static_cast<int>(c.code));
        EXPECT_EQ(failed->Detail(), c.detail);
        EXPECT_EQ(failed->Message(), c.detail);
        EXPECT_EQ(static_cast<int>(call.GetStatus().StatusCode), static_cast<int>(c.code));
        // Headers fail together with the call, so code that awaits them first does not hang.
        EXPECT_TRUE(FailureOf(call.ResponseHeadersAsync()));
    }
}

TEST_F(CallMachineryTest, ACancelledAnswerOfTheServerMapsToAStatusOneFailure) {
    RpcOutcome outcome;
    outcome.code = grpc::StatusCode::CANCELLED;
    outcome.detail = "stopped by the server";
    script().Enqueue(echoPath, outcome);
    // The call object is a temporary and gone at once; the response still arrives. Dropping a
    // stream, by contrast, cancels it.
    auto response = invoker->AsyncUnaryCall(echo, {}, EchoOf("hello")).ResponseAsync();
    Pump(response);
    // The 5 is the request id and must come back in the failure, as checked below.
    const auto failure = CatchException(response.Exception(), 5, NetTesting::RequestOf(RequestFlag::Default));
    EXPECT_EQ(failure.Route(), FailureRoute::System);
    // StatusCode::Cancelled has the value 1. The route is System all the same, because the server
    // gave this answer.
    EXPECT_EQ(failure.Exception->StatusCode(), StatusCode::Cancelled);
    EXPECT_EQ(failure.Exception->MessageCode(), "system_err");
    EXPECT_EQ(failure.Exception->Message(), "stopped by the server");
    EXPECT_EQ(failure.Exception->RequestId(), 5u);
}

TEST_F(CallMachineryTest, ACallWeCancelEndsAsACancellationAtOnce) {
    RpcOutcome held;
    held.hold = true;
    script().Enqueue(echoPath, held);
    Engine::CancellationTokenSource source;
    auto call = invoker->AsyncUnaryCall(echo, {{}, std::nullopt, source.Token()}, EchoOf("hello"));
    auto response = call.ResponseAsync();
    // Waits until the server really holds the call; cancelling earlier could end it before it was
    // sent.
    ASSERT_TRUE(PumpUntil([&] { return script().HeldCount(echoPath) == 1; }));
    EXPECT_FALSE(response.IsCompleted());

    source.Cancel();
    // Inside Cancel, without waiting for gRPC.
    ASSERT_TRUE(response.IsCanceled());
    const auto failure = CatchException(response.Exception(), 9, NetTesting::RequestOf(RequestFlag::Default));
    EXPECT_EQ(failure.Route(), FailureRoute::Cancellation);
    EXPECT_EQ(failure.Exception->MessageCode(), "request_cancelled");
    // The id passed in was 9, but a cancellation of our own carries 0.
    EXPECT_EQ(failure.Exception->RequestId(), 0u);
    EXPECT_EQ(call.GetStatus().StatusCode, StatusCode::Cancelled);

    // The server saw the cancellation: its held call let go.
    EXPECT_TRUE(PumpUntil([&] { return script().HeldCount(echoPath) == 0; }));
    // gRPC's late report of the cancelled call changes nothing.
    clock.PumpUntil([] { return false; }, 0.1);
    EXPECT_TRUE(response.IsCanceled());
}

TEST_F(CallMachineryTest, ATokenCancelledBeforeTheStartSendsNothing) {
    Engine::CancellationTokenSource source;
    source.Cancel();
    auto call = invoker->AsyncUnaryCall(echo, {{}, std::nullopt, source.Token()}, EchoOf("hello"));
    EXPECT_TRUE(call.ResponseAsync().IsCanceled());
    // Time for a call sent by mistake to reach the server, without which the count of 0 would
    // prove little.
    clock.PumpUntil([] { return false; }, 0.1);
    EXPECT_EQ(script().CallCount(), 0u);
}

TEST_F(CallMachineryTest, ACancellationWhileTheCompletionIsBeingPostedWins) {
    Engine::CancellationTokenSource source;
    auto call = invoker->AsyncUnaryCall(echo, {{}, std::nullopt, source.Token()}, EchoOf("hello"));
    auto response = call.ResponseAsync();
    // gRPC has answered and posted the completion, which has not run yet.
    const auto until = std::chrono::steady_clock::now() + 30s;
    // Waits for posted work without running it. Pump would run the completion and close the gap
    // this test is about.
    while (Engine::MainThread::PendingCount() == 0 && std::chrono::steady_clock::now() < until)
        Engine::MainThread::WaitForWork(0.05);
    ASSERT_GT(Engine::MainThread::PendingCount(), 0u);
    EXPECT_FALSE(response.IsCompleted());

    source.Cancel();
    EXPECT_TRUE(response.IsCanceled());
    // Now the queued completion runs, carrying a successful answer, and must leave the cancelled
    // task as it is.
    Engine::MainThread::Drain();
    EXPECT_TRUE(response.IsCanceled());
    EXPECT_EQ(call.GetStatus().StatusCode, StatusCode::Cancelled);
}

TEST_F(CallMachineryTest, CompletionsRunOnTheMainThread) {
    std::vector<bool> onMain;
    auto run = [&]() -> Engine::Task<void> {
        auto response = co_await invoker->AsyncUnaryCall(echo, {}, EchoOf("one")).ResponseAsync();
        // Also true only if the reply is the right one, so a wrong answer fails the final
        // comparison too.
        onMain.push_back(Engine::MainThread::IsMainThread() && response->msg() == "one");
        auto stream = invoker->AsyncServerStreamingCall(StreamMethods::SandboxServiceEchoStream, {}, EchoOf("two"));
        auto reader = stream.ResponseStream();
        while (co_await reader.MoveNext()) onMain.push_back(Engine::MainThread::IsMainThread());
        co_await stream.ResponseHeadersAsync();
        onMain.push_back(Engine::MainThread::IsMainThread());
    };
    auto task = Engine::Tasks::Create(run);
    Pump(task);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    // Five entries: one for the unary reply, three for the stream's messages, one for its headers.
    EXPECT_EQ(onMain, std::vector<bool>(5, true));
}

TEST_F(CallMachineryTest, ADeadlineTheCallerSetsEndsAHeldCall) {
    RpcOutcome held;
    held.hold = true;
    script().Enqueue(echoPath, held);
    // The server never answers a held call, so the 200 ms deadline is what ends it.
    auto call = invoker->AsyncUnaryCall(echo, {{}, std::chrono::system_clock::now() + 200ms, {}}, EchoOf("hello"));
    auto response = call.ResponseAsync();
    Pump(response);
    EXPECT_EQ(call.GetStatus().StatusCode, StatusCode::DeadlineExceeded);
    // An expired deadline is treated like an unreachable server.
    EXPECT_TRUE(IsUnavailable(response.Exception()));
}

TEST_F(CallMachineryTest, MetadataGrpcWouldRefuseFailsTheCallInsteadOfTheProcess) {
    // In turn: an upper-case key, a line break inside a value, an empty key, and bytes outside
    // ASCII in an ordinary entry.
    const Metadata refused[] = {
        {{"Authorization", "Bearer x"}},
        {{"cookie", "a=1\r\nx-injected: 1"}},
        {{"", "empty key"}},
        {{"cookie", "\xe3\x81\x82"}},
    };
    // Built without the interceptor, which would drop these headers before they could be checked.
    CallInvoker plain(channel);
    for (const auto& headers : refused) {
        SCOPED_TRACE(headers[0].first + "=" + headers[0].second);
        // Thrown while starting the call, not through its task, so there is no response to await.
        EXPECT_THROW(plain.AsyncUnaryCall(echo, {headers, std::nullopt, {}}, EchoOf("x")), Engine::ArgumentException);
    }
    // Through the interceptor, a cookie value the server sent that gRPC cannot carry.
    interceptor->UpdateCookie({"bad\nvalue"});
    EXPECT_THROW(invoker->AsyncUnaryCall(echo, {}, EchoOf("x")), Engine::ArgumentException);
    // Binary entries may carry any bytes.
    auto call = plain.AsyncUnaryCall(echo, {{{"x-data-bin", std::string("\0\n\xff", 3)}}, std::nullopt, {}}, EchoOf("x"));
    auto response = call.ResponseAsync();
    Pump(response);
    EXPECT_TRUE(response.IsCompletedSuccessfully());
    // One call in total, the binary one; none of the refused ones reached the server.
    EXPECT_EQ(script().CallCount(), 1u);
}

TEST_F(CallMachineryTest, AnHttpsAddressSpeaksOnlyTls) {
    // The local server speaks plain text: a TLS channel to it never gets a call through.
    auto tls = CreateChannel("https://" + server->grpcTarget());
    ASSERT_NE(tls, nullptr);
    CallInvoker secure(tls);
    // The deadline merely bounds the test. Unavailable, not DeadlineExceeded, shows that the
    // connection failed before the 10 s were over.
    auto call = secure.AsyncUnaryCall(echo, {{}, std::chrono::system_clock::now() + 10s, {}}, EchoOf("x"));
    auto response = call.ResponseAsync();
    Pump(response);
    EXPECT_EQ(call.GetStatus().StatusCode, StatusCode::Unavailable);
    EXPECT_EQ(script().CallCount(), 0u);
}

TEST_F(CallMachineryTest, StreamsEndByTheirStatusAndByOurCancellation) {
    // A duplex call the server refuses (here: without a token) ends with its status.
    auto chat = invoker->AsyncDuplexStreamingCall(StreamMethods::ChatServiceChatStream, {});
    auto next = chat.ResponseStream().MoveNext();
    Pump(next);
    auto failed = RpcFailureOf(FailureOf(next));
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->StatusCode(), StatusCode::Unauthenticated);
    // Writing to the ended call fails with an RpcException too, and at once, since Result is taken
    // without pumping.
    EXPECT_THROW(chat.RequestStream().WriteAsync(pb::ChatStreamRequest()).Result(), RpcException);

    // A held server stream cancelled by our token ends Canceled at once; the server lets go.
    RpcOutcome held;
    held.hold = true;
    script().Enqueue(echoStreamPath, held);
    Engine::CancellationTokenSource source;
    auto stream =
        invoker->AsyncServerStreamingCall(StreamMethods::SandboxServiceEchoStream, {{}, std::nullopt, source.Token()}, EchoOf("x"));
    auto read = stream.ResponseStream().MoveNext();
    // A second read while the first is pending is a misuse by the caller and throws directly.
    EXPECT_THROW(stream.ResponseStream().MoveNext(), Engine::InvalidOperationException);
    ASSERT_TRUE(PumpUntil([&] { return script().HeldCount(echoStreamPath) == 1; }));
    source.Cancel();
    EXPECT_TRUE(read.IsCanceled());
    // The cancellation stays: a read begun afterwards is cancelled from the start.
    EXPECT_TRUE(stream.ResponseStream().MoveNext().IsCanceled());
    EXPECT_TRUE(PumpUntil([&] { return script().HeldCount(echoStreamPath) == 0; }));
}

TEST_F(CallMachineryTest, DroppingAStreamCancelsIt) {
    RpcOutcome held;
    held.hold = true;
    script().Enqueue(echoStreamPath, held);
    {
        // No token is passed, so leaving this block is the only thing that can cancel the held
        // call.
        auto stream = invoker->AsyncServerStreamingCall(StreamMethods::SandboxServiceEchoStream, {}, EchoOf("x"));
        auto read = stream.ResponseStream().MoveNext();
        ASSERT_TRUE(PumpUntil([&] { return script().HeldCount(echoStreamPath) == 1; }));
    }
    EXPECT_TRUE(PumpUntil([&] { return script().HeldCount(echoStreamPath) == 0; }));
}

TEST_F(CallMachineryTest, TheServerStoppingEndsCallsInFlight) {
    RpcOutcome held;
    held.hold = true;
    script().Enqueue(echoPath, held);
    script().Enqueue(echoStreamPath, held);
    auto unary = invoker->AsyncUnaryCall(echo, {}, EchoOf("hello")).ResponseAsync();
    auto stream = invoker->AsyncServerStreamingCall(StreamMethods::SandboxServiceEchoStream, {}, EchoOf("x"));
    auto read = stream.ResponseStream().MoveNext();
    ASSERT_TRUE(PumpUntil([&] { return script().HeldCount() == 2; }));

    // On its own thread, so that this one can go on pumping the completions that the stopping
    // server causes.
    std::thread stopping([this] { server->Shutdown(); });
    Pump(unary);
    // The held write of the stream may still go out before the end.
    Pump(read);
    // A true result is a message that got out before the stop; reading goes on until the failure
    // appears.
    while (read.IsCompletedSuccessfully() && read.Result()) {
        read = stream.ResponseStream().MoveNext();
        Pump(read);
    }
    // Must be joined before the thread object goes away, or the program would terminate.
    stopping.join();
    for (const auto& error : {FailureOf(unary), FailureOf(read)}) {
        auto failed = RpcFailureOf(error);
        ASSERT_TRUE(failed.has_value());
        // The exact status may vary with the moment the connection breaks, so the test asks for
        // the unavailable group and prints the code if that fails.
        EXPECT_TRUE(IsUnavailable(error)) << Engine::Enums::ToString(failed->StatusCode()) << " " << failed->Detail();
    }
}

TEST_F(CallMachineryTest, QuittingWithCallsInFlightAbandonsThemAndLetsGrpcGo) {
    RpcOutcome held;
    held.hold = true;
    script().Enqueue(echoPath, held);
    script().Enqueue(echoStreamPath, held);
    // Stays false as long as the code after the co_await is not run.
    bool resumed = false;
    auto unary = invoker->AsyncUnaryCall(echo, {}, EchoOf("hello"));
    auto waiting = Engine::Tasks::Create([&]() -> Engine::Task<void> {
        co_await unary.ResponseAsync();
        resumed = true;
    });
    auto stream = invoker->AsyncServerStreamingCall(StreamMethods::SandboxServiceEchoStream, {}, EchoOf("x"));
    auto read = stream.ResponseStream().MoveNext();
    ASSERT_TRUE(PumpUntil([&] { return script().HeldCount() == 2; }));

    Engine::Application::Shutdown();
    EXPECT_FALSE(resumed);
    // The waiting coroutine is ended as cancelled without continuing past its co_await, so no
    // caller code runs during the quit.
    EXPECT_TRUE(waiting.IsCanceled());
    // Shutdown waited for gRPC to report the cancelled calls back.
    EXPECT_TRUE(unary.HasEnded());
    // The server notices the cancellation on its own threads, possibly a little later, so this is
    // waited for.
    EXPECT_TRUE(PumpUntil([&] { return script().HeldCount() == 0; }));
}

}  // namespace
